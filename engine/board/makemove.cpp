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
    pos.state.occupied90 ^= setMask90[from] | setMask90[to];
    pos.state.occupiedA1H8 ^= setMaskA1H8[from] | setMaskA1H8[to];
    pos.state.occupiedA8H1 ^= setMaskA8H1[from] | setMaskA8H1[to];
}

inline void toggleRotatedSquare(size_t s) {
    pos.state.occupied90 ^= setMask90[s];
    pos.state.occupiedA1H8 ^= setMaskA1H8[s];
    pos.state.occupiedA8H1 ^= setMaskA8H1[s];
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
void makeSpecial(Side mover, Move m, Square from, Square to) {
    const Side opponent = mover ^ 1;
    uint64_t key = hashKey;
    if (const PieceType promotion = movePromotion(m)) {
        pos.pieces[mover][promotion] |= setMask[to];
        pos.pieces[mover][Pawn] &= clearMask[to];
        pos.board[to] = promotion;
        key ^= pieceKeys[mover][Pawn][to] ^ pieceKeys[mover][promotion][to];
        pawnKey ^= pieceKeys[mover][Pawn][to];
        pos.state.material[mover] = int16_t(pos.state.material[mover] + pieceValue[promotion] - 100);
        pos.state.pieceMaterial[mover] = int16_t(pos.state.pieceMaterial[mover] + pieceValue[promotion]);
    } else if (m & EnPassantFlag) {
        // The captured pawn stands on the mover's rank, on the target's file.
        const Square capturedSquare = (from & 56) | (to & 7);
        pos.pieces[opponent][Pawn] &= clearMask[capturedSquare];
        pos.state.occupied[opponent] &= clearMask[capturedSquare];
        toggleRotatedSquare(capturedSquare);
        pos.board[capturedSquare] = NoPiece;
        key ^= pieceKeys[opponent][Pawn][capturedSquare];
        pawnKey ^= pieceKeys[opponent][Pawn][capturedSquare];
        pos.state.material[opponent] = int16_t(pos.state.material[opponent] - 100);
    } else {
        // Castling: the king has moved; now the rook.
        const CastlingRule& rule = castlingRuleFor(mover, to);
        const Square rookFrom = rule.rookFrom, rookTo = rule.rookTo;
        pos.pieces[mover][Rook] ^= setMask[rookFrom] | setMask[rookTo];
        pos.state.occupied[mover] ^= setMask[rookFrom] | setMask[rookTo];
        moveRotatedSquares(rookFrom, rookTo);
        pos.board[rookFrom] = NoPiece;
        pos.board[rookTo] = Rook;
        pos.moveCount[rookFrom] = 0;
        pos.moveCount[rookTo] = 1;
        key ^= pieceKeys[mover][Rook][rookFrom] ^ pieceKeys[mover][Rook][rookTo];
        pos.state.castled[mover] = 1;
        lastIrreversible = pos.stackTop;
    }
    hashKey = key;
    pos.state.occupiedAll = pos.state.occupied[White] | pos.state.occupied[Black];
}

// Only the piece sets, the board and the move counts: the record restores the rest.
void unmakeSpecial(Side opponent, Move m, Square from, Square to, PieceType moved) {
    const Side mover = opponent ^ 1;
    if (movePromotion(m)) {
        pos.pieces[mover][moved] &= clearMask[from];
        pos.pieces[mover][Pawn] |= setMask[from];
        pos.board[from] = Pawn;
    } else if (m & EnPassantFlag) {
        const Square capturedSquare = (from & 56) | (to & 7);
        pos.pieces[opponent][Pawn] |= setMask[capturedSquare];
        pos.board[capturedSquare] = Pawn;
    } else {
        const CastlingRule& rule = castlingRuleFor(mover, to);
        const Square rookFrom = rule.rookFrom, rookTo = rule.rookTo;
        pos.pieces[mover][Rook] ^= setMask[rookTo] | setMask[rookFrom];
        pos.board[rookTo] = NoPiece;
        pos.board[rookFrom] = Rook;
        pos.moveCount[rookFrom] = 0;
        pos.moveCount[rookTo] = 0;
    }
}

// Rights change only on moves from or to a home square, so this is rarely called.
uint64_t dropCastleRights(uint16_t kept) {
    const uint64_t change = castleKeyChange(pos.state.castleRights ^ kept);
    pos.state.castleRights = kept;
    return change;
}
