// Small helpers shared by the evaluation's files: the board's square names and sets, the
// side-relative helpers of engine/board/colour.h, and set walking.
#pragma once

#include "engine/board/bits.h"
#include "engine/board/colour.h"
#include "engine/board/position.h"
#include "engine/board/squares.h"
#include "engine/board/tables.h"

// Takes one square out of b (not empty) and returns it: the highest-numbered, since its bit is
// the lowest set one, found by counting trailing zeros and cleared by b & (b - 1). Every walk
// of the evaluation only sums or unites over the squares, so the order does not matter. The
// count is 0..63, so 63 - count is count ^ 63: one instruction instead of a load and subtract.
inline Square popSquare(Bitboard& b) {
    const Square s = __builtin_ctzll(b) ^ 63;
    b &= b - 1;
    return s;
}
