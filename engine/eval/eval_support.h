// Small helpers shared by the evaluation's files: the board's square names and sets,
// side-relative ranks, set walking and counting, and the x-ray attack sets.
#pragma once

#include "engine/board/bits.h"
#include "engine/board/position.h"
#include "engine/board/squares.h"
#include "engine/board/tables.h"

// A square's rank counted from the side's own first rank, and the step of the side's pawns.
constexpr int relativeRow(Side side, Square s) {
    return side == White ? rowOf(s) : 7 - rowOf(s);
}
constexpr int forwardStep(Side side) {
    return side == White ? 8 : -8;
}

// Takes the lowest-numbered square out of b (not empty) and returns it, so sets are walked
// lowest square first.
inline Square popFirst(Bitboard& b) {
    const Square s = firstOne(b);
    b ^= squareBit(s);
    return s;
}

// The bit of square s in a rotated layout whose index map is `layout`.
inline Bitboard layoutBit(const int32_t* layout, Square s) {
    return Bitboard(1) << (63 - layout[s]);
}

// Diagonal attacks from s through the pieces of `transparent`: the rotated occupancies lose
// those pieces, and the lookup then runs on to the first other man (included).
inline Bitboard diagonalXray(Square s, Bitboard transparent) {
    Bitboard a1h8 = pos.occupiedA1H8;
    Bitboard a8h1 = pos.occupiedA8H1;
    for (Bitboard b = transparent & stepAttacks[Bishop][s]; b;) {
        const Square p = popFirst(b);
        a1h8 &= ~layoutBit(rotateA1H8, p);
        a8h1 &= ~layoutBit(rotateA8H1, p);
    }
    return diagA1H8Attacks[s][(a1h8 >> diagA1H8Shift[s]) & diagA1H8Mask[s]] |
           diagA8H1Attacks[s][(a8h1 >> diagA8H1Shift[s]) & diagA8H1Mask[s]];
}

// Rank and file attacks from s through the pieces of `transparent`.
inline Bitboard straightXray(Square s, Bitboard transparent) {
    Bitboard ranks = pos.occupiedAll;
    Bitboard files = pos.occupied90;
    for (Bitboard b = transparent & stepAttacks[Rook][s]; b;) {
        const Square p = popFirst(b);
        ranks &= ~setMask[p];
        files &= ~layoutBit(rotate90, p);
    }
    return rankAttacks[s][(ranks >> rankShift[s]) & 255] | fileAttacks[s][(files >> fileShift[s]) & 255];
}
