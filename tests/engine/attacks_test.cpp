// The attack questions: attacks, x-rays through batteries and pins in the initial and small
// hand-made positions, and every square of many random positions against answers worked out
// square by square on the board array.
#include "engine/board/attacks.h"

#include "engine/board/makemove.h"
#include "engine_test_support.h"

namespace {

// Each name is a square such as "e4"; the masks are joined with OR, so the order of names does not
// matter and a repeated name changes nothing.
Bitboard bits(std::initializer_list<const char*> names) {
    Bitboard b = 0;
    for (const char* n : names) b |= setMask[squareOf(n)];
    return b;
}

Square at(const char* name) {
    return squareOf(name);
}

class AttacksTest : public EngineTest {};

TEST_F(AttacksTest, InitialPositionExamples) {
    EXPECT_EQ(isAttacked(at("f3"), White), 1);
    EXPECT_EQ(isAttacked(at("e4"), White), 0);
    EXPECT_EQ(isAttacked(at("f6"), Black), 1);
    EXPECT_EQ(attackersOf(at("f3"), White), bits({"g1", "e2", "g2"}));
    // Attack sets include the first occupied square on each line whatever its colour, so the rook
    // in the corner still reports its own knight on b1 and pawn on a2.
    EXPECT_EQ(rookAttacks(at("a1")), bits({"b1", "a2"}));
    EXPECT_EQ(bishopAttacks(at("c1")), bits({"b2", "d2"}));
    // A square is never attacked by the piece standing on it.
    EXPECT_EQ(attackersOf(at("e1"), White), bits({"d1"}));
}

// The x-ray set adds sliders standing behind other pieces that move along the same line, while
// attackersOf stops at the first piece.
TEST_F(AttacksTest, XrayAttackersLookThroughBatteries) {
    ASSERT_TRUE(setFen("k7/8/8/8/8/8/3Q4/3R2K1 w - - 0 1"));
    EXPECT_EQ(attackersOf(at("d5"), White), bits({"d2"}));
    EXPECT_EQ(xrayAttackersOf(at("d5"), White), bits({"d1", "d2"}));
    // An enemy slider on the line is looked through as well: the black rook on d2 does not hide
    // the white rook on d1.
    ASSERT_TRUE(setFen("k7/8/8/8/8/8/3r4/3R2K1 w - - 0 1"));
    EXPECT_EQ(xrayAttackersOf(at("d5"), White), bits({"d1"}));
    // A pawn is transparent only when it attacks the target itself: e4 attacks f5, so the bishop
    // on c2 counts through it.
    ASSERT_TRUE(setFen("k7/8/8/8/4P3/8/2B5/6K1 w - - 0 1"));
    EXPECT_EQ(xrayAttackersOf(at("f5"), White), bits({"c2", "e4"}));
    EXPECT_EQ(attackersOf(at("f5"), White), bits({"e4"}));
    // A knight in between blocks.
    ASSERT_TRUE(setFen("k7/8/8/8/8/3N4/3Q4/3R2K1 w - - 0 1"));
    EXPECT_EQ(xrayAttackersOf(at("d5"), White), 0u);
}

TEST_F(AttacksTest, PieceAttacksLookThroughOwnSlidersOfTheSameKind) {
    ASSERT_TRUE(setFen("k7/8/8/8/5p2/8/1P1Q4/2B3K1 w - - 0 1"));
    // The bishop looks through its own queen on d2 to e3 and f4 and ends at the black pawn there,
    // but its own pawn on b2 ends the other line.
    EXPECT_EQ(pieceAttacks(at("c1"), White), bits({"b2", "d2", "e3", "f4"}));
    EXPECT_EQ(pieceAttacks(at("b2"), White), bits({"a3", "c3"}));
    EXPECT_EQ(pieceAttacks(at("e5"), White), 0u);  // empty square
    EXPECT_EQ(pieceAttacks(at("f4"), Black), bits({"e3", "g3"}));
}

// A pin needs an enemy slider that moves along the line to the king, with the tested piece as the
// only one between them.
TEST_F(AttacksTest, PinExamples) {
    ASSERT_TRUE(setFen("4r1k1/8/8/8/8/8/4N3/4K3 w - - 0 1"));
    EXPECT_EQ(isPinned(at("e2"), White), 1);
    ASSERT_TRUE(setFen("4b1k1/8/8/8/8/8/4N3/4K3 w - - 0 1"));
    EXPECT_EQ(isPinned(at("e2"), White), 0);
    // The bishop on e3 still shields the king when the knight leaves e2, so neither piece alone is
    // pinned.
    ASSERT_TRUE(setFen("4r1k1/8/8/8/8/4B3/4N3/4K3 w - - 0 1"));
    EXPECT_EQ(isPinned(at("e2"), White), 0);
    ASSERT_TRUE(setFen("k7/8/8/b7/8/8/3N4/4K3 w - - 0 1"));
    EXPECT_EQ(isPinned(at("d2"), White), 1);
}

// --- References computed square by square -------------------------------------------

const int rowStep[8] = {-1, -1, 1, 1, -1, 0, 0, 1};
// Read together with rowStep: indices 0 to 3 are the diagonals and 4 to 7 the straight lines. The
// order has to agree with directionBetween, whose values are passed to walk below.
const int columnStep[8] = {-1, 1, -1, 1, 0, -1, 1, 0};

// Steps from s to the edge of the board and includes the first blocker but not s itself. Row and
// column are tested separately so that a line cannot wrap from the h-file to the a-file. From c1
// in direction 3 the first square is row 1, column 3, which is 11 (d2).
Bitboard walk(Square s, int d, Bitboard blockers) {
    Bitboard b = 0;
    for (int r = s / 8 + rowStep[d], c = s % 8 + columnStep[d]; r >= 0 && r < 8 && c >= 0 && c < 8;
         r += rowStep[d], c += columnStep[d]) {
        b |= setMask[r * 8 + c];
        if (blockers & setMask[r * 8 + c]) break;
    }
    return b;
}

// An empty square also gives Black, so this is meaningful only for occupied squares.
Side colourOn(Square s) {
    return (pos.state.occupied[White] & setMask[s]) ? White : Black;
}

// What the piece on w attacks, with `blockers` as the occupied squares.
Bitboard naiveAttacks(Square w, Bitboard blockers) {
    // Pawns, knights and kings read a step table, where row 1 serves white pawns and row 7 black
    // ones. A queen passes through both slider branches and collects all eight directions.
    const int type = pos.board[w];
    Bitboard b = 0;
    if (type == Pawn) return stepAttacks[colourOn(w) == White ? 1 : 7][w];
    if (type == Knight) return stepAttacks[2][w];
    if (type == King) return stepAttacks[6][w];
    if (type == Bishop || type == Queen)
        for (int d = 0; d < 4; ++d) b |= walk(w, d, blockers);
    if (type == Rook || type == Queen)
        for (int d = 4; d < 8; ++d) b |= walk(w, d, blockers);
    return b;
}

// Works forward from each piece of the side instead of backward from s. Because blockers is a
// parameter, the pin check can ask the same question with one piece lifted off the board.
Bitboard naiveAttackersOf(Square s, Side side, Bitboard blockers) {
    Bitboard result = 0;
    for (Square w = 0; w < 64; ++w)
        if ((pos.state.occupied[side] & setMask[w]) && (naiveAttacks(w, blockers) & setMask[s]))
            result |= setMask[w];
    return result;
}

Bitboard enemySliders(Side side) {
    const Bitboard* q = pos.pieces[side ^ 1];
    return q[Bishop] | q[Rook] | q[Queen];
}

// The attack questions at every square of the current position.
void checkEverySquare() {
    // The loop and the side ^ 1 below rely on White and Black being neighbouring values that
    // differ only in the lowest bit.
    for (Side side = White; side <= Black; ++side) {
        const Bitboard* p = pos.pieces[side];
        const Bitboard* q = pos.pieces[side ^ 1];
        for (Square s = 0; s < 64; ++s) {
            const Bitboard attackers = naiveAttackersOf(s, side, pos.state.occupiedAll);
            ASSERT_EQ(attackersOf(s, side), attackers) << currentFen() << " " << s;
            ASSERT_EQ(isAttacked(s, side), attackers ? 1 : 0) << currentFen() << " " << s;

            // X-rays: the blockers that let a slider through, per line kind.
            const Bitboard pawnsOnS = stepAttacks[side == White ? 7 : 1][s] & p[Pawn];
            // Bishops and queens of both colours and the side's own pawns that attack s are
            // transparent on diagonals; everything else blocks. On straight lines only rooks and
            // queens are transparent.
            const Bitboard diagonalBlockers =
                pos.state.occupiedAll & ~(p[Bishop] | p[Queen] | q[Bishop] | q[Queen] | pawnsOnS);
            const Bitboard straightBlockers =
                pos.state.occupiedAll & ~(p[Rook] | p[Queen] | q[Rook] | q[Queen]);
            Bitboard xray = (attackers & (p[Pawn] | p[Knight] | p[King]));
            for (Square w = 0; w < 64; ++w) {
                // The direction leads from s towards w; a negative value means no line joins the
                // two squares.
                const int d = directionBetween[s][w];
                if (d < 0) continue;
                const bool diagonal = d <= NorthEast;
                const Bitboard movers = diagonal ? p[Bishop] | p[Queen] : p[Rook] | p[Queen];
                if (!(movers & setMask[w])) continue;
                // Adding w to the blockers ends the walk there, so the final mask tells whether w
                // was reached.
                if (walk(s, d, (diagonal ? diagonalBlockers : straightBlockers) | setMask[w]) & setMask[w])
                    xray |= setMask[w];
            }
            ASSERT_EQ(xrayAttackersOf(s, side), xray) << currentFen() << " " << s;

            if (pos.board[s] == NoPiece) {
                // An empty square must give an empty set for either side; the checks after this
                // one apply only to the side's own pieces.
                ASSERT_EQ(pieceAttacks(s, side), 0u);
                continue;
            }
            if (!(pos.state.occupied[side] & setMask[s])) continue;
            // Mobility looks through the side's own sliders of the same kind.
            const int type = pos.board[s];
            Bitboard mobility = 0;
            if (type == Bishop || type == Queen)
                for (int d = 0; d < 4; ++d)
                    mobility |= walk(s, d, pos.state.occupiedAll & ~(p[Bishop] | p[Queen]));
            if (type == Rook || type == Queen)
                for (int d = 4; d < 8; ++d)
                    mobility |= walk(s, d, pos.state.occupiedAll & ~(p[Rook] | p[Queen]));
            // Only sliders look through pieces, so the others keep their plain attack set,
            // including squares held by their own side.
            if (!isSlider[type]) mobility = naiveAttacks(s, pos.state.occupiedAll);
            ASSERT_EQ(pieceAttacks(s, side), mobility) << currentFen() << " " << s;

            // Pinned: removing the piece lets a new enemy slider reach the king.
            if (type == King) continue;
            const Square k = pos.state.kingSquare[side];
            // Sliders that already give check are noted first, so that only a line opened by
            // removing the piece counts as a pin.
            const Bitboard before = naiveAttackersOf(k, side ^ 1, pos.state.occupiedAll) & enemySliders(side);
            const Bitboard after =
                naiveAttackersOf(k, side ^ 1, pos.state.occupiedAll & clearMask[s]) & enemySliders(side);
            ASSERT_EQ(isPinned(s, side), (after & ~before) ? 1 : 0) << currentFen() << " " << s;
        }
    }
}

// The fixed seed makes a failure repeatable. Each of the six starts is used four times, and the
// games differ because the generator runs on from one to the next.
TEST_F(AttacksTest, EverySquareOfRandomPositionsMatchesTheBoard) {
    std::mt19937 random(2024);
    const char* starts[] = {StartFen, KiwipeteFen, EndgameFen, PromotionsFen, MidgameFen, SymmetricFen};
    for (int game = 0; game < 24; ++game) {
        ASSERT_TRUE(setFen(starts[game % 6]));
        for (int step = 0; step < 8; ++step) {
            checkEverySquare();
            // A failed ASSERT only leaves checkEverySquare, so the test has to stop itself here.
            if (HasFatalFailure()) return;
            // Fewer than five moves played means that the game cannot go on from here.
            if (playRandomMoves(random, 5) < 5) break;
        }
    }
}

}  // namespace
