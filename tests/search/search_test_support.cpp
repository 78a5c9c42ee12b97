/*
 * Puts the engine's global state into a known condition around each test and gives the suites
 * text-based access to it. Positions enter through FEN, and moves are found by generating the
 * legal list and comparing coordinate text, so playing or looking up a move rewrites the ply 1
 * move list. The helpers share one global position, so calls build on whatever the previous one
 * left.
 */
#include "tests/search/search_test_support.h"

#include <fstream>
#include <random>
#include <sstream>

#include "engine/board/makemove.h"
#include "engine/board/position.h"
#include "engine/game/engine_init.h"
#include "engine/movegen/movegen.h"
#include "engine/notation/fen.h"
#include "engine/search/search_state.h"
#include "engine/search/think.h"

void SearchTest::SetUp() {
    ASSERT_TRUE(initEngine());
    setSearchPause(nullptr);
    setIterationReporter(nullptr);
    depthLimit = 8;
    clearSearchFlags(StopSearch | GameOver);
    setSearchFlags(UseHashTable | UseNullMove);
}

void SearchTest::TearDown() {
    setSearchPause(nullptr);
    setIterationReporter(nullptr);
    setRootMoveReporter(nullptr);
    multiPvLines = 1;
    allowedRootMoveCount = 0;
    depthLimit = 8;
}

::testing::AssertionResult setUpFen(const std::string& fen) {
    char reason[100] = "";
    if (!setPositionFromFen(fen.c_str(), reason, sizeof reason))
        return ::testing::AssertionFailure() << "FEN refused (" << reason << "): " << fen;
    return ::testing::AssertionSuccess();
}

// The list of ply 1 ends where that of ply 2 starts, a bound read only after the illegal moves are
// filtered out.
std::vector<Move> legalMoves() {
    startPly(1);
    generateAllMoves(1);
    removeIllegalMoves(1);
    std::vector<Move> moves;
    for (ScoredMove* e = plyMoves[1]; e < plyMoves[2]; ++e) moves.push_back(e->move);
    return moves;
}

std::string coordinates(Move m) {
    char text[8];
    return moveToCoordinates(m, text);
}

Move legalMove(const std::string& text) {
    for (Move m : legalMoves())
        if (coordinates(m) == text) return m;
    return 0;
}

::testing::AssertionResult playMoves(const std::string& moves) {
    std::istringstream words(moves);
    std::string word;
    // Each word is matched against the position its predecessors produced; on a failure the
    // earlier moves stay made.
    while (words >> word) {
        Move m = legalMove(word);
        if (!m) return ::testing::AssertionFailure() << "no legal move " << word;
        makeMove(pos.state.sideToMove, m);
    }
    return ::testing::AssertionSuccess();
}

Square squareOf(const char* name) {
    // Ranks count in eights from a1 = 0: "e4" gives 3 * 8 + 4 = 28.
    return (name[1] - '1') * 8 + (name[0] - 'a');
}

void forEachRandomGamePosition(unsigned seed, int games, int plies, void (*visit)(const std::string& fen)) {
    std::mt19937 random(seed);
    for (int game = 0; game < games; ++game) {
        ASSERT_TRUE(setUpFen(StartFenText));
        for (int ply = 0; ply < plies; ++ply) {
            char fen[FenBufferSize];
            positionToFen(fen);
            // The visitor must leave the position as it found it, since the game continues from
            // there. The position after the last ply is not visited.
            visit(fen);
            std::vector<Move> moves = legalMoves();
            if (moves.empty()) break;
            makeMove(pos.state.sideToMove, moves[random() % moves.size()]);
        }
    }
}

std::vector<DataLine> readDataFile(const std::string& name) {
    std::vector<DataLine> lines;
    // A file that cannot be opened yields an empty result, not a failure.
    std::ifstream in(std::string(SEARCH_TEST_DATA_DIR) + "/" + name);
    std::string text;
    while (std::getline(in, text)) {
        if (text.empty() || text[0] == '#') continue;
        DataLine line;
        std::istringstream fields(text);
        std::string field;
        std::getline(fields, line.fen, ';');
        // Empty fields between separators are kept, so later ones hold their index: "fen; a ;; b"
        // gives "a", "", "b".
        while (std::getline(fields, field, ';')) {
            size_t start = field.find_first_not_of(' ');
            size_t end = field.find_last_not_of(' ');
            line.fields.push_back(start == std::string::npos ? "" : field.substr(start, end - start + 1));
        }
        while (!line.fen.empty() && line.fen.back() == ' ') line.fen.pop_back();
        lines.push_back(line);
    }
    return lines;
}
