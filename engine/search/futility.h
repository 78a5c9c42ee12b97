// The tests of futility pruning near the leaves: the queen threat against a king, whether a
// move gives check, and whether a move is futile, asked once the move is made or, for most
// moves, before it is made.
#pragma once

#include <cassert>
#include <cstdint>

#include "engine/board/attacks.h"
#include "engine/board/makemove.h"
#include "engine/board/move.h"
#include "engine/board/position.h"
#include "engine/board/tables.h"
#include "engine/search/search_state.h"

// attackersOf(t, side) is side's king alone; the cheap attackers are looked at first.
inline bool onlyKingGuards(Square t, Side side) {
    const Bitboard* p = pos.pieces[side];
    if ((stepAttacks[pawnAttackKind[side ^ 1]][t] & p[Pawn]) | (stepAttacks[Knight][t] & p[Knight]))
        return false;
    Bitboard diagonal = p[Bishop] | p[Queen];
    if ((stepAttacks[Bishop][t] & diagonal) && (bishopAttacks(t) & diagonal)) return false;
    Bitboard straight = p[Rook] | p[Queen];
    if ((stepAttacks[Rook][t] & straight) && (rookAttacks(t) & straight)) return false;
    return (stepAttacks[King][t] & p[King]) != 0;
}

// The squares next to side's king that lie on the lines of the queen on q (`lines`), one by
// one: those with nothing on the way from q are the ones it attacks. Kept out of line so
// that the usual quick answer of quickQueenThreat saves no registers.
__attribute__((noinline)) inline int queenThreatNear(Side side, Square q, Bitboard lines, Bitboard queens) {
    Side other = side ^ 1;
    Bitboard occupied = pos.state.occupiedAll;
    while (lines) {
        Square t = firstOne(lines);
        lines &= clearMask[t];
        if (pathTo[q][t] & clearMask[t] & occupied) continue;
        if (onlyKingGuards(t, side) && xrayAttackersOf(t, other) != queens) return 1;
    }
    return 0;
}

// queenThreat(side), expanded at the call.
inline __attribute__((always_inline)) int quickQueenThreat(Side side) {
    Bitboard queens = pos.pieces[side ^ 1][Queen];
    if (!queens) return 0;
    Square q = firstOne(queens);
    Square k = pos.state.kingSquare[side];
    // The queen's lines on an empty board hold all it can attack: usually none of it is
    // next to the king.
    Bitboard lines = stepAttacks[King][k] & stepAttacks[Queen][q];
    if (!lines) return 0;
    return queenThreatNear(side, q, lines, queens);
}

// What us leads by in material.
inline int32_t materialBalance(Side us) {
    return pos.state.material[us] - pos.state.material[us ^ 1];
}

// Where a move of us's may give check, found in the node's position (where the opponent's king
// is not attacked): `direct[t]` the squares from which a man of type t attacks that king, and
// `discovering` the squares between it and one of us's sliders on its lines.
struct CheckSquares {
    Bitboard direct[PieceSlots];
    Bitboard discovering;
};

inline void findCheckSquares(Side us, CheckSquares& c) {
    Side them = us ^ 1;
    Square k = pos.state.kingSquare[them];
    Bitboard diagonal = bishopAttacks(k), straight = rookAttacks(k);
    c.direct[NoPiece] = 0;
    c.direct[Pawn] = stepAttacks[pawnAttackKind[them]][k];
    c.direct[Knight] = stepAttacks[Knight][k];
    c.direct[Bishop] = diagonal;
    c.direct[Rook] = straight;
    c.direct[Queen] = diagonal | straight;
    c.direct[King] = stepAttacks[King][k];
    c.discovering = exposingSquares(them);
}

// Whether the move m that us has just made gives check. Unless m leaves a discovering square,
// promotes, castles or takes en passant, only the moved man can give it, from a square that
// reached the king already before the move (the square m left did not stand in the way: the
// man on it would have been giving check).
inline bool givesCheck(Side us, Move m, const CheckSquares& c) {
    if ((m & (CastleFlag | EnPassantFlag)) || movePromotion(m) || (c.discovering & setMask[moveFrom(m)]))
        return kingAttacked(us ^ 1);
    Square to = moveTo(m);
    bool check = (c.direct[pos.board[to]] & setMask[to]) != 0;
    assert(check == kingAttacked(us ^ 1));
    return check;
}

// A move that futility drops: it cannot lift the material balance to within `margin` of
// alpha, gives no check and leaves no queen threat against the opponent's king. Before the
// first searched move the balance must fall short strictly, afterwards reaching alpha is enough.
inline bool futile(Side us, Move m, const CheckSquares& checks, int32_t margin, int32_t alpha, bool strict) {
    int32_t reach = margin + materialBalance(us);
    if (strict ? reach >= alpha : reach > alpha) return false;
    return !givesCheck(us, m, checks) && !quickQueenThreat(us ^ 1);
}

// Whether, after us's move from `from` to `to`, none of the squares `lines` next to the
// opponent's king is open to the queen on q and guarded by the king alone: each has a man on
// the way from q or a pawn or knight of the opponent's guarding it. These sets need no attack
// lookups, so they are found without making the move; a square that passes both is left to
// quickQueenThreat after the move.
inline bool queenLinesClosedAfter(Side us, Square from, Square to, Square q, Bitboard lines) {
    const Bitboard occupied = (pos.state.occupiedAll & clearMask[from]) | setMask[to];
    const Bitboard* p = pos.pieces[us ^ 1];
    const Bitboard pawns = p[Pawn] & clearMask[to], knights = p[Knight] & clearMask[to];
    while (lines) {
        Square t = firstOne(lines);
        lines &= clearMask[t];
        if (pathTo[q][t] & clearMask[t] & occupied) continue;
        if ((stepAttacks[pawnAttackKind[us]][t] & pawns) | (stepAttacks[Knight][t] & knights)) continue;
        return false;
    }
    return true;
}

// futile(us, m, ...) answered before m is made, for the moves where the answer is sure without
// making it: m is no promotion, castling or en passant, leaves no discovering square, falls
// short with what it takes, does not reach the king from its target, and leaves us's queen
// no open line next to that king. False means only "make m and ask futile()".
inline bool futileBeforeMake(Side us, Move m, const CheckSquares& checks, int32_t margin, int32_t alpha,
                             bool strict) {
    if (m & SpecialMoveMask) return false;
    Square from = moveFrom(m), to = moveTo(m);
    if (checks.discovering & setMask[from]) return false;
    int32_t reach = margin + materialBalance(us) + pieceValue[pos.board[to]];
    if (strict ? reach >= alpha : reach > alpha) return false;
    PieceType moved = pos.board[from];
    if (checks.direct[moved] & setMask[to]) return false;
    Bitboard queens = pos.pieces[us][Queen];
    if (moved == Queen) queens ^= setMask[from] | setMask[to];
    if (!queens) return true;
    Square q = firstOne(queens);
    Bitboard lines = stepAttacks[King][pos.state.kingSquare[us ^ 1]] & stepAttacks[Queen][q];
    return !lines || queenLinesClosedAfter(us, from, to, q, lines);
}
