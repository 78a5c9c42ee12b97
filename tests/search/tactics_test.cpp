// Known positions solved: mates in one to three and tactical shots with a single best move,
// each checked with Stockfish (data/tactics.txt), found by think within a fixed depth.
#include <gtest/gtest.h>

#include <string>

#include "engine/board/chess_engine.h"
#include "engine/board/position.h"
#include "engine/movegen/move.h"
#include "engine/search/think.h"
#include "tests/search/search_test_support.h"

namespace {

constexpr int SolvingDepth = 6;

using Tactics = SearchTest;

TEST_F(Tactics, EveryPositionIsSolvedWithinTheFixedDepth) {
    static ChessEngine engine;
    std::vector<DataLine> lines = readDataFile("tactics.txt");
    ASSERT_GE(lines.size(), 20u);
    int mates = 0;
    for (const DataLine& line : lines) {
        ASSERT_GE(line.fields.size(), 2u) << line.fen;
        ASSERT_TRUE(setUpFen(line.fen));
        pos.computerSide = pos.sideToMove;
        depthLimit = SolvingDepth;
        int32_t top = pos.stackTop;
        think(engine);
        ASSERT_EQ(pos.stackTop, top + 1) << line.fen;
        EXPECT_EQ(coordinates(pos.gameStack[pos.stackTop].move), line.fields[0])
            << line.fen << " (" << line.fields[1] << ")";
        if (line.fields[1].rfind("mate", 0) == 0) {
            ++mates;
            EXPECT_GT(previousScore, 32512) << line.fen << ": the mate is seen";
        }
    }
    EXPECT_GE(mates, 10);
}

}  // namespace
