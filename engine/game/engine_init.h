// Engine start-up: tables, keys, initial position and search tables, in that order. This is
// the engine level, above the board, the generators, the evaluation and the search.
#pragma once

// Builds everything once; later calls do nothing. Returns false only when the search tables
// cannot be allocated at all (the caller then ends the program with exit code 1).
bool initEngine();

// The whole start-up, every step every time it is called (initEngine runs it once). Drawing
// the keys again continues the generator, so a second run gives other keys.
bool runEngineStartUp();

// Empties the search's transposition tables and the evaluation's pawn-hash tables: what
// resetGameState clears besides the game history (the start-up installs it there).
void clearGameTables();
