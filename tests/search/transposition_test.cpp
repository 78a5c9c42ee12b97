// The transposition table: bucket replacement, bounds, depths and mate-score adjustment.
#include <gtest/gtest.h>

#include "engine/board/position.h"
#include "engine/board/score.h"
#include "engine/board/table_memory.h"
#include "engine/eval/pawn_hash.h"
#include "engine/search/transposition.h"
#include "tests/search/search_test_support.h"

namespace {

class TranspositionTest : public SearchTest {
  protected:
    void SetUp() override {
        SearchTest::SetUp();
        savedKey = hashKey;
        clearHashTables();
    }
    void TearDown() override {
        hashKey = savedKey;
        clearHashTables();
        SearchTest::TearDown();
    }
    uint64_t savedKey = 0;
};

// Three keys of one bucket: equal low bits up to bit 0, different high halves.
constexpr uint64_t KeyA = 0x0000AAAA00000010ull;
constexpr uint64_t KeyB = 0x0000BBBB00000011ull;
constexpr uint64_t KeyC = 0x0000CCCC00000010ull;
constexpr Move MoveA = 796, MoveB = 797, MoveC = 798;

const HashEntry* bucketOf(Side side, uint64_t key) {
    return &hashTable[side][(uint32_t(key) & uint32_t(hashTableMask)) & ~1u];
}

void store(uint64_t key, int depth, int32_t score, Move move, int ply = 1, int32_t alpha = -100,
           int32_t beta = 100) {
    hashKey = key;
    storeHash(White, depth, ply, alpha, beta, score, move);
}

int probe(uint64_t key, int depth, int ply, int32_t& score, Move& move) {
    hashKey = key;
    return probeHash(White, depth, ply, score, move);
}

TEST_F(TranspositionTest, MateScoreIsStoredRelativeToTheNodeAndProbedRelativeToTheRoot) {
    // A node at ply 3 whose side to move mates at ply 6 is stored by its distance: the score
    // of a mate at ply 3 seen from ply 0.
    store(KeyA, 24, -matedAt(6), MoveA, 3);
    EXPECT_EQ(bucketOf(White, KeyA)[0].score, -matedAt(3));
    int32_t score = 0;
    Move move = 0;
    // Found again at ply 7: mate three plies below, whatever the requested depth.
    EXPECT_EQ(probe(KeyA, 120, 7, score, move), HashLowerBound);
    EXPECT_EQ(score, -matedAt(10));
    EXPECT_EQ(move, MoveA);

    store(KeyC, 24, matedAt(6), MoveC, 3);
    EXPECT_EQ(bucketOf(White, KeyC)[0].score, matedAt(3));
    EXPECT_EQ(probe(KeyC, 120, 7, score, move), HashUpperBound);
    EXPECT_EQ(score, matedAt(10));
}

TEST_F(TranspositionTest, DepthPreferredSlotKeepsTheDeeperEntry) {
    store(KeyA, 60, 10, MoveA);  // 5 plies into an empty pair: the depth-preferred slot
    const HashEntry* bucket = bucketOf(White, KeyA);
    EXPECT_EQ(bucket[0].keyHigh, 0xAAAAu);
    EXPECT_EQ(bucket[0].depth, 5);
    EXPECT_EQ(bucket[1].bound, 0) << "the always-replace slot is left alone";

    store(KeyB, 36, 20, MoveB);  // shallower: the always-replace slot
    EXPECT_EQ(bucket[0].keyHigh, 0xAAAAu);
    EXPECT_EQ(bucket[1].keyHigh, 0xBBBBu);

    store(KeyC, 60, 30, MoveC);  // as deep: takes the slot and pushes the old entry down
    EXPECT_EQ(bucket[0].keyHigh, 0xCCCCu);
    EXPECT_EQ(bucket[1].keyHigh, 0xAAAAu);

    int32_t score;
    Move move;
    EXPECT_EQ(probe(KeyA, 60, 1, score, move), HashExact);
    EXPECT_EQ(score, 10);
    EXPECT_EQ(move, MoveA);
    EXPECT_EQ(probe(KeyB, 12, 1, score, move), HashMiss) << "the shallow entry was lost";
    EXPECT_EQ(probe(KeyC, 60, 1, score, move), HashExact);
    EXPECT_EQ(move, MoveC);
}

TEST_F(TranspositionTest, StoredBoundFollowsTheWindow) {
    struct Case {
        int32_t score, alpha, beta;
        int bound;
    } cases[] = {
        {100, -50, 100, HashLowerBound}, {150, -50, 100, HashLowerBound}, {99, -50, 100, HashExact},
        {-49, -50, 100, HashExact},      {-50, -50, 100, HashUpperBound}, {-300, -50, 100, HashUpperBound},
    };
    for (const Case& c : cases) {
        clearHashTables();
        store(KeyA, 24, c.score, MoveA, 1, c.alpha, c.beta);
        int32_t score;
        Move move;
        EXPECT_EQ(probe(KeyA, 24, 1, score, move), c.bound) << c.score << " in " << c.alpha << ".." << c.beta;
        EXPECT_EQ(score, c.score);
    }
}

TEST_F(TranspositionTest, ShallowEntryAnswersFourWithItsMove) {
    store(KeyA, 24, 40, MoveA);  // 2 plies
    int32_t score = 0;
    Move move = 0;
    EXPECT_EQ(probe(KeyA, 36, 1, score, move), HashTooShallow);
    EXPECT_EQ(move, MoveA);
    EXPECT_EQ(probe(KeyA, 24, 1, score, move), HashExact);
    EXPECT_EQ(probe(KeyA, 35, 1, score, move), HashExact) << "depths count in whole plies";

    store(KeyC, 12, 32700, MoveC);  // a mate counts whatever depth it was found at
    EXPECT_EQ(probe(KeyC, 240, 1, score, move), HashLowerBound);
}

TEST_F(TranspositionTest, QuiescenceEntriesAreNeverUsedForTheirScore) {
    store(KeyA, 0, 40, MoveA);
    const HashEntry* bucket = bucketOf(White, KeyA);
    EXPECT_EQ(bucket[0].bound, HashQuiescence);
    int32_t score;
    Move move;
    EXPECT_EQ(probe(KeyA, 0, 1, score, move), HashQuiescence);
    EXPECT_EQ(probe(KeyA, 120, 1, score, move), HashQuiescence);
    EXPECT_EQ(move, MoveA);

    clearHashTables();
    store(KeyA, 11, 40, MoveA);  // less than a ply is depth 0 as well
    EXPECT_EQ(probe(KeyA, 12, 1, score, move), HashQuiescence);
}

// Deep analysis stores and probes depths beyond 21 plies: they are kept whole, never wrapped
// to a shallow depth, and a depth beyond what the byte holds is kept as its largest value.
TEST_F(TranspositionTest, DeepSearchesKeepTheirDepth) {
    struct Case {
        int units;
        int plies;
    };
    const Case cases[] = {
        {256 + 24, 23}, {21 * 12 + 11, 21}, {64 * 12, 64}, {255 * 12 + 11, 255}, {400 * 12, 255}};
    for (const Case& c : cases) {
        clearHashTables();
        store(KeyA, c.units, 40, MoveA);
        EXPECT_EQ(bucketOf(White, KeyA)[0].depth, c.plies) << c.units;
    }
    clearHashTables();
    store(KeyA, 40 * 12, 40, MoveA);
    int32_t score = 0;
    Move move = 0;
    EXPECT_EQ(probe(KeyA, 30 * 12, 1, score, move), HashExact);
    EXPECT_EQ(probe(KeyA, 50 * 12, 1, score, move), HashTooShallow);
    store(KeyA, 22 * 12, 40, MoveB);  // shallower than the entry there: the other slot
    EXPECT_EQ(bucketOf(White, KeyA)[0].move, MoveA);
    EXPECT_EQ(bucketOf(White, KeyA)[1].move, MoveB);
}

TEST_F(TranspositionTest, SidesHaveTablesOfTheirOwn) {
    store(KeyA, 24, 40, MoveA);
    int32_t score;
    Move move;
    hashKey = KeyA;
    EXPECT_EQ(probeHash(Black, 24, 1, score, move), HashMiss);
    EXPECT_EQ(probeHash(White, 24, 1, score, move), HashExact);
    EXPECT_EQ(hashMoveOf(White), MoveA);
    EXPECT_EQ(hashMoveOf(Black), 0u);
}

TEST_F(TranspositionTest, ClearedTableFindsOnlyTheZeroKey) {
    store(KeyA, 24, 40, MoveA);
    clearHashTables();
    int32_t score;
    Move move;
    EXPECT_EQ(probe(KeyA, 24, 1, score, move), HashMiss);
    EXPECT_EQ(probe(KeyB, 24, 1, score, move), HashMiss);
    // A zeroed entry holds key 0 with depth 0.
    EXPECT_EQ(probe(0, 24, 1, score, move), HashQuiescence);
    EXPECT_EQ(move, 0u);
}

}  // namespace
