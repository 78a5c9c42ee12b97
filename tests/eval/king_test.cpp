// King safety before the endgame, king activity in the endgame, and development.
#include "engine/board/position.h"
#include "engine/eval/eval.h"
#include "engine/eval/eval_terms.h"
#include "tests/eval/eval_test_support.h"

namespace {

class KingSafety : public EvalTest {};
class Development : public EvalTest {};

int32_t kingTerm(Side side) {
    return stageOneTerm(evaluateKing, side);
}

}  // namespace

TEST_F(KingSafety, HandWorkedKings) {
    struct Case {
        const char* fen;
        const char* moves;
        Side side;
        int32_t expected;
        const char* why;
    };
    const Case cases[] = {
        // Castled on g1 at phase 1: (32 * 5 + 6) / 6 = 27, shield f2 g2 h2 +5.
        {"r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 1", "e1g1", White, 32,
         "castled king behind three pawns"},
        // The same without the Black h-pawn: the h-file holds no enemy pawn, -6.
        {"r1bqk2r/pppp1pp1/2n2n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 1", "e1g1", White, 26,
         "castled king, no enemy h-pawn"},
        // Uncastled on e1 at phase 1: 16, shield d2 e2 f2 +5, castling prospects b2 c2 d2 +5.
        {StartFen, "", White, 26, "uncastled White king"},
        {StartFen, "", Black, 26, "uncastled Black king"},
        // The computer's king on g8, no pawn on the h-file, White with queen and rooks, phase 3:
        // (32 * 3 + 6 * 3) / 6 = 19, shield f7 g7 0, files -6 -10 -6, -600; -603 * 7 / 8.
        {"rnbq1rk1/ppp2pp1/8/8/8/2N5/PPPB4/1KRQR3 b - - 0 1", "", Black, -527,
         "open h-file, computer's king"},
        // White without rooks: no -600; -3 * 7 / 8 truncates to -2.
        {"rnbq1rk1/ppp2pp1/8/8/8/2N5/PPPB4/1KBQN3 b - - 0 1", "", Black, -2, "no White rook"},
        // The mirror image for the user's side: the rule is the computer's only.
        {"1kbq1rn1/ppp5/2n5/8/8/8/PPPQ1PP1/RNB2RK1 w - - 0 1", "", White, -2, "open h-file, user's king"},
        // Phase 5, king a1: 24 / 6 = 4, shield a2 b2 0, no enemy pawn on a or b -12, scaled by
        // 5 / 8 to -5; then the back rank, shut by a2 and b2, -40.
        {"r2q1k2/8/8/8/8/8/PP6/K2QR3 w - - 0 1", "", White, -45, "back rank before the endgame"},
        // b3 instead of b2: shield 1 (-30), -38 * 5 / 8 = -23, no back-rank penalty.
        {"r2q1k2/8/8/8/8/1P6/P7/K2QR3 w - - 0 1", "", White, -23, "b2 empty before the endgame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(setUpFen(c.fen));
        ASSERT_TRUE(playMoves(c.moves));
        EXPECT_EQ(kingTerm(c.side), c.expected);
    }
}

TEST_F(KingSafety, EndgameKingIsPulledTowardWhitePawnsTenTimesMoreThanTowardBlackPawns) {
    struct Case {
        const char* fen;
        Side side;
        int32_t expected;
        const char* why;
    };
    // Black king d5: table 48, mobility 4 * 8 + 4 * 8 (all in the centre) + 8 (own near zone).
    const Case cases[] = {
        {"8/8/8/3k4/8/8/4P3/4K3 w - - 0 1", Black, 120 + 5 - 10 * 2, "White pawn e2: e3 at distance 2"},
        {"8/8/8/3k4/8/4p3/8/4K3 w - - 0 1", Black, 120 + 5 - 2, "Black pawn e3 at distance 2"},
        // White king a1: table 0, mobility 4 * 3 + 3; pawns a2 and b2 (-15 each); back rank -40.
        {"7k/8/8/8/8/8/PP6/K7 w - - 0 1", White, 15 - 30 - 40, "back rank shut by a2 and b2"},
        {"7k/8/8/8/8/1P6/P7/K7 w - - 0 1", White, 15 - 15 - 25, "b2 empty: no back-rank penalty"},
        // A weak enemy pawn next to the king: +4 (the isolated e4 beside the d4 king).
        {"8/8/8/8/3Kp3/8/8/7k w - - 0 1", White, 48 + 4 * 8 + 4 * 8 + 8 + (5 - 1) + 4,
         "weak pawn next to the king"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(setUpFen(c.fen));
        EXPECT_EQ(kingTerm(c.side), c.expected);
    }
}

TEST_F(Development, HomePiecesAndEarlyMoves) {
    struct Case {
        const char* moves;
        Side side;
        int32_t expected;
        const char* why;
    };
    const char* shuffle =
        "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 "
        "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 "
        "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6";  // 38 moves: stackTop 37
    const std::string shuffleAndOneMore = std::string(shuffle) + " f3g1";
    const Case cases[] = {
        {"", White, -32 - 8, "initial position: four pieces at home, king not castled"},
        // g8 knight and both bishops at home (-24), king not castled (-8).
        {"e2e4 e7e5 g1f3 b8c6", Black, -32, "after 1. e4 e5 2. Nf3 Nc6"},
        {"e2e4 e7e5 g1f3 b8c6", White, -24 - 8, "White after the same moves"},
        // A flank pawn once (-6), a centre pawn twice (-6), the king (-20), the queen (-40).
        {"a2a3 a7a6 e2e4 a6a5 e4e5 a5a4 e1e2 b7b6 d1e1", White, -32 - 8 - 6 - 6 - 20 - 40, "early moves"},
        // A rook that moved (-20) and a knight that moved twice (-7).
        {"g1f3 a7a6 h1g1 a6a5 f3g5", White, -24 - 8 - 20 - 7, "rook and knight"},
        // Still counted at stackTop 37: the f3 knight has moved 19 times.
        {shuffle, White, -24 - 8 - 7, "stackTop 37"},
        {shuffle, Black, -24 - 8 - 7, "stackTop 37, Black"},
        // At stackTop 38 only the home squares count.
        {shuffleAndOneMore.c_str(), White, -32, "stackTop 38"},
        {shuffleAndOneMore.c_str(), Black, -24, "stackTop 38, Black"},
        // After castling only the home squares count.
        {"e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1", White, -16, "castled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(setUpFen(StartFen));
        ASSERT_TRUE(playMoves(c.moves));
        EXPECT_EQ(evaluateDevelopment(c.side), c.expected);
    }
}
