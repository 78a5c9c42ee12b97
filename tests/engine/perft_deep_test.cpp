// The deep perft counts of the public tables.
#include "engine_test_support.h"

namespace {

struct PerftCase {
    const char* fen;
    int depth;
    uint64_t nodes;
};

class DeepPerftTest : public EngineTest, public ::testing::WithParamInterface<PerftCase> {};

TEST_P(DeepPerftTest, MatchesThePublishedCount) {
    const PerftCase& c = GetParam();
    ASSERT_TRUE(setFen(c.fen));
    EXPECT_EQ(perft(c.depth), c.nodes) << c.fen << " depth " << c.depth;
}

INSTANTIATE_TEST_SUITE_P(
    PublicTables, DeepPerftTest,
    ::testing::Values(PerftCase{StartFen, 5, 4865609}, PerftCase{KiwipeteFen, 4, 4085603},
                      PerftCase{EndgameFen, 5, 674624}, PerftCase{PromotionsFen, 4, 422333},
                      PerftCase{MidgameFen, 4, 2103487}, PerftCase{SymmetricFen, 4, 3894594}));

}  // namespace
