// Shared helpers of the evaluation suites: FEN set-up, moves by coordinates, and running the
// terms of one evaluation directly, the way the driver runs them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/board/bits.h"
#include "engine/notation/fen.h"
#include "tests/eval/eval_positions.h"

// Builds the engine once per process.
class EvalTest : public ::testing::Test {
  protected:
    void SetUp() override { initEngineOnce(); }
};

// Sets up the FEN as a new game and prepares the evaluation as a search from it would
// (margins 150, root statistics from it). Fails the current test on a bad FEN.
::testing::AssertionResult setUpFen(const std::string& fen);

// Plays moves given as coordinates ("e2e4 e7e5 e1g1") as game moves.
::testing::AssertionResult playMoves(const std::string& moves);

Square squareOf(const char* name);  // "e4" -> 28

// Runs the set-up and the stage-one terms needed before `term` may run (both sides' pawn
// structure), then `term` for side.
int32_t stageOneTerm(int32_t (*term)(Side), Side side);
// Runs stage one for both sides, the attack maps and the pinned pieces, then `term` for side.
int32_t stageTwoTerm(int32_t (*term)(Side), Side side);

// The evaluation computed term by term, without the driver's early returns and lazy exits:
// material, every term of both stages for the side to move minus its opponent, then the
// corrections. Valid for positions that pass the driver's early returns.
struct DirectSum {
    int32_t material;
    int32_t stageOne;
    int32_t stageTwo;
};
DirectSum sumTermsDirectly();
// The corrections of the driver applied to a sum, as the driver applies them.
int32_t withCorrections(int32_t sum);
// True when the driver answers the position by an early return (a specialist).
bool answeredBySpecialist();
