// Forsyth-Edwards Notation in and out for the global position.
#pragma once

#include <cstddef>

// Sets up the global position from text as after a new game with that placement. On a
// malformed or impossible FEN returns false, writes the reason (when given) and leaves the
// previous position untouched. The half-move clock counts toward the fifty-move rule, and
// the castling rights decide whether king and rooks on their home squares have moved.
// The hash tables are cleared as for a new game unless the
// caller keeps them (a UCI game continued by a new position command).
bool setPositionFromFen(const char* text, char* reason = nullptr, size_t reasonSize = 0,
                        bool keepHashTables = false);

// Writes the current position as FEN into out (at least FenBufferSize bytes).
constexpr size_t FenBufferSize = 100;
void positionToFen(char* out);

constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
