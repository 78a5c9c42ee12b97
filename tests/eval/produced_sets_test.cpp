// In debug builds a term that reads the attack maps, the pinned pieces or the passed and
// weak pawns before the current evaluation produced them stops the program.
#include "engine/board/score.h"
#include "engine/eval/eval.h"
#include "engine/eval/eval_terms.h"
#include "tests/eval/eval_test_support.h"

namespace {

class ProducedSets : public EvalTest {
  protected:
    void SetUp() override {
        EvalTest::SetUp();
        if (!checkProducedSets) GTEST_SKIP() << "the check exists in debug builds only";
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

// A middlegame with every kind of piece on both sides.
const char* const Middlegame = "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq - 0 1";
const char* const Endgame = "8/5k2/8/3p4/8/2P5/4K3/8 w - - 0 1";

}  // namespace

TEST_F(ProducedSets, StageTwoTermsNeedTheMapsAndPinsOfThisEvaluation) {
    ASSERT_TRUE(setUpFen(Middlegame));
    prepareEvaluation();
    EXPECT_DEATH(countThreats(White), "not produced");
    EXPECT_DEATH(computePinnedPieces(), "not produced");
    evaluatePawns(White);
    evaluatePawns(Black);
    computeAttackMaps();
    EXPECT_DEATH(evaluateKnights(White), "not produced");
    EXPECT_DEATH(evaluateQueens(Black), "not produced");
    computePinnedPieces();
    EXPECT_EQ(evaluateKnights(White), evaluateKnights(White));  // now allowed
}

TEST_F(ProducedSets, PieceTermsNeedThePawnSetsOfThisEvaluation) {
    ASSERT_TRUE(setUpFen(Middlegame));
    prepareEvaluation();
    evaluatePawns(White);
    computeAttackMaps();
    computePinnedPieces();
    EXPECT_DEATH(evaluateBishops(White), "not produced");  // reads Black's weak pawns
    EXPECT_DEATH(evaluateRooks(Black), "not produced");    // reads both sides' passers
    evaluateBishops(Black);                                // White's sets exist
}

TEST_F(ProducedSets, TheEndgameKingNeedsTheEnemyWeakPawns) {
    ASSERT_TRUE(setUpFen(Endgame));
    prepareEvaluation();
    EXPECT_DEATH(evaluateKing(White), "not produced");
    evaluatePawns(Black);
    evaluateKing(White);
}

TEST_F(ProducedSets, SetsLeftByAnEarlierEvaluationDoNotCount) {
    ASSERT_TRUE(setUpFen(Middlegame));
    evaluate(-ScoreMax, ScoreMax);  // produces everything for this position
    prepareEvaluation();            // a new evaluation starts
    EXPECT_DEATH(countThreats(White), "not produced");
    EXPECT_DEATH(evaluateRooks(White), "not produced");
    // A specialist's evaluation produces nothing either.
    evaluate(-ScoreMax, ScoreMax);
    ASSERT_TRUE(setUpFen("8/8/8/3k4/8/8/8/Q3K3 w - - 0 1"));
    evaluate(-ScoreMax, ScoreMax);
    EXPECT_DEATH(evaluateQueens(White), "not produced");
}

TEST_F(ProducedSets, TheDriverNeverReadsASetBeforeProducingIt) {
    // Every path of the driver over many positions and windows runs with the checks on.
    int evaluations = 0;
    forEachRandomPosition(31, 10, 150, [&] {
        for (int32_t alpha : {-ScoreMax, -300, -20, 0, 20, 300}) {
            evaluate(alpha, alpha < 0 ? ScoreMax : alpha + 1);
            ++evaluations;
        }
    });
    EXPECT_GT(evaluations, 5000);
}
