// The quiescence search below the horizon of the alpha-beta search.
#pragma once

#include <cstdint>

// Captures, promotions and (in check) evasions until the position is quiet. Fail-soft.
int32_t quiesce(int ply, int32_t alpha, int32_t beta);
// The same for the node that search hands over at its horizon: already counted, tested for
// a draw and for the ply bound there, and in check with its evasions in the ply's list.
int32_t quiesceAtHorizon(int ply, int32_t alpha, int32_t beta, bool inCheck);
