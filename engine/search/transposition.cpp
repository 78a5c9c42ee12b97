#include "engine/search/transposition.h"

#include "engine/board/position.h"
#include "engine/search/search_state.h"

namespace {

// Entry i (even) of the pair is the depth-preferred slot, entry i + 1 the always-replace slot.
inline HashEntry* bucketOf(Side side) {
    uint32_t index = (uint32_t(hashKey) & uint32_t(hashTableMask)) & ~1u;
    return &hashTable[side][index];
}

inline bool holdsCurrentKey(const HashEntry& entry) {
    return entry.keyLow == uint32_t(hashKey) && entry.keyHigh == uint32_t(hashKey >> 32);
}

inline HashEntry* findEntry(Side side) {
    HashEntry* bucket = bucketOf(side);
    if (holdsCurrentKey(bucket[0])) return &bucket[0];
    if (holdsCurrentKey(bucket[1])) return &bucket[1];
    return nullptr;
}

}  // namespace

void storeHash(Side side, int depth, int ply, int32_t alpha, int32_t beta, int32_t score, Move move) {
    if (!hashTable[side]) return;  // no table could be had: nothing is remembered
    uint8_t plies = uint8_t((depth & 255) / OnePly);
    HashEntry* bucket = bucketOf(side);
    HashEntry* target;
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
    if (entry->depth < (depth & 255) / OnePly && !isMateScore(score)) return HashTooShallow;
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
