// Names for the fixed squares that the evaluation rules mention.
#pragma once

#include "engine/board/bits.h"

namespace sq {
// clang-format off
enum : Square {
    A1, B1, C1, D1, E1, F1, G1, H1,
    A2, B2, C2, D2, E2, F2, G2, H2,
    A3, B3, C3, D3, E3, F3, G3, H3,
    A4, B4, C4, D4, E4, F4, G4, H4,
    A5, B5, C5, D5, E5, F5, G5, H5,
    A6, B6, C6, D6, E6, F6, G6, H6,
    A7, B7, C7, D7, E7, F7, G7, H7,
    A8, B8, C8, D8, E8, F8, G8, H8,
};
// clang-format on
}  // namespace sq

// The squares of a side's own relative rank (0 = its first rank) and the square a step ahead.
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
    b ^= Bitboard(1) << (63 - s);
    return s;
}
