// Make and unmake: the position is changed square by square, every redundant copy kept in
// step, and what cannot be recomputed on the way back is pushed on the game stack. The two
// side sets are updated with the squares they gain and lose, so only occupiedAll is
// recombined at the end (the same sets updateOccupancy would compute, for fewer operations).
#include "engine/board/makemove.h"

#include <cassert>

#include "engine/board/castling.h"
#include "engine/board/tables.h"
#include "engine/movegen/move.h"

#ifdef TAVRIN_CHECK_POSITION
bool positionChecks = true;
#else
bool positionChecks = false;
#endif

namespace {

// The target may be occupied already (a capture), so its bit is set rather than toggled.
inline void leaveAndEnterRotated(Square from, Square to) {
    pos.occupied90 = (pos.occupied90 & ~setMask90[from]) | setMask90[to];
    pos.occupiedA1H8 = (pos.occupiedA1H8 & ~setMaskA1H8[from]) | setMaskA1H8[to];
    pos.occupiedA8H1 = (pos.occupiedA8H1 & ~setMaskA8H1[from]) | setMaskA8H1[to];
}

// Both squares change state: one occupied, the other empty.
inline void moveRotated(Square from, Square to) {
    pos.occupied90 ^= setMask90[from] | setMask90[to];
    pos.occupiedA1H8 ^= setMaskA1H8[from] | setMaskA1H8[to];
    pos.occupiedA8H1 ^= setMaskA8H1[from] | setMaskA8H1[to];
}

inline void toggleRotated(Square s) {
    pos.occupied90 ^= setMask90[s];
    pos.occupiedA1H8 ^= setMaskA1H8[s];
    pos.occupiedA8H1 ^= setMaskA8H1[s];
}

inline void dropCastleRight(const CastlingRule& rule) {
    if (pos.castleRights & rule.right) {
        pos.castleRights &= uint16_t(~rule.right);
        hashKey ^= castleKeys[rule.keyIndex];
    }
}

// Rights go when the king or a rook leaves home, and when a rook is captured at home.
inline void updateCastleRights(Side a, PieceType moved, Square from, PieceType captured, Square to) {
    for (const CastlingRule& rule : castlingRules[a])
        if (moved == King || (moved == Rook && from == rule.rookFrom)) dropCastleRight(rule);
    if (captured == Rook)
        for (const CastlingRule& rule : castlingRules[a ^ 1])
            if (to == rule.rookFrom) dropCastleRight(rule);
}

}  // namespace

void makeMove(Side a, Move& m) {
    const Side o = a ^ 1;
    const Square to = moveTo(m), from = moveFrom(m);
    const PieceType t = pos.board[from];
    const PieceType c = pos.board[to];

    // 1. The moving piece.
    pos.pieces[a][t] ^= setMask[from] | setMask[to];
    pos.occupied[a] ^= setMask[from] | setMask[to];
    leaveAndEnterRotated(from, to);
    pos.board[from] = NoPiece;
    pos.board[to] = t;

    // 2. The record of what make cannot recompute on the way back. Game moves stop at
    // MaxGameMoves and a search path at MaxPly, so the stack always has room.
    assert(pos.stackTop + 1 < GameStackSize);
    UndoRecord& r = pos.gameStack[++pos.stackTop];
    r.epSquare = pos.epSquare;
    r.castleRights = pos.castleRights;
    r.lastIrreversible = int16_t(lastIrreversible);
    r.hashKey = hashKey;
    r.pawnKey = pawnKey;
    r.targetMoveCount = int16_t(pos.moveCount[to]);

    // 3 to 5. Move counts, the old en-passant key, the piece keys and the king square.
    pos.moveCount[to] = pos.moveCount[from] + 1;
    pos.moveCount[from] = 0;
    if (pos.epSquare >= 0) hashKey ^= epKeys[pos.epSquare];
    const uint64_t moveKeys = pieceKeys[a][t][from] ^ pieceKeys[a][t][to];
    hashKey ^= moveKeys;
    if (t == King) pos.kingSquare[a] = int16_t(to);
    if (t == Pawn) pawnKey ^= moveKeys;

    // 6. Capture: the target stays occupied, so the rotated sets stay as they are.
    if (c != NoPiece) {
        pos.pieces[o][c] ^= setMask[to];
        pos.occupied[o] ^= setMask[to];
        m |= Move(c) << 15;
        hashKey ^= pieceKeys[o][c][to];
        if (c == Pawn) pawnKey ^= pieceKeys[o][Pawn][to];
        pos.material[o] = int16_t(pos.material[o] - pieceValue[c]);
        if (c != Pawn) pos.pieceMaterial[o] = int16_t(pos.pieceMaterial[o] - pieceValue[c]);
    }

    // 7. Promotion.
    if (const PieceType p = movePromotion(m)) {
        pos.pieces[a][p] |= setMask[to];
        pos.pieces[a][Pawn] &= clearMask[to];
        pos.board[to] = p;
        hashKey ^= pieceKeys[a][Pawn][to] ^ pieceKeys[a][p][to];
        pawnKey ^= pieceKeys[a][Pawn][to];
        pos.material[a] = int16_t(pos.material[a] + pieceValue[p] - 100);
        pos.pieceMaterial[a] = int16_t(pos.pieceMaterial[a] + pieceValue[p]);
    }

    // 8. En passant: the captured pawn stands behind the square passed over.
    if (m & EnPassantFlag) {
        const Square x = a == White ? pos.epSquare - 8 : pos.epSquare + 8;
        pos.pieces[o][Pawn] &= clearMask[x];
        pos.occupied[o] &= clearMask[x];
        toggleRotated(x);
        pos.board[x] = NoPiece;
        hashKey ^= pieceKeys[o][Pawn][x];
        pawnKey ^= pieceKeys[o][Pawn][x];
        pos.material[o] = int16_t(pos.material[o] - 100);
    }

    // 9. Captures, castling and pawn moves cannot be repeated past.
    if ((m & ((Move(7) << 15) | CastleFlag)) || t == Pawn) lastIrreversible = pos.stackTop;

    // 10. Castling: the king has moved; now the rook.
    if (m & CastleFlag) {
        const CastlingRule& rule = castlingRuleFor(a, to);
        const Square rf = rule.rookFrom, rt = rule.rookTo;
        pos.pieces[a][Rook] ^= setMask[rf] | setMask[rt];
        pos.occupied[a] ^= setMask[rf] | setMask[rt];
        moveRotated(rf, rt);
        pos.board[rf] = NoPiece;
        pos.board[rt] = Rook;
        pos.moveCount[rf] = 0;
        pos.moveCount[rt] = 1;
        hashKey ^= pieceKeys[a][Rook][rf] ^ pieceKeys[a][Rook][rt];
        pos.castled[a] = 1;
    }

    // 11. Castling rights.
    if (pos.castleRights) updateCastleRights(a, t, from, c, to);

    // 12. The en-passant square of a double step, whether or not a capture is possible.
    if (t == Pawn && (to - from == 16 || from - to == 16)) {
        pos.epSquare = int16_t((from + to) / 2);
        hashKey ^= epKeys[pos.epSquare];
    } else {
        pos.epSquare = NoSquare;
    }

    // 13 to 15. Side to move, occupancy, and the finished word into the record.
    pos.sideToMove = int16_t(o);
    hashKey ^= sideKey;
    pos.occupiedAll = pos.occupied[White] | pos.occupied[Black];
    r.move = m;

    assert(!positionChecks || positionIsOk());
}

