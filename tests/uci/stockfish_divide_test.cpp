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
    std::mt19937 random(seed);
    std::vector<std::string> fens;
    for (const char* start : {StartPosition, Kiwipete, RookEndgame, Promotions, Discovered, Middlegame}) {
        for (int n = 0; n < perStart; ++n) {
            runSession(std::string("position fen ") + start + "\n");
            const int plies = 1 + int(random() % 40);
            for (int ply = 0; ply < plies; ++ply) {
                startPly(1);
                generateAllMoves(1);
                removeIllegalMoves(1);
                const long count = plyMoves[2] - plyMoves[1];
                if (count == 0) break;
                Move move = plyMoves[1][random() % uint32_t(count)].move;
                makeMove(pos.state.sideToMove, move);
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

// FENs with castling rights or an en-passant square the position cannot use, as GUIs send
// them: both programs drop the same and count the same moves. (Not among these: Stockfish 15.1
// keeps a square whose only capture is pinned, and castles a king away from its home square
// with a rook it finds on the rank, as in Chess960; this engine drops both.)
TEST(StockfishDivide, SloppyFensAreReadAsStockfishReadsThem) {
    if (access(STOCKFISH_PATH, X_OK) != 0) GTEST_SKIP() << "no Stockfish at " << STOCKFISH_PATH;
    const char* const fens[] = {
        "r3k3/8/8/8/8/8/8/4K2R w KQkq - 0 1",  "rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq e6 0 2",
        "4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1",    "r3k2r/8/8/8/4P3/8/8/R3K3 b KQkq e3 0 1",
        "4k3/8/8/8/3pP3/8/8/4R1K1 b - e3 0 1", "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3",
    };
    std::string commands;
    for (const char* fen : fens) commands += std::string("position fen ") + fen + "\nd\ngo perft 3\n";
    const std::vector<std::string> theirs = splitLines(runStockfish(commands + "quit\n"));
    ASSERT_FALSE(theirs.empty()) << "Stockfish gave no output";
    const std::vector<std::string> ours = splitLines(runSession(commands));
    auto fenLines = [](const std::vector<std::string>& lines) {
        std::vector<std::string> found;
        for (const std::string& line : lines)
            if (line.rfind("Fen: ", 0) == 0) found.push_back(line);
        return found;
    };
    EXPECT_EQ(fenLines(ours), fenLines(theirs));
    size_t theirNext = 0, ourNext = 0;
    for (const char* fen : fens) {
        const PerftResult expected = parsePerft(theirs, theirNext);
        const PerftResult actual = parsePerft(ours, ourNext);
        ASSERT_GE(expected.total, 0) << "Stockfish output ended before " << fen;
        EXPECT_EQ(actual.total, expected.total) << fen;
        EXPECT_EQ(actual.divide, expected.divide) << fen;
    }
}

}  // namespace
