// Static exchange evaluation: the material outcome of a capture sequence on one square.
#pragma once

#include "engine/board/types.h"

// Gain for the moving side of the capture (or move) m in the current position; negative
// when the capture loses material. Does not change the position.
int32_t staticExchange(Move m);
