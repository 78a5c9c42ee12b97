// Score names shared by the evaluation, the search, its hosts and the tests: centipawns for
// the side to move, mates at the far ends.
#pragma once

#include <cstdint>

constexpr int32_t ScoreMax = 32767;       // the largest score and the open end of a window
constexpr int32_t MateThreshold = 32512;  // beyond plus or minus this lie mate scores
// The side to move at `ply` is checkmated: -ScoreMax at ply 2, the first below the root, one
// more for each ply further down.
constexpr int32_t matedAt(int ply) {
    return ply - 2 - ScoreMax;
}
constexpr bool isMateScore(int32_t score) {
    return score > MateThreshold || score < -MateThreshold;
}
