// Shared helpers of the engine suites: a fresh engine per test, FEN set-up, perft, legal
// move lists and reproducible random play.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/board/position.h"
#include "engine/movegen/movegen.h"
#include "engine/movegen/perft.h"
#include "engine/notation/fen.h"

// Builds the engine once per process and starts a new game before every test.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override;
};

void startNewGame();
// Sets up the FEN or fails the current test (returns false then).
bool setFen(const std::string& fen);
std::string currentFen();

// Perft counting the filtered list at the last ply; lists use plies from `ply` upwards.

// One count of the public perft tables, named for the test list.
struct PerftCase {
    const char* name;
    const char* fen;
    int depth;
    uint64_t nodes;
};
inline void PrintTo(const PerftCase& c, std::ostream* out) {
    *out << c.fen << " depth " << c.depth;
}
inline std::string perftCaseName(const ::testing::TestParamInfo<PerftCase>& info) {
    return info.param.name;
}
// Per root move: coordinate text and count at depth - 1 below it.
std::vector<std::pair<std::string, uint64_t>> perftDivide(int depth);

// The legal moves of the side to move (generated at `ply`, then filtered).
std::vector<Move> legalMoves(int ply = 1);
// Moves of one list with the captured field removed, sorted, for comparing as sets.
std::vector<Move> identities(const ScoredMove* first, const ScoredMove* last);

// Plays up to `plies` random legal moves as game moves (stops early at mate or stalemate);
// returns the number played.
int playRandomMoves(std::mt19937& random, int plies);

// The 184-byte head and the board array, for comparing a position with itself later.
struct PositionSnapshot {
    unsigned char head[PositionHeadSize];
    int32_t board[64];
    int32_t moveCount[64];
    uint64_t hashKey;
    uint64_t pawnKey;
    int32_t stackTop;
    int32_t lastIrreversible;
};
PositionSnapshot takeSnapshot();
// Empty when equal, otherwise what differs (move counts only on occupied squares).
std::string compareSnapshots(const PositionSnapshot& before, const PositionSnapshot& after);

std::string consistencyReport();  // empty when positionIsOk(), otherwise what differs

// The public perft positions.
extern const char* const KiwipeteFen;
extern const char* const EndgameFen;     // 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -
extern const char* const PromotionsFen;  // r3k2r/Pppp1ppp/...
extern const char* const MidgameFen;     // rnbq1k1r/pp1Pbppp/...
extern const char* const SymmetricFen;   // r4rk1/1pp1qppp/...

Square squareOf(const char* name);  // "e4" -> 28
