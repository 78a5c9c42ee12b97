// The evaluation allocates nothing: every allocation function of the process is counted
// while positions from random play are evaluated.
#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/eval/eval.h"
#include "engine/eval/eval_trace.h"
#include "tests/eval/eval_test_support.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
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

TEST(EvalAllocation, EvaluatingAllocatesNothing) {
    const std::vector<EvalSnapshot> positions = randomPositions(11, 20, 150);
    ASSERT_GT(positions.size(), 2000u);
    startEvaluationRoot();
    const long before = allocations.load();
    int32_t sum = 0;
    for (const EvalSnapshot& p : positions) {
        restoreEvalSnapshot(p);
        sum += evaluate(-32767, 32767);
        sum += evaluate(-50, 50);
        EvalTrace trace;
        sum += evaluateWithTrace(-32767, 32767, trace);
    }
    EXPECT_EQ(allocations.load() - before, 0) << sum;
}
