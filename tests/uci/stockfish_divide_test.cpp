// Perft divides of positions reached by random play, compared with those Stockfish prints
// for the same FENs (so the FEN writer is checked too: Stockfish reads what we wrote).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/board/makemove.h"
#include "engine/movegen/movegen.h"
#include "engine/notation/fen.h"
#include "perft_cases.h"
#include "uci_session.h"

namespace {

// Positions after random legal moves from each public start position.
std::vector<std::string> randomPositions(uint32_t seed, int perStart) {
    // The standard fixes the sequence of mt19937 for a seed, and taking remainders avoids library
    // distributions, whose results may differ. The same seed thus asks for the same choices on
    // each platform.
    std::mt19937 random(seed);
    std::vector<std::string> fens;
    for (const char* start : {StartPosition, Kiwipete, RookEndgame, Promotions, Discovered, Middlegame}) {
        for (int n = 0; n < perStart; ++n) {
            // The session is run for its side effect: it leaves the start position in the engine's
            // global state, on which the generator and makeMove below work.
            runSession(std::string("position fen ") + start + "\n");
            // From 1 to 40 plies.
            const int plies = 1 + int(random() % 40);
            for (int ply = 0; ply < plies; ++ply) {
                startPly(1);
                generateAllMoves(1);
                removeIllegalMoves(1);
                // The legal moves of ply 1 lie between plyMoves[1] and plyMoves[2]. With none left
                // the game is over: the loop stops before a remainder by zero, and the final
                // position is still written out.
                const long count = plyMoves[2] - plyMoves[1];
                if (count == 0) break;
                Move move = plyMoves[1][random() % uint32_t(count)].move;
                makeMove(pos.sideToMove, move);
            }
            char fen[FenBufferSize];
            positionToFen(fen);
            fens.push_back(fen);
        }
    }
    return fens;
}

// Passes the commands and the answer through two temporary files. The result is empty if a file
// can't be made or the command exits with a nonzero status.
std::string runStockfish(const std::string& commands) {
    // mkstemp writes the chosen name over the X characters, so these must be writable arrays.
    char inName[] = "/tmp/tavrin-sf-in-XXXXXX";
    char outName[] = "/tmp/tavrin-sf-out-XXXXXX";
    const int inFile = mkstemp(inName);
    const int outFile = mkstemp(outName);
    if (inFile < 0 || outFile < 0) return {};
    close(inFile);
    close(outFile);
    // The unnamed stream is closed at the end of this statement, so the commands are in the file
    // before the shell opens it.
    std::ofstream(inName) << commands;
    const std::string command =
        std::string(STOCKFISH_PATH) + " < " + inName + " > " + outName + " 2>/dev/null";
    const int status = std::system(command.c_str());
    std::ifstream in(outName);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(inName);
    std::remove(outName);
    return status == 0 ? text.str() : std::string();
}

TEST(StockfishDivide, RandomPositionsAgreeWithStockfish) {
    if (access(STOCKFISH_PATH, X_OK) != 0) GTEST_SKIP() << "no Stockfish at " << STOCKFISH_PATH;
    const int depth = 3;
    const std::vector<std::string> fens = randomPositions(7, 10);

    // Both engines get the same text, 6 starts times 10 positions. Only Stockfish needs the added
    // quit; our loop ends with its input.
    std::string commands;
    for (const std::string& fen : fens)
        commands += "position fen " + fen + "\ngo perft " + std::to_string(depth) + "\n";
    const std::vector<std::string> theirs = splitLines(runStockfish(commands + "quit\n"));
    ASSERT_FALSE(theirs.empty()) << "Stockfish gave no output";
    const std::vector<std::string> ours = splitLines(runSession(commands));

    // Each parse reads up to and including one total, so the two positions in the outputs advance
    // by one FEN per round even if the engines print different extra lines.
    size_t theirNext = 0, ourNext = 0;
    for (const std::string& fen : fens) {
        const PerftResult expected = parsePerft(theirs, theirNext);
        const PerftResult actual = parsePerft(ours, ourNext);
        // A total of -1 means no count was left to read. Stopping here avoids a failure for each
        // FEN that follows.
        ASSERT_GE(expected.total, 0) << "Stockfish output ended before " << fen;
        EXPECT_EQ(actual.total, expected.total) << fen;
        EXPECT_EQ(actual.divide, expected.divide) << fen;
    }
}

}  // namespace
