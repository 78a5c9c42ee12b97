// The constant tables of the evaluation, in square order: each row of numbers below is one
// rank, rank 1 first, files a to h from left to right.
#include "engine/eval/eval_terms.h"

// clang-format off
const int32_t pawnTable[2][64] = {
    {   // White
         0,  0,  0,   0,   0,  0,  0,  0,   // rank 1
         5,  5,  5, -10, -10,  5,  5,  5,   // rank 2
        -2, -2, -2,   6,   6, -2, -2, -2,   // rank 3
         0,  0,  0,  25,  25,  0,  0,  0,   // rank 4
         2,  2, 12,  16,  16, 12,  2,  2,   // rank 5
         4,  8, 12,  16,  16, 12,  4,  4,   // rank 6
         4,  8, 12,  16,  16, 12,  4,  4,   // rank 7
         0,  0,  0,   0,   0,  0,  0,  0,   // rank 8
    },
    {   // Black: White's table with the ranks mirrored
         0,  0,  0,   0,   0,  0,  0,  0,
         4,  8, 12,  16,  16, 12,  4,  4,
         4,  8, 12,  16,  16, 12,  4,  4,
         2,  2, 12,  16,  16, 12,  2,  2,
         0,  0,  0,  25,  25,  0,  0,  0,
        -2, -2, -2,   6,   6, -2, -2, -2,
         5,  5,  5, -10, -10,  5,  5,  5,
         0,  0,  0,   0,   0,  0,  0,  0,
    },
};

const int32_t passedPawnBonus[2][8] = {
    {0,  48,  48, 120, 144, 192, 240, 0},  // White, rank 1 to 8
    {0, 240, 192, 144, 120,  48,  48, 0},  // Black
};

const int32_t isolatedPawnPenalty[2][8] = {
    { -8, -10, -12, -14, -14, -12, -10,  -8},  // an enemy pawn on the file
    {-22, -24, -26, -28, -28, -26, -24, -22},  // no enemy pawn on the file
};

// Both king tables are the same read from rank 1 or from rank 8.
const int32_t kingMiddlegameTable[64] = {
    24, 24, 24, 16, 16,  0, 32, 32,
    24, 20, 16, 12, 12, 16, 20, 24,
    16, 12,  8,  4,  4,  8, 12, 16,
    12,  8,  4,  0,  0,  4,  8, 12,
    12,  8,  4,  0,  0,  4,  8, 12,
    16, 12,  8,  4,  4,  8, 12, 16,
    24, 20, 16, 12, 12, 16, 20, 24,
    24, 24, 24, 16, 16,  0, 32, 32,
};

const int32_t kingEndgameTable[64] = {
     0,  6, 12, 18, 18, 12,  6,  0,
     6, 12, 18, 24, 24, 18, 12,  6,
    12, 18, 24, 32, 32, 24, 18, 12,
    18, 24, 32, 48, 48, 32, 24, 18,
    18, 24, 32, 48, 48, 32, 24, 18,
    12, 18, 24, 32, 32, 24, 18, 12,
     6, 12, 18, 24, 24, 18, 12,  6,
     0,  6, 12, 18, 18, 12,  6,  0,
};

// Entries 4 to 8 are never reached: at most three pawns stand next to the king ahead of it.
const int32_t kingShield[9] = {-60, -30, 0, 5, 30, 30, 30, 30, 30};
const int32_t kingScale[9] = {7, 8, 8, 7, 6, 5, 4, 2, 0};

const uint8_t outpostTable[2][64] = {
    {   // White
        0, 0, 0, 0, 0, 0, 0, 0,   // rank 1
        0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 1, 1, 1, 1, 0, 0,   // rank 4
        0, 1, 1, 1, 1, 1, 1, 0,
        0, 0, 1, 1, 1, 1, 0, 0,
        0, 0, 0, 1, 1, 0, 0, 0,   // rank 7
        0, 0, 0, 0, 0, 0, 0, 0,
    },
    {   // Black: the mirror image
        0, 0, 0, 0, 0, 0, 0, 0,   // rank 1
        0, 0, 0, 1, 1, 0, 0, 0,   // rank 2
        0, 0, 1, 1, 1, 1, 0, 0,
        0, 1, 1, 1, 1, 1, 1, 0,
        0, 0, 1, 1, 1, 1, 0, 0,   // rank 5
        0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0,
    },
};

// 10 * min(f + r, 14 - f - r): 0 in the dark corners a1 and h8, 70 on the long light diagonal.
const int32_t kbnkCornerTable[64] = {
     0, 10, 20, 30, 40, 50, 60, 70,   // rank 1
    10, 20, 30, 40, 50, 60, 70, 60,
    20, 30, 40, 50, 60, 70, 60, 50,
    30, 40, 50, 60, 70, 60, 50, 40,
    40, 50, 60, 70, 60, 50, 40, 30,
    50, 60, 70, 60, 50, 40, 30, 20,
    60, 70, 60, 50, 40, 30, 20, 10,
    70, 60, 50, 40, 30, 20, 10,  0,   // rank 8
};
// clang-format on
