// Make and unmake: the position is changed square by square, every redundant copy kept in
// step, and what cannot be recomputed on the way back is pushed on the game stack. The two
// side sets are updated with the squares they gain and lose, so only occupiedAll is
// recombined at the end (the same sets updateOccupancy would compute, for fewer operations).
#include "engine/board/makemove.h"

#include <cassert>
#include <cstring>

#include "engine/board/castling.h"
#include "engine/board/tables.h"
#include "engine/movegen/move.h"

#ifdef TAVRIN_CHECK_POSITION
bool positionChecks = true;
#else
bool positionChecks = false;
#endif

namespace {

constexpr Move SpecialMoveMask = (Move(7) << 12) | CastleFlag | EnPassantFlag;

// Both squares change state: one occupied, the other empty.
inline void moveRotated(size_t from, size_t to) {
    pos.occupied90 ^= setMask90[from] | setMask90[to];
    pos.occupiedA1H8 ^= setMaskA1H8[from] | setMaskA1H8[to];
    pos.occupiedA8H1 ^= setMaskA8H1[from] | setMaskA8H1[to];
}

inline void toggleRotated(size_t s) {
    pos.occupied90 ^= setMask90[s];
    pos.occupiedA1H8 ^= setMaskA1H8[s];
    pos.occupiedA8H1 ^= setMaskA8H1[s];
}

// The castling rights that survive a move from or to s. A right implies its king and rook at
// home, so a move touching either square is the king or that rook leaving, or the rook taken.
struct RightsKept {
    uint16_t bits[64];
};
constexpr RightsKept buildRightsKept() {
    RightsKept kept{};
    for (uint16_t& bits : kept.bits) bits = 0xFFFF;
    for (const auto& side : castlingRules)
        for (const CastlingRule& rule : side) {
            kept.bits[rule.kingFrom] &= uint16_t(~rule.right);
            kept.bits[rule.rookFrom] &= uint16_t(~rule.right);
        }
    return kept;
}
constexpr RightsKept rightsKept = buildRightsKept();

uint64_t castleKeyChange(unsigned lost) {
    uint64_t change = 0;
    for (int i = 0; i < 4; ++i)
        if (lost & (1u << i)) change ^= castleKeys[i];
    return change;
}

// Promotion, en passant and castling, after the ordinary part of make. Kept out of line and
// called last, so the common path needs no registers saved across the call.
[[gnu::noinline]] void makeSpecial(Side a, Move m, Square from, Square to) {
    const Side o = a ^ 1;
    uint64_t key = hashKey;
    if (const PieceType p = movePromotion(m)) {
        pos.pieces[a][p] |= setMask[to];
        pos.pieces[a][Pawn] &= clearMask[to];
        pos.board[to] = p;
        key ^= pieceKeys[a][Pawn][to] ^ pieceKeys[a][p][to];
        pawnKey ^= pieceKeys[a][Pawn][to];
        pos.material[a] = int16_t(pos.material[a] + pieceValue[p] - 100);
        pos.pieceMaterial[a] = int16_t(pos.pieceMaterial[a] + pieceValue[p]);
    } else if (m & EnPassantFlag) {
        // The captured pawn stands on the mover's rank, on the target's file.
        const Square x = (from & 56) | (to & 7);
        pos.pieces[o][Pawn] &= clearMask[x];
        pos.occupied[o] &= clearMask[x];
        toggleRotated(x);
        pos.board[x] = NoPiece;
        key ^= pieceKeys[o][Pawn][x];
        pawnKey ^= pieceKeys[o][Pawn][x];
        pos.material[o] = int16_t(pos.material[o] - 100);
    } else {
        // Castling: the king has moved; now the rook.
        const CastlingRule& rule = castlingRuleFor(a, to);
        const Square rf = rule.rookFrom, rt = rule.rookTo;
        pos.pieces[a][Rook] ^= setMask[rf] | setMask[rt];
        pos.occupied[a] ^= setMask[rf] | setMask[rt];
        moveRotated(rf, rt);
        pos.board[rf] = NoPiece;
        pos.board[rt] = Rook;
        pos.moveCount[rf] = 0;
        pos.moveCount[rt] = 1;
        key ^= pieceKeys[a][Rook][rf] ^ pieceKeys[a][Rook][rt];
        pos.castled[a] = 1;
        lastIrreversible = pos.stackTop;
    }
    hashKey = key;
    pos.occupiedAll = pos.occupied[White] | pos.occupied[Black];
}

// Only the piece sets, the board and the move counts: the record restores the rest.
[[gnu::noinline]] void unmakeSpecial(Side a, Move m, Square from, Square to, PieceType d) {
    const Side f = a ^ 1;
    if (movePromotion(m)) {
        pos.pieces[f][d] &= clearMask[from];
        pos.pieces[f][Pawn] |= setMask[from];
        pos.board[from] = Pawn;
    } else if (m & EnPassantFlag) {
        const Square x = (from & 56) | (to & 7);
        pos.pieces[a][Pawn] |= setMask[x];
        pos.board[x] = Pawn;
    } else {
        const CastlingRule& rule = castlingRuleFor(f, to);
        const Square rf = rule.rookFrom, rt = rule.rookTo;
        pos.pieces[f][Rook] ^= setMask[rt] | setMask[rf];
        pos.board[rt] = NoPiece;
        pos.board[rf] = Rook;
        pos.moveCount[rf] = 0;
        pos.moveCount[rt] = 0;
    }
}

inline unsigned char* savedState() {
    return reinterpret_cast<unsigned char*>(&pos) + SavedStateOffset;
}

}  // namespace

