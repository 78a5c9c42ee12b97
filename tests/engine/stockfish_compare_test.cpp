// Perft divides of random positions against Stockfish, an independent engine run here:
// every root move's count at depth 3 must agree. Skipped when Stockfish is not installed.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>

#include "engine_test_support.h"

namespace {

// Plays random moves from seven starting FENs, takes the engine's own perft divide of each
// position reached, and then has one Stockfish process work out the same divides. The positions
// travel as FEN text in a temporary command file, and the answers are read back from the process's
// output. Both lists keep the order of the FENs, so they are matched by index. Depth is shared by
// both sides, so changing it keeps them comparable.
constexpr const char* StockfishPath = "/usr/games/stockfish";
constexpr int Depth = 3;

using Divide = std::map<std::string, uint64_t>;

// Runs one Stockfish process over all positions; returns one divide per position.
std::vector<Divide> stockfishDivides(const std::vector<std::string>& fens) {
    const std::string input = ::testing::TempDir() + "tavrin_stockfish_input.txt";
    {
        // The inner block ends the stream's life before the process starts, which flushes and
        // closes the file; otherwise Stockfish could read a cut-off command list.
        std::ofstream commands(input);
        for (const std::string& fen : fens)
            commands << "position fen " << fen << "\ngo perft " << Depth << "\n";
        commands << "quit\n";
    }
    std::vector<Divide> divides;
    const std::string command = std::string(StockfishPath) + " < " + input;
    FILE* output = popen(command.c_str(), "r");
    // An empty result does not pass unnoticed: the size check in the test fails on it.
    if (!output) return divides;
    // Matches lines such as "a7a8q: 12": from-square, to-square, an optional promotion letter,
    // then the count. Other output is passed over, apart from the total line handled below.
    const std::regex moveLine("^([a-h][1-8][a-h][1-8][qrbn]?): ([0-9]+)$");
    Divide current;
    char line[256];
    while (std::fgets(line, sizeof line, output)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        std::smatch match;
        if (std::regex_match(text, match, moveLine)) {
            current[match[1]] = std::stoull(match[2]);
        } else if (text.rfind("Nodes searched:", 0) == 0) {
            // The total comes after the moves of its position, so it closes that divide, and
            // current is emptied for the next one.
            divides.push_back(current);
            current.clear();
        }
    }
    pclose(output);
    std::remove(input.c_str());
    return divides;
}

class StockfishCompareTest : public EngineTest {};

TEST_F(StockfishCompareTest, PerftDividesOfRandomPositionsAgree) {
    if (access(StockfishPath, X_OK) != 0) GTEST_SKIP() << "Stockfish is not installed at " << StockfishPath;
    std::mt19937 random(4242);
    const char* starts[] = {StartFen,
                            KiwipeteFen,
                            EndgameFen,
                            PromotionsFen,
                            MidgameFen,
                            SymmetricFen,
                            "r3k2r/1P4P1/8/3pP3/8/8/1p4p1/R3K2R w KQkq d6 0 1"};
    std::vector<std::string> fens;
    std::vector<Divide> ours;
    // Two bounds apply: 42 positions are wanted, six from each start when none is skipped, and 200
    // tries at most keeps the loop finite when random play often ends in positions without moves.
    for (int i = 0; fens.size() < 42 && i < 200; ++i) {
        ASSERT_TRUE(setFen(starts[i % 7]));
        // Between 0 and 29 random moves; the fixed seed keeps the choice repeatable.
        playRandomMoves(random, int(random() % 30));
        if (legalMoves(1).empty()) continue;
        // Set the position up again from its own FEN, as Stockfish will see it.
        const std::string fen = currentFen();
        ASSERT_TRUE(setFen(fen));
        Divide divide;
        for (const auto& [move, count] : perftDivide(Depth)) divide[move] = count;
        fens.push_back(fen);
        ours.push_back(divide);
    }
    const std::vector<Divide> theirs = stockfishDivides(fens);
    // This has to be an ASSERT, because the next loop would read past the end of theirs if it were
    // shorter.
    ASSERT_EQ(theirs.size(), fens.size()) << "Stockfish answered " << theirs.size() << " of " << fens.size();
    // Comparing whole maps catches a move that one side lacks as well as a differing count.
    for (size_t i = 0; i < fens.size(); ++i) EXPECT_EQ(ours[i], theirs[i]) << fens[i];
}

}  // namespace
