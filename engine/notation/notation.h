// Move texts into legal moves: standard algebraic notation (Nbd2, exd6, e8=Q+), the castling
// texts (O-O, o-o, 0-0 and the long forms) and the coordinate form (e2e4, e7e8q).
#pragma once

#include <cstddef>

#include "engine/movegen/movegen.h"

class ChessEngine;

// Characters the working copy of a text holds once "x", "+", "=" and white space are left
// out; a longer text is refused as no move.
constexpr size_t MoveTextCapacity = 127;

// Result codes of the two wrappers.
constexpr int MoveTextAccepted = 0;
constexpr int MoveTextRefused = -3;

// The legal move of the side to move that `text` names, as its entry in the list of ply 1
// (regenerated at every call; the entry stays valid until that list is generated again),
// or nullptr for no move: a text that fits no form, an illegal or ambiguous move, a
// promotion without its letter. A null text is no move. Never changes the position.
const ScoredMove* parseMove(const char* text);

// The first entry of the ply's list that moves from `from` to `to` and whose promotion
// letter (" PNBRQK" by its promotion field, a space for none) equals promotionChar in
// upper case; nullptr when there is none.
const ScoredMove* findMove(int ply, Square from, Square to, char promotionChar);

// parseMove; on success stores the move in engine.lastMove and returns MoveTextAccepted,
// otherwise returns MoveTextRefused and leaves lastMove alone.
int checkMoveText(ChessEngine& engine, const char* text);

// parseMove; on success makes the move for the side to move and returns MoveTextAccepted.
// Otherwise, or when the game stack has no room for another game move (canMakeGameMove),
// returns MoveTextRefused and changes nothing.
int enterMoveText(ChessEngine& engine, const char* text);
