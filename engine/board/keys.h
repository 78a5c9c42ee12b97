// The hash keys, drawn at start-up from a fixed seed so every run has the same keys, and the
// generator that draws them.
#pragma once

#include <cstdint>

#include "engine/board/types.h"

extern uint64_t pieceKeys[2][PieceTableSize][64];  // [side][PieceType][square]; type 0 stays 0
extern uint64_t epKeys[64];
extern uint64_t castleKeys[4];  // WhiteKingSide, WhiteQueenSide, BlackKingSide, BlackQueenSide
extern uint64_t sideKey;

// The key generator: additive lagged Fibonacci (lags 24 and 55) over 32-bit words.
uint32_t nextRandom();
uint64_t random64();

// The start-up step that draws every key, in the fixed order of the generator.
void drawKeys();
