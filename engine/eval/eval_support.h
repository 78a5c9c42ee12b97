// Small helpers shared by the evaluation's files: the board's square names and sets,
// side-relative ranks and set walking.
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
