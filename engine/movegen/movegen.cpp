// The generators that fill the per-ply lists for the side to move.
// Every generator appends at the end of its ply's list, so the staged picker can build one
// list from several calls.
#include "engine/movegen/movegen.h"

#include <cassert>

#include "engine/board/attacks.h"
#include "engine/board/castling.h"
#include "engine/board/colour.h"
#include "engine/board/makemove.h"
#include "engine/board/squares.h"

ScoredMove* moveCursor;
int32_t generatedMoveCount;

namespace {

constexpr Move promotionOrder[4] = {Queen << PromotionShift, Knight << PromotionShift, Rook << PromotionShift,
                                    Bishop << PromotionShift};

enum class Kind { All, Captures, Quiet };

inline ScoredMove* append(ScoredMove* cursor, Move m) {
    cursor->move = m;
    return cursor + 1;
}

inline ScoredMove* appendPromotions(ScoredMove* cursor, Move m) {
    for (Move p : promotionOrder) cursor = append(cursor, m | p);
    return cursor;
}

inline ScoredMove* appendTargets(ScoredMove* cursor, Square from, Bitboard targets) {
    const Move base = Move(from * 64);
    for (; targets; targets &= clearMask[firstOne(targets)])
        cursor = append(cursor, base + firstOne(targets));
    return cursor;
}

// Closes a generator call: the ply's list ends at the cursor, and the whole list's length
// is added to the counter.
inline void endGeneration(int ply, ScoredMove* cursor) {
    assert(cursor <= moveStore + MoveStoreSize);
    moveCursor = cursor;
    plyMoves[ply + 1] = cursor;
    // The counter runs on through a whole search and may wrap; only the root reads it, right
    // after think has set it to 0, so it counts modulo 2^32.
    generatedMoveCount = int32_t(uint32_t(generatedMoveCount) + uint32_t(cursor - plyMoves[ply]));
}

// Knights, the king, bishops, rooks and queens, each kind from the lowest origin up.
[[gnu::always_inline]] inline ScoredMove* addPieceMoves(ScoredMove* cursor, Side us, Bitboard mask) {
    const Bitboard* p = pos.pieces[us];
    for (Bitboard b = p[Knight]; b; b &= clearMask[firstOne(b)])
        cursor = appendTargets(cursor, firstOne(b), stepAttacks[Knight][firstOne(b)] & mask);
    const Square k = pos.state.kingSquare[us];  // the one king (positionIsOk asserts it)
    cursor = appendTargets(cursor, k, stepAttacks[King][k] & mask);
    for (Bitboard b = p[Bishop]; b; b &= clearMask[firstOne(b)])
        cursor = appendTargets(cursor, firstOne(b), bishopAttacks(firstOne(b)) & mask);
    for (Bitboard b = p[Rook]; b; b &= clearMask[firstOne(b)])
        cursor = appendTargets(cursor, firstOne(b), rookAttacks(firstOne(b)) & mask);
    for (Bitboard b = p[Queen]; b; b &= clearMask[firstOne(b)])
        cursor = appendTargets(cursor, firstOne(b), queenAttacks(firstOne(b)) & mask);
    return cursor;
}

// Pawn moves to `targets`, none on the last rank, lowest first, each from `delta` squares
// behind; a target on the en-passant square is an en-passant capture.
inline ScoredMove* addPawnSteps(ScoredMove* cursor, Bitboard targets, int delta, Square ep) {
    for (; targets; targets &= clearMask[firstOne(targets)]) {
        const Square to = firstOne(targets);
        const Move m = Move((to - delta) * 64 + to);
        cursor = append(cursor, to == ep ? m | EnPassantFlag : m);
    }
    return cursor;
}

// The same for targets on the last rank: four promotions each.
inline ScoredMove* addPawnPromotions(ScoredMove* cursor, Bitboard targets, int delta) {
    for (; targets; targets &= clearMask[firstOne(targets)])
        cursor = appendPromotions(cursor, Move((firstOne(targets) - delta) * 64 + firstOne(targets)));
    return cursor;
}

// One pawn family: each target, lowest first, with its origin `delta` squares behind.
// Targets on the last rank (White's highest squares, Black's lowest) become four promotions.
inline ScoredMove* addPawnFamily(ScoredMove* cursor, Bitboard targets, int delta, Bitboard lastRank,
                                 Square ep, bool white) {
    if (white) {
        cursor = addPawnSteps(cursor, targets & ~lastRank, delta, ep);
        return addPawnPromotions(cursor, targets & lastRank, delta);
    }
    cursor = addPawnPromotions(cursor, targets & lastRank, delta);
    return addPawnSteps(cursor, targets & ~lastRank, delta, ep);
}

// The four pawn families of `kind` for the side to move.
template <Kind kind>
inline ScoredMove* addPawnMoves(ScoredMove* cursor, Side us) {
    const Bitboard pawns = pos.pieces[us][Pawn];
    const Bitboard empty = ~pos.state.occupiedAll;
    const Square ep = pos.state.epSquare;
    const Bitboard captureTargets = pos.state.occupied[us ^ 1] | (ep >= 0 ? setMask[ep] : 0);
    const bool white = us == White;
    const Bitboard lastRank = white ? rank8 : rank1;
    const int forward = forwardStep(us);
    const Bitboard single = (white ? pawns >> 8 : pawns << 8) & empty;
    const Bitboard doubleStep = (white ? (single & rank3) >> 8 : (single & rank6) << 8) & empty;
    if (kind == Kind::All) {
        cursor = addPawnFamily(cursor, single, forward, lastRank, NoSquare, white);
        cursor = addPawnSteps(cursor, doubleStep, 2 * forward, NoSquare);
    } else if (kind == Kind::Captures) {
        cursor = addPawnPromotions(cursor, single & lastRank, forward);
    } else {
        cursor = addPawnSteps(cursor, single & ~lastRank, forward, NoSquare);
        cursor = addPawnSteps(cursor, doubleStep, 2 * forward, NoSquare);
        return cursor;
    }
    // Captures towards the a-file for White (+7), towards the h-file for Black (-7); then the
    // other diagonal (+9 for White, -9 for Black).
    const PawnCaptures captures = white ? pawnCaptures<White>(pawns) : pawnCaptures<Black>(pawns);
    const Bitboard first = white ? captures.towardFileA : captures.towardFileH;
    const Bitboard second = white ? captures.towardFileH : captures.towardFileA;
    cursor = addPawnFamily(cursor, first & captureTargets, white ? 7 : -7, lastRank, ep, white);
    cursor = addPawnFamily(cursor, second & captureTargets, white ? 9 : -9, lastRank, ep, white);
    return cursor;
}

// King side first, then queen side.
inline ScoredMove* addCastling(ScoredMove* cursor, Side us) {
    for (const CastlingRule& rule : castlingRules[us])
        if (castlingAllowed(us, rule)) cursor = append(cursor, rule.move);
    return cursor;
}

inline bool onLastRank(Square s) {
    return s < 8 || s >= 56;
}

// Moves of the unpinned pieces in `movers` to s (promotions when a pawn reaches the last
// rank), lowest origin first.
inline ScoredMove* addMovesTo(ScoredMove* cursor, Side us, Bitboard movers, Square s, Move flags = 0) {
    for (; movers; movers &= clearMask[firstOne(movers)]) {
        const Square from = firstOne(movers);
        if (isPinned(from, us)) continue;
        const Move m = Move(from * 64 + s) | flags;
        if (pos.board[from] == Pawn && onLastRank(s))
            cursor = appendPromotions(cursor, m);
        else
            cursor = append(cursor, m);
    }
    return cursor;
}

// The pieces of us that can step onto the empty square s: sliders, knights, and the pawns
// behind it (one step, or two from the home rank when the square between is empty).
inline Bitboard interposers(Side us, Square s) {
    const Bitboard* p = pos.pieces[us];
    Bitboard candidates = stepAttacks[Knight][s] & p[Knight];
    const Bitboard diagonal = p[Bishop] | p[Queen];
    if (stepAttacks[Bishop][s] & diagonal) candidates |= bishopAttacks(s) & diagonal;
    const Bitboard straight = p[Rook] | p[Queen];
    if (stepAttacks[Rook][s] & straight) candidates |= rookAttacks(s) & straight;
    const int row = relativeRow(us, s);
    const int back = -forwardStep(us);  // one step towards us's first rank
    if (row >= 2) candidates |= p[Pawn] & setMask[s + back];
    if (row == 3 && pos.board[s + back] == NoPiece) candidates |= p[Pawn] & setMask[s + 2 * back];
    return candidates;
}

ScoredMove* addSingleCheckEvasions(ScoredMove* cursor, Side us, Square k, Square checker) {
    const Bitboard* p = pos.pieces[us];
    cursor = addMovesTo(cursor, us, attackersOf(checker, us) & ~p[King], checker);
    const Square ep = pos.state.epSquare;
    if (ep >= 0 && checker == ep - forwardStep(us))
        cursor = addMovesTo(cursor, us, stepAttacks[pawnAttackKind[us ^ 1]][ep] & p[Pawn], ep, EnPassantFlag);
    if (isSlider[pos.board[checker]])
        for (Bitboard between = pathTo[k][checker] & clearMask[checker]; between;
             between &= clearMask[firstOne(between)])
            cursor = addMovesTo(cursor, us, interposers(us, firstOne(between)), firstOne(between));
    return cursor;
}

// King steps to unattacked squares, never back along the line of a sliding checker.
ScoredMove* addKingEvasions(ScoredMove* cursor, Side us, Square k, Bitboard checkers) {
    Bitboard targets = stepAttacks[King][k] & ~pos.state.occupied[us];
    for (Bitboard b = checkers; b; b &= clearMask[firstOne(b)]) {
        const Square c = firstOne(b);
        if (isSlider[pos.board[c]]) targets &= ~rays[c][directionBetween[c][k]];
    }
    // isAttacked for each target, with the enemy pawns and king taken off all targets at once.
    const Side them = us ^ 1;
    const Bitboard* q = pos.pieces[them];
    const Bitboard pawns = q[Pawn];
    targets &= ~(stepAttacks[King][pos.state.kingSquare[them]] | pawnCaptureSquares(them, pawns));
    const Bitboard diagonal = q[Bishop] | q[Queen];
    const Bitboard straight = q[Rook] | q[Queen];
    for (; targets; targets &= clearMask[firstOne(targets)]) {
        const Square t = firstOne(targets);
        if (stepAttacks[Knight][t] & q[Knight]) continue;
        if ((stepAttacks[Bishop][t] & diagonal) && (bishopAttacks(t) & diagonal)) continue;
        if ((stepAttacks[Rook][t] & straight) && (rookAttacks(t) & straight)) continue;
        cursor = append(cursor, Move(k * 64 + t));
    }
    return cursor;
}

}  // namespace

