// Piece activity: the mobility measure, and each piece rule as what the term adds beyond the
// mobility of its pieces.
#include "engine/board/attacks.h"
#include "engine/board/position.h"
#include "engine/board/tables.h"
#include "engine/eval/eval.h"
#include "engine/eval/eval_terms.h"
#include "tests/eval/eval_test_support.h"

namespace {

class PieceActivity : public EvalTest {};

struct RuleCase {
    const char* fen;
    Side side;
    int32_t bonus;  // the term minus the mobility of the side's pieces of that kind
    const char* why;
};

void checkRules(int32_t (*term)(Side), PieceType type, const RuleCase* first, const RuleCase* last) {
    for (const RuleCase* c = first; c != last; ++c) {
        SCOPED_TRACE(c->why);
        ASSERT_TRUE(setUpFen(c->fen));
        const int32_t value = stageTwoTerm(term, c->side);
        int32_t mobility = 0;
        for (Bitboard b = pos.pieces[c->side][type]; b; b &= b - 1)
            mobility += pieceMobility(lastOne(b), c->side);
        EXPECT_EQ(value - mobility, c->bonus);
    }
}

// The x-ray rule walked ray by ray: each ray of the piece runs up to and including its first
// man that the piece does not look through. The engine finds the same set by rotated lookups.
Bitboard walkedAttacks(Square s, Side side) {
    const Bitboard* p = pos.pieces[side];
    const PieceType type = pos.board[s];
    if (type == Pawn) return stepAttacks[pawnAttackKind[side]][s];
    if (!isSlider[type]) return stepAttacks[type][s];  // knight, king, or 0 for an empty square
    Bitboard attacks = 0;
    for (int d = SouthWest; d <= North; ++d) {
        const bool diagonal = d <= NorthEast;
        if (diagonal ? type == Rook : type == Bishop) continue;
        const Bitboard blockers =
            pos.state.occupiedAll & ~(diagonal ? p[Bishop] | p[Queen] : p[Rook] | p[Queen]);
        const Bitboard onRay = rays[s][d] & blockers;
        if (!onRay)
            attacks |= rays[s][d];
        else
            attacks |= pathTo[s][directionStep[d] < 0 ? lastOne(onRay) : firstOne(onRay)];
    }
    return attacks;
}

}  // namespace

TEST_F(PieceActivity, XrayAttacksAreTheAttackSetsOfTheEngine) {
    int pieces = 0;
    forEachRandomPosition(8, 12, 150, [&] {
        for (Side side = White; side <= Black; ++side) {
            for (Bitboard b = pos.state.occupied[side]; b; b &= b - 1) {
                const Square s = lastOne(b);
                ASSERT_EQ(pieceAttacks(s, side), walkedAttacks(s, side)) << "square " << s;
                ++pieces;
            }
        }
    });
    EXPECT_GT(pieces, 20000);
}

