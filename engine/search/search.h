// The quiescence search and the principal-variation alpha-beta search below the root, with
// the queen-threat test and the null move they use.
#pragma once

#include <cstdint>

#include "engine/board/types.h"

// A pv node is searched with the full window of a principal variation; a non-pv node is one
// of the null-window searches or lies below one.
enum NodeKind : int { PvNode, NonPvNode };

// Captures, promotions and (in check) evasions until the position is quiet. Fail-soft.
int32_t quiesce(int ply, int32_t alpha, int32_t beta);
// The same for the node that search hands over at its horizon: already counted, tested for
// a draw and for the ply bound there, and in check with its evasions in the ply's list.
int32_t quiesceAtHorizon(int ply, int32_t alpha, int32_t beta, bool inCheck);
// The full-width search of the node at `ply` (2 and up) with `depth` units left. Fail-soft.
int32_t search(int ply, int depth, int32_t alpha, int32_t beta, NodeKind kind);

// 1 if the opponent's queen can land next to side's king on a square only the king guards
// and another enemy piece supports.
int queenThreat(Side side);

// Passes the move: pushes a game-stack record holding NullMove. Paired strictly with unmake.
void makeNullMove(Side side);
void unmakeNullMove(Side side);
