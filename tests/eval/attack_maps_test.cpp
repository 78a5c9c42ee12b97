// Attack maps, threats and pins: worked cases, and over random positions the maps against
// the engine's own attack detection.
#include "engine/board/attacks.h"
#include "engine/board/position.h"
#include "engine/eval/eval.h"
#include "engine/eval/eval_terms.h"
#include "tests/eval/eval_test_support.h"

namespace {

// Checks the evaluation's attack maps, threat count and pin set in two ways: against attackersOf
// and isPinned over positions from random play, and against small positions with known answers. A
// test puts a position into the shared pos, calls buildMaps, and then reads attackMaps or
// pinnedPieces or calls countThreats. These results belong to the position they were built from,
// so buildMaps has to run again after each new one.
class AttackMaps : public EvalTest {};

void buildMaps() {
    prepareEvaluation();
    computeAttackMaps();
    computePinnedPieces();
}

}  // namespace

TEST_F(AttackMaps, AgreeWithTheAttackersOfEverySquare) {
    int positions = 0;
    forEachRandomPosition(5, 12, 150, [&] {
        ++positions;
        buildMaps();
        for (Side side = White; side <= Black; ++side) {
            for (Square s = 0; s < 64; ++s) {
                const Bitboard attackers = attackersOf(s, side);
                // The maps also cover squares held by the side's own men, which it defends,
                // because empty and occupied squares are compared alike.
                ASSERT_EQ((attackMaps[side][AllAttacks] & setMask[s]) != 0, attackers != 0) << s;
                for (PieceType type = Pawn; type <= King; ++type)
                    ASSERT_EQ((attackMaps[side][type] & setMask[s]) != 0,
                              (attackers & pos.pieces[side][type]) != 0)
                        << "square " << s << " kind " << type;
            }
        }
    });
    // Fails if random play yields so few positions that the agreement above would mean little.
    EXPECT_GT(positions, 1000);
}

TEST_F(AttackMaps, EveryPinAgainstTheKingIsFound) {
    int pins = 0;
    forEachRandomPosition(6, 12, 150, [&] {
        buildMaps();
        for (Side side = White; side <= Black; ++side) {
            const Bitboard men = pos.state.occupied[side] & ~pos.pieces[side][King];
            // b &= b - 1 clears the lowest one bit, which is the highest square and the one
            // lastOne returns, so each man is visited once.
            for (Bitboard b = men; b; b &= b - 1) {
                const Square s = lastOne(b);
                if (isPinned(s, side)) {
                    ++pins;
                    // Checked in one direction only: pinnedPieces may hold more than isPinned
                    // reports, such as a bishop pinned to its queen.
                    ASSERT_TRUE(pinnedPieces & setMask[s]) << "square " << s;
                }
            }
        }
    });
    EXPECT_GT(pins, 100);
}

TEST_F(AttackMaps, ThreatCounts) {
    struct Case {
        const char* fen;
        Side side;
        // A threatened man of this side counts once however many attack it, and a check adds one.
        // In these cases a defended man counts only when a lesser piece attacks it: the defended
        // rook on d5 is threatened by the bishop but not by the queen.
        int32_t count;
        const char* why;
    };
    const Case cases[] = {
        {"7k/8/8/3n4/4P3/1B6/8/K7 w - - 0 1", Black, 1, "hanging knight attacked by bishop and pawn: once"},
        {"7k/8/4p3/3r4/8/8/8/K2Q4 w - - 0 1", Black, 0, "rook attacked by the queen, defended by a pawn"},
        {"7k/8/4p3/3r4/8/1B6/8/K7 w - - 0 1", Black, 1, "defended rook attacked by a bishop"},
        {"7k/8/4p3/3q4/8/8/8/K2R4 w - - 0 1", Black, 1, "queen attacked by a rook"},
        {"7k/8/8/3q4/4P3/8/8/K7 w - - 0 1", Black, 1, "queen attacked by a pawn"},
        {"7k/8/4p3/3b4/8/8/8/K2Q4 w - - 0 1", Black, 0, "defended bishop attacked by the queen"},
        {"7k/8/8/3b4/4P3/8/8/K7 w - - 0 1", Black, 1, "bishop attacked by a pawn"},
        {"4k3/8/8/1B6/8/8/8/K3R3 b - - 0 1", Black, 1, "double check counts one"},
        {"4k3/8/8/1B6/2n5/8/8/K3R3 b - - 0 1", Black, 2, "check and a hanging knight"},
        {"4k3/8/8/1B6/3n4/8/8/K3R3 b - - 0 1", Black, 1, "check and a knight nobody attacks"},
        {"8/8/8/8/8/8/3k4/K3R3 w - - 0 1", White, 1, "undefended rook next to the enemy king"},
        {"8/8/8/8/8/8/2Nk4/1K2R3 w - - 0 1", White, 0, "the same rook defended by a knight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(setUpFen(c.fen));
        buildMaps();
        EXPECT_EQ(countThreats(c.side), c.count);
    }
}

TEST_F(AttackMaps, Pins) {
    struct Case {
        const char* fen;
        Bitboard pinned;
        const char* why;
    };
    const Bitboard c6 = squareBit(squareOf("c6"));
    const Bitboard e5 = squareBit(squareOf("e5"));
    const Case cases[] = {
        {"4k3/8/2n5/1B6/8/8/8/4K3 b - - 0 1", c6, "knight pinned to the king"},
        {"4k3/3p4/2n5/1B6/8/8/8/4K3 b - - 0 1", 0, "two men between"},
        {"k3q3/8/8/4b3/8/8/8/1K2R3 b - - 0 1", e5, "bishop pinned to the queen"},
        {"4nk2/8/2n5/8/B7/8/8/7K b - - 0 1", 0, "the knight behind is defended by the king"},
        {"4n3/8/2n5/8/B7/8/8/k6K b - - 0 1", c6, "the undefended knight behind"},
        {"4k3/8/2N5/1B6/8/8/8/4K3 b - - 0 1", 0, "own men are not pinned by own sliders"},
        {"4k3/4p3/8/8/8/8/8/4R2K b - - 0 1", squareBit(squareOf("e7")), "a pawn can be pinned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(setUpFen(c.fen));
        buildMaps();
        // Compares the whole set, so a man wrongly added for either colour fails as well.
        EXPECT_EQ(pinnedPieces, c.pinned);
    }
}
