// The rules every placement from outside must satisfy, worked out on its own piece sets (the
// engine's attack questions read only the global position, which it must not reach yet).
#include "engine/board/placement_check.h"

#include "engine/board/bits.h"
#include "engine/board/castling.h"
#include "engine/board/colour.h"
#include "engine/board/squares.h"
#include "engine/board/tables.h"

namespace {

// Judges a placement purely from its own piece sets and returns the first broken rule as a text,
// or nullptr when it passes. placementProblem runs the checks in an order in which each makes the
// next one meaningful: the side and rights values, then the men, then attacks, castling and en
// passant. The helpers at the bottom reuse the same two rules to tell a lenient reader which
// rights or en-passant square could be dropped. The placement is taken by const reference
// throughout, and captures are tried out on copies.
constexpr int AllCastleRights = WhiteKingSide | WhiteQueenSide | BlackKingSide | BlackQueenSide;

Bitboard occupiedBy(const Placement& placement, Side side) {
    Bitboard all = 0;
    for (int type = Pawn; type <= King; ++type) all |= placement.pieces[side][type];
    return all;
}

// Whether a piece of `side` attacks s.
bool attackedBy(const Placement& placement, Square s, Side side) {
    // The step tables are read backwards from s: a knight on s would reach exactly the squares
    // from which a knight attacks s.
    const Bitboard* own = placement.pieces[side];
    if ((stepAttacks[Knight][s] & own[Knight]) != 0) return true;
    if ((stepAttacks[King][s] & own[King]) != 0) return true;
    // Pawn attacks are not symmetric, so the lookup takes the other side's pawn kind. For a white
    // attacker of e4, a black pawn on e4 would capture on d3 and f3, which is where the white pawn
    // must stand.
    if ((stepAttacks[pawnAttackKind[side ^ 1]][s] & own[Pawn]) != 0) return true;
    const Bitboard occupiedAll = occupiedBy(placement, White) | occupiedBy(placement, Black);
    for (int d = 0; d < 8; ++d) {
        const Bitboard blockers = rays[s][d] & occupiedAll;
        // An empty ray has no nearest man to look up.
        if (blockers == 0) continue;
        const bool towardHigher = d == NorthWest || d == NorthEast || d == East || d == North;
        // The nearest man of either side decides the direction, since he hides everything behind
        // him. A rook behind a pawn therefore does not attack s.
        const Square nearest = nearestOnRay(blockers, towardHigher);
        // Directions up to NorthEast are the diagonals, where bishops count; the others are ranks
        // and files, where rooks count. Queens count on both.
        const Bitboard sliders = own[Queen] | (d <= NorthEast ? own[Bishop] : own[Rook]);
        if ((sliders & setMask[nearest]) != 0) return true;
    }
    return false;
}

const char* checkMaterial(const Placement& placement, Side side) {
    const Bitboard* own = placement.pieces[side];
    // Passing this test guarantees that a later firstOne on the king set finds a king.
    if (popCount(own[King]) != 1)
        return side == White ? "White must have exactly one king" : "Black must have exactly one king";
    if (popCount(occupiedBy(placement, side)) > 16)
        return side == White ? "more than 16 men for White" : "more than 16 men for Black";
    const int pawns = popCount(own[Pawn]);
    if (pawns > 8) return side == White ? "more than 8 pawns for White" : "more than 8 pawns for Black";
    // Men beyond the initial set can only come from promoted pawns.
    auto extra = [](int count, int initial) { return count > initial ? count - initial : 0; };
    // Three queens and three knights give 2 + 1 = 3 promoted pieces, so at most five pawns may
    // remain.
    const int promoted = extra(popCount(own[Knight]), 2) + extra(popCount(own[Bishop]), 2) +
                         extra(popCount(own[Rook]), 2) + extra(popCount(own[Queen]), 1);
    if (pawns + promoted > 8) {
        return side == White ? "more promoted pieces for White than missing pawns"
                             : "more promoted pieces for Black than missing pawns";
    }
    return nullptr;
}

const char* checkCastling(const Placement& placement) {
    static constexpr const char* refusals[2][2] = {
        {"castling right K without king on e1 and rook on h1",
         "castling right Q without king on e1 and rook on a1"},
        {"castling right k without king on e8 and rook on h8",
         "castling right q without king on e8 and rook on a8"},
    };
    for (Side side = White; side <= Black; ++side)
        for (int wing = KingSideWing; wing <= QueenSideWing; ++wing) {
            // The texts are indexed by side and wing exactly as castlingRules is, so both tables
            // must keep the same order.
            if (!castlingRightFits(castlingRules[side][wing], placement.castleRights, placement.pieces[side]))
                return refusals[side][wing];
        }
    return nullptr;
}

// The en-passant square, made by the side not to move.
const char* checkEnPassant(const Placement& placement) {
    const Square ep = placement.epSquare;
    if (ep == NoSquare) return nullptr;
    // The double step was the previous move, so it belongs to the side that is not to move.
    const Side mover = placement.sideToMove ^ 1;
    const Bitboard occupiedAll = occupiedBy(placement, White) | occupiedBy(placement, Black);
    // The range test must come first, because the square indexes the mask tables in
    // enPassantSquareFits.
    if (ep < 0 || ep > 63 || !enPassantSquareFits(ep, mover, occupiedAll, placement.pieces[mover][Pawn]))
        return "impossible en-passant square";
    return nullptr;
}

}  // namespace

