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

constexpr Move SpecialMoveMask = (Move(7) << PromotionShift) | CastleFlag | EnPassantFlag;

// The out-of-line parts: promotion, en passant and castling after the common part of make
// and of unmake, and a change of the castling rights (returns the key change).
void makeSpecial(Side mover, Move m, Square from, Square to);
void unmakeSpecial(Side opponent, Move m, Square from, Square to, PieceType moved);
uint64_t dropCastleRights(uint16_t kept);

// The all-pieces set and the three rotated sets toggle the bits of `bits` together.
inline void toggleOccupancy(const OccupancyBits& bits) {
    pos.state.occupiedAll ^= bits.rank;
    pos.state.occupied90 ^= bits.file;
    pos.state.occupiedA1H8 ^= bits.diagA1H8;
    pos.state.occupiedA8H1 ^= bits.diagA8H1;
}

// Plays m for side (the side to move) and fills in its captured field; pushes one record.
// The word is read once and written once: it is an unsigned int, which the int arrays of
// the position may alias, so working on it in place would reload it after every store.
// Squares and piece types are unsigned locals, which index the tables without sign
// extension.
[[gnu::always_inline]] inline void makeMove(Side side, Move& word) {
    Move m = word;
    const size_t mover = unsigned(side), opponent = mover ^ 1;
    const size_t to = m & SquareMask, from = (m >> FromShift) & SquareMask;
    const size_t moved = unsigned(pos.board[from]);
    const size_t captured = unsigned(pos.board[to]);
    const int16_t ep = pos.state.epSquare;
    uint64_t key = hashKey;

    // The record of what make cannot recompute on the way back. Game moves stop at
    // MaxGameMoves and a search path at MaxPly, so the stack always has room.
    assert(pos.stackTop + 1 < GameStackSize);
    const int top = ++pos.stackTop;
    UndoRecord& record = pos.gameStack[top];
    record.state = pos.state;
    record.lastIrreversible = int16_t(lastIrreversible);
    record.hashKey = key;
    record.pawnKey = pawnKey;
    record.targetMoveCount = int16_t(pos.moveCount[to]);

    // The moving piece, its move counts and keys; the old en-passant key goes.
    const Bitboard fromTo = setMask[from] | setMask[to];
    pos.pieces[mover][moved] ^= fromTo;
    pos.state.occupied[mover] ^= fromTo;
    pos.board[from] = NoPiece;
    pos.board[to] = int32_t(moved);
    pos.moveCount[to] = pos.moveCount[from] + 1;
    pos.moveCount[from] = 0;
    const uint64_t moveKeys = pieceKeys[mover][moved][from] ^ pieceKeys[mover][moved][to];
    key ^= moveKeys ^ sideKey;
    if (ep >= 0) key ^= epKeys[ep];
    pos.state.epSquare = NoSquare;

    // A capture leaves the target occupied, so only the origin changes in the sets of all
    // pieces.
    if (captured == NoPiece) {
        const OccupancyBits &leaving = occupancyBits[from], &entering = occupancyBits[to];
        toggleOccupancy({leaving.rank ^ entering.rank, leaving.file ^ entering.file,
                         leaving.diagA1H8 ^ entering.diagA1H8, leaving.diagA8H1 ^ entering.diagA8H1});
    } else {
        toggleOccupancy(occupancyBits[from]);
        pos.pieces[opponent][captured] ^= setMask[to];
        pos.state.occupied[opponent] ^= setMask[to];
        key ^= pieceKeys[opponent][captured][to];
        pos.state.material[opponent] = int16_t(pos.state.material[opponent] - pieceValue[captured]);
        if (captured == Pawn)
            pawnKey ^= pieceKeys[opponent][Pawn][to];
        else
            pos.state.pieceMaterial[opponent] =
                int16_t(pos.state.pieceMaterial[opponent] - pieceValue[captured]);
        m |= Move(captured) << CapturedShift;
        lastIrreversible = top;
    }

    // Pawn moves cannot be repeated past; a double step sets the en-passant square, whether
    // or not a capture is possible.
    if (moved == Pawn) {
        pawnKey ^= moveKeys;
        lastIrreversible = top;
        if ((from ^ to) == 16) {
            pos.state.epSquare = int16_t((from + to) / 2);
            key ^= epKeys[(from + to) / 2];
        }
    } else if (moved == King) {
        pos.state.kingSquare[mover] = int16_t(to);
    }

    if (const uint16_t rights = pos.state.castleRights) {
        const uint16_t kept = rights & rightsKept.bits[from] & rightsKept.bits[to];
        if (kept != rights) key ^= dropCastleRights(kept);
    }

    hashKey = key;
    pos.state.sideToMove = int16_t(opponent);
    record.move = m;
    word = m;
    if (m & SpecialMoveMask) makeSpecial(side, m, Square(from), Square(to));

    assert(!positionChecks || positionIsOk());
}

// Takes back m, the word make left, for `opponent` (the current side to move, who did not
// make m); pops the record.
[[gnu::always_inline]] inline void unmakeMove(Side opponent, Move m) {
    const Side mover = opponent ^ 1;
    const Square to = moveTo(m), from = moveFrom(m);
    const PieceType moved = pos.board[to];
    const PieceType captured = moveCaptured(m);
    const UndoRecord& record = pos.gameStack[pos.stackTop];

    // The piece sets, the board and the move counts go back square by square.
    pos.pieces[mover][moved] ^= setMask[from] | setMask[to];
    if (captured != NoPiece) pos.pieces[opponent][captured] |= setMask[to];
    pos.board[from] = moved;
    pos.board[to] = captured;
    pos.moveCount[from] = pos.moveCount[to] - 1;
    pos.moveCount[to] = record.targetMoveCount;

    // Everything else as the record kept it.
    pos.state = record.state;
    hashKey = record.hashKey;
    pawnKey = record.pawnKey;
    lastIrreversible = record.lastIrreversible;
    --pos.stackTop;
    if (m & SpecialMoveMask) unmakeSpecial(opponent, m, from, to, moved);

    assert(!positionChecks || positionIsOk());
}
