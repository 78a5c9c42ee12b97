// The precomputed tables, each filled by the rule that defines its contents.
#include "engine/board/tables.h"

#include "engine/board/squares.h"
#include "engine/board/table_builders.h"

// Computes the board's lookup tables by stepping over rows and columns. offset stops a step at the
// board's edge, walkRay and squaresOf collect squares with it, and the build functions store the
// results in the global tables. The order of calls matters: setMask and clearMask must be filled
// before the steps, rays, paths, line attacks and distances, and the rank and file masks before
// the neighbour files and the edge squares.
Bitboard setMask90[64];
Bitboard setMaskA1H8[64];
Bitboard setMaskA8H1[64];
OccupancyBits occupancyBits[64];
Bitboard stepAttacks[PieceTableSize][64];
Bitboard rays[64][DirectionCount];
int16_t directionBetween[64][64];
Bitboard pathTo[64][64];
Bitboard rankMask[LineCount];
Bitboard fileMask[LineCount];
Bitboard neighbourFiles[LineCount];
Bitboard passedMask[2][64];
Bitboard pawnSquareZone[2][64];
int16_t kingDistance[64][64];
int16_t manhattanDistance[64][64];
Bitboard kingZone[64][8];
Bitboard rankAttacks[64][256];
Bitboard fileAttacks[64][256];
Bitboard diagA1H8Attacks[64][256];
Bitboard diagA8H1Attacks[64][256];

// clang-format off
const int32_t initialBoard[64] = {
    4, 2, 3, 5, 6, 3, 2, 4,
    1, 1, 1, 1, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    1, 1, 1, 1, 1, 1, 1, 1,
    4, 2, 3, 5, 6, 3, 2, 4,
};
// clang-format on

Bitboard kingSideSquares;
Bitboard queenSideSquares;
Bitboard sideHalf[2];
Bitboard cornerPattern[4][3];
Bitboard pawnCentre[2];
Bitboard centre16;
Bitboard centre36;
Bitboard centre4;
Bitboard innerRing;
Bitboard outerRing;
Bitboard edgeSquares;

namespace {

// Entry d here and in columnSteps together make one step, so both must keep the order of
// Direction. The four diagonals come first and the four straight lines after them, which the two
// loops in buildStepAttacks rely on.
constexpr int rowSteps[DirectionCount] = {-1, -1, 1, 1, -1, 0, 0, 1};     // per Direction
constexpr int columnSteps[DirectionCount] = {-1, 1, -1, 1, 0, -1, 1, 0};  // per Direction

bool onBoard(int row, int column) {
    return row >= 0 && row < 8 && column >= 0 && column < 8;
}

int absolute(int x) {
    return x < 0 ? -x : x;
}

// The square one step from s, or NoSquare at the edge (never wraps).
Square offset(Square s, int rowStep, int columnStep) {
    // Row and column are tested separately because square numbers run on from row to row: one step
    // right of h1 (7) would be 8, which is a2, but here column 8 gives NoSquare.
    const int row = rowOf(s) + rowStep;
    const int column = columnOf(s) + columnStep;
    return onBoard(row, column) ? makeSquare(row, column) : NoSquare;
}

// The steps are {row, column} pairs, and those that leave the board are dropped: a knight on a1
// keeps two of its eight.
Bitboard squaresOf(Square s, const int (*steps)[2], int count) {
    Bitboard b = 0;
    for (int i = 0; i < count; ++i) {
        const Square t = offset(s, steps[i][0], steps[i][1]);
        if (t != NoSquare) b |= setMask[t];
    }
    return b;
}

// The empty-board ray from s in direction d, walked square by square.
Bitboard walkRay(Square s, int d) {
    // The walk starts one step out, so s itself is not part of its ray.
    Bitboard b = 0;
    for (Square t = offset(s, rowSteps[d], columnSteps[d]); t != NoSquare;
         t = offset(t, rowSteps[d], columnSteps[d]))
        b |= setMask[t];
    return b;
}

// One rotated attack table. For each square: its line in the layout (the squares at layout
// indexes first .. first + n - 1) and its place k in it; each occupancy is walked both ways.
void buildLineAttacks(Bitboard (*table)[256], const int32_t* layoutIndex, const int16_t* shift,
                      const uint32_t* mask) {
    // The inverse of layoutIndex, needed to turn places on a line back into real squares. It is
    // complete only if layoutIndex gives each square a different index.
    Square squareAtIndex[64];
    for (Square s = 0; s < 64; ++s) squareAtIndex[layoutIndex[s]] = s;
    for (Square s = 0; s < 64; ++s) {
        // The number of bits in the mask is the length of the line, and shift counts the layout
        // bits below it. A line of 8 with shift 56 therefore starts at index 0, and one with shift
        // 0 at index 56.
        const int n = __builtin_popcount(mask[s]);
        const int first = 64 - shift[s] - n;
        const int k = layoutIndex[s] - first;
        // Lines shorter than 8 fill the 256 entries too; bits of o above the line's length are
        // never tested, so they do not change the result.
        for (int o = 0; o < 256; ++o) {
            Bitboard attacks = 0;
            for (int j = k + 1; j < n; ++j) {
                attacks |= setMask[squareAtIndex[first + j]];
                // The first place of the line is the highest of its n bits. The blocker's square
                // is added before the walk stops, whichever side the man belongs to: with n = 8, k
                // = 0 and o = 32, places 1 and 2 are attacked.
                if (o & (1 << (n - 1 - j))) break;
            }
            for (int j = k - 1; j >= 0; --j) {
                attacks |= setMask[squareAtIndex[first + j]];
                if (o & (1 << (n - 1 - j))) break;
            }
            table[s][o] = attacks;
        }
    }
}

}  // namespace

