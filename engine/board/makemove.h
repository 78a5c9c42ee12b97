// Playing and taking back moves on the global position. Both are defined here and expanded
// at every call: the search's move loops then skip the call and the saving of registers,
// which cost about a fifth of make. The rare special moves stay out of line.
//
// Make and unmake: the position is changed square by square, every redundant copy kept in
// step, and what cannot be recomputed on the way back is pushed on the game stack. Unmake
// puts back the piece sets, the board and the move counts, and copies the rest of the state
// from the record.
#pragma once

#include <cassert>
#include <cstring>

#include "engine/board/move.h"
#include "engine/board/position.h"
#include "engine/board/tables.h"

// Debug builds check the whole position after every make and unmake while this is true
// (the default when TAVRIN_CHECK_POSITION is defined). Release builds never check.
extern bool positionChecks;

// The castling rights that survive a move from or to each square.
struct RightsKept {
    uint16_t bits[64];
};
extern const RightsKept rightsKept;

constexpr Move SpecialMoveMask = (Move(7) << 12) | CastleFlag | EnPassantFlag;

// The out-of-line parts: promotion, en passant and castling after the common part of make
// and of unmake, and a change of the castling rights (returns the key change).
void makeSpecial(Side side, Move m, Square from, Square to);
void unmakeSpecial(Side side, Move m, Square from, Square to, PieceType moved);
uint64_t dropCastleRights(uint16_t kept);

inline unsigned char* savedState() {
    return reinterpret_cast<unsigned char*>(&pos) + SavedStateOffset;
}

// The all-pieces set and the three rotated sets toggle the bits of `bits` together.
inline void toggleOccupancy(const OccupancyBits& bits) {
    pos.occupiedAll ^= bits.rank;
    pos.occupied90 ^= bits.file;
    pos.occupiedA1H8 ^= bits.diagA1H8;
    pos.occupiedA8H1 ^= bits.diagA8H1;
}

// Plays m for side (the side to move) and fills in its captured field; pushes one record.
// The word is read once and written once: it is an unsigned int, which the int arrays of
// the position may alias, so working on it in place would reload it after every store.
// Squares and piece types are unsigned locals, which index the tables without sign
// extension.
[[gnu::always_inline]] inline void makeMove(Side side, Move& word) {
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

    // A capture leaves the target occupied, so only the origin changes in the sets of all
    // pieces.
    if (c == NoPiece) {
        const OccupancyBits &leaving = occupancyBits[from], &entering = occupancyBits[to];
        toggleOccupancy({leaving.rank ^ entering.rank, leaving.file ^ entering.file,
                         leaving.diagA1H8 ^ entering.diagA1H8, leaving.diagA8H1 ^ entering.diagA8H1});
    } else {
        toggleOccupancy(occupancyBits[from]);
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
    r.move = m;
    word = m;
    if (m & SpecialMoveMask) makeSpecial(side, m, Square(from), Square(to));

    assert(!positionChecks || positionIsOk());
}

// Takes back m, the word make left, for side (the current side to move); pops the record.
[[gnu::always_inline]] inline void unmakeMove(Side a, Move m) {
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
