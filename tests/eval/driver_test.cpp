// The driver's early returns, game phase, lazy exit after a reset and the three corrections.
#include "engine/board/position.h"
#include "engine/board/score.h"
#include "engine/eval/eval.h"
#include "engine/eval/eval_terms.h"
#include "engine/eval/eval_trace.h"
#include "tests/eval/eval_test_support.h"

namespace {

// Follows an evaluation from its early returns through the game phase and the window exit to the
// three corrections, with EvalTrace showing which path was taken and what each correction added.
// The full window from -ScoreMax to ScoreMax keeps the window exit out of play where only the path
// or the score matters. Tests that call a correction directly run prepareEvaluation first and may
// then overwrite gamePhase, rootPieceCount or rootPawnCount, globals that the corrections depend
// on. Scores are seen from the side to move.
class Driver : public EvalTest {};

struct PathCase {
    const char* fen;
    EvalPath path;
    const char* why;
};

}  // namespace

TEST_F(Driver, EarlyReturnsAreTakenExactlyForTheSpecialistEndings) {
    // In these cases KingPawnKing needs one pawn and nothing else beside the kings, and LoneKing a
    // board without pawns. Pawn and knight against a bare king fits neither, so it gets the full
    // evaluation.
    const PathCase cases[] = {
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", EvalPath::KingPawnKing, "one White pawn"},
        {"4k3/4p3/8/8/8/8/8/4K3 w - - 0 1", EvalPath::KingPawnKing, "one Black pawn"},
        {"4k3/8/8/8/8/8/4P3/1N2K3 w - - 0 1", EvalPath::Full, "pawn and knight against a bare king: 450"},
        {"4k3/8/8/8/8/8/4P3/1N2K3 b - - 0 1", EvalPath::Full, "the same with the bare king to move"},
        {"4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", EvalPath::LoneKing, "knight against a bare king"},
        {"4k3/8/8/8/8/8/8/1N2K3 b - - 0 1", EvalPath::LoneKing, "the bare king to move"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", EvalPath::LoneKing, "bare kings"},
        {"4k3/8/8/8/8/8/8/R2QK3 b - - 0 1", EvalPath::LoneKing, "queen and rook against a bare king"},
        {"4k3/7p/8/8/8/8/8/R3K3 w - - 0 1", EvalPath::Full, "the bare side has a pawn"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(setUpFen(c.fen));
        EvalTrace trace;
        const int32_t result = evaluateWithTrace(-ScoreMax, ScoreMax, trace);
        EXPECT_EQ(trace.path, c.path);
        if (c.path == EvalPath::KingPawnKing) {
            EXPECT_EQ(result, evaluateKpk(pos.state.sideToMove));
        }
    }
}

TEST_F(Driver, KnightAgainstBareKingIsScoredByTheLoneKingSpecialist) {
    ASSERT_TRUE(setUpFen("4k3/8/8/8/8/8/8/1N2K3 w - - 0 1"));
    const int32_t result = evaluate(-ScoreMax, ScoreMax);
    EXPECT_EQ(result, evaluateLoneKing(White, Black));
    // Keeps the comparison above from passing merely because both scores are 0.
    EXPECT_NE(result, 0);
}

TEST_F(Driver, GamePhaseFollowsTotalMaterial) {
    struct Case {
        const char* fen;
        // Material of both sides together, without the kings. Two rooks and eight pawns give 2 *
        // 550 + 8 * 100 = 1900; one queen more makes 3000 and takes the phase from 7 to 6, since
        // the phase rises as material leaves the board.
        int total;
        int phase;
    };
    const Case cases[] = {
        {StartFen, 8800, 1},
        {"rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNB1KBNR w KQkq - 0 1", 6600, 3},  // no queens
        {"4k3/7p/8/8/8/8/8/R3K3 w - - 0 1", 650, 8},
        {"r3k3/pppp4/8/8/8/8/PPPP4/R3K3 w - - 0 1", 1900, 7},
        {"r3k3/pppp4/8/8/8/8/PPPP4/R2QK3 w - - 0 1", 3000, 6},
        {"r2qk3/pppp4/8/8/8/8/PPPP4/R2QK3 w - - 0 1", 4100, 5},
        {"rn2k3/pppp4/8/8/8/8/PPPP4/RN1QK3 w - - 0 1", 3700, 5},
        {"r3k3/ppp5/8/8/8/8/PPPP4/R2QK3 w - - 0 1", 2900, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        ASSERT_TRUE(setUpFen(c.fen));
        ASSERT_EQ(pos.state.material[White] + pos.state.material[Black], c.total);
        evaluate(-ScoreMax, ScoreMax);
        // evaluate leaves the phase behind in a global, so it is read after the call.
        EXPECT_EQ(gamePhase, c.phase);
        EXPECT_EQ(pieceSet[White], pos.pieces[White][Knight] | pos.pieces[White][Bishop] |
                                       pos.pieces[White][Rook] | pos.pieces[White][Queen]);
    }
}

TEST_F(Driver, ManyPromotedQueensHoldThePhaseAtZero) {
    // 12 queens: the formula would give a negative phase.
    ASSERT_TRUE(setUpFen("qqqqk3/qq6/8/8/8/8/QQ6/QQQQK3 w - - 0 1"));
    EvalTrace trace;
    evaluateWithTrace(-ScoreMax, ScoreMax, trace);
    // Twelve queens are 13200 of material, far above the 8800 of the starting position, which
    // already gives phase 1.
    EXPECT_EQ(gamePhase, 0);
    EXPECT_EQ(trace.path, EvalPath::Full);
}

TEST_F(Driver, StageOneAlwaysRunsInTheLateEndgame) {
    // Far outside the window: phase 7 runs stage one anyway, phase 6 skips it.
    struct Case {
        const char* fen;
        EvalPath path;
    };
    const Case cases[] = {
        {"r3k3/pppp4/8/8/8/8/PPPP4/R3K3 w - - 0 1", EvalPath::StageOne},       // phase 7
        {"r3k3/pppp4/8/8/8/8/PPPP4/R2QK3 w - - 0 1", EvalPath::MaterialOnly},  // phase 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        ASSERT_TRUE(setUpFen(c.fen));
        EvalTrace trace;
        // Material is level in the first case and one queen, 1100, ahead in the second, so both
        // lie thousands below alpha and the phase decides the path.
        evaluateWithTrace(5000, 5001, trace);
        EXPECT_EQ(trace.path, c.path);
    }
}

TEST_F(Driver, AfterAResetMaterialFarBelowAlphaGivesMaterialAndCorrectionsOnly) {
    // White is a rook up at phase 5: material 550, and trading down adds 8 (nothing has been
    // traded since the root).
    ASSERT_TRUE(setUpFen("3qk3/pppp4/8/8/8/8/PPPP4/R2QK3 w - - 0 1"));
    EvalTrace trace;
    // The margin is measured from the bare material: 701 - 550 = 151 is more than 150, although
    // the returned 558 is only 143 below alpha.
    EXPECT_EQ(evaluateWithTrace(701, 702, trace), 558);
    EXPECT_EQ(trace.path, EvalPath::MaterialOnly);
    EXPECT_EQ(trace.tradingDown, 8);
    // Exactly 150 below alpha is still within the margin.
    evaluateWithTrace(700, 701, trace);
    EXPECT_NE(trace.path, EvalPath::MaterialOnly);
}

TEST_F(Driver, TradingDownRewardsThePiecesAndChargesThePawnsLeftSinceTheRoot) {
    ASSERT_TRUE(setUpFen("4k3/ppp5/8/8/8/8/PPP5/R3K3 w - - 0 1"));
    prepareEvaluation();
    // The current count leaves the kings out, so with nothing traded the piece term is 4 * (3 - 1)
    // = 8 and the pawn term 8 * (6 - 6) = 0.
    EXPECT_EQ(tradingDownCorrection(), 8);  // rootPieceCount counts both kings
    rootPieceCount = 5;
    rootPawnCount = 8;
    // Two pawns have gone since the root, and their 16 cancels the 16 for the traded pieces.
    EXPECT_EQ(tradingDownCorrection(), 4 * (5 - 1) + 8 * (6 - 8));
    rootPieceCount = 7;
    EXPECT_EQ(tradingDownCorrection(), 4 * (7 - 1) + 8 * (6 - 8));

    ASSERT_TRUE(setUpFen("4k3/ppp5/8/8/8/8/PPP5/R3K3 b - - 0 1"));
    prepareEvaluation();
    EXPECT_EQ(tradingDownCorrection(), -8);
    rootPieceCount = 7;
    rootPawnCount = 8;
    // Black is to move and behind, so both terms change sign: -24 + 16 = -8.
    EXPECT_EQ(tradingDownCorrection(), 4 * (1 - 7) + 8 * (8 - 6));

    // Less than two pawns ahead: nothing.
    ASSERT_TRUE(setUpFen("4k3/ppp5/8/8/8/8/PPP5/N3K2n w - - 0 1"));
    prepareEvaluation();
    EXPECT_EQ(tradingDownCorrection(), 0);
}

TEST_F(Driver, OppositeColouredBishopsHalveTheResultInTheEndgame) {
    struct Case {
        const char* fen;
        bool halved;
        const char* why;
    };
    const Case cases[] = {
        {"7k/p7/1p6/2b5/2B5/1P6/P7/7K w - - 0 1", true, "light c4 against dark c5"},
        {"7k/p7/1p6/2b5/2B5/1P6/P7/7K b - - 0 1", true, "the same, Black to move"},
        {"7k/p7/1p2b3/8/2B5/1P6/P7/7K w - - 0 1", false, "both light"},
        {"7k/p7/1p6/2b5/2B5/1P6/P7/3R3K w - - 0 1", false, "White has a rook as well"},
        {"r6k/p7/1p6/2b5/2B5/1P6/P7/R6K w - - 0 1", false, "rooks as well"},
        {"7k/p7/1p6/8/2B5/1P6/P7/7K w - - 0 1", false, "Black has no piece"},
        {"3q3k/p7/1p6/2b5/2B5/1P6/P7/3Q3K w - - 0 1", false, "queens: no pure bishop ending"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(setUpFen(c.fen));
        EvalTrace trace;
        const int32_t result = evaluateWithTrace(-ScoreMax, ScoreMax, trace);
        const int32_t traded = trace.beforeCorrections + trace.tradingDown;
        // The trace stores what the correction added, not the corrected score: 101 would become 50
        // and be stored as -51. The score being halved already includes tradingDown.
        EXPECT_EQ(trace.oppositeBishops + traded, c.halved ? traded / 2 : traded);
        EXPECT_EQ(result, traded + trace.oppositeBishops + trace.cannotWin);
    }
    // Halving truncates toward zero, and only from phase 6 on.
    ASSERT_TRUE(setUpFen("7k/p7/1p6/2b5/2B5/1P6/P7/7K w - - 0 1"));
    prepareEvaluation();
    EXPECT_EQ(correctOppositeBishops(101), 50);
    EXPECT_EQ(correctOppositeBishops(-101), -50);
    // Overwrites the phase set by prepareEvaluation, so the phase alone differs from the halved
    // case above.
    gamePhase = 5;
    EXPECT_EQ(correctOppositeBishops(101), 101);
}

TEST_F(Driver, PawnlessSidesThatCannotWinAreHeldToZero) {
    struct Case {
        const char* fen;
        int32_t in;
        int32_t out;
        const char* why;
    };
    const Case cases[] = {
        {"4k3/8/8/3n4/8/8/8/R3K3 w - - 0 1", 120, 120, "rook against knight: 550 is not below 550"},
        {"4k3/8/8/3n4/8/8/8/R3K3 w - - 0 1", -120, 0, "the knight side cannot win"},
        {"4k3/8/8/3b4/8/8/8/1N2KN2 w - - 0 1", 60, 0, "two knights against a bishop"},
        {"4k3/8/8/3b4/8/8/8/1N2KN2 b - - 0 1", -60, 0, "the same, the bishop's side to move"},
        {"4k3/4p3/8/8/8/8/8/2B1K3 w - - 0 1", 80, 0, "bishop against pawn"},
        {"4k3/4p3/8/8/8/8/8/2B1K3 b - - 0 1", -80, 0, "the same, the pawn's side to move"},
        {"4k3/4p3/8/8/8/8/8/2B1K3 b - - 0 1", 30, 30, "the pawn's side may win"},
        {"4k3/8/8/8/8/8/4P3/2B1K3 w - - 0 1", 80, 80, "bishop and pawn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(setUpFen(c.fen));
        prepareEvaluation();
        // The sign picks the side being judged: a positive score favours the side to move, a
        // negative one its opponent. With White to move, -120 favours the knight side, which has
        // no pawn, so it becomes 0; Black's 30 stays because Black has a pawn.
        EXPECT_EQ(correctCannotWin(c.in), c.out);
    }
}
