// Everything that can be known about the board before a game starts. Filled once by
// initEngine() and read-only afterwards; consumers index the tables directly.
#pragma once

#include "engine/board/bits.h"
#include "engine/board/keys.h"  // the hash keys are drawn at start-up with the tables

// Occupancy layouts of the rotated bitboards: square s is stored at layout index r in the
// bit of value 2^(63 - r). Shift the layout word right by the line's shift and AND it with
// the line's mask to get the occupancy of the line through s.
extern const int32_t rotate90[64];    // files, file h first, rank 1 to 8 within a file
extern const int32_t rotateA1H8[64];  // diagonals parallel to a1-h8
extern const int32_t rotateA8H1[64];  // diagonals parallel to a8-h1
extern const int16_t rankShift[64];
extern const int16_t fileShift[64];
extern const int16_t diagA1H8Shift[64];
extern const int16_t diagA8H1Shift[64];
extern const uint32_t diagA1H8Mask[64];
extern const uint32_t diagA8H1Mask[64];

// The single-square bit of s in each rotated layout (setMask is the rank layout's).
extern Bitboard setMask90[64];
extern Bitboard setMaskA1H8[64];
extern Bitboard setMaskA8H1[64];

// The four single-square bits of s together, in the order of the position's occupiedAll,
// occupied90, occupiedA1H8 and occupiedA8H1, so make changes all four occupancies at once.
struct alignas(32) OccupancyBits {
    Bitboard rank;
    Bitboard file;
    Bitboard diagA1H8;
    Bitboard diagA8H1;
};
extern OccupancyBits occupancyBits[64];

// stepAttacks kinds: the piece kinds Knight to King (bishop, rook and queen on an empty board),
// and the pawn captures of each side, White's under Pawn and Black's under kind 7.
extern Bitboard stepAttacks[PieceTableSize][64];
constexpr int WhitePawnAttacks = Pawn;
constexpr int BlackPawnAttacks = 7;
constexpr int pawnAttackKind[2] = {WhitePawnAttacks, BlackPawnAttacks};

extern Bitboard rays[64][DirectionCount];  // squares from s in direction d, s excluded
extern int16_t directionBetween[64][64];   // direction from a to b, -1 if none or a == b
extern Bitboard pathTo[64][64];            // squares from a towards b, b included, a excluded
extern Bitboard rankMask[LineCount];
extern Bitboard fileMask[LineCount];
extern Bitboard neighbourFiles[LineCount];
extern Bitboard passedMask[2][64];
extern Bitboard pawnSquareZone[2][64];
extern int16_t kingDistance[64][64];
extern int16_t manhattanDistance[64][64];
extern Bitboard kingZone[64][8];  // squares within king distance k of s

// Rotated attack tables, indexed by square and line occupancy.
extern Bitboard rankAttacks[64][256];
extern Bitboard fileAttacks[64][256];
extern Bitboard diagA1H8Attacks[64][256];
extern Bitboard diagA8H1Attacks[64][256];

extern const int32_t initialBoard[64];

// Constant board regions read by the evaluation.
extern Bitboard kingSideSquares;      // files e to h
extern Bitboard queenSideSquares;     // files a to d
extern Bitboard sideHalf[2];          // White: ranks 1 to 4; Black: ranks 5 to 8
extern Bitboard cornerPattern[4][3];  // {a7},{a7,a8},{a7,a8,b8}; {a2},{a1,a2},{a1,b1,a2};
                                      // {h7},{h7,h8},{h7,g8,h8}; {h2},{h1,h2},{g1,h1,h2}
extern Bitboard pawnCentre[2];        // White {e3, d4, f4}; Black {d5, f5, e6}
extern Bitboard centre16;             // c3 to f6
extern Bitboard centre36;             // b2 to g7
extern Bitboard centre4;              // d4, e4, d5, e5
extern Bitboard innerRing;            // centre16 without centre4
extern Bitboard outerRing;            // centre36 without centre16
extern Bitboard edgeSquares;          // ranks 1 and 8, files a and h
