// Stored games as the fuzz target of the saved-game loader mutates them: split into fields,
// changed in the way damage or a hostile writer would change them, and joined again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

#include "app/saved_game.h"

// The value's bytes for a stored game; the reserved bytes are left as they are.
void joinSavedGame(const SavedGame& game, BYTE (&bytes)[SavedGameSize]);

// One or a few changes of one field or one man, after which the fields that repeat the piece
// sets are mostly recomputed, so that most results are near-valid values.
void mutateSavedGame(SavedGame& game, std::minstd_rand& random);
