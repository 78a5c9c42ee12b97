#include "engine/movegen/perft.h"

#include "engine/board/attacks.h"
#include "engine/board/castling.h"
#include "engine/board/colour.h"
#include "engine/board/makemove.h"
#include "engine/board/squares.h"
#include "engine/movegen/movegen.h"

namespace {

// Targets on the last rank are four moves each (the promotions).
inline uint64_t countTargets(Bitboard targets, Bitboard lastRank) {
    return uint64_t(popCount(targets & ~lastRank)) + 4 * uint64_t(popCount(targets & lastRank));
}

// Pushes and ordinary captures of `pawns`, each kept only when its target is in `allowed`
// (the pin line of a pinned pawn). En-passant captures are counted apart.
template <Side side>
uint64_t countPawnMovesOf(Bitboard pawns, Bitboard allowed) {
    constexpr Bitboard doubleStepRank = rankBits(relativeRank(side, Rank3));  // after the first step
    constexpr Bitboard lastRank = rankBits(relativeRank(side, Rank8));
    const Bitboard empty = ~pos.state.occupiedAll;
    const Bitboard enemies = pos.state.occupied[side ^ 1] & allowed;
    const Bitboard single = ranksAhead<side>(pawns, 1) & empty;
    const Bitboard doubleStep = ranksAhead<side>(single & doubleStepRank, 1) & empty;
    const PawnCaptures captures = pawnCaptures<side>(pawns);
    return countTargets(single & allowed, lastRank) + uint64_t(popCount(doubleStep & allowed)) +
           countTargets(captures.towardFileA & enemies, lastRank) +
           countTargets(captures.towardFileH & enemies, lastRank);
}
uint64_t countPawnMoves(Side us, Bitboard pawns, Bitboard allowed) {
    return us == White ? countPawnMovesOf<White>(pawns, allowed) : countPawnMovesOf<Black>(pawns, allowed);
}

// En-passant captures change two squares of one line, so each is played and tested.
uint64_t countEnPassant(Side us, Square k) {
    const Square ep = pos.state.epSquare;
    if (ep < 0) return 0;
    uint64_t count = 0;
    for (Bitboard b = stepAttacks[pawnAttackKind[us ^ 1]][ep] & pos.pieces[us][Pawn]; b;
         b &= clearMask[firstOne(b)]) {
        Move m = Move(firstOne(b) * 64 + ep) | EnPassantFlag;
        makeMove(us, m);
        count += isAttacked(k, us ^ 1) ? 0 : 1;
        unmakeMove(us ^ 1, m);
    }
    return count;
}

uint64_t countCastling(Side us) {
    uint64_t count = 0;
    for (const CastlingRule& rule : castlingRules[us]) count += castlingAllowed(us, rule);
    return count;
}

// The targets of the piece of type t on s.
inline Bitboard pieceTargets(PieceType t, Square s) {
    switch (t) {
        case Knight:
            return stepAttacks[Knight][s];
        case Bishop:
            return bishopAttacks(s);
        case Rook:
            return rookAttacks(s);
        default:
            return queenAttacks(s);
    }
}

// The legal moves of the side to move when it is not in check, counted without making them:
// an unpinned piece may go anywhere it attacks, a pinned one only along its pin line, and the
// king to every unattacked square (no slider attacks the king, so none sees through it).
uint64_t countLegalMovesOutOfCheck(Side us, Square k) {
    const Bitboard* p = pos.pieces[us];
    const Bitboard notOwn = ~pos.state.occupied[us];
    const Bitboard pinned = absolutelyPinned(us, k);
    uint64_t count = 0;
    for (PieceType t = Knight; t <= Queen; ++t)
        for (Bitboard b = p[t] & ~pinned; b; b &= clearMask[firstOne(b)])
            count += uint64_t(popCount(pieceTargets(t, firstOne(b)) & notOwn));
    count += countPawnMoves(us, p[Pawn] & ~pinned, ~Bitboard(0));
    for (Bitboard b = pinned; b; b &= clearMask[firstOne(b)]) {
        const Square s = firstOne(b);
        const Bitboard pinLine = rays[k][directionBetween[k][s]];
        if (pos.board[s] == Pawn)
            count += countPawnMoves(us, setMask[s], pinLine);
        else if (pos.board[s] != Knight)
            count += uint64_t(popCount(pieceTargets(pos.board[s], s) & notOwn & pinLine));
    }
    for (Bitboard b = stepAttacks[King][k] & notOwn; b; b &= clearMask[firstOne(b)])
        count += isAttacked(firstOne(b), us ^ 1) ? 0 : 1;
    count += countEnPassant(us, k);
    if (pos.state.castleRights) count += countCastling(us);
    return count;
}

// The number of legal moves: counted directly out of check, from the filtered list in check.
uint64_t countLegalMoves(int ply) {
    const Side us = pos.state.sideToMove;
    const Square k = pos.state.kingSquare[us];
    if (!isAttacked(k, us ^ 1)) return countLegalMovesOutOfCheck(us, k);
    startPly(ply);
    generateAllMoves(ply);
    removeIllegalMoves(ply);
    return uint64_t(plyMoves[ply + 1] - plyMoves[ply]);
}

}  // namespace

uint64_t perft(int depth, int ply) {
    if (depth <= 0) return 1;
    if (depth == 1) return countLegalMoves(ply);
    startPly(ply);
    generateAllMoves(ply);
    removeIllegalMoves(ply);
    const Side us = pos.state.sideToMove;
    uint64_t nodes = 0;
    for (ScoredMove* entry = plyMoves[ply]; entry < plyMoves[ply + 1]; ++entry) {
        if (depth > 2 && searchFlagSet(StopSearch)) break;
        makeMove(us, entry->move);
        nodes += perft(depth - 1, ply + 1);
        unmakeMove(us ^ 1, entry->move);
    }
    return nodes;
}
