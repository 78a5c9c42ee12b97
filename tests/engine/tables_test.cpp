// The precomputed tables checked against their defining rules over every square, written
// here independently with row and column arithmetic, plus examples of the bit primitives and
// of the rotated lookups on a few squares.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/board/attacks.h"
#include "engine/board/table_memory.h"
#include "engine/eval/pawn_hash.h"
#include "engine/search/transposition.h"
#include "engine_test_support.h"

namespace {

// Rebuilds the engine's board tables with plain row and column arithmetic and compares them entry
// by entry. Squares run from a1 = 0 to h8 = 63, row 0 is rank 1, and square s is bit 63 - s, so a1
// is the top bit. The helpers build on one another: bit makes a mask, slide and offsets collect
// masks, and the tests hold these against the tables. The slider lookups read the shared pos, so
// setOccupancy has to fill its four layouts before they are called.
int row(Square s) {
    return s / 8;
}
int column(Square s) {
    return s % 8;
}
// Keeps steps from wrapping round the edge: one step east of h1 is column 8, which r * 8 + c would
// turn into square 8, a2.
bool inside(int r, int c) {
    return r >= 0 && r < 8 && c >= 0 && c < 8;
}
// Square 0 lands on bit 63, so the first square of a set is its highest one bit. s has to be 0 to
// 63, since a shift by a negative count or by 64 or more is undefined.
Bitboard bit(Square s) {
    return Bitboard(1) << (63 - s);
}
Bitboard bits(std::initializer_list<const char*> names) {
    Bitboard b = 0;
    for (const char* n : names) b |= bit(squareOf(n));
    return b;
}

// Indexed by direction number: 0 to 3 are SouthWest, SouthEast, NorthWest, NorthEast and 4 to 7
// are South, West, East, North. The tests loop over 0 to 3 for bishops and 4 to 7 for rooks, so
// this order has to agree with the engine's constants.
const int rowStep[8] = {-1, -1, 1, 1, -1, 0, 0, 1};
const int columnStep[8] = {-1, 1, -1, 1, 0, -1, 1, 0};

// The squares from s in direction d until (and including) the first square in `stop`.
Bitboard slide(Square s, int d, Bitboard stop = 0) {
    Bitboard b = 0;
    for (int r = row(s) + rowStep[d], c = column(s) + columnStep[d]; inside(r, c);
         r += rowStep[d], c += columnStep[d]) {
        b |= bit(r * 8 + c);
        // Tested after the square is added, so the blocker stays in the set: it is attacked,
        // whichever side owns it.
        if (stop & bit(r * 8 + c)) break;
    }
    return b;
}

// Steps are (row, column) pairs, and those that leave the board are dropped: a knight on a1 keeps
// only (1, 2) and (2, 1), that is c2 and b3.
Bitboard offsets(Square s, std::initializer_list<std::pair<int, int>> steps) {
    Bitboard b = 0;
    for (auto [dr, dc] : steps)
        if (inside(row(s) + dr, column(s) + dc)) b |= bit((row(s) + dr) * 8 + column(s) + dc);
    return b;
}

// Puts exactly the squares of `occupied` into the four occupancy layouts (pieces unchanged).
void setOccupancy(Bitboard occupied) {
    pos.state.occupiedAll = occupied;
    pos.state.occupied90 = pos.state.occupiedA1H8 = pos.state.occupiedA8H1 = 0;
    for (Square s = 0; s < 64; ++s) {
        if (!(occupied & bit(s))) continue;
        // Each layout gives the square its own bit: the rotate tables hold its index there,
        // counted from the top bit like a plain square number. a1 has rotate90 index 56, hence bit
        // 7.
        pos.state.occupied90 |= Bitboard(1) << (63 - rotate90[s]);
        pos.state.occupiedA1H8 |= Bitboard(1) << (63 - rotateA1H8[s]);
        pos.state.occupiedA8H1 |= Bitboard(1) << (63 - rotateA8H1[s]);
    }
}

class TablesTest : public EngineTest {};

TEST_F(TablesTest, BitPrimitiveTablesFollowTheirRules) {
    EXPECT_EQ(firstOneTable[0], 0);
    EXPECT_EQ(popCountTable[0], 0);
    // Starts at 1 because the search below needs a one bit to find. Entry 0 holds the same value
    // as entry 0x8000, so a caller has to tell an empty quarter apart itself.
    for (uint32_t x = 1; x < 65536; ++x) {
        int highest = 15;
        while (!(x & (1u << highest))) --highest;
        ASSERT_EQ(firstOneTable[x], 15 - highest) << x;
        int count = 0;
        for (uint32_t y = x; y; y >>= 1) count += int(y & 1);
        ASSERT_EQ(popCountTable[x], count) << x;
    }
}

TEST_F(TablesTest, NativePrimitivesEqualTheTablesForEveryQuarterValue) {
    for (uint64_t x = 1; x < 65536; ++x)
        for (int quarter = 0; quarter < 4; ++quarter) {
            // Noise in the lower quarters must not change the lowest square.
            const uint64_t b = x << (48 - 16 * quarter) | (quarter < 3 ? 0x1ull : 0);
            // For x = 1 in quarter 0, b has bits 48 and 0 set, which are squares 15 and 63, and
            // both functions have to answer 15. Quarter 3 gets no noise because x fills those bits
            // itself.
            ASSERT_EQ(firstOne(b), firstOneByTable(b)) << std::hex << b;
            ASSERT_EQ(popCount(b), popCountByTable(b)) << std::hex << b;
            ASSERT_EQ(popCount(x << (16 * quarter)), popCountByTable(x << (16 * quarter)));
        }
    EXPECT_EQ(popCount(0), 0);
    EXPECT_EQ(popCountByTable(0), 0);
    EXPECT_EQ(popCountByTable(~Bitboard(0)), 64);
}

TEST_F(TablesTest, PrimitiveExamples) {
    EXPECT_EQ(firstOne(setMask[0]), 0);
    EXPECT_EQ(firstOne(setMask[63]), 63);
    EXPECT_EQ(firstOne(setMask[0] | setMask[63]), 0);
    EXPECT_EQ(firstOne(setMask[31]), 31);
    EXPECT_GE(firstOne(rankMask[4] | rankMask[7]), 32);
    EXPECT_EQ(lastOne(bits({"b1", "c3"})), 18);
    EXPECT_EQ(popCount(~Bitboard(0)), 64);
    EXPECT_EQ(popCount(pos.state.occupied[White]), 16);
    for (Square s = 0; s < 64; ++s) {
        EXPECT_EQ(setMask[s], bit(s));
        EXPECT_EQ(clearMask[s], ~bit(s));
        EXPECT_EQ(firstOneByTable(setMask[s]), s);
    }
}

TEST_F(TablesTest, LayoutIndexMapsPutEachLineInConsecutiveIndexes) {
    // rotate90 by its formula; the two diagonal maps by their line order.
    for (Square s = 0; s < 64; ++s) {
        EXPECT_EQ(rotate90[s], 8 * (7 - column(s)) + row(s));
        EXPECT_EQ(rankShift[s], 56 - 8 * row(s));
        // Brings the file's byte down to bits 0 to 7. The a-file has rotate90 indexes 56 to 63,
        // which are bits 7 to 0, so it needs no shift; the h-file sits at the top and needs 56.
        EXPECT_EQ(fileShift[s], 8 * column(s));
    }
    std::vector<int> a1h8(rotateA1H8, rotateA1H8 + 64), a8h1(rotateA8H1, rotateA8H1 + 64);
    std::sort(a1h8.begin(), a1h8.end());
    std::sort(a8h1.begin(), a8h1.end());
    // Reading 0 to 63 once sorted proves the map a permutation; two squares sharing an index would
    // merge into one bit of the layout.
    for (int i = 0; i < 64; ++i) EXPECT_EQ(a1h8[i], i);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(a8h1[i], i);
    // Along a diagonal the next square has the next index: a1-h8 lines run lowest row
    // first (+9), a8-h1 lines highest row first (+7 from the a-file end is one index back).
    for (Square s = 0; s < 64; ++s) {
        if (inside(row(s) + 1, column(s) + 1)) {
            EXPECT_EQ(rotateA1H8[s + 9], rotateA1H8[s] + 1) << s;
        }
        if (inside(row(s) + 1, column(s) - 1)) {
            EXPECT_EQ(rotateA8H1[s + 7], rotateA8H1[s] - 1) << s;
        }
    }
    EXPECT_EQ(rotateA1H8[7], 0);   // h1, the one-square diagonal, first
    EXPECT_EQ(rotateA1H8[0], 28);  // a1 opens the long diagonal
    EXPECT_EQ(rotateA1H8[63], 35);
    EXPECT_EQ(rotateA8H1[0], 0);    // a1 alone first
    EXPECT_EQ(rotateA8H1[56], 28);  // a8 opens the long diagonal
    EXPECT_EQ(rotateA8H1[63], 63);
    EXPECT_EQ(rotate90[squareOf("h1")], 0);
    for (int r = 0; r < 8; ++r) EXPECT_EQ(rotate90[r * 8], 56 + r);  // a1 .. a8 take 56 .. 63
}

TEST_F(TablesTest, DiagonalShiftsAndMasksMatchTheirLines) {
    for (Square s = 0; s < 64; ++s) {
        // The line of s: walk to both ends of each diagonal.
        const Bitboard a1h8Line = bit(s) | slide(s, SouthWest) | slide(s, NorthEast);
        const Bitboard a8h1Line = bit(s) | slide(s, NorthWest) | slide(s, SouthEast);
        for (auto [line, index, shift, mask] :
             {std::tuple{a1h8Line, rotateA1H8, diagA1H8Shift, diagA1H8Mask},
              std::tuple{a8h1Line, rotateA8H1, diagA8H1Shift, diagA8H1Mask}}) {
            const int n = popCount(line);
            int first = 64;
            for (Square t = 0; t < 64; ++t)
                if (line & bit(t)) first = std::min(first, int(index[t]));
            // Puts the line's last square on bit 0. The diagonal b1-h7 has 7 squares from index
            // 21, so its shift is 64 - 21 - 7 = 36 and its mask 127.
            EXPECT_EQ(shift[s], 64 - first - n) << s;
            EXPECT_EQ(mask[s], (1u << n) - 1) << s;
        }
    }
    EXPECT_EQ(diagA1H8Shift[0], 28);
    EXPECT_EQ(diagA1H8Mask[0], 255u);
    EXPECT_EQ(diagA8H1Shift[0], 63);
    EXPECT_EQ(diagA8H1Mask[0], 1u);
    EXPECT_EQ(diagA1H8Shift[1], 36);
    EXPECT_EQ(diagA1H8Mask[1], 127u);
}

TEST_F(TablesTest, StepAttacksFollowTheirRules) {
    for (Square s = 0; s < 64; ++s) {
        Bitboard diagonals = 0, lines = 0;
        for (int d = 0; d < 4; ++d) diagonals |= slide(s, d);
        for (int d = 4; d < 8; ++d) lines |= slide(s, d);
        EXPECT_EQ(stepAttacks[0][s], 0u);
        EXPECT_EQ(stepAttacks[1][s], offsets(s, {{1, -1}, {1, 1}}));
        EXPECT_EQ(stepAttacks[2][s],
                  offsets(s, {{1, 2}, {2, 1}, {-1, 2}, {-2, 1}, {1, -2}, {2, -1}, {-1, -2}, {-2, -1}}));
        EXPECT_EQ(stepAttacks[3][s], diagonals);
        EXPECT_EQ(stepAttacks[4][s], lines);
        EXPECT_EQ(stepAttacks[5][s], diagonals | lines);
        EXPECT_EQ(stepAttacks[6][s],
                  offsets(s, {{1, 1}, {1, 0}, {1, -1}, {0, 1}, {0, -1}, {-1, 1}, {-1, 0}, {-1, -1}}));
        EXPECT_EQ(stepAttacks[7][s], offsets(s, {{-1, -1}, {-1, 1}}));
    }
    // Kind 1 attacks up the board and kind 7 down it, so a colour finds its pawn attacks through
    // this index.
    EXPECT_EQ(pawnAttackKind[White], 1);
    EXPECT_EQ(pawnAttackKind[Black], 7);
    EXPECT_EQ(stepAttacks[1][squareOf("h8")], 0u);
    EXPECT_EQ(stepAttacks[7][squareOf("a1")], 0u);
    EXPECT_EQ(stepAttacks[1][squareOf("a2")], bits({"b3"}));
    EXPECT_EQ(stepAttacks[7][squareOf("d4")], bits({"c3", "e3"}));
    EXPECT_EQ(stepAttacks[2][squareOf("a1")], bits({"c2", "b3"}));
}

TEST_F(TablesTest, RaysDirectionsAndPaths) {
    for (Square a = 0; a < 64; ++a) {
        for (int d = 0; d < 8; ++d) EXPECT_EQ(rays[a][d], slide(a, d)) << a << " " << d;
        for (Square b = 0; b < 64; ++b) {
            int expected = -1;
            // The eight rays from a share no square, so at most one direction matches. For a == b
            // none does, because a ray leaves out its start, and -1 stays.
            for (int d = 0; d < 8; ++d)
                if (slide(a, d) & bit(b)) expected = d;
            ASSERT_EQ(directionBetween[a][b], expected) << a << " " << b;
            // The path: the ray up to b, b included, when they share a line.
            const Bitboard path = expected < 0 ? 0 : slide(a, expected, bit(b));
            ASSERT_EQ(pathTo[a][b], path) << a << " " << b;
        }
    }
    EXPECT_EQ(directionBetween[squareOf("d4")][squareOf("h8")], NorthEast);
    EXPECT_EQ(directionBetween[squareOf("d4")][squareOf("a4")], West);
    EXPECT_EQ(directionBetween[squareOf("d4")][squareOf("h1")], -1);
    EXPECT_EQ(directionBetween[squareOf("d4")][squareOf("d4")], -1);
    EXPECT_EQ(pathTo[squareOf("a1")][squareOf("d4")], bits({"b2", "c3", "d4"}));
    EXPECT_EQ(pathTo[squareOf("a1")][squareOf("b3")], 0u);
}

TEST_F(TablesTest, RankFileAndPawnStructureMasks) {
    for (int i = 0; i < 8; ++i) {
        Bitboard r = 0, f = 0, neighbours = 0;
        for (Square s = 0; s < 64; ++s) {
            if (row(s) == i) r |= bit(s);
            if (column(s) == i) f |= bit(s);
            if (std::abs(column(s) - i) == 1) neighbours |= bit(s);
        }
        EXPECT_EQ(rankMask[i], r);
        EXPECT_EQ(fileMask[i], f);
        EXPECT_EQ(neighbourFiles[i], neighbours);
    }
    for (Square s = 0; s < 64; ++s) {
        Bitboard white = 0, black = 0, whiteZone = 0, blackZone = 0;
        // A pawn on its starting rank may move two squares, so it is treated like one a rank
        // further on.
        const int wr = row(s) == 1 ? 2 : row(s), br = row(s) == 6 ? 5 : row(s);
        for (Square t = 0; t < 64; ++t) {
            const int gap = std::abs(column(t) - column(s));
            if (gap <= 1 && row(t) > row(s)) white |= bit(t);
            if (gap <= 1 && row(t) < row(s)) black |= bit(t);
            // The square a king has to stand in to catch the pawn: it may be as many files away as
            // the pawn has ranks left to go. For b2, wr is 2 and the reach 7 - 2 = 5 files, giving
            // files a to g from rank 3 up.
            if (row(t) >= wr && gap <= 7 - wr) whiteZone |= bit(t);
            if (row(t) <= br && gap <= br) blackZone |= bit(t);
        }
        EXPECT_EQ(passedMask[White][s], white) << s;
        EXPECT_EQ(passedMask[Black][s], black) << s;
        EXPECT_EQ(pawnSquareZone[White][s], whiteZone) << s;
        EXPECT_EQ(pawnSquareZone[Black][s], blackZone) << s;
    }
    const Bitboard filesAtoG = ~fileMask[7];
    const Bitboard ranks3to8 = ~(rankMask[0] | rankMask[1]);
    EXPECT_EQ(pawnSquareZone[White][squareOf("b2")], filesAtoG & ranks3to8);
    EXPECT_EQ(pawnSquareZone[White][squareOf("b3")], filesAtoG & ranks3to8);
    EXPECT_EQ(pawnSquareZone[White][squareOf("a7")], bits({"a7", "b7", "a8", "b8"}));
    EXPECT_EQ(pawnSquareZone[Black][squareOf("b2")], bits({"a1", "b1", "c1", "a2", "b2", "c2"}));
    EXPECT_EQ(passedMask[White][squareOf("h8")], 0u);
    EXPECT_EQ(passedMask[Black][squareOf("a1")], 0u);
    EXPECT_EQ(neighbourFiles[0], fileMask[1]);
    EXPECT_EQ(neighbourFiles[7], fileMask[6]);
}

TEST_F(TablesTest, DistancesAndKingZones) {
    for (Square a = 0; a < 64; ++a) {
        for (Square b = 0; b < 64; ++b) {
            const int dr = std::abs(row(a) - row(b)), dc = std::abs(column(a) - column(b));
            // A king covers a diagonal step in one move, so the larger difference decides: a1 to
            // c2 is 2 here but 3 in manhattanDistance.
            ASSERT_EQ(kingDistance[a][b], std::max(dr, dc));
            ASSERT_EQ(manhattanDistance[a][b], dr + dc);
        }
        for (int k = 0; k < 8; ++k) {
            Bitboard zone = 0;
            for (Square t = 0; t < 64; ++t)
                if (std::max(std::abs(row(a) - row(t)), std::abs(column(a) - column(t))) <= k) zone |= bit(t);
            EXPECT_EQ(kingZone[a][k], zone);
        }
        EXPECT_EQ(kingZone[a][0], bit(a));
        EXPECT_EQ(kingZone[a][7], ~Bitboard(0));
    }
    EXPECT_EQ(kingZone[0][1], bits({"a1", "b1", "a2", "b2"}));
}

// Every line occupancy of every square, and random whole-board occupancies, through the
// engine's lookup against a square-by-square walk on the board.
TEST_F(TablesTest, SliderLookupsEqualABoardWalk) {
    // The layouts are loaded first because the lookups read them. Whether s itself is occupied
    // must not matter: slide starts beyond it, and both cases are tried below.
    auto expectWalk = [](Square s, Bitboard occupied) {
        setOccupancy(occupied);
        Bitboard rook = 0, bishop = 0;
        for (int d = 0; d < 4; ++d) bishop |= slide(s, d, occupied);
        for (int d = 4; d < 8; ++d) rook |= slide(s, d, occupied);
        ASSERT_EQ(rookAttacks(s), rook) << s << std::hex << " " << occupied;
        ASSERT_EQ(bishopAttacks(s), bishop) << s << std::hex << " " << occupied;
        ASSERT_EQ(queenAttacks(s), rook | bishop);
    };
    for (Square s = 0; s < 64; ++s) {
        // Each of the four lines through s, all 2^n occupancies of its squares.
        const Bitboard lines[4] = {bit(s) | slide(s, West) | slide(s, East),
                                   bit(s) | slide(s, South) | slide(s, North),
                                   bit(s) | slide(s, SouthWest) | slide(s, NorthEast),
                                   bit(s) | slide(s, NorthWest) | slide(s, SouthEast)};
        for (Bitboard line : lines) {
            std::vector<Square> squares;
            for (Square t = 0; t < 64; ++t)
                if (line & bit(t)) squares.push_back(t);
            // Each bit of o stands for one square of the line, so 8 squares give 256 occupancies.
            // The rest of the board stays empty here; the random boards below fill several lines
            // at once.
            for (uint32_t o = 0; o < (1u << squares.size()); ++o) {
                Bitboard occupied = 0;
                for (size_t i = 0; i < squares.size(); ++i)
                    if (o & (1u << i)) occupied |= bit(squares[i]);
                expectWalk(s, occupied);
            }
        }
    }
    std::mt19937_64 random(12345);
    for (int i = 0; i < 3000; ++i) {
        const Bitboard occupied = random() & random();
        expectWalk(int(random() % 64), occupied);
    }
}

TEST_F(TablesTest, RotatedTableExamples) {
    const Square a1 = squareOf("a1");
    // The high bit of a rank index is the a-file. 0xD0 is 1101 0000, men on a1, b1 and d1, so the
    // rook stops at b1; 0x90 drops b1 and it reaches d1.
    EXPECT_EQ(rankAttacks[a1][0xD0], bits({"b1"}));
    EXPECT_EQ(rankAttacks[a1][0x90], bits({"b1", "c1", "d1"}));
    EXPECT_EQ(fileAttacks[squareOf("d4")][0x10], fileMask[3] & ~bits({"d4"}));
    // The line b1-h7 has 7 squares and starts at bit 6, so 0x08 is its fourth square, e4.
    EXPECT_EQ(diagA1H8Attacks[squareOf("b1")][0x08], bits({"c2", "d3", "e4"}));
    EXPECT_EQ(rankAttacks[squareOf("h1")][0x08], bits({"e1", "f1", "g1"}));
    EXPECT_EQ(diagA8H1Attacks[squareOf("g1")][0x08], bits({"f2", "e3", "d4"}));
    // The rank-1 byte of the initial position is full; a rook on a1 with only b1 and d1
    // besides it sees 0xD0.
    EXPECT_EQ((pos.state.occupiedAll >> rankShift[a1]) & 255, 255u);
    setOccupancy(bits({"a1", "b1", "d1"}));
    EXPECT_EQ((pos.state.occupiedAll >> rankShift[a1]) & 255, 0xD0u);
}

TEST_F(TablesTest, InitialBoardAndRegions) {
    const int backRank[8] = {Rook, Knight, Bishop, Queen, King, Bishop, Knight, Rook};
    for (Square s = 0; s < 64; ++s) {
        const int expected = row(s) == 0 || row(s) == 7   ? backRank[column(s)]
                             : row(s) == 1 || row(s) == 6 ? Pawn
                                                          : 0;
        EXPECT_EQ(initialBoard[s], expected);
    }
    EXPECT_EQ(kingSideSquares, fileMask[4] | fileMask[5] | fileMask[6] | fileMask[7]);
    EXPECT_EQ(queenSideSquares, ~kingSideSquares);
    EXPECT_EQ(sideHalf[White], rankMask[0] | rankMask[1] | rankMask[2] | rankMask[3]);
    EXPECT_EQ(sideHalf[Black], ~sideHalf[White]);
    EXPECT_EQ(pawnCentre[White], bits({"e3", "d4", "f4"}));
    EXPECT_EQ(pawnCentre[Black], bits({"d5", "f5", "e6"}));
    EXPECT_EQ(centre4, bits({"d4", "e4", "d5", "e5"}));
    // The regions nest, 4 in 16 in 36, and the rings are the differences: 16 - 4 = 12 and 36 - 16
    // = 20, which leaves 64 - 36 = 28 squares on the edge.
    EXPECT_EQ(popCount(centre16), 16);
    EXPECT_EQ(centre16 & bits({"c3", "f6", "c6", "f3"}), bits({"c3", "f6", "c6", "f3"}));
    EXPECT_EQ(popCount(centre36), 36);
    EXPECT_EQ(centre36 & edgeSquares, 0u);
    EXPECT_EQ(innerRing, centre16 & ~centre4);
    EXPECT_EQ(popCount(innerRing), 12);
    EXPECT_EQ(outerRing, centre36 & ~centre16);
    EXPECT_EQ(popCount(outerRing), 20);
    EXPECT_EQ(popCount(edgeSquares), 28);
    EXPECT_EQ(edgeSquares, ~centre36);
    // The rows are the corners a8, a1, h8 and h1. Entry 0 is the square next to the corner on its
    // file, entry 1 adds the corner, and entry 2 adds its neighbour on the b- or g-file.
    const Bitboard corners[4][3] = {
        {bits({"a7"}), bits({"a7", "a8"}), bits({"a7", "a8", "b8"})},
        {bits({"a2"}), bits({"a1", "a2"}), bits({"a1", "b1", "a2"})},
        {bits({"h7"}), bits({"h7", "h8"}), bits({"h7", "g8", "h8"})},
        {bits({"h2"}), bits({"h1", "h2"}), bits({"g1", "h1", "h2"})},
    };
    for (int g = 0; g < 4; ++g)
        for (int i = 0; i < 3; ++i) EXPECT_EQ(cornerPattern[g][i], corners[g][i]) << g << " " << i;
}

TEST_F(TablesTest, KeysComeFromTheSeededGenerator) {
    // The first word drawn is y[23] + y[54] of the seed.
    EXPECT_EQ(pieceKeys[White][Pawn][0] >> 32, 60494271u);
    EXPECT_EQ(pieceKeys[White][Pawn][0] & 0xFFFFFFFFu, 832845075u + 384606609u);  // y[22] + y[53]
    EXPECT_EQ(pieceKeys[White][Pawn][1] >> 32, 117491133u + 810735053u);          // y[21] + y[52]
    std::set<uint64_t> keys;
    for (int side = 0; side < 2; ++side)
        for (int s = 0; s < 64; ++s) {
            EXPECT_EQ(pieceKeys[side][NoPiece][s], 0u);
            EXPECT_EQ(pieceKeys[side][7][s], 0u);
            for (int type = Pawn; type <= King; ++type) keys.insert(pieceKeys[side][type][s]);
        }
    for (uint64_t k : epKeys) keys.insert(k);
    for (uint64_t k : castleKeys) keys.insert(k);
    keys.insert(sideKey);
    // The piece keys make 2 * 6 * 64 = 768, and epKeys, castleKeys and sideKey the other 69. A set
    // drops duplicates, so the full size means that no two keys are equal.
    EXPECT_EQ(keys.size(), 837u);
    EXPECT_EQ(keys.count(0), 0u);
}

}  // namespace