void unmakeMove(Side a, Move m) {
    const Side f = a ^ 1;
    const Square to = moveTo(m), from = moveFrom(m);
    const PieceType d = pos.board[to];
    const UndoRecord& r = pos.gameStack[pos.stackTop];

    // 1 to 3. The moved piece goes back.
    pos.pieces[f][d] ^= setMask[to] | setMask[from];
    pos.occupied[f] ^= setMask[to] | setMask[from];
    moveRotated(to, from);
    pos.board[from] = d;
    pos.board[to] = NoPiece;
    pos.moveCount[from] = pos.moveCount[to] - 1;
    pos.moveCount[to] = r.targetMoveCount;
    if (d == King) pos.kingSquare[f] = int16_t(from);

    // 4. The captured piece comes back.
    if (const PieceType c = moveCaptured(m)) {
        pos.pieces[a][c] |= setMask[to];
        pos.occupied[a] |= setMask[to];
        toggleRotated(to);
        pos.board[to] = c;
        pos.material[a] = int16_t(pos.material[a] + pieceValue[c]);
        if (c != Pawn) pos.pieceMaterial[a] = int16_t(pos.pieceMaterial[a] + pieceValue[c]);
    }

    // 5. The promoted piece becomes a pawn again.
    if (const PieceType p = movePromotion(m)) {
        pos.pieces[f][d] &= clearMask[from];
        pos.pieces[f][Pawn] |= setMask[from];
        pos.board[from] = Pawn;
        pos.material[f] = int16_t(pos.material[f] - (pieceValue[p] - 100));
        pos.pieceMaterial[f] = int16_t(pos.pieceMaterial[f] - pieceValue[p]);
    }

    // 6. The pawn taken en passant.
    if (m & EnPassantFlag) {
        const Square x = a == Black ? r.epSquare - 8 : r.epSquare + 8;
        pos.pieces[a][Pawn] |= setMask[x];
        pos.occupied[a] |= setMask[x];
        toggleRotated(x);
        pos.board[x] = Pawn;
        pos.material[a] = int16_t(pos.material[a] + 100);
    }

    // 7. The castling rook.
    if (m & CastleFlag) {
        const CastlingRule& rule = castlingRuleFor(f, to);
        const Square rf = rule.rookFrom, rt = rule.rookTo;
        pos.pieces[f][Rook] ^= setMask[rt] | setMask[rf];
        pos.occupied[f] ^= setMask[rt] | setMask[rf];
        moveRotated(rt, rf);
        pos.board[rt] = NoPiece;
        pos.board[rf] = Rook;
        pos.moveCount[rf] = 0;
        pos.moveCount[rt] = 0;
        pos.castled[f] = 0;
    }

    // 8 and 9. Occupancy, and the state the record kept.
    pos.occupiedAll = pos.occupied[White] | pos.occupied[Black];
    pos.sideToMove = int16_t(f);
    pos.epSquare = r.epSquare;
    pos.castleRights = r.castleRights;
    hashKey = r.hashKey;
    pawnKey = r.pawnKey;
    lastIrreversible = r.lastIrreversible;
    --pos.stackTop;

    assert(!positionChecks || positionIsOk());
}
