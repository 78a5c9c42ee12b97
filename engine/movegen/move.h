// Coordinate text of a move word (engine/board/move.h).
#pragma once

#include "engine/board/move.h"

// Coordinate text such as e2e4, e7e8q or e1g1 into out (at least 6 bytes); returns out.
char* moveToCoordinates(Move m, char* out);
