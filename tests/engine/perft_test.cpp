// Perft from the public tables, at depths that stay quick in a sanitizer build; the deep
// counts are in the slow suite.
#include "engine_test_support.h"

namespace {

class PerftTest : public EngineTest, public ::testing::WithParamInterface<PerftCase> {};

TEST_P(PerftTest, MatchesThePublishedCount) {
    const PerftCase& c = GetParam();
    ASSERT_TRUE(setFen(c.fen));
    EXPECT_EQ(perft(c.depth), c.nodes) << c.fen << " depth " << c.depth;
    EXPECT_EQ(pos.stackTop, -1);
    EXPECT_EQ(consistencyReport(), "");
}

INSTANTIATE_TEST_SUITE_P(PublicTables, PerftTest,
                         ::testing::Values(PerftCase{"StartDepth1", StartFen, 1, 20},
                                           PerftCase{"StartDepth2", StartFen, 2, 400},
                                           PerftCase{"StartDepth3", StartFen, 3, 8902},
                                           PerftCase{"StartDepth4", StartFen, 4, 197281},
                                           PerftCase{"KiwipeteDepth1", KiwipeteFen, 1, 48},
                                           PerftCase{"KiwipeteDepth2", KiwipeteFen, 2, 2039},
                                           PerftCase{"KiwipeteDepth3", KiwipeteFen, 3, 97862},
                                           PerftCase{"EndgameDepth4", EndgameFen, 4, 43238},
                                           PerftCase{"PromotionsDepth3", PromotionsFen, 3, 9467},
                                           PerftCase{"MidgameDepth3", MidgameFen, 3, 62379},
                                           PerftCase{"SymmetricDepth3", SymmetricFen, 3, 89890}),
                         perftCaseName);

}  // namespace