// Rights change only on moves from or to a home square, so this is rarely called.
[[gnu::noinline]] uint64_t dropCastleRights(uint16_t kept) {
    const uint64_t change = castleKeyChange(pos.castleRights ^ kept);
    pos.castleRights = kept;
    return change;
}

// The word is read once and written once: it is an unsigned int, which the int arrays of
// the position may alias, so working on it in place would reload it after every store.
// Squares and piece types are unsigned locals, which index the tables without sign
// extension.
void makeMove(Side side, Move& word) {
    Move m = word;
    const size_t a = unsigned(side), o = a ^ 1;
    const size_t to = m & 63, from = (m >> 6) & 63;
    const size_t t = unsigned(pos.board[from]);
    const size_t c = unsigned(pos.board[to]);
    const int16_t ep = pos.epSquare;
    uint64_t key = hashKey;

    // The record of what make cannot recompute on the way back. Game moves stop at
    // MaxGameMoves and a search path at MaxPly, so the stack always has room.
    assert(pos.stackTop + 1 < GameStackSize);
    const int top = ++pos.stackTop;
    UndoRecord& r = pos.gameStack[top];
    std::memcpy(&r, savedState(), SavedStateSize);
    r.lastIrreversible = int16_t(lastIrreversible);
    r.hashKey = key;
    r.pawnKey = pawnKey;
    r.targetMoveCount = int16_t(pos.moveCount[to]);

    // The moving piece, its move counts and keys; the old en-passant key goes.
    const Bitboard fromTo = setMask[from] | setMask[to];
    pos.pieces[a][t] ^= fromTo;
    pos.occupied[a] ^= fromTo;
    pos.board[from] = NoPiece;
    pos.board[to] = int32_t(t);
    pos.moveCount[to] = pos.moveCount[from] + 1;
    pos.moveCount[from] = 0;
    const uint64_t moveKeys = pieceKeys[a][t][from] ^ pieceKeys[a][t][to];
    key ^= moveKeys ^ sideKey;
    if (ep >= 0) key ^= epKeys[ep];
    pos.epSquare = NoSquare;

    // A capture leaves the target occupied, so only the origin changes in the rotated sets.
    if (c == NoPiece) {
        moveRotated(from, to);
    } else {
        toggleRotated(from);
        pos.pieces[o][c] ^= setMask[to];
        pos.occupied[o] ^= setMask[to];
        key ^= pieceKeys[o][c][to];
        pos.material[o] = int16_t(pos.material[o] - pieceValue[c]);
        if (c == Pawn)
            pawnKey ^= pieceKeys[o][Pawn][to];
        else
            pos.pieceMaterial[o] = int16_t(pos.pieceMaterial[o] - pieceValue[c]);
        m |= Move(c) << 15;
        lastIrreversible = top;
    }

    // Pawn moves cannot be repeated past; a double step sets the en-passant square, whether
    // or not a capture is possible.
    if (t == Pawn) {
        pawnKey ^= moveKeys;
        lastIrreversible = top;
        if ((from ^ to) == 16) {
            pos.epSquare = int16_t((from + to) / 2);
            key ^= epKeys[(from + to) / 2];
        }
    } else if (t == King) {
        pos.kingSquare[a] = int16_t(to);
    }

    if (const uint16_t rights = pos.castleRights) {
        const uint16_t kept = rights & rightsKept.bits[from] & rightsKept.bits[to];
        if (kept != rights) key ^= dropCastleRights(kept);
    }

    hashKey = key;
    pos.sideToMove = int16_t(o);
    pos.occupiedAll = pos.occupied[White] | pos.occupied[Black];
    r.move = m;
    word = m;
    if (m & SpecialMoveMask) makeSpecial(side, m, Square(from), Square(to));

    assert(!positionChecks || positionIsOk());
}

void unmakeMove(Side a, Move m) {
    const Side f = a ^ 1;
    const Square to = moveTo(m), from = moveFrom(m);
    const PieceType d = pos.board[to];
    const PieceType c = moveCaptured(m);
    const UndoRecord& r = pos.gameStack[pos.stackTop];

    // The piece sets, the board and the move counts go back square by square.
    pos.pieces[f][d] ^= setMask[from] | setMask[to];
    if (c != NoPiece) pos.pieces[a][c] |= setMask[to];
    pos.board[from] = d;
    pos.board[to] = c;
    pos.moveCount[from] = pos.moveCount[to] - 1;
    pos.moveCount[to] = r.targetMoveCount;

    // Everything else as the record kept it.
    std::memcpy(savedState(), &r, SavedStateSize);
    hashKey = r.hashKey;
    pawnKey = r.pawnKey;
    lastIrreversible = r.lastIrreversible;
    --pos.stackTop;
    if (m & SpecialMoveMask) unmakeSpecial(a, m, from, to, d);

    assert(!positionChecks || positionIsOk());
}
