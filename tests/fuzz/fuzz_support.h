// Shared pieces of the fuzz targets: the engine built once, a stop that libFuzzer reports as
// a crash (with the input that caused it), and the checks every position must pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/movegen/move.h"

// Builds the engine's tables on the first call; later calls do nothing.
void startEngine();

// Prints what went wrong and aborts, which libFuzzer reports as a crash with the input.
[[noreturn]] void fuzzFailure(std::string_view what, std::string_view detail = {});

// A new folder (in memory where /dev/shm exists: the registry syncs every value it writes)
// made XDG_CONFIG_HOME of this process and removed at exit; `name` goes into its name.
std::string useTemporaryConfigHome(std::string_view name);

// Fails unless the position's self-check holds.
void requirePositionOk(std::string_view after);

// The legal moves of the side to move, generated at `ply` and filtered.
std::vector<Move> legalMovesAt(int ply);

// Makes and unmakes every legal move of the position: each move leaves a sound position and
// each take-back restores it exactly. With `evaluate` the evaluation runs on the position and
// after every move (the sanitizers watch its table lookups).
void walkLegalMoves(bool evaluate = false);

// The current position as FEN.
std::string currentFen();
