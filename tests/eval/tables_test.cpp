// The evaluation's constant tables against the grids they are written from (rank 8 first).
#include <algorithm>

#include "engine/eval/eval_terms.h"
#include "tests/eval/eval_test_support.h"

namespace {

// Grid value at square s, the grid written with rank 8 in its first row.
int32_t gridAt(const int32_t (&grid)[8][8], Square s) {
    // Row 0 is the first rank, so it reads the grid's last row: a8 has row 7 and column 0 and
    // reads grid[0][0], while a1 reads grid[7][0].
    return grid[7 - rowOf(s)][columnOf(s)];
}

}  // namespace

TEST(EvalTables, PawnTablesMatchTheGridAndBlackMirrorsWhite) {
    const int32_t white[8][8] = {
        {0, 0, 0, 0, 0, 0, 0, 0},     {4, 8, 12, 16, 16, 12, 4, 4}, {4, 8, 12, 16, 16, 12, 4, 4},
        {2, 2, 12, 16, 16, 12, 2, 2}, {0, 0, 0, 25, 25, 0, 0, 0},   {-2, -2, -2, 6, 6, -2, -2, -2},
        {5, 5, 5, -10, -10, 5, 5, 5}, {0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (Square s = 0; s < 64; ++s) {
        EXPECT_EQ(pawnTable[White][s], gridAt(white, s)) << s;
        // The xor with 56 flips the row and keeps the column, so Black's d7 reads White's d2,
        // which is -10 in the grid.
        EXPECT_EQ(pawnTable[Black][s], pawnTable[White][s ^ 56]) << s;
        EXPECT_EQ(outpostTable[Black][s], outpostTable[White][s ^ 56]) << s;
    }
    // The grid's second row is not symmetric: b7 holds 8 but g7 holds 4, so a table filled by
    // mirroring the files would fail here.
    EXPECT_EQ(pawnTable[White][squareOf("g7")], 4);  // not 8
    EXPECT_EQ(pawnTable[Black][squareOf("d7")], -10);
}

// One table without a side index can serve both kings only because each grid reads the same from
// top and bottom.
TEST(EvalTables, KingTablesAreTheSameFromEitherSide) {
    const int32_t middlegame[8][8] = {
        {24, 24, 24, 16, 16, 0, 32, 32},  {24, 20, 16, 12, 12, 16, 20, 24}, {16, 12, 8, 4, 4, 8, 12, 16},
        {12, 8, 4, 0, 0, 4, 8, 12},       {12, 8, 4, 0, 0, 4, 8, 12},       {16, 12, 8, 4, 4, 8, 12, 16},
        {24, 20, 16, 12, 12, 16, 20, 24}, {24, 24, 24, 16, 16, 0, 32, 32},
    };
    const int32_t endgame[8][8] = {
        {0, 6, 12, 18, 18, 12, 6, 0},     {6, 12, 18, 24, 24, 18, 12, 6},   {12, 18, 24, 32, 32, 24, 18, 12},
        {18, 24, 32, 48, 48, 32, 24, 18}, {18, 24, 32, 48, 48, 32, 24, 18}, {12, 18, 24, 32, 32, 24, 18, 12},
        {6, 12, 18, 24, 24, 18, 12, 6},   {0, 6, 12, 18, 18, 12, 6, 0},
    };
    for (Square s = 0; s < 64; ++s) {
        EXPECT_EQ(kingMiddlegameTable[s], gridAt(middlegame, s)) << s;
        EXPECT_EQ(kingEndgameTable[s], gridAt(endgame, s)) << s;
    }
}

TEST(EvalTables, OutpostsAndCornersAndSquareColours) {
    const Bitboard whiteOutposts = squareBit(squareOf("d7")) | squareBit(squareOf("e7"));
    int count = 0;
    for (Square s = 0; s < 64; ++s) {
        // This adds up the entries' values, so the expected 16 below holds for the whole board,
        // while the squares themselves are pinned down only on the seventh rank.
        count += outpostTable[White][s];
        if (rowOf(s) == 6) {
            EXPECT_EQ(outpostTable[White][s] != 0, (whiteOutposts & squareBit(s)) != 0) << s;
        }
        const int f = columnOf(s), r = rowOf(s);
        // The value is 0 at a1 and h8 and grows to 70 on the diagonal from a8 to h1, where column
        // plus row is 7. For e4 that is 4 + 3, giving 10 * min(7, 7) = 70.
        EXPECT_EQ(kbnkCornerTable[s], 10 * std::min(f + r, 14 - f - r)) << s;
        // An odd sum means a light square: b1 gives 1 + 0, a1 gives 0.
        EXPECT_EQ((lightSquares & squareBit(s)) != 0, (f + r) % 2 == 1) << s;
    }
    EXPECT_EQ(count, 2 + 4 + 6 + 4);
    EXPECT_EQ(kbnkCornerTable[squareOf("a8")], 70);
    EXPECT_EQ(kbnkCornerTable[squareOf("h8")], 0);
    EXPECT_EQ(kbnkCornerTable[squareOf("e4")], 70);
    EXPECT_TRUE(lightSquares & squareBit(squareOf("b1")));
    EXPECT_FALSE(lightSquares & squareBit(squareOf("a1")));
}
