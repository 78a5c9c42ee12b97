// The transposition table: two bucketed arrays, one per side to move, allocated once at start-up.
// Mate scores are stored relative to the node and made relative to the root again when probed,
// so a mate found in one line is valued correctly where it transposes.
#pragma once

#include <cstdint>

#include "engine/board/position.h"

struct HashEntry {
    uint32_t keyLow;
    uint32_t keyHigh;
    Move move;
    int32_t score;
    uint8_t bound;  // 0 empty, 1 exact, 2 lower bound, 3 upper bound, 5 quiescence
    uint8_t depth;  // whole plies
};
static_assert(sizeof(HashEntry) <= 24);

constexpr int DefaultHashTableSize = 1024;  // entries per side

// hashTableSize and hashTableMask always describe what is allocated.
extern HashEntry* hashTable[2];  // one array per side to move
extern int32_t hashTableSize;
extern int32_t hashTableMask;

// (Re)allocates the transposition tables with `entries` per side (a power of two), halving
// and trying again when memory is short. Returns false when not even one entry per side
// could be had; the tables are then released and the size is 0. Called only while no
// search runs. The memory comes from the allocation function of engine/board/table_memory.h.
bool allocateSearchTables(int32_t entries);
void clearHashTables();  // both transposition arrays to zero bytes

// The current position's bucket in side's array (which must exist): the pair of entries at an
// even index, the depth-preferred slot first and the always-replace slot second.
inline HashEntry* hashBucket(Side side) {
    return &hashTable[side][(uint32_t(hashKey) & uint32_t(hashTableMask)) & ~1u];
}

// Probe answers besides the stored bound (1 exact, 2 lower, 3 upper, 5 quiescence entry).
constexpr int HashMiss = 0;
constexpr int HashExact = 1;
constexpr int HashLowerBound = 2;
constexpr int HashUpperBound = 3;
constexpr int HashTooShallow = 4;  // found, too shallow and not a mate: only its move helps
constexpr int HashQuiescence = 5;

// depth in units of 1/12 ply, kept in whole plies (up to 255); alpha and beta the node's
// window; score the node's result; move its best move.
void storeHash(Side side, int depth, int ply, int32_t alpha, int32_t beta, int32_t score, Move move);
// Returns one of the answers above and, unless HashMiss, the entry's move and score.
int probeHash(Side side, int depth, int ply, int32_t& scoreOut, Move& moveOut);
// Asks the processor to fetch the current position's bucket, which the node probes or
// stores into a little later. A bucket of two entries often spans two cache lines, so both
// its first and its last byte are fetched. (Forced inline: GCC 12 drops the prefetch of an
// ordinary inline function.)
inline __attribute__((always_inline)) void prefetchHash(Side side) {
    if (!hashTable[side]) return;
    const char* bucket = reinterpret_cast<const char*>(hashBucket(side));
    __builtin_prefetch(bucket);
    __builtin_prefetch(bucket + 2 * sizeof(HashEntry) - 1);
}
// The move stored for the current position, 0 when there is none.
Move hashMoveOf(Side side);
