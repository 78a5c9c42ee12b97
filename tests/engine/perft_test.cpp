// Perft from the public tables, at depths that stay quick in a sanitizer build; the deep
// counts are in the slow suite.
#include "engine_test_support.h"

namespace {

struct PerftCase {
    const char* fen;
    int depth;
    uint64_t nodes;
};

class PerftTest : public EngineTest, public ::testing::WithParamInterface<PerftCase> {};

TEST_P(PerftTest, MatchesThePublishedCount) {
    const PerftCase& c = GetParam();
    ASSERT_TRUE(setFen(c.fen));
    EXPECT_EQ(perft(c.depth), c.nodes) << c.fen << " depth " << c.depth;
    EXPECT_EQ(pos.stackTop, -1);
    EXPECT_EQ(consistencyReport(), "");
}

INSTANTIATE_TEST_SUITE_P(PublicTables, PerftTest,
                         ::testing::Values(PerftCase{StartFen, 1, 20}, PerftCase{StartFen, 2, 400},
                                           PerftCase{StartFen, 3, 8902}, PerftCase{StartFen, 4, 197281},
                                           PerftCase{KiwipeteFen, 1, 48}, PerftCase{KiwipeteFen, 2, 2039},
                                           PerftCase{KiwipeteFen, 3, 97862}, PerftCase{EndgameFen, 4, 43238},
                                           PerftCase{PromotionsFen, 3, 9467}, PerftCase{MidgameFen, 3, 62379},
                                           PerftCase{SymmetricFen, 3, 89890}));

}  // namespace
