// The pawn-hash tables of the evaluation: one per side, indexed by the low bits of pawnKey,
// allocated once at start-up.
#pragma once

#include "engine/board/types.h"

struct PawnHashEntry {
    uint32_t check;  // upper half of pawnKey
    Bitboard passed;
    Bitboard weak;
    int32_t score;
    int32_t phase;
};
static_assert(sizeof(PawnHashEntry) == 32);

constexpr int PawnHashTableSize = 512;  // entries per side
constexpr int PawnHashTableMask = PawnHashTableSize - 1;

extern PawnHashEntry* pawnHashTable[2];

// Allocates the two pawn-hash tables (PawnHashTableSize entries each) unless they exist;
// returns false when either is missing afterwards.
bool allocatePawnHashTables();
void clearPawnHashTables();  // both pawn-hash tables to zero bytes
