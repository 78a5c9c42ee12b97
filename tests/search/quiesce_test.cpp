// The quiescence search: stand pat, mate in check, the delta and losing-capture skips, the
// draw test and the ply bound.
#include <gtest/gtest.h>

#include "engine/board/position.h"
#include "engine/board/score.h"
#include "engine/eval/eval.h"
#include "engine/movegen/movegen.h"
#include "engine/search/ordering.h"
#include "engine/search/quiesce.h"
#include "engine/search/search.h"
#include "engine/search/search_state.h"
#include "tests/search/search_test_support.h"

namespace {

constexpr int Ply = 2;

class QuiesceTest : public SearchTest {
  protected:
    void SetUp() override {
        SearchTest::SetUp();
        clearMoveOrdering();
        for (Move& m : hashMoveAt) m = 0;
        plyMoves[Ply] = plyMoves[1];
    }
    // Sets up the position and the evaluation as a search from it starts.
    void setUp(const char* fen) {
        ASSERT_TRUE(setUpFen(fen));
        startEvaluationRoot();
        searchNodes = 0;
    }
    // The static score the quiescence search sees first, with fresh margins.
    int32_t standPat(int32_t alpha, int32_t beta) {
        startEvaluationRoot();
        int32_t stand = evaluate(alpha, beta);
        startEvaluationRoot();
        return stand;
    }
};

TEST_F(QuiesceTest, StandPatAtOrAboveBetaGeneratesNothing) {
    setUp("4k3/8/4p3/3n4/4P3/8/8/4K3 w - - 0 1");
    ScoredMove* marker = plyMoves[Ply] + 7;
    plyMoves[Ply + 1] = marker;
    // Below the mate bound the evaluation answers with the material difference.
    int32_t v = quiesce(Ply, -ScoreMax, -32600);
    EXPECT_EQ(v, pos.state.material[White] - pos.state.material[Black]);
    EXPECT_EQ(plyMoves[Ply + 1], marker) << "no list was started";
    EXPECT_EQ(searchNodes, 1u);
}

TEST_F(QuiesceTest, InCheckStandPatOnlyWithALegalReply) {
    // White's king in check from the rook, with replies: the stand-pat score counts.
    setUp("4k3/8/8/8/8/8/8/r3K3 w - - 0 1");
    EXPECT_EQ(quiesce(Ply, -ScoreMax, -32600), pos.state.material[White] - pos.state.material[Black]);
    EXPECT_EQ(inCheckAt[Ply], 1);
    // Checkmated: the mate score whatever the stand-pat score.
    setUp("4k3/8/8/8/8/8/r7/1r2K3 w - - 0 1");
    EXPECT_EQ(quiesce(Ply, -ScoreMax, -32600), matedAt(Ply));
    setUp("4k3/8/8/8/8/8/r7/1r2K3 w - - 0 1");
    EXPECT_EQ(quiesce(Ply, -100, 100), matedAt(Ply));
}

TEST_F(QuiesceTest, CapturesThatCannotReachAlphaAreSkipped) {
    // Equal material, many pieces: with alpha beyond 150 the evaluation is the balance, 0.
    // The only capture, exd5, wins the undefended pawn: an exchange value of 100.
    const char* fen = "r1n1k2r/pp3ppp/8/3p4/4P3/8/PP3PPP/R1N1K2R w KQkq - 0 1";
    setUp(fen);
    ASSERT_EQ(standPat(251, 400), 0);
    EXPECT_EQ(quiesce(Ply, 251, 400), 0);  // delta 101: skipped
    EXPECT_EQ(searchNodes, 1u);

    setUp(fen);
    ASSERT_EQ(standPat(249, 400), 0);
    quiesce(Ply, 249, 400);  // delta 99: searched
    EXPECT_GT(searchNodes, 1u);
}

TEST_F(QuiesceTest, LosingCaptureIsNeverSearched) {
    const char* fen = "4k3/8/4p3/3p4/8/8/8/3RK3 w - - 0 1";
    setUp(fen);
    int32_t stand = standPat(-32000, 32000);
    EXPECT_EQ(quiesce(Ply, -32000, 32000), stand);
    EXPECT_EQ(searchNodes, 1u);
}

TEST_F(QuiesceTest, PromotionThatLosesTheExchangeIsSkipped) {
    // bxa8 promotes and is scored 550 - 100, but the queen on e8 takes the new piece: every
    // promotion has a negative exchange value and none is searched.
    const char* fen = "r3q2k/1P6/8/8/8/8/8/7K w - - 0 1";
    setUp(fen);
    int32_t stand = standPat(-32000, 32000);
    EXPECT_EQ(quiesce(Ply, -32000, 32000), stand);
    EXPECT_EQ(searchNodes, 1u);
}

TEST_F(QuiesceTest, QuietEvasionWithNothingForItIsSkipped) {
    // Black's king in double check may go to d7 or f7; both king moves score exactly -ScoreMax
    // (their centre terms are 0, no history, no killer, not the hash move).
    const char* fen = "R3k3/8/8/8/8/8/8/4R1K1 b - - 0 1";
    setUp(fen);
    int32_t stand = standPat(-32000, 32000);
    EXPECT_EQ(quiesce(Ply, -32000, 32000), stand);
    EXPECT_EQ(searchNodes, 1u);

    setUp(fen);
    killer1[Ply] = legalMove("e8d7");
    ASSERT_NE(killer1[Ply], 0u);
    quiesce(Ply, -32000, 32000);
    EXPECT_EQ(searchNodes, 2u) << "the killer is searched, the other king move is not";
}

TEST_F(QuiesceTest, BareMaterialIsDrawnBeforeAnythingIsEvaluated) {
    const char* fen = "7k/8/8/8/8/8/8/KN6 w - - 0 1";
    setUp(fen);
    EXPECT_NE(quiesce(Ply, -32000, 32000), 0) << "right after the set-up the rule does not apply yet";
    ASSERT_TRUE(playMoves("a1a2 h8g8 a2a1 g8h8 a1a2 h8g8"));
    EXPECT_TRUE(isDrawByRule());
    searchNodes = 0;
    EXPECT_EQ(quiesce(Ply, -32000, 32000), 0);
}

TEST_F(QuiesceTest, DeepestPlyIsScoredStatically) {
    // In check at the last ply the arrays hold: no evasion list, no mate test, just the score.
    setUp("4k3/8/8/8/8/8/r7/1r2K3 w - - 0 1");
    int32_t stand = standPat(-100, 100);
    inCheckAt[MaxPly] = 7;
    EXPECT_EQ(quiesce(MaxPly, -100, 100), stand);
    startEvaluationRoot();
    EXPECT_EQ(search(MaxPly, 36, -100, 100, NonPvNode), stand);
    EXPECT_EQ(inCheckAt[MaxPly], 7) << "nothing of the ply was written";
}

}  // namespace
