// Engine start-up: tables, keys, initial position and search tables, in that order.
#pragma once

// Builds everything once; later calls do nothing. Returns false only when the search tables
// cannot be allocated at all (the caller then ends the program with exit code 1).
bool initEngine();

// The whole start-up, every step every time it is called (initEngine runs it once). Drawing
// the keys again continues the generator, so a second run gives other keys.
bool runEngineStartUp();