void buildFirstOneTable() {
    // Zero has no set bit, so this entry is a filler and not an answer.
    firstOneTable[0] = 0;
    // Numbers from 2^j to 2^(j+1) - 1 have j as their highest bit, and positions are counted from
    // the top of 16 bits: 1 gives 15 and 32768 gives 0.
    for (int j = 0; j < 16; ++j)
        for (int x = 1 << j; x < 2 << j; ++x) firstOneTable[x] = uint8_t(15 - j);
}

void buildPopCountTable() {
    popCountTable[0] = 0;
    popCountTable[1] = 1;
    // Each pass fills the numbers whose top bit is 2a from the entries without that bit, which are
    // already done. For 6, a is 2 and the count is that of 2 plus one; the last pass reaches
    // 65535.
    for (int a = 1; a <= 16384; a *= 2)
        for (int i = 2 * a; i < 4 * a; ++i) popCountTable[i] = uint8_t(popCountTable[i - 2 * a] + 1);
}

void buildSquareMasks() {
    for (Square s = 0; s < 64; ++s) {
        setMask[s] = 1ull << (63 - s);
        clearMask[s] = ~setMask[s];
        // The same bit rule applied to the square's place in a turned layout, where the squares of
        // a file or diagonal lie side by side and can be read as one index.
        setMask90[s] = 1ull << (63 - rotate90[s]);
        setMaskA1H8[s] = 1ull << (63 - rotateA1H8[s]);
        setMaskA8H1[s] = 1ull << (63 - rotateA8H1[s]);
        occupancyBits[s] = {setMask[s], setMask90[s], setMaskA1H8[s], setMaskA8H1[s]};
    }
}

