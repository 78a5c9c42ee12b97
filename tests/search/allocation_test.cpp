// The search allocates nothing: think, with its iteration reports, and the UCI-free parts
// of a search run without a single call of the global allocation functions once the engine
// is built. The counting replacements of operator new live in this executable only.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/board/chess_engine.h"
#include "engine/board/makemove.h"
#include "engine/board/position.h"
#include "engine/search/bench_positions.h"
#include "engine/search/search_state.h"
#include "engine/search/think.h"
#include "tests/search/search_test_support.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

uint64_t reportedNodes = 0;
void noteReport(const IterationReport& report) {
    reportedNodes = report.nodes;
}
void pause() {}

TEST(SearchAllocation, ThinkAllocatesNothing) {
    static ChessEngine engine;
    long start = allocations.load();
    int* volatile probe = new int(1);
    delete probe;
    ASSERT_EQ(allocations.load(), start + 1) << "the counting replacement is in use";
    ASSERT_TRUE(setUpFen(benchPositions[0]));
    setIterationReporter(noteReport);
    setSearchPause(pause);
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(setUpFen(benchPositions[i]));  // the set-up may allocate: not counted
        depthLimit = 5;
        long before = allocations.load();
        int32_t verdict = think(engine);
        long during = allocations.load() - before;
        EXPECT_EQ(during, 0) << benchPositions[i] << " verdict " << verdict;
    }
    EXPECT_GT(reportedNodes, 0u);
    setIterationReporter(nullptr);
    setSearchPause(nullptr);
}

}  // namespace
