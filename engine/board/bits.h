// The two bit primitives. The tables define the results; on this build platform the
// native count-leading-zeros and population-count instructions give the same answers
// faster (tests compare them with the tables over every 16-bit value).
#pragma once

#include "engine/board/types.h"

extern uint8_t firstOneTable[65536];  // leading zeros of a 16-bit value (0 for 0)
extern uint8_t popCountTable[65536];  // set bits of a 16-bit value

extern Bitboard setMask[64];
extern Bitboard clearMask[64];

// The lowest-numbered square of b, which must not be empty.
inline Square firstOne(Bitboard b) {
    return __builtin_clzll(b);
}

inline int popCount(Bitboard b) {
#ifdef __POPCNT__
    return __builtin_popcountll(b);
#else
    // Without the instruction the builtin is a library call; counting in parallel is faster.
    b = b - ((b >> 1) & 0x5555555555555555ull);
    b = (b & 0x3333333333333333ull) + ((b >> 2) & 0x3333333333333333ull);
    b = (b + (b >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return int((b * 0x0101010101010101ull) >> 56);
#endif
}

// The same primitives computed through the tables, four 16-bit reads at most.
Square firstOneByTable(Bitboard b);
int popCountByTable(Bitboard b);

// The highest-numbered square of b (not empty): isolate the least significant bit first.
inline Square lastOne(Bitboard b) {
    return firstOne(b & (0 - b));
}

// The square of b (not empty, all on one ray) nearest to the ray's start: the lowest-numbered
// on a ray towards higher squares, the highest-numbered on one towards lower squares.
inline Square nearestOnRay(Bitboard b, bool towardHigher) {
    return towardHigher ? firstOne(b) : lastOne(b);
}
