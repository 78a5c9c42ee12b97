// The pawn-structure term: hand-worked structures, and the terms that look at kings and
// pieces as differences between positions with the same pawns.
#include "engine/board/position.h"
#include "engine/board/table_memory.h"
#include "engine/eval/eval.h"
#include "engine/eval/eval_terms.h"
#include "engine/eval/pawn_hash.h"
#include "engine/search/transposition.h"
#include "tests/eval/eval_test_support.h"

namespace {

class PawnStructure : public EvalTest {};

struct PawnResult {
    int32_t score;
    Bitboard passed;
    Bitboard weak;
};

// The pawn term of `side` in the position, both sides' terms run White first as in stage one.
PawnResult pawnTerm(const char* fen, Side side) {
    EXPECT_TRUE(setUpFen(fen));
    prepareEvaluation();
    const int32_t white = evaluatePawns(White);
    const int32_t black = evaluatePawns(Black);
    return {side == White ? white : black, passedPawns[side], weakPawns[side]};
}

Bitboard squares(std::initializer_list<const char*> names) {
    Bitboard b = 0;
    for (const char* n : names) b |= squareBit(squareOf(n));
    return b;
}

}  // namespace

TEST_F(PawnStructure, HandWorkedStructures) {
    struct Case {
        const char* fen;
        Side side;
        int32_t score;
        Bitboard passed;
        Bitboard weak;
        const char* why;
    };
    const Case cases[] = {
        // d2: table -10, backward by the second test (d4 is attacked by e5, undefended):
        // -(8 + 8); c4: passed on rank 4, 120 * 8 / 12 = 80.
        {"4k3/8/8/4p3/2P5/8/3P4/4K3 w - - 0 1", White, 54, squares({"c4"}), squares({"d2"}), "backward d2"},
        // c2 5, c3 -2 and passed 48 * 8 / 12 = 32; doubled -16; isolated 2 * -26.
        {"4k3/8/8/8/8/2P5/2P5/4K3 w - - 0 1", White, -33, squares({"c3"}), squares({"c2", "c3"}),
         "doubled and isolated c-pawns"},
        // Isolated with an enemy pawn on the file: -12; neither pawn is passed.
        {"4k3/2p5/8/8/8/8/2P5/4K3 w - - 0 1", White, -7, 0, squares({"c2"}), "isolated on a closed file"},
        {"4k3/2p5/8/8/8/8/2P5/4K3 w - - 0 1", Black, -7, 0, squares({"c7"}), "the same for Black"},
        // d4 25 and in tension (takes c5, defends e5) -18; e5 16 and passed 144 * 8 / 12 = 96.
        {"4k3/8/8/2p1P3/3P4/8/8/4K3 w - - 0 1", White, 119, squares({"e5"}), 0, "tension"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const PawnResult r = pawnTerm(c.fen, c.side);
        EXPECT_EQ(r.score, c.score);
        EXPECT_EQ(r.passed, c.passed);
        EXPECT_EQ(r.weak, c.weak);
    }
}

TEST_F(PawnStructure, ASideWithoutPawnsScoresNothingAndLeavesEmptySets) {
    ASSERT_TRUE(setUpFen("4k3/8/8/8/8/8/PPP5/4K3 b - - 0 1"));
    prepareEvaluation();
    passedPawns[Black] = weakPawns[Black] = ~Bitboard(0);
    EXPECT_EQ(evaluatePawns(Black), 0);
    EXPECT_EQ(passedPawns[Black], 0u);
    EXPECT_EQ(weakPawns[Black], 0u);
}

TEST_F(PawnStructure, ClosedPositionsCountOnlyForTheRootSide) {
    struct Case {
        const char* fen;
        Side side;
        int32_t closed;  // what the rules for the root side add
        const char* why;
    };
    const Case cases[] = {
        {StartFen, White, -10, "all eight pawns"},
        {StartFen, Black, -10, "all eight pawns, Black"},
        // Black's stonewall d5, e6, f5 against White (-10) and three blocked White pawns (-30).
        {"4k3/8/4p3/3pPp2/3P1P2/8/8/4K3 w - - 0 1", White, -40, "stonewall and blocked pawns"},
        // White has no stonewall (e3 is missing); three Black pawns are blocked.
        {"4k3/8/4p3/3pPp2/3P1P2/8/8/4K3 w - - 0 1", Black, -30, "blocked pawns, Black"},
        // One blocked pawn is not counted.
        {"4k3/8/8/3p4/3P4/8/8/4K3 w - - 0 1", White, 0, "a single blocked pawn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(setUpFen(c.fen));
        prepareEvaluation();
        rootSide = c.side;
        const int32_t asRoot = evaluatePawns(c.side);
        clearPawnHashTables();
        rootSide = c.side ^ 1;
        const int32_t notRoot = evaluatePawns(c.side);
        EXPECT_EQ(asRoot - notRoot, c.closed);
    }
}

TEST_F(PawnStructure, PawnDeepInTheKingsFianchettoNeedsAQueen) {
    struct Case {
        const char* near;  // enemy king next to the fianchetto square
        const char* far;   // the same with the king elsewhere
        Side side;
        int32_t difference;
    };
    const Case cases[] = {
        {"r5k1/8/5P2/8/8/8/8/3QK3 w - - 0 1", "r1k5/8/5P2/8/8/8/8/3QK3 w - - 0 1", White, 40},
        {"rk6/8/2P5/8/8/8/8/3QK3 w - - 0 1", "r3k3/8/2P5/8/8/8/8/3QK3 w - - 0 1", White, 40},
        {"3qk3/8/8/8/8/5p2/8/R5K1 b - - 0 1", "3qk3/8/8/8/8/5p2/8/R1K5 b - - 0 1", Black, 40},
        {"3qk3/8/8/8/8/2p5/8/RK6 b - - 0 1", "3qk3/8/8/8/8/2p5/8/R3K3 b - - 0 1", Black, 40},
        {"r5k1/8/5P2/8/8/8/8/4K3 w - - 0 1", "r2k4/8/5P2/8/8/8/8/4K3 w - - 0 1", White, 0},  // no queen
        // Next to g7 but on rank 6.
        {"r7/8/5P1k/8/8/8/8/3QK3 w - - 0 1", "r1k5/8/5P2/8/8/8/8/3QK3 w - - 0 1", White, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.near);
        EXPECT_EQ(pawnTerm(c.near, c.side).score - pawnTerm(c.far, c.side).score, c.difference);
    }
}

TEST_F(PawnStructure, ConnectedPassersBeatALoneRookOrKnightTheKingCannotReach) {
    struct Case {
        const char* fen;
        int32_t bonus;
        const char* why;
    };
    const char* reachable = "3k4/r7/3PP3/8/8/8/8/4K3 w - - 0 1";
    const Case cases[] = {
        {"8/r7/3PP3/8/8/8/8/k3K3 w - - 0 1", 50, "king far on the a-file"},
        {"8/r7/3PP3/8/4k3/8/8/4K3 w - - 0 1", 50, "king beside the pawns but on rank 4"},
        {"7k/r7/3PP3/8/8/8/8/4K3 w - - 0 1", 50, "king on the h-file"},
        {"5k2/r7/3PP3/8/8/8/8/4K3 w - - 0 1", 50, "king on the f-file: beyond d and e"},
        {"4k3/r7/3PP3/8/8/8/8/4K3 w - - 0 1", 0, "king in front of them"},
    };
    const int32_t base = pawnTerm(reachable, White).score;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(pawnTerm(c.fen, White).score - base, c.bonus);
    }
    // Against a lone knight as well, but not against a bishop.
    EXPECT_EQ(pawnTerm("8/n7/3PP3/8/8/8/8/k3K3 w - - 0 1", White).score -
                  pawnTerm("3k4/n7/3PP3/8/8/8/8/4K3 w - - 0 1", White).score,
              50);
    EXPECT_EQ(pawnTerm("8/b7/3PP3/8/8/8/8/k3K3 w - - 0 1", White).score -
                  pawnTerm("3k4/b7/3PP3/8/8/8/8/4K3 w - - 0 1", White).score,
              0);
    // Black's pawns on ranks 3 and 2; the White king behind them on ranks 5 to 8.
    EXPECT_EQ(pawnTerm("4k3/8/8/4K3/8/3pp3/8/R7 b - - 0 1", Black).score -
                  pawnTerm("4k3/8/8/8/8/3pp3/8/R3K3 b - - 0 1", Black).score,
              50);
}

TEST_F(PawnStructure, BlockedCentrePawnsCostOnce) {
    const int32_t free = pawnTerm("4k3/8/8/8/8/n7/3PP3/1B2K3 w - - 0 1", White).score;
    EXPECT_EQ(pawnTerm("4k3/8/8/8/8/4n3/3PP3/1B2K3 w - - 0 1", White).score - free, -48);
    EXPECT_EQ(pawnTerm("4k3/8/8/8/8/3Bn3/3PP3/4K3 w - - 0 1", White).score - free, -48);
    EXPECT_EQ(pawnTerm("4k3/8/8/8/8/3B4/3PP3/n3K3 w - - 0 1", White).score - free, -48);
    // Black: d7 and e7 blocked on d6 and e6.
    EXPECT_EQ(pawnTerm("4k3/3pp3/4N3/8/8/8/8/4K3 b - - 0 1", Black).score -
                  pawnTerm("4k3/3pp3/8/8/8/8/8/N3K3 b - - 0 1", Black).score,
              -48);
}

TEST_F(PawnStructure, UnstoppablePassersAgainstABareKingDependOnTheSquareAndTheMove) {
    const int32_t inside = pawnTerm("8/8/8/8/3k4/8/P7/R3K3 w - - 0 1", White).score;
    EXPECT_EQ(pawnTerm("8/8/8/8/6k1/8/P7/R3K3 w - - 0 1", White).score - inside, 2 * 48);
    // With Black to move the king steps into the square (f3, f4 and f5 lie in it).
    EXPECT_EQ(pawnTerm("8/8/8/8/6k1/8/P7/R3K3 b - - 0 1", White).score, inside);
    // Only against a side without pieces.
    EXPECT_EQ(pawnTerm("8/8/8/8/6k1/8/P7/R3K2n w - - 0 1", White).score,
              pawnTerm("8/8/8/8/3k4/8/P7/R3K2n w - - 0 1", White).score);
}

TEST_F(PawnStructure, PawnStormAgainstAKingOnTheOtherWing) {
    // f2 and h2 at distance 6 (-10 each), g4 at distance 4 (+10); phase 5.
    EXPECT_EQ(pawnTerm("r5k1/q7/8/8/6P1/8/5P1P/1KRQ4 w - - 0 1", White).score -
                  pawnTerm("r5k1/q7/8/8/6P1/8/5P1P/2RQ1K2 w - - 0 1", White).score,
              -10);
    // The storm starts with the kings four files apart; White's king on the reference square
    // shares the Black king's file. f2 and h2 at distance 6 from g8 and g4 at 4 (-10 in all),
    // mirrored a2, c2 and b4 against a king on b8.
    struct Case {
        const char* fen;
        const char* reference;
        int32_t storm;
    };
    const Case cases[] = {
        {"r5k1/q7/8/8/6P1/8/5P1P/R1KQ4 w - - 0 1", "r5k1/q7/8/8/6P1/8/5P1P/R2Q2K1 w - - 0 1", -10},
        {"r5k1/q7/8/8/6P1/8/5P1P/R2K3Q w - - 0 1", "r5k1/q7/8/8/6P1/8/5P1P/R2Q2K1 w - - 0 1", 0},
        {"1k5r/7q/8/8/1P6/8/P1P5/4QK1R w - - 0 1", "1k5r/7q/8/8/1P6/8/P1P5/1K2Q2R w - - 0 1", -10},
        {"1k5r/7q/8/8/1P6/8/P1P5/3QK2R w - - 0 1", "1k5r/7q/8/8/1P6/8/P1P5/1K2Q2R w - - 0 1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        EXPECT_EQ(pawnTerm(c.fen, White).score - pawnTerm(c.reference, White).score, c.storm);
    }
    // Not from phase 6 on (no Black queen).
    EXPECT_EQ(pawnTerm("r5k1/8/8/8/6P1/8/5P1P/1KRQ4 w - - 0 1", White).score -
                  pawnTerm("r5k1/8/8/8/6P1/8/5P1P/2RQ1K2 w - - 0 1", White).score,
              0);
}