void buildStepAttacks() {
    static constexpr int whitePawn[2][2] = {{1, -1}, {1, 1}};
    static constexpr int blackPawn[2][2] = {{-1, -1}, {-1, 1}};
    static constexpr int knight[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2},
                                         {1, -2},  {1, 2},  {2, -1},  {2, 1}};
    static constexpr int king[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
    for (Square s = 0; s < 64; ++s) {
        // The entries for sliding pieces are their reach on an empty board, so blockers have to be
        // dealt with separately. The pawn entries hold captures, not forward moves, and need one
        // table per side because the direction differs.
        Bitboard diagonals = 0, lines = 0;
        for (int d = SouthWest; d <= NorthEast; ++d) diagonals |= walkRay(s, d);
        for (int d = South; d <= North; ++d) lines |= walkRay(s, d);
        stepAttacks[NoPiece][s] = 0;
        stepAttacks[WhitePawnAttacks][s] = squaresOf(s, whitePawn, 2);
        stepAttacks[Knight][s] = squaresOf(s, knight, 8);
        stepAttacks[Bishop][s] = diagonals;
        stepAttacks[Rook][s] = lines;
        stepAttacks[Queen][s] = diagonals | lines;
        stepAttacks[King][s] = squaresOf(s, king, 8);
        stepAttacks[BlackPawnAttacks][s] = squaresOf(s, blackPawn, 2);
    }
}

void buildRaysAndDirections() {
    // The rays below set just the pairs that share a line, so the others, a square with itself
    // included, keep -1.
    for (Square a = 0; a < 64; ++a)
        for (Square b = 0; b < 64; ++b) directionBetween[a][b] = -1;
    for (Square a = 0; a < 64; ++a)
        for (int d = 0; d < 8; ++d) {
            rays[a][d] = walkRay(a, d);
            for (Bitboard b = rays[a][d]; b; b &= clearMask[firstOne(b)])
                directionBetween[a][firstOne(b)] = int16_t(d);
        }
}

void buildPaths() {
    for (Square a = 0; a < 64; ++a)
        for (Square b = 0; b < 64; ++b) pathTo[a][b] = 0;
    for (Square a = 0; a < 64; ++a)
        for (int d = 0; d < 8; ++d) {
            // The set grows along the ray and is stored at each step, so a path includes its
            // target but not its start: a1 to d1 holds b1, c1 and d1.
            Bitboard path = 0;
            for (Square t = offset(a, rowSteps[d], columnSteps[d]); t != NoSquare;
                 t = offset(t, rowSteps[d], columnSteps[d])) {
                path |= setMask[t];
                pathTo[a][t] = path;
            }
        }
}

void buildRankAndFileMasks() {
    for (int i = 0; i < 8; ++i) {
        rankMask[i] = rankBits(i);
        fileMask[i] = fileBits(i);
    }
}

void buildPassedMasks() {
    for (Square s = 0; s < 64; ++s) {
        const int row = rowOf(s), column = columnOf(s);
        // The files are held to the board, so an edge pawn gets two files and not three. A white
        // pawn on e4 gets files d to f on ranks 5 to 8.
        const int left = column > 0 ? column - 1 : 0, right = column < 7 ? column + 1 : 7;
        passedMask[White][s] = row < 7 ? squareBlock(left, right, row + 1, Rank8) : 0;
        passedMask[Black][s] = row > 0 ? squareBlock(left, right, Rank1, row - 1) : 0;
    }
}

void buildNeighbourFiles() {
    for (int c = 0; c < 8; ++c)
        neighbourFiles[c] = (c > 0 ? fileMask[c - 1] : 0) | (c < 7 ? fileMask[c + 1] : 0);
}

// The square of the pawn: from the pawn's row (a pawn still at home counts one row further,
// because of its double step) to the promotion row, as wide as the rows left to go.
void buildPawnSquareZones() {
    for (Square s = 0; s < 64; ++s) {
        const int column = columnOf(s);
        // Row 1 counted as row 2 gives a white pawn on e2 the same zone as one on e3. From e5 (row
        // 4) three rows are left, so the zone is files b to h on ranks 5 to 8.
        const int whiteRow = rowOf(s) == 1 ? 2 : rowOf(s);
        const int blackRow = rowOf(s) == 6 ? 5 : rowOf(s);
        Bitboard white = 0, black = 0;
        for (Square t = 0; t < 64; ++t) {
            const int columnGap = absolute(columnOf(t) - column);
            if (rowOf(t) >= whiteRow && columnGap <= 7 - whiteRow) white |= setMask[t];
            // Black promotes on row 0, so blackRow is itself the number of rows left to go.
            if (rowOf(t) <= blackRow && columnGap <= blackRow) black |= setMask[t];
        }
        pawnSquareZone[White][s] = white;
        pawnSquareZone[Black][s] = black;
    }
}

