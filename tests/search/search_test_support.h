// Shared helpers of the search suites: the engine built once, FEN set-up, moves by their
// coordinate text, and a clean search state before every test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/board/types.h"

// Builds the engine once per process and resets the hooks and limits every test may change.
class SearchTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

// Sets up the FEN as a new game (empty game stack, cleared tables).
::testing::AssertionResult setUpFen(const std::string& fen);
// Plays moves given as coordinates ("g1f3 g8f6") as game moves.
::testing::AssertionResult playMoves(const std::string& moves);

// The legal moves of the side to move, generated and filtered by the engine.
std::vector<Move> legalMoves();
// The legal move with this coordinate text (e2e4, e7e8q), or 0.
Move legalMove(const std::string& coordinates);
std::string coordinates(Move m);

Square squareOf(const char* name);  // "e4" -> 28

// Calls visit(fen) in every position of `games` reproducible random games of up to `plies`
// plies each from the start position, the games' moves made as game moves.
void forEachRandomGamePosition(unsigned seed, int games, int plies, void (*visit)(const std::string& fen));

constexpr const char* StartFenText = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// One line of a data file: the text before the first ';' and the fields after it.
struct DataLine {
    std::string fen;
    std::vector<std::string> fields;
};
// Reads a data file of the search suites (tests/search/data), skipping blank lines and
// lines starting with '#'.
std::vector<DataLine> readDataFile(const std::string& name);