TEST_F(PieceActivity, MobilityCountsAttacksCentreAndBothKingZones) {
    struct Case {
        const char* fen;
        const char* square;
        int32_t mobility;
        const char* why;
    };
    const Case cases[] = {
        {"7k/8/8/8/8/8/8/K6N w - - 0 1", "h1", 4 * 2, "knight in the corner: g3 and f2"},
        // b2, c3 (own queen, looked through), d4 ... h8: 7 squares, 4 of them in the centre.
        {"k7/8/8/8/8/2Q5/8/B6K w - - 0 1", "a1", 4 * 7 + 4 * 4, "bishop through its own queen"},
        // a2 and a3 (own bishop, not looked through), b1 to h1; f1, g1, h1 lie by the own king.
        {"k7/8/8/8/8/B7/8/R6K w - - 0 1", "a1", 4 * 9 + 3, "rook stopped by its own bishop"},
        // Through its own queen up to a8: a6, a7, a8 lie by the enemy king.
        {"1k6/8/8/8/8/Q7/8/R6K w - - 0 1", "a1", 4 * 14 + 3 + 3, "rook through its own queen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(setUpFen(c.fen));
        EXPECT_EQ(pieceMobility(squareOf(c.square), White), c.mobility);
    }
    // The knight on h1 also loses 13 for the edge.
    ASSERT_TRUE(setUpFen("7k/8/8/8/8/8/8/K6N w - - 0 1"));
    EXPECT_EQ(stageTwoTerm(evaluateKnights, White), 8 - 13);
}

TEST_F(PieceActivity, KnightRules) {
    const RuleCase cases[] = {
        {"7k/8/8/8/8/8/8/K6N w - - 0 1", White, -13, "edge"},
        {"7k/8/8/4N3/3P4/8/8/K7 w - - 0 1", White, 20, "safe outpost defended by a pawn"},
        {"7k/8/8/4N3/8/8/8/K7 w - - 0 1", White, 10, "safe outpost"},
        {"7k/5p2/8/4N3/3P4/8/8/K7 w - - 0 1", White, 2, "f7 can chase it; it attacks the weak f7"},
        {"4r2k/8/8/8/8/8/4N3/4K3 w - - 0 1", White, -30, "pinned"},
        {"k7/8/8/4p3/3n4/8/8/7K b - - 0 1", Black, 20, "Black outpost d4 defended by e5"},
    };
    checkRules(evaluateKnights, Knight, std::begin(cases), std::end(cases));
}

TEST_F(PieceActivity, BishopRules) {
    const RuleCase cases[] = {
        {"k7/8/8/8/8/8/8/KBB5 w - - 0 1", White, 18, "bishop pair"},
        {"7k/8/8/8/8/8/6B1/6K1 w - - 0 1", White, 8, "fianchetto beside the king"},
        {"k7/8/8/8/8/8/1B6/1K6 w - - 0 1", White, 8, "queen-side fianchetto"},
        {"k7/8/8/8/8/8/1B6/6K1 w - - 0 1", White, 0, "fianchetto on the other wing"},
        {"6k1/6b1/8/8/8/8/8/7K b - - 0 1", Black, 8, "Black fianchetto"},
        {"7k/8/8/3B4/2P5/8/8/K7 w - - 0 1", White, 16, "outpost defended by a pawn"},
        {"4r2k/8/8/8/8/8/4B3/4K3 w - - 0 1", White, -30, "pinned"},
        {"7k/8/8/8/8/8/6p1/K4B2 w - - 0 1", White, 2, "attacks a weak pawn"},
    };
    checkRules(evaluateBishops, Bishop, std::begin(cases), std::end(cases));
}

TEST_F(PieceActivity, RookRules) {
    const RuleCase cases[] = {
        // Phase 6: half-open f-file with the king on g8 (+40 +5), and the weak f7 in reach (+2).
        {"q5k1/5p2/8/8/8/8/8/Q3KR2 w - - 0 1", White, 47, "half-open f-file"},
        {"6k1/5p2/8/8/8/8/8/4KR2 w - - 0 1", White, 2, "no file bonus at phase 8"},
        {"q5k1/8/8/8/8/8/8/Q3R1K1 w - - 0 1", White, 11, "open e-file"},
        // White passers count at phases 7 and 8 only.
        {"4k3/8/4P3/8/8/8/8/4RK2 w - - 0 1", White, 6, "behind a White passer"},
        {"8/4R3/4P3/8/8/8/k7/5K2 w - - 0 1", White, -10, "in front of a White passer"},
        {"q3k3/8/4P3/8/8/8/8/Q3RK2 w - - 0 1", White, 0, "behind a White passer at phase 6"},
        // Black passers count in every phase.
        {"q3kr2/8/8/8/8/5p2/8/Q5K1 b - - 0 1", Black, 6, "behind a Black passer at phase 6"},
        {"4k3/8/8/8/8/5p2/5r2/Q5K1 b - - 0 1", Black, -10 + 30, "in front of a Black passer, on the seventh"},
        {"4k3/8/8/8/8/5p2/8/5RK1 w - - 0 1", White, -10 + 2, "a White rook in front of a Black passer"},
        {"5R2/8/8/8/8/5p2/8/k5K1 w - - 0 1", White, 6 + 2, "a White rook behind a Black passer"},
        {"6k1/RR6/8/8/8/8/8/6K1 w - - 0 1", White, 60, "two rooks on the seventh"},
        {"6k1/8/8/8/8/8/r7/6K1 b - - 0 1", Black, 30, "Black rook on the second rank"},
        {"4r2k/8/8/8/8/8/4R3/4K3 w - - 0 1", White, -50, "pinned"},
    };
    checkRules(evaluateRooks, Rook, std::begin(cases), std::end(cases));
}

TEST_F(PieceActivity, QueenRules) {
    const RuleCase cases[] = {
        {"6k1/4Q3/8/8/8/8/8/K7 w - - 0 1", White, 12, "close to the enemy king"},
        {"k7/8/8/8/8/5p2/8/K2Q4 w - - 0 1", White, 2, "attacks a weak pawn"},
        {"4r2k/8/8/8/8/8/4Q3/4K3 w - - 0 1", White, -90, "pinned"},
        {"k7/8/8/8/8/8/8/K7 w - - 0 1", Black, -25, "the computer's side without a queen"},
        {"k7/8/8/8/8/8/8/K7 w - - 0 1", White, 0, "the user's side without a queen"},
    };
    checkRules(evaluateQueens, Queen, std::begin(cases), std::end(cases));
}

TEST_F(PieceActivity, TrappedBishops) {
    const RuleCase cases[] = {
        {"6k1/B1p5/1p6/8/8/8/8/6K1 w - - 0 1", White, -250, "a7 takes b6, c7 takes back"},
        {"6k1/B7/1p6/8/8/8/8/6K1 w - - 0 1", White, 0, "b6 undefended"},
        {"4k3/B1p2p1B/1p4p1/8/8/8/8/6K1 w - - 0 1", White, -500, "both corners"},
        {"6k1/8/8/8/8/1P6/b1P5/6K1 b - - 0 1", Black, -250, "Black bishop on a2"},
        {"6k1/8/8/8/8/6P1/7b/K7 b - - 0 1", Black, 0, "Black bishop on h2, g3 undefended"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(setUpFen(c.fen));
        EXPECT_EQ(stageOneTerm(evaluateTrappedBishops, c.side), c.bonus);
    }
}

TEST_F(PieceActivity, SeventhRank) {
    const RuleCase cases[] = {
        {"6k1/RR6/8/8/8/8/8/6K1 w - - 0 1", White, 30, "two rooks, king on the eighth"},
        {"6k1/R7/8/8/8/8/8/6K1 w - - 0 1", White, 0, "one rook"},
        {"8/RQ4p1/6k1/8/8/8/8/6K1 w - - 0 1", White, 30, "rook and queen, a pawn on the seventh"},
        {"8/RR6/6k1/8/8/8/8/6K1 w - - 0 1", White, 0, "neither the king nor a pawn"},
        {"6k1/8/8/8/8/8/rr6/6K1 b - - 0 1", Black, 30, "Black on the second rank"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(setUpFen(c.fen));
        EXPECT_EQ(stageOneTerm(evaluateSeventhRank, c.side), c.bonus);
    }
}
