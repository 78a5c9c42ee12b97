// The evaluation allocates nothing: every allocation function of the process is counted
// while positions from random play are evaluated.
#include "engine/board/score.h"
#include "engine/eval/eval.h"
#include "engine/eval/eval_trace.h"
#include "tests/eval/eval_test_support.h"
#include "tests/support/allocation_counter.h"

TEST(EvalAllocation, EvaluatingAllocatesNothing) {
    const long first = allocationCount();
    volatile size_t probeSize = 16;
    std::vector<int> probe(probeSize);  // the counter sees allocations at all
    ASSERT_GT(allocationCount(), first);
    const std::vector<EvalSnapshot> positions = randomPositions(11, 20, 150);
    ASSERT_GT(positions.size(), 2000u);
    startEvaluationRoot();
    const long before = allocationCount();
    int32_t sum = 0;
    for (const EvalSnapshot& p : positions) {
        restoreEvalSnapshot(p);
        sum += evaluate(-ScoreMax, ScoreMax);
        sum += evaluate(-50, 50);
        EvalTrace trace;
        sum += evaluateWithTrace(-ScoreMax, ScoreMax, trace);
    }
    EXPECT_EQ(allocationCount() - before, 0) << sum;
}
