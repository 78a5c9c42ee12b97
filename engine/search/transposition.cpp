/*
 * Remembers search results by position, in one array for each side to move, indexed by low bits of
 * the global hashKey. Results go in through storeHash and come back through probeHash, or through
 * hashMoveOf when only the move is wanted. Each works on the two-entry bucket of the current key,
 * so hashKey must already be that of the position meant. Without tables, stores do nothing and
 * lookups find nothing.
 */
#include "engine/search/transposition.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/board/position.h"
#include "engine/board/table_memory.h"
#include "engine/search/search_state.h"

HashEntry* hashTable[2];
int32_t hashTableSize;
int32_t hashTableMask;

namespace {

void releaseHashTables() {
    for (HashEntry*& table : hashTable) {
        std::free(table);
        table = nullptr;
    }
    hashTableSize = 0;
    hashTableMask = 0;
}

// The index uses only low key bits, so different positions share a bucket; all 64 bits must match.
inline bool holdsCurrentKey(const HashEntry& entry) {
    return entry.keyLow == uint32_t(hashKey) && entry.keyHigh == uint32_t(hashKey >> 32);
}

inline HashEntry* findEntry(Side side) {
    HashEntry* bucket = hashBucket(side);
    if (holdsCurrentKey(bucket[0])) return &bucket[0];
    if (holdsCurrentKey(bucket[1])) return &bucket[1];
    return nullptr;
}

// A depth in units as an entry keeps it: whole plies in one byte. Every depth a search
// reaches fits (its iterations go to MaxPly plies, and extensions add fewer than that); a
// larger one would be kept as the largest the byte holds, never wrapped to a small one.
inline int storedPlies(int depth) {
    return std::clamp(depth / OnePly, 0, 255);
}

}  // namespace

bool allocateSearchTables(int32_t entries) {
    releaseHashTables();
    // Both arrays need the same size, since they share one mask: if either fails, both are freed
    // and half is tried, 1024 then 512.
    for (int32_t size = entries; size > 0; size /= 2) {
        HashEntry* white = static_cast<HashEntry*>(allocateTableMemory(size_t(size) * sizeof(HashEntry)));
        HashEntry* black =
            white ? static_cast<HashEntry*>(allocateTableMemory(size_t(size) * sizeof(HashEntry))) : nullptr;
        if (white && black) {
            hashTable[White] = white;
            hashTable[Black] = black;
            hashTableSize = size;
            hashTableMask = size - 1;
            return true;
        }
        std::free(white);
        std::free(black);
    }
    return false;
}

void clearHashTables() {
    for (HashEntry* table : hashTable)
        if (table) std::memset(table, 0, size_t(hashTableSize) * sizeof(HashEntry));
}

void storeHash(Side side, int depth, int ply, int32_t alpha, int32_t beta, int32_t score, Move move) {
    if (!hashTable[side]) return;  // no table could be had: nothing is remembered
    uint8_t plies = uint8_t(storedPlies(depth));
    HashEntry* bucket = hashBucket(side);
    HashEntry* target;
    // With 6 plies in the first slot, a 4-ply result goes to the second; a 6-ply one takes the
    // first and moves the old entry down.
    if (plies < bucket[0].depth) {
        target = &bucket[1];
    } else {
        if (bucket[0].bound != 0) bucket[1] = bucket[0];
        target = &bucket[0];
    }
    target->move = move;
    target->keyLow = uint32_t(hashKey);
    target->keyHigh = uint32_t(hashKey >> 32);
    target->depth = plies;
    if (plies == 0)
        target->bound = HashQuiescence;
    else if (score >= beta)
        target->bound = HashLowerBound;
    else if (score > alpha)
        target->bound = HashExact;
    else
        target->bound = HashUpperBound;
    // The bound is judged before this shift, while score and window share the root's scale. A mate
    // 7 plies from the root, stored at ply 3, is kept as 4 plies away; probed at ply 5 it becomes
    // 9.
    if (score > MateThreshold)
        score += ply;
    else if (score < -MateThreshold)
        score -= ply;
    target->score = score;
}

int probeHash(Side side, int depth, int ply, int32_t& scoreOut, Move& moveOut) {
    if (!hashTable[side]) return HashMiss;
    const HashEntry* entry = findEntry(side);
    if (!entry) return HashMiss;
    moveOut = entry->move;
    int32_t score = entry->score;
    scoreOut = score;
    if (entry->depth == 0) return HashQuiescence;
    // A mate score is used even from a shallower entry.
    if (entry->depth < storedPlies(depth) && !isMateScore(score)) return HashTooShallow;
    if (score > MateThreshold)
        scoreOut = score - ply;
    else if (score < -MateThreshold)
        scoreOut = score + ply;
    return entry->bound;
}

Move hashMoveOf(Side side) {
    if (!hashTable[side] || !searchFlagSet(UseHashTable)) return 0;  // a host may run without a table
    const HashEntry* entry = findEntry(side);
    return entry ? entry->move : 0;
}
