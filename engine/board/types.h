// The engine's vocabulary: squares, sides, piece types, bitboards and directions.
#pragma once

#include <cstdint>

using Bitboard = uint64_t;  // square s is the bit of value 2^(63 - s): a1 is the top bit
using Square = int;         // 0 (a1) to 63 (h8); -1 means no square where one is stored
using Side = int;           // White or Black; the other side is side ^ 1
using PieceType = int;      // NoPiece .. King, never carries a colour
using Move = uint32_t;      // the move word, see engine/board/move.h

constexpr Side White = 0;
constexpr Side Black = 1;

constexpr PieceType NoPiece = 0;
constexpr PieceType Pawn = 1;
constexpr PieceType Knight = 2;
constexpr PieceType Bishop = 3;
constexpr PieceType Rook = 4;
constexpr PieceType Queen = 5;
constexpr PieceType King = 6;

constexpr Square NoSquare = -1;

// Arrays by piece type: PieceSlots entries, NoPiece to King, where the piece sets keep slot 0
// empty; PieceTableSize entries where a three-bit type field (a move word's) reads the table,
// the last one spare.
constexpr int PieceSlots = 7;
constexpr int PieceTableSize = 8;
constexpr int DirectionCount = 8;
constexpr int LineCount = 8;  // files or ranks

// Indexed by PieceType; index 7 is never used.
constexpr int pieceValue[PieceTableSize] = {0, 100, 350, 350, 550, 1100, 2000, 0};
constexpr int isSlider[PieceTableSize] = {0, 0, 0, 1, 1, 1, 0, 0};

// Line directions, diagonals first: a direction of 3 or less is diagonal.
enum Direction : int {
    SouthWest = 0,
    SouthEast = 1,
    NorthWest = 2,
    NorthEast = 3,
    South = 4,
    West = 5,
    East = 6,
    North = 7,
};
constexpr int directionStep[DirectionCount] = {-9, -7, 7, 9, -8, -1, 1, 8};

constexpr int rowOf(Square s) {
    return s >> 3;
}
constexpr int columnOf(Square s) {
    return s & 7;
}
constexpr Square makeSquare(int row, int column) {
    return row * 8 + column;
}

// Castling rights, each bit set while the right still exists.
constexpr int WhiteKingSide = 1;
constexpr int WhiteQueenSide = 2;
constexpr int BlackKingSide = 4;
constexpr int BlackQueenSide = 8;
