// The deep perft counts of the public tables.
#include "engine_test_support.h"

namespace {

// Counts positions with the engine's perft from six fixed FENs, four to depth 4 and two to depth
// 5, and compares each total with the number in the table below. A FEN that setFen refuses ends
// its case at the ASSERT, so no count is taken from a half-set position.
class DeepPerftTest : public EngineTest, public ::testing::WithParamInterface<PerftCase> {};

TEST_P(DeepPerftTest, MatchesThePublishedCount) {
    const PerftCase& c = GetParam();
    ASSERT_TRUE(setFen(c.fen));
    // The FEN and depth go into the failure text.
    EXPECT_EQ(perft(c.depth), c.nodes) << c.fen << " depth " << c.depth;
}

INSTANTIATE_TEST_SUITE_P(PublicTables, DeepPerftTest,
                         ::testing::Values(PerftCase{"StartDepth5", StartFen, 5, 4865609},
                                           PerftCase{"KiwipeteDepth4", KiwipeteFen, 4, 4085603},
                                           PerftCase{"EndgameDepth5", EndgameFen, 5, 674624},
                                           PerftCase{"PromotionsDepth4", PromotionsFen, 4, 422333},
                                           PerftCase{"MidgameDepth4", MidgameFen, 4, 2103487},
                                           PerftCase{"SymmetricDepth4", SymmetricFen, 4, 3894594}),
                         perftCaseName);

}  // namespace