void buildRotatedAttacks() {
    static int32_t rankIndex[64];
    static uint32_t rankLineMask[64];
    for (Square s = 0; s < 64; ++s) {
        // The squares of a rank are neighbours in the plain layout already, so the index is the
        // square itself. Ranks and files have eight squares each, hence the mask 255; diagonals
        // vary in length and bring their own masks.
        rankIndex[s] = s;
        rankLineMask[s] = 255;
    }
    static uint32_t fileLineMask[64];
    for (Square s = 0; s < 64; ++s) fileLineMask[s] = 255;
    buildLineAttacks(rankAttacks, rankIndex, rankShift, rankLineMask);
    buildLineAttacks(fileAttacks, rotate90, fileShift, fileLineMask);
    buildLineAttacks(diagA1H8Attacks, rotateA1H8, diagA1H8Shift, diagA1H8Mask);
    buildLineAttacks(diagA8H1Attacks, rotateA8H1, diagA8H1Shift, diagA8H1Mask);
}

void buildCornerPatterns() {
    using namespace sq;
    // Within a group each entry contains the one before it, growing from one square to three.
    constexpr Bitboard patterns[4][3] = {
        {squareBits({A7}), squareBits({A7, A8}), squareBits({A7, A8, B8})},
        {squareBits({A2}), squareBits({A1, A2}), squareBits({A1, B1, A2})},
        {squareBits({H7}), squareBits({H7, H8}), squareBits({H7, G8, H8})},
        {squareBits({H2}), squareBits({H1, H2}), squareBits({G1, H1, H2})},
    };
    for (int g = 0; g < 4; ++g)
        for (int i = 0; i < 3; ++i) cornerPattern[g][i] = patterns[g][i];
}

void buildDistances() {
    for (Square a = 0; a < 64; ++a)
        for (Square b = 0; b < 64; ++b) {
            // The larger gap is the number of king steps, as a diagonal step closes both at once:
            // a1 to c4 has gaps 3 and 2, giving 3 here and 5 for manhattanDistance.
            const int rows = absolute(rowOf(a) - rowOf(b)), columns = absolute(columnOf(a) - columnOf(b));
            kingDistance[a][b] = int16_t(rows > columns ? rows : columns);
            manhattanDistance[a][b] = int16_t(rows + columns);
        }
    // Needs the finished kingDistance table. Zone 0 is the square alone, and zone 7 is the whole
    // board.
    for (Square s = 0; s < 64; ++s)
        for (int k = 0; k < 8; ++k) {
            Bitboard zone = 0;
            for (Square t = 0; t < 64; ++t)
                if (kingDistance[s][t] <= k) zone |= setMask[t];
            kingZone[s][k] = zone;
        }
}

void buildBoardRegions() {
    kingSideSquares = filesBits(FileE, FileH);
    queenSideSquares = filesBits(FileA, FileD);
    sideHalf[White] = ranksBits(Rank1, Rank4);
    sideHalf[Black] = ranksBits(Rank5, Rank8);
    // The two sets mirror each other across the middle of the board: e3 with e6, d4 with d5, f4
    // with f5.
    pawnCentre[White] = squareBits({sq::E3, sq::D4, sq::F4});
    pawnCentre[Black] = squareBits({sq::D5, sq::F5, sq::E6});
    centre16 = squareBlock(FileC, FileF, Rank3, Rank6);
    centre36 = squareBlock(FileB, FileG, Rank2, Rank7);
    centre4 = squareBlock(FileD, FileE, Rank4, Rank5);
    // The rings are differences of the blocks above, which must be set first: 16 - 4 leaves 12
    // squares, and 36 - 16 leaves 20.
    innerRing = centre16 & ~centre4;
    outerRing = centre36 & ~centre16;
    edgeSquares = rankMask[Rank1] | rankMask[Rank8] | fileMask[FileA] | fileMask[FileH];
}
