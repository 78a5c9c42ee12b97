// The lazy evaluation is exact where it claims to be: over many positions from random play,
// the full window gives the sum of all terms computed one by one, and a narrow window
// changes the result only through the two lazy exits (material alone, or material and stage
// one), chosen by the margins.
#include <algorithm>

#include "engine/board/position.h"
#include "engine/board/score.h"
#include "engine/eval/eval.h"
#include "engine/eval/eval_terms.h"
#include "engine/eval/eval_trace.h"
#include "tests/eval/eval_test_support.h"

namespace {

class LazyEvaluation : public EvalTest {};

struct Margins {
    int32_t positional[2];
    int32_t piece[2];
};
Margins currentMargins() {
    return {{positionalMargin[White], positionalMargin[Black]}, {pieceMargin[White], pieceMargin[Black]}};
}

// What evaluate(alpha, beta) must return with the given margins, from the terms computed one
// by one; `path` receives the way the driver must go.
int32_t expectedResult(const DirectSum& d, const Margins& m, int32_t alpha, int32_t beta, EvalPath& path) {
    const Side us = pos.state.sideToMove;
    const Side them = us ^ 1;
    prepareEvaluation();
    if ((d.material + m.positional[us] >= alpha && d.material - m.positional[them] <= beta) ||
        gamePhase > 6) {
        const int32_t withStageOne = d.material + d.stageOne;
        if (withStageOne + m.piece[us] >= alpha && withStageOne - m.piece[us] <= beta) {
            path = EvalPath::Full;
            return withCorrections(withStageOne + d.stageTwo);
        }
        path = EvalPath::StageOne;
        return withCorrections(withStageOne);
    }
    path = EvalPath::MaterialOnly;
    return withCorrections(d.material);
}

}  // namespace

TEST_F(LazyEvaluation, WideWindowEqualsTheSumOfAllTermsAndNarrowWindowsOnlyTakeTheLazyExits) {
    int positions = 0;
    int paths[3] = {};  // material only, stage one, full, over the narrow windows
    forEachRandomPosition(2024, 40, 160, [&] {
        ++positions;
        if (positions % 7 == 0) startEvaluationRoot();  // margins back to 150 now and then
        rootSide = White;
        EvalTrace trace;
        const int32_t wide = evaluateWithTrace(-ScoreMax, ScoreMax, trace);
        const bool specialist = trace.path == EvalPath::KingPawnKing || trace.path == EvalPath::LoneKing;
        ASSERT_EQ(specialist, answeredBySpecialist());
        if (specialist) {
            // No window reaches past the early returns, except a mate window.
            EXPECT_EQ(evaluate(-40, 40), wide);
            return;
        }
        ASSERT_EQ(trace.path, EvalPath::Full);

        const DirectSum direct = sumTermsDirectly();
        ASSERT_EQ(wide, withCorrections(direct.material + direct.stageOne + direct.stageTwo));
        ASSERT_EQ(trace.stageOne, direct.stageOne);
        ASSERT_EQ(trace.stageTwo, direct.stageTwo);

        // Windows around the full score, around material, and far from both.
        const int32_t centres[] = {wide, direct.material, direct.material + direct.stageOne};
        const int32_t offsets[] = {-700, -300, -151, -40, -1, 0, 1, 40, 151, 300, 700};
        for (int32_t centre : centres) {
            for (int32_t offset : offsets) {
                const int32_t alpha = centre + offset;
                const int32_t beta = alpha + 1 + (offset & 63);
                const Margins before = currentMargins();
                EvalPath path;
                const int32_t expected = expectedResult(direct, before, alpha, beta, path);
                EvalTrace narrow;
                const int32_t got = evaluateWithTrace(alpha, beta, narrow);
                ASSERT_EQ(narrow.path, path) << "window " << alpha << " " << beta;
                ASSERT_EQ(got, expected) << "window " << alpha << " " << beta;
                ++paths[path == EvalPath::MaterialOnly ? 0 : path == EvalPath::StageOne ? 1 : 2];
                // Margins grow only after stage two, to the largest sums seen.
                const Side us = pos.state.sideToMove;
                const Margins after = currentMargins();
                if (path == EvalPath::Full) {
                    EXPECT_EQ(after.piece[us], std::max(before.piece[us], direct.stageTwo));
                    EXPECT_EQ(after.positional[us],
                              std::max(before.positional[us], direct.stageOne + direct.stageTwo));
                } else {
                    EXPECT_EQ(after.piece[us], before.piece[us]);
                    EXPECT_EQ(after.positional[us], before.positional[us]);
                }
                EXPECT_EQ(after.piece[us ^ 1], before.piece[us ^ 1]);
                EXPECT_EQ(after.positional[us ^ 1], before.positional[us ^ 1]);
            }
        }
    });
    EXPECT_GT(positions, 4000);
    // Every way through the driver was taken many times.
    for (int count : paths) EXPECT_GT(count, 1000);
}

TEST_F(LazyEvaluation, MateWindowsReturnTheMaterialDifference) {
    int positions = 0;
    forEachRandomPosition(77, 6, 120, [&] {
        ++positions;
        const int32_t m =
            pos.state.material[pos.state.sideToMove] - pos.state.material[pos.state.sideToMove ^ 1];
        EXPECT_EQ(evaluate(32600, 32601), m);
        EXPECT_EQ(evaluate(MateThreshold + 1, ScoreMax), m);
        EXPECT_EQ(evaluate(-ScoreMax, -MateThreshold - 1), m);
    });
    EXPECT_GT(positions, 500);
}
