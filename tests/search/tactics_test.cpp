// Known positions solved: mates in one to three and tactical shots with a single best move,
// each checked with Stockfish (data/tactics.txt), found by think within a fixed depth.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/board/chess_engine.h"
#include "engine/board/position.h"
#include "engine/board/score.h"
#include "engine/movegen/move.h"
#include "engine/search/think.h"
#include "tests/search/search_test_support.h"

// Test names show the position instead of the bytes of the line.
void PrintTo(const DataLine& line, std::ostream* out) {
    *out << line.fen;
}

namespace {

constexpr int SolvingDepth = 5;

const std::vector<DataLine>& tacticsLines() {
    static const std::vector<DataLine> lines = readDataFile("tactics.txt");
    return lines;
}

TEST(TacticsFile, HoldsMatesAndShots) {
    int mates = 0;
    for (const DataLine& line : tacticsLines()) {
        ASSERT_EQ(line.fields.size(), 2u) << line.fen;
        mates += line.fields[1].rfind("mate", 0) == 0;
    }
    EXPECT_GE(tacticsLines().size(), 20u);
    EXPECT_GE(mates, 10);
}

class Tactics : public SearchTest, public ::testing::WithParamInterface<DataLine> {};

TEST_P(Tactics, SolvedWithinTheFixedDepth) {
    static ChessEngine engine;
    const DataLine& line = GetParam();
    ASSERT_TRUE(setUpFen(line.fen));
    pos.computerSide = pos.state.sideToMove;
    depthLimit = SolvingDepth;
    int32_t top = pos.stackTop;
    think(engine);
    ASSERT_EQ(pos.stackTop, top + 1);
    EXPECT_EQ(coordinates(pos.gameStack[pos.stackTop].move), line.fields[0]) << line.fields[1];
    if (line.fields[1].rfind("mate", 0) == 0) {
        EXPECT_GT(previousScore, MateThreshold) << "the mate is seen";
    }
}

INSTANTIATE_TEST_SUITE_P(KnownPositions, Tactics, ::testing::ValuesIn(tacticsLines()),
                         [](const ::testing::TestParamInfo<DataLine>& info) {
                             return "line" + std::to_string(info.index + 1);
                         });

}  // namespace
