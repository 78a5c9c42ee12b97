// The endgame specialists, through the driver as the search meets them.
#include "engine/board/position.h"
#include "engine/board/score.h"
#include "engine/eval/eval.h"
#include "engine/eval/eval_terms.h"
#include "engine/eval/eval_trace.h"
#include "tests/eval/eval_test_support.h"

namespace {

class Endgames : public EvalTest {};

struct Case {
    const char* fen;
    int32_t expected;
    const char* why;
};

void checkThroughDriver(const Case* first, const Case* last, EvalPath path) {
    for (const Case* c = first; c != last; ++c) {
        SCOPED_TRACE(c->why);
        ASSERT_TRUE(setUpFen(c->fen));
        EvalTrace trace;
        EXPECT_EQ(evaluateWithTrace(-ScoreMax, ScoreMax, trace), c->expected);
        EXPECT_EQ(trace.path, path);
    }
}

}  // namespace

TEST_F(Endgames, KingAndPawnAgainstKing) {
    const Case cases[] = {
        // V = 2 * 144 + 4 * (5 + 25).
        {"4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", 408, "e5 with the king in front: won"},
        {"4k3/8/4K3/4P3/8/8/8/8 b - - 0 1", -408, "the same, Black to move"},
        // The Black king has the opposition: V = 2 * 48 + 4 * (3 + 25) = 208.
        {"8/8/3k4/8/3K4/3P4/8/8 w - - 0 1", 0, "opposition, White to move"},
        {"8/8/3k4/8/3K4/3P4/8/8 b - - 0 1", -208, "opposition, Black to move"},
        {"k7/8/1K6/P7/8/8/8/8 w - - 0 1", 0, "rook pawn"},
        {"k7/8/1K6/P7/8/8/8/8 b - - 0 1", 0, "rook pawn, Black to move"},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 0, "pawn on its first step, king behind"},
        // The mirror of the opposition case for a Black pawn.
        {"8/8/3p4/3k4/8/3K4/8/8 b - - 0 1", 0, "Black pawn, opposition, Black to move"},
        {"8/8/3p4/3k4/8/3K4/8/8 w - - 0 1", -208, "Black pawn, opposition, White to move"},
        // The race: the king cannot reach the square of the pawn, whoever moves.
        {"8/8/8/P7/8/8/8/4K2k w - - 0 1", 2 * 144 + 4 * 25, "outside the square: won even on the a-file"},
        {"8/8/8/P7/8/8/8/4K2k b - - 0 1", -(2 * 144 + 4 * 25), "the same, Black to move"},
        // One step away from the square: won only if the pawn moves first.
        {"k7/8/8/4P3/8/8/8/K7 w - - 0 1", 2 * 144 + 4 * 25, "one step from the square, White to move"},
        {"k7/8/8/4P3/8/8/8/K7 b - - 0 1", 0, "one step from the square, Black to move: no rule wins"},
        // King two ranks in front of its pawn.
        {"8/8/3K4/5k2/3P4/8/8/8 w - - 0 1", 2 * 120 + 4 * (5 + 25), "king two ranks ahead"},
        {"8/8/3K4/5k2/3P4/8/8/8 b - - 0 1", -(2 * 120 + 4 * (5 + 25)), "king two ranks ahead, Black to move"},
    };
    checkThroughDriver(std::begin(cases), std::end(cases), EvalPath::KingPawnKing);
}

TEST_F(Endgames, BareKingAgainstPieces) {
    // d5 and e1: Manhattan distance 5, 6 * 20 - 48 = 72.
    const Case cases[] = {
        {"8/8/8/3k4/8/8/8/Q3K3 w - - 0 1", 72 + 1100, "queen, strong side to move"},
        {"8/8/8/3k4/8/8/8/Q3K3 b - - 0 1", -72 - 1100, "queen, the bare king to move"},
        // h8 and f6: distance 4, 6 * 21 - 0.
        {"7k/8/5K2/8/8/8/8/R7 w - - 0 1", 126 + 550, "rook, the lone king in the corner"},
        // The lone White king on f6 (table 24): 126 - 24, for Black with the knight.
        {"7k/8/5K2/8/8/8/8/7n b - - 0 1", 102 + 350, "Black knight against the bare White king"},
    };
    checkThroughDriver(std::begin(cases), std::end(cases), EvalPath::LoneKing);
}

TEST_F(Endgames, BishopAndKnightDriveTheKingToTheBishopsCorner) {
    const Case cases[] = {
        // Light bishop d3, knight e4, king f3, lone king h1 (mirrored to a1, corner 0):
        // 6 * (50 - 4) - 0 - 0 - 6 - 6 + 20 for the central king.
        {"8/8/8/8/4N3/3B1K2/8/7k w - - 0 1", 284 + 700, "light bishop, king in the right corner"},
        {"8/8/8/8/4N3/3B1K2/8/7k b - - 0 1", -284 - 700, "the same, the lone king to move"},
        // Lone king a1, mirrored to h1 (corner 70): 276 - 70 - 7 - 5 + 20.
        {"8/8/8/8/4N3/2KB4/8/k7 w - - 0 1", 214 + 700, "light bishop, king in the wrong corner"},
        // Dark bishop e3: the a1 corner is right, 276 - 0 - 7 - 6 + 20.
        {"8/8/8/8/4N3/2K1B3/8/k7 w - - 0 1", 283 + 700, "dark bishop, king in the right corner"},
    };
    checkThroughDriver(std::begin(cases), std::end(cases), EvalPath::LoneKing);
}