void addTargetMoves(Square from, Bitboard targets) {
    moveCursor = appendTargets(moveCursor, from, targets);
}

void generateAllMoves(int ply) {
    const Side us = pos.state.sideToMove;
    ScoredMove* cursor = plyMoves[ply + 1];
    cursor = addPieceMoves(cursor, us, ~pos.state.occupied[us]);
    cursor = addPawnMoves<Kind::All>(cursor, us);
    if (pos.state.castleRights) cursor = addCastling(cursor, us);
    endGeneration(ply, cursor);
}

void generateCaptures(int ply) {
    const Side us = pos.state.sideToMove;
    ScoredMove* cursor = plyMoves[ply + 1];
    cursor = addPieceMoves(cursor, us, pos.state.occupied[us ^ 1]);
    cursor = addPawnMoves<Kind::Captures>(cursor, us);
    endGeneration(ply, cursor);
}

void generateQuietMoves(int ply) {
    const Side us = pos.state.sideToMove;
    ScoredMove* cursor = plyMoves[ply + 1];
    cursor = addPieceMoves(cursor, us, ~pos.state.occupiedAll);
    cursor = addPawnMoves<Kind::Quiet>(cursor, us);
    if (pos.state.castleRights) cursor = addCastling(cursor, us);
    endGeneration(ply, cursor);
}

