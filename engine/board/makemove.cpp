// The out-of-line parts of make and unmake: the special moves and the castling rights.
#include "engine/board/makemove.h"

#include <cassert>
#include <cstring>

#include "engine/board/castling.h"
#include "engine/board/move.h"
#include "engine/board/tables.h"

#ifdef TAVRIN_CHECK_POSITION
bool positionChecks = true;
#else
bool positionChecks = false;
#endif

namespace {

// Both squares change state: one occupied, the other empty.
inline void moveRotatedSquares(size_t from, size_t to) {
    pos.occupied90 ^= setMask90[from] | setMask90[to];
    pos.occupiedA1H8 ^= setMaskA1H8[from] | setMaskA1H8[to];
    pos.occupiedA8H1 ^= setMaskA8H1[from] | setMaskA8H1[to];
}

inline void toggleRotatedSquare(size_t s) {
    pos.occupied90 ^= setMask90[s];
    pos.occupiedA1H8 ^= setMaskA1H8[s];
    pos.occupiedA8H1 ^= setMaskA8H1[s];
}

// A right implies its king and rook at home, so a move touching either square is the king
// or that rook leaving, or the rook taken.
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

uint64_t castleKeyChange(unsigned lost) {
    uint64_t change = 0;
    for (int i = 0; i < 4; ++i)
        if (lost & (1u << i)) change ^= castleKeys[i];
    return change;
}

}  // namespace

const RightsKept rightsKept = buildRightsKept();

// Promotion, en passant and castling, after the ordinary part of make. Kept out of line and
// called last, so the common path needs no registers saved across the call.
void makeSpecial(Side a, Move m, Square from, Square to) {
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
        toggleRotatedSquare(x);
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
        moveRotatedSquares(rf, rt);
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
void unmakeSpecial(Side a, Move m, Square from, Square to, PieceType d) {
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

// Rights change only on moves from or to a home square, so this is rarely called.
uint64_t dropCastleRights(uint16_t kept) {
    const uint64_t change = castleKeyChange(pos.castleRights ^ kept);
    pos.castleRights = kept;
    return change;
}
