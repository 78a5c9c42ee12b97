// The pawn hash table answers exactly what a recomputation gives, is keyed on the game phase
// as well as the pawns, and is emptied by the game-state reset.
#include <cstring>

#include "engine/board/position.h"
#include "engine/board/score.h"
#include "engine/board/table_memory.h"
#include "engine/eval/eval.h"
#include "engine/eval/eval_terms.h"
#include "engine/eval/pawn_hash.h"
#include "engine/search/transposition.h"
#include "tests/eval/eval_test_support.h"

namespace {

class PawnHash : public EvalTest {};

PawnHashEntry& slotOf(Side side) {
    return pawnHashTable[side][pawnKey & PawnHashTableMask];
}

bool isHit(Side side) {
    const PawnHashEntry& e = slotOf(side);
    return e.phase == gamePhase && e.check == uint32_t(pawnKey >> 32);
}

bool sameEntry(const PawnHashEntry& a, const PawnHashEntry& b) {
    return a.check == b.check && a.passed == b.passed && a.weak == b.weak && a.score == b.score &&
           a.phase == b.phase;
}

}  // namespace

TEST_F(PawnHash, HitsGiveWhatAMissComputes) {
    int hits = 0, misses = 0;
    forEachRandomPosition(99, 30, 120, [&] {
        rootSide = White;  // entries carry the root side's terms; keep it fixed
        prepareEvaluation();
        for (Side side = White; side <= Black; ++side) {
            if (!pos.pieces[side][Pawn]) continue;
            const bool hit = isHit(side);
            const PawnHashEntry before = slotOf(side);
            const int32_t fromTable = evaluatePawns(side);
            const Bitboard passed = passedPawns[side], weak = weakPawns[side];
            const PawnHashEntry stored = slotOf(side);
            if (hit) {
                EXPECT_TRUE(sameEntry(before, stored)) << "a hit must not rewrite the slot";
            }

            std::memset(&slotOf(side), 0, sizeof(PawnHashEntry));  // force a recomputation
            const int32_t recomputed = evaluatePawns(side);
            ASSERT_EQ(fromTable, recomputed);
            ASSERT_EQ(passed, passedPawns[side]);
            ASSERT_EQ(weak, weakPawns[side]);
            ASSERT_TRUE(sameEntry(stored, slotOf(side)));
            ++(hit ? hits : misses);
        }
    });
    // Random games keep the pawns still for many moves, so most probes hit.
    EXPECT_GT(hits, 2000);
    EXPECT_GT(misses, 500);
}

TEST_F(PawnHash, AStructureMetAtTwoPhasesIsComputedTwice) {
    // The same pawns (a White passer on e7, a Black pawn on a7) at phase 2 and at phase 8:
    // the passer is worth 240 * 2 / 12 = 40 and 240 * 8 / 12 = 160.
    const char* crowded = "rnbqk1nr/p3P3/8/8/8/8/8/RNBQKBNR w KQkq - 0 1";
    const char* empty = "4k3/p3P3/8/8/8/8/8/4K3 w - - 0 1";
    ASSERT_TRUE(setUpFen(crowded));
    prepareEvaluation();
    ASSERT_EQ(gamePhase, 2);
    const uint64_t key = pawnKey;
    evaluatePawns(White);
    const PawnHashEntry atPhaseTwo = slotOf(White);
    ASSERT_EQ(atPhaseTwo.phase, 2);

    ASSERT_TRUE(setUpFen(empty));  // a new game clears the table; put the old entry back
    ASSERT_EQ(pawnKey, key);
    slotOf(White) = atPhaseTwo;
    prepareEvaluation();
    ASSERT_EQ(gamePhase, 8);
    evaluatePawns(White);
    const PawnHashEntry atPhaseEight = slotOf(White);
    EXPECT_EQ(atPhaseEight.phase, 8);
    EXPECT_EQ(atPhaseEight.score - atPhaseTwo.score, 160 - 40);

    // And the phase-8 entry is what a fresh computation stores.
    clearPawnHashTables();
    evaluatePawns(White);
    EXPECT_TRUE(sameEntry(slotOf(White), atPhaseEight));
}

TEST_F(PawnHash, EntriesKeepTheRootSidesTermsWhenTheRolesChange) {
    ASSERT_TRUE(setUpFen(StartFen));
    prepareEvaluation();
    rootSide = White;
    const int32_t asRoot = evaluatePawns(White);  // includes -10 for eight pawns
    rootSide = Black;
    EXPECT_EQ(evaluatePawns(White), asRoot);  // answered by the entry
    clearPawnHashTables();
    EXPECT_EQ(evaluatePawns(White), asRoot + 10);
}

TEST_F(PawnHash, ASideWithoutPawnsDoesNotProbe) {
    ASSERT_TRUE(setUpFen("4k3/8/8/8/8/8/PPP5/4K3 b - - 0 1"));
    prepareEvaluation();
    evaluatePawns(Black);
    const PawnHashEntry& e = slotOf(Black);
    EXPECT_EQ(e.check, 0u);
    EXPECT_EQ(e.phase, 0);
    EXPECT_EQ(e.score, 0);
}

TEST_F(PawnHash, TheGameStateResetEmptiesBothTables) {
    ASSERT_TRUE(setUpFen(StartFen));
    evaluate(-ScoreMax, ScoreMax);
    ASSERT_NE(slotOf(White).check, 0u);
    ASSERT_NE(slotOf(Black).check, 0u);
    resetGameState();
    for (Side side = White; side <= Black; ++side)
        for (int i = 0; i < PawnHashTableSize; ++i) {
            const PawnHashEntry& e = pawnHashTable[side][i];
            ASSERT_TRUE(e.check == 0 && e.passed == 0 && e.weak == 0 && e.score == 0 && e.phase == 0);
        }
}
