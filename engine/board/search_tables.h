// The search's hash tables, allocated once at start-up (their use belongs to the search
// and the evaluation). hashTableSize and hashTableMask always describe what is allocated.
#pragma once

#include <cstddef>

#include "engine/board/types.h"

struct HashEntry {
    uint32_t keyLow;
    uint32_t keyHigh;
    Move move;
    int32_t score;
    uint8_t bound;  // 0 empty, 1 exact, 2 lower bound, 3 upper bound, 5 quiescence
    uint8_t depth;  // whole plies
};
static_assert(sizeof(HashEntry) <= 24);

struct PawnHashEntry {
    uint32_t check;  // upper half of pawnKey
    Bitboard passed;
    Bitboard weak;
    int32_t score;
    int32_t phase;
};
static_assert(sizeof(PawnHashEntry) == 32);

constexpr int DefaultHashTableSize = 1024;  // entries per side
constexpr int PawnHashTableSize = 512;       // entries per side
constexpr int PawnHashTableMask = PawnHashTableSize - 1;

extern HashEntry* hashTable[2];  // one array per side to move
extern int32_t hashTableSize;
extern int32_t hashTableMask;
extern PawnHashEntry* pawnHashTable[2];

// (Re)allocates the transposition tables with `entries` per side (a power of two), halving
// and trying again when memory is short. Returns false when not even one entry per side
// could be had; the tables are then released and the size is 0. Called only while no
// search runs.
bool allocateSearchTables(int32_t entries);
// Allocates the two pawn-hash tables (PawnHashTableSize entries each) unless they exist;
// returns false when either is missing afterwards.
bool allocatePawnHashTables();

// The allocation function behind both (malloc unless replaced; nullptr restores malloc).
// Lets tests exercise the fall-back paths; memory is always released with free.
using SearchTableAllocator = void* (*)(size_t bytes);
void setSearchTableAllocator(SearchTableAllocator allocator);

void clearHashTables();      // both transposition arrays to zero bytes
void clearPawnHashTables();  // both pawn-hash tables to zero bytes
