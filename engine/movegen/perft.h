// Perft: the leaf nodes a number of plies below the current position, counted with the
// engine's own generator and legality filter; the last ply only counts the legal moves. The
// position is left as it was.
#pragma once

#include <cstdint>

// Uses the move lists from `ply` on; depth 0 counts the position itself. A StopSearch
// request (which the caller clears before it starts) ends the count early with what was
// counted so far, so a host can stop a long perft.
uint64_t perft(int depth, int ply = 1);
