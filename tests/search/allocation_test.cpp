// The search allocates nothing: think, with its iteration reports and the pause hook, runs
// without a single call of the global allocation functions once the engine is built. The
// counting replacements of operator new (test_allocation_counter) serve this executable only.
#include <gtest/gtest.h>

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

}  // namespace
