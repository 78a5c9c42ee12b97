// Forsyth-Edwards Notation in and out for the global position.
#pragma once

#include <cstddef>

#include "engine/board/types.h"

// Sets up the global position from text as after a new game with that placement. On a
// malformed or impossible FEN returns false, writes the reason (when given) and leaves the
// previous position untouched. The half-move clock counts toward the fifty-move rule, and
// the castling rights decide whether king and rooks on their home squares have moved.
// The hash tables are cleared as for a new game unless the
// caller keeps them (a UCI game continued by a new position command).
bool setPositionFromFen(const char* text, char* reason = nullptr, size_t reasonSize = 0,
                        bool keepHashTables = false);

// What setPositionFromLenientFen left out of the text.
struct FenDrops {
    int castleRights = 0;         // the rights dropped (castleRights bits)
    Square enPassant = NoSquare;  // the en-passant square dropped
};
// As setPositionFromFen, but a FEN whose meaning is clear is taken as GUIs and other engines
// take it: castling rights whose king or rook is not on its home square, and an en-passant
// square on which no legal capture can take, are dropped and named in `dropped` instead of
// refusing the text. Everything else is refused as by setPositionFromFen.
bool setPositionFromLenientFen(const char* text, FenDrops& dropped, char* reason = nullptr,
                               size_t reasonSize = 0, bool keepHashTables = false);

// Writes the current position as FEN into out (at least FenBufferSize bytes).
constexpr size_t FenBufferSize = 100;
void positionToFen(char* out);

constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
