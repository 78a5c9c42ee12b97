// Attack questions about the current position. None of them changes anything.
#pragma once

#include "engine/board/position.h"
#include "engine/board/tables.h"

inline Bitboard rookAttacks(Square s) {
    return rankAttacks[s][(pos.occupiedAll >> rankShift[s]) & 255] |
           fileAttacks[s][(pos.occupied90 >> fileShift[s]) & 255];
}

inline Bitboard bishopAttacks(Square s) {
    return diagA1H8Attacks[s][(pos.occupiedA1H8 >> diagA1H8Shift[s]) & diagA1H8Mask[s]] |
           diagA8H1Attacks[s][(pos.occupiedA8H1 >> diagA8H1Shift[s]) & diagA8H1Mask[s]];
}

inline Bitboard queenAttacks(Square s) { return rookAttacks(s) | bishopAttacks(s); }

int isAttacked(Square s, Side side);           // 1 if a piece of side attacks s
Bitboard attackersOf(Square s, Side side);     // squares of side's pieces attacking s
Bitboard xrayAttackersOf(Square s, Side side); // the same, through batteries
Bitboard pieceAttacks(Square s, Side side);    // side's piece on s, looking through own sliders
int isPinned(Square s, Side side);             // 1 if removing s exposes side's king