void generateEvasions(int ply) {
    const Side us = pos.state.sideToMove;
    const Square k = pos.state.kingSquare[us];
    const Bitboard checkers = attackersOf(k, us ^ 1);
    ScoredMove* cursor = plyMoves[ply + 1];
    if (checkers && !(checkers & (checkers - 1)))
        cursor = addSingleCheckEvasions(cursor, us, k, firstOne(checkers));
    cursor = addKingEvasions(cursor, us, k, checkers);
    endGeneration(ply, cursor);
}

Bitboard absolutelyPinned(Side us, Square k) {
    const Bitboard* q = pos.pieces[us ^ 1];
    const Bitboard snipers =
        (stepAttacks[Bishop][k] & (q[Bishop] | q[Queen])) | (stepAttacks[Rook][k] & (q[Rook] | q[Queen]));
    Bitboard pinned = 0;
    for (Bitboard b = snipers; b; b &= clearMask[firstOne(b)]) {
        const Bitboard between = pathTo[k][firstOne(b)] & clearMask[firstOne(b)] & pos.state.occupiedAll;
        if (between && !(between & (between - 1))) pinned |= between & pos.state.occupied[us];
    }
    return pinned;
}

// An illegal move is replaced by the list's last entry, which is examined next. Whether the
// mover's king is attacked after the move is found by making it, testing and unmaking it;
// that is needed only for king moves, en-passant captures, moves of pinned pieces and
// replies to a check. Every other move cannot expose the king, and gets the captured field
// that make would have filled in.
void removeIllegalMoves(int ply) {
    const Side us = pos.state.sideToMove, them = us ^ 1;
    const Square k = pos.state.kingSquare[us];
    const Bitboard mustTest = isAttacked(k, them) ? ~Bitboard(0) : absolutelyPinned(us, k) | setMask[k];
    ScoredMove* entry = plyMoves[ply];
    while (entry < plyMoves[ply + 1]) {
        const Move m = entry->move;
        int attacked = 0;
        if (!(mustTest & setMask[moveFrom(m)]) && !(m & EnPassantFlag)) {
            entry->move = m | Move(pos.board[moveTo(m)]) << CapturedShift;
        } else {
            makeMove(us, entry->move);
            const Square to = moveTo(entry->move);
            attacked = isAttacked(pos.board[to] == King ? to : k, them);
            unmakeMove(them, entry->move);
        }
        if (attacked) {
            *entry = *--plyMoves[ply + 1];
            generatedMoveCount = int32_t(uint32_t(generatedMoveCount) - 1u);
        } else {
            ++entry;
        }
    }
}
