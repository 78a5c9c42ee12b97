// The move word: to in bits 0-5, from in 6-11, promotion in 12-14, captured in 15-17,
// the null-move flag in bit 20, castling in bit 21 and en passant in bit 22. And the per-ply
// lists the generators fill, in one store that a new game starts afresh.
#pragma once

#include "engine/board/position.h"
#include "engine/board/types.h"

// Where the fields start; a square takes six bits, a piece type three.
constexpr int FromShift = 6;
constexpr int PromotionShift = 12;
constexpr int CapturedShift = 15;
constexpr Move SquareMask = 63;
constexpr Move PieceTypeMask = 7;

constexpr Move FromToMask = 0x00000FFF;
constexpr Move MoveIdentityMask = 0x00607FFF;  // the move without its captured field
constexpr Move TacticalMask = 0x0003F000;      // promotion or capture

constexpr Move NullMove = 0x00100000;
constexpr Move CastleFlag = 0x00200000;
constexpr Move EnPassantFlag = 0x00400000;

constexpr Move WhiteKingSideCastle = 0x00200106;   // e1-g1
constexpr Move WhiteQueenSideCastle = 0x00200102;  // e1-c1
constexpr Move BlackKingSideCastle = 0x00200F3E;   // e8-g8
constexpr Move BlackQueenSideCastle = 0x00200F3A;  // e8-c8

constexpr Square moveTo(Move m) {
    return m & SquareMask;
}
constexpr Square moveFrom(Move m) {
    return (m >> FromShift) & SquareMask;
}
constexpr PieceType movePromotion(Move m) {
    return (m >> PromotionShift) & PieceTypeMask;
}
constexpr PieceType moveCaptured(Move m) {
    return (m >> CapturedShift) & PieceTypeMask;
}
constexpr bool isCastling(Move m) {
    return (m & CastleFlag) != 0;
}
constexpr bool isEnPassant(Move m) {
    return (m & EnPassantFlag) != 0;
}

constexpr Move makeMoveWord(Square from, Square to, PieceType promotion = NoPiece) {
    return Move((from << FromShift) | to | (promotion << PromotionShift));
}

struct ScoredMove {
    Move move;
    int32_t score;
};

// A position has at most 218 legal moves and no generator call for one ply yields more
// than the pseudo-legal moves of that position, so every ply of the deepest search path
// fits in MaxMovesPerPly entries: the store cannot overflow and the generators need no
// capacity checks.
constexpr int MaxMovesPerPly = 256;
constexpr int PlyListCount = MaxPly + 2;  // plyMoves holds plies 0 to MaxPly + 1
constexpr int MoveStoreSize = PlyListCount * MaxMovesPerPly;

extern ScoredMove moveStore[MoveStoreSize];
extern ScoredMove* plyMoves[PlyListCount + 1];
