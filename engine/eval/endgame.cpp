// Specialists for the endings where the general terms say little: king and pawn against
// king, a bare king against pieces, and bishop and knight against a bare king.
#include "engine/board/position.h"
#include "engine/board/tables.h"
#include "engine/eval/eval_support.h"
#include "engine/eval/eval_terms.h"

namespace {

// The result already carries the mover's sign, so callers add it after turning their own score to
// the side to move; added earlier, it would be negated along with that score.
inline int32_t materialFor(Side sideToMove) {
    return pos.state.material[sideToMove] - pos.state.material[sideToMove ^ 1];
}

// WonIfStrongMoves is a win that depends on the move: evaluateKpk scores it 0 when the weak side
// is to move. Won and Drawn hold for the side to move that was passed in.
enum class KpkVerdict { Drawn, Won, WonIfStrongMoves };

// The rules of the king and pawn ending, from the side that owns the pawn (strong), with
// every rank read relative to that side.
KpkVerdict judgeKpk(Side strong, bool strongToMove) {
    const Side weak = strong ^ 1;
    const Square pawn = firstOne(pos.pieces[strong][Pawn]);
    const Square strongKing = pos.state.kingSquare[strong];
    const Square weakKing = pos.state.kingSquare[weak];
    const int forward = forwardStep(strong);
    const int pawnRank = relativeRow(strong, pawn);
    const int strongKingRank = relativeRow(strong, strongKing);
    // The kings share a file with one square between them, e.g. a White king on e4 (28) and a
    // Black king on e6 (28 + 16 = 44).
    const bool opposition = weakKing == strongKing + 2 * forward;
    const Bitboard zone = pawnSquareZone[strong][pawn];

    // The race: the weak king outside the square of the pawn.
    if (!(zone & setMask[weakKing])) {
        // If no neighbour of the weak king lies in the zone, it cannot step in even with the move.
        // If one does, the race is won only when strong moves first; otherwise the tests below
        // decide.
        if (!(zone & stepAttacks[King][weakKing])) return KpkVerdict::Won;
        if (strongToMove) return KpkVerdict::Won;
    }
    const int pawnFile = columnOf(pawn);
    // This has to follow the race test: a rook pawn still wins when the weak king is too far away.
    if (pawnFile == 0 || pawnFile == 7) return KpkVerdict::Drawn;
    const int fileGap = columnOf(strongKing) - pawnFile;
    if (fileGap < -1 || fileGap > 1) return KpkVerdict::Drawn;
    if (strongKingRank == pawnRank + 2) return KpkVerdict::Won;
    if (strongKingRank == pawnRank + 1) {
        if (strongKingRank == 5) return KpkVerdict::Won;
        if (strongKingRank < 6) {
            // With pawn e3, king e4 and Black king e6, White to move has to give way and draws,
            // while Black to move loses.
            if (!opposition) return KpkVerdict::Won;
            return strongToMove ? KpkVerdict::Drawn : KpkVerdict::Won;
        }
    }
    if (rowOf(strongKing) == rowOf(pawn)) {
        // d is how many ranks the weak king is ahead of the pawn. The undecided band is 2 to 4
        // with strong to move and 1 to 5 with weak to move, one rank wider each way for the weak
        // king's step.
        const int d = relativeRow(strong, weakKing) - pawnRank;
        if ((d < 2 || d > 4) && strongToMove) return KpkVerdict::Won;
        if ((d < 1 || d > 5) && !strongToMove) return KpkVerdict::Won;
        if (pawnRank == 5 && !opposition) return KpkVerdict::WonIfStrongMoves;
    }
    if (pawnRank != 6 || strongKingRank != 5) return KpkVerdict::Drawn;
    // Pawn e7, king d6 and weak king e8 is a draw. With the strong king on e6 the kings are in
    // opposition, and the win depends on who moves.
    if (weakKing == pawn + forward && !opposition) return KpkVerdict::Drawn;
    return KpkVerdict::WonIfStrongMoves;
}

}  // namespace

// Expects exactly one pawn on the board, as its owner is taken to be the strong side. A win is
// worth more as the strong king advances, 4 per rank.
int32_t evaluateKpk(Side sideToMove) {
    const Side strong = pos.pieces[White][Pawn] ? White : Black;
    const bool strongToMove = sideToMove == strong;
    const Square pawn = firstOne(pos.pieces[strong][Pawn]);
    const int32_t value = 2 * passedPawnBonus[strong][rowOf(pawn)] +
                          4 * (relativeRow(strong, pos.state.kingSquare[strong]) + 25);
    switch (judgeKpk(strong, strongToMove)) {
        case KpkVerdict::Won:
            return strongToMove ? value : -value;
        case KpkVerdict::WonIfStrongMoves:
            return strongToMove ? value : 0;
        case KpkVerdict::Drawn:
            break;
    }
    return 0;
}

int32_t evaluateLoneKing(Side sideToMove, Side loneSide) {
    const Side strong = loneSide ^ 1;
    const Bitboard* p = pos.pieces[strong];
    // 700 is bishop plus knight at 350 each; the counts rule out two bishops or two knights.
    if (pos.state.material[strong] == 700 && popCount(p[Bishop]) == 1 && popCount(p[Knight]) == 1)
        return evaluateKbnk(sideToMove, loneSide);
    const Square lone = pos.state.kingSquare[loneSide];
    // Scored for the strong side first: kings 4 apart give 6 * 21 = 126 and 10 apart give 90,
    // which draws the strong king closer. Subtracting the lone king's table value rewards driving
    // it to squares that are poor for it.
    int32_t s = 6 * (25 - manhattanDistance[lone][pos.state.kingSquare[strong]]) - kingEndgameTable[lone];
    if (sideToMove == loneSide) s = -s;
    return s + materialFor(sideToMove);
}

int32_t evaluateKbnk(Side sideToMove, Side loneSide) {
    const Side strong = loneSide ^ 1;
    const Square lone = pos.state.kingSquare[loneSide];
    const Square strongKing = pos.state.kingSquare[strong];
    const Square knight = firstOne(pos.pieces[strong][Knight]);
    const Square bishop = firstOne(pos.pieces[strong][Bishop]);
    // Drive the lone king to a corner of the bishop's colour: mirror for a light-squared bishop.
    const Square corner =
        (lightSquares & setMask[bishop]) ? makeSquare(rowOf(lone), 7 - columnOf(lone)) : lone;
    // The corner table is read at the mirrored square for a light-squared bishop, so h1 reads the
    // a1 entry and a8 the h8 entry. The king table keeps the real square. The last two distances
    // pull knight and bishop towards the lone king, at a sixth of the king's weight.
    int32_t s = 6 * (50 - manhattanDistance[lone][strongKing]) - kbnkCornerTable[corner] -
                kingEndgameTable[lone] - manhattanDistance[lone][knight] - manhattanDistance[lone][bishop];
    if (centre16 & setMask[strongKing]) s += 20;
    if (sideToMove == loneSide) s = -s;
    return s + materialFor(sideToMove);
}
