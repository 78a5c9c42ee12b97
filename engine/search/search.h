// The principal-variation alpha-beta search below the root, with the queen-threat test and
// the null move it uses (the quiescence search below its horizon: engine/search/quiesce.h).
#pragma once

#include <cstdint>

#include "engine/board/types.h"

// A pv node is searched with the full window of a principal variation; a non-pv node is one
// of the null-window searches or lies below one.
enum NodeKind : int { PvNode, NonPvNode };

// The full-width search of the node at `ply` (2 and up) with `depth` units left. Fail-soft.
int32_t search(int ply, int depth, int32_t alpha, int32_t beta, NodeKind kind);

// 1 if the opponent's queen can land next to side's king on a square only the king guards
// and another enemy piece supports.
int queenThreat(Side side);

// Passes the move: pushes a game-stack record holding NullMove. Paired strictly with unmake.
void makeNullMove(Side side);
void unmakeNullMove(Side side);
