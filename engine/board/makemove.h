// Playing and taking back moves on the global position.
#pragma once

#include "engine/board/position.h"

// Plays m for side (the side to move) and fills in its captured field; pushes one record.
void makeMove(Side side, Move& m);
// Takes back m, the word make left, for side (the current side to move); pops the record.
void unmakeMove(Side side, Move m);

// Debug builds check the whole position after every make and unmake while this is true
// (the default when TAVRIN_CHECK_POSITION is defined). Release builds never check.
extern bool positionChecks;
