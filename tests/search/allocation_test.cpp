// The search allocates nothing: think, with its iteration reports and the pause hook, runs
// without a single call of the global allocation functions once the engine is built. The
// counting replacements of operator new (test_allocation_counter) serve this executable only.
#include <gtest/gtest.h>

#include <vector>

#include "engine/board/chess_engine.h"
#include "engine/board/makemove.h"
#include "engine/board/position.h"
#include "engine/search/bench_positions.h"
#include "engine/search/search_state.h"
#include "engine/search/think.h"
#include "tests/search/search_test_support.h"
#include "tests/support/allocation_counter.h"

namespace {

uint64_t reportedNodes = 0;
void noteReport(const IterationReport& report) {
    reportedNodes = report.nodes;
}
void pause() {}

TEST(SearchAllocation, ThinkAllocatesNothing) {
    static ChessEngine engine;
    long start = allocationCount();
    int* volatile probe = new int(1);
    delete probe;
    ASSERT_EQ(allocationCount(), start + 1) << "the counting replacement is in use";
    ASSERT_TRUE(setUpFen(benchPositions[0]));
    setIterationReporter(noteReport);
    setSearchPause(pause);
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(setUpFen(benchPositions[i]));  // the set-up may allocate: not counted
        depthLimit = 5;
        long before = allocationCount();
        int32_t verdict = think(engine);
        long during = allocationCount() - before;
        EXPECT_EQ(during, 0) << benchPositions[i] << " verdict " << verdict;
    }
    EXPECT_GT(reportedNodes, 0u);
    setIterationReporter(nullptr);
    setSearchPause(nullptr);
}

void noteRootMove(Move, int) {}

// The analysis settings too: MultiPV lines, a root-move restriction, the root-move report.
TEST(SearchAllocation, MultiPvAndRestrictedRootsAllocateNothing) {
    static ChessEngine engine;
    setIterationReporter(noteReport);
    setRootMoveReporter(noteRootMove);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(setUpFen(benchPositions[i]));
        const std::vector<Move> legal = legalMoves();  // allocates: before the count
        ASSERT_GE(legal.size(), 3u);
        multiPvLines = 3;
        allowedRootMoveCount = 3;
        for (int m = 0; m < 3; ++m) allowedRootMoves[m] = legal[size_t(m)];
        depthLimit = 4;
        long before = allocationCount();
        think(engine);
        EXPECT_EQ(allocationCount() - before, 0) << benchPositions[i];
    }
    multiPvLines = 1;
    allowedRootMoveCount = 0;
    setIterationReporter(nullptr);
    setRootMoveReporter(nullptr);
}

}  // namespace