bool castlingRightFits(const CastlingRule& rule, int castleRights, const Bitboard own[PieceSlots]) {
    // A right that is not held fits whatever the pieces are, so callers can pass every rule
    // without testing the rights first.
    return (castleRights & rule.right) == 0 ||
           ((own[King] & setMask[rule.kingFrom]) != 0 && (own[Rook] & setMask[rule.rookFrom]) != 0);
}

bool enPassantSquareFits(Square ep, Side mover, Bitboard occupiedAll, Bitboard moverPawns) {
    const int forward = forwardStep(mover);
    // After e2-e4 the square is e3 (20): e3 and e2 (12) must be empty and e4 (28) must hold the
    // pawn. Testing the rank first keeps both neighbouring squares on the board.
    return relativeRow(mover, ep) == Rank3 && (occupiedAll & setMask[ep]) == 0 &&
           (occupiedAll & setMask[ep - forward]) == 0 && (moverPawns & setMask[ep + forward]) != 0;
}

int castleRightsWithoutPieces(const Placement& placement) {
    int rights = 0;
    for (Side side = White; side <= Black; ++side)
        for (const CastlingRule& rule : castlingRules[side]) {
            // Rights that are not held fit, so the result contains just held rights that lack a
            // king or rook. With K and Q held and a1 empty, it is WhiteQueenSide alone.
            if (!castlingRightFits(rule, placement.castleRights, placement.pieces[side]))
                rights |= rule.right;
        }
    return rights;
}

bool enPassantUsable(const Placement& placement) {
    const Square ep = placement.epSquare;
    if (ep == NoSquare || checkEnPassant(placement) != nullptr) return false;
    const Side us = placement.sideToMove;
    if (popCount(placement.pieces[us][King]) != 1) return false;  // refused elsewhere
    const Square passed = ep - forwardStep(us);                   // the pawn that has just stepped twice
    // Up to two pawns can take, and each is tried, since one may be pinned while the other is
    // free.
    for (Bitboard takers = stepAttacks[pawnAttackKind[us ^ 1]][ep] & placement.pieces[us][Pawn]; takers;
         takers &= clearMask[firstOne(takers)]) {
        // Both pawns leave their squares in the copy before the king is tested. This catches a
        // rook on the king's rank that is uncovered when the two pawns vanish together.
        Placement after = placement;
        after.pieces[us][Pawn] ^= setMask[firstOne(takers)] | setMask[ep];
        after.pieces[us ^ 1][Pawn] ^= setMask[passed];
        if (!attackedBy(after, firstOne(after.pieces[us][King]), us ^ 1)) return true;
    }
    return false;
}

const char* placementProblem(const Placement& placement) {
    // The side is used as an array index below, so it is checked before anything else.
    if (placement.sideToMove != White && placement.sideToMove != Black) return "bad side to move";
    if ((placement.castleRights & ~AllCastleRights) != 0) return "bad castling rights";
    for (Side side = White; side <= Black; ++side) {
        if (const char* refusal = checkMaterial(placement, side)) return refusal;
    }
    const Bitboard pawns = placement.pieces[White][Pawn] | placement.pieces[Black][Pawn];
    if ((pawns & (rankMask[Rank1] | rankMask[Rank8])) != 0) return "pawn on the first or last rank";
    const Side toMove = placement.sideToMove;
    // This relies on checkMaterial having found one king for each side; firstOne needs a set that
    // is not empty.
    if (attackedBy(placement, firstOne(placement.pieces[toMove ^ 1][King]), toMove))
        return "the side not to move is in check";
    if (const char* refusal = checkCastling(placement)) return refusal;
    return checkEnPassant(placement);
}
