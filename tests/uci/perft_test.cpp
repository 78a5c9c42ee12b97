// Perft through "go perft" at depths that stay quick in a sanitizer build; the deeper
// counts of the same table run in the slow suite.
#include <gtest/gtest.h>

#include <string>

#include "perft_cases.h"
#include "uci_session.h"

namespace {

// Runs one short session and parses from its first line. The input ends right after the perft
// command, and the loop finishes such work before it returns, so the total is the full count.
PerftResult perftOf(const std::string& fen, int depth) {
    const std::vector<std::string> lines =
        splitLines(runSession("position fen " + fen + "\ngo perft " + std::to_string(depth) + "\n"));
    size_t next = 0;
    return parsePerft(lines, next);
}

const PerftCase quickCases[] = {
    {StartPosition, 1, 20}, {StartPosition, 2, 400}, {StartPosition, 3, 8902}, {Kiwipete, 1, 48},
    {Kiwipete, 2, 2039},    {Kiwipete, 3, 97862},    {RookEndgame, 4, 43238},  {Promotions, 3, 9467},
    {Discovered, 3, 62379}, {Middlegame, 3, 89890},
};

TEST(UciPerft, CountsMatchThePublicTables) {
    for (const PerftCase& c : quickCases) {
        const PerftResult result = perftOf(c.fen, c.depth);
        EXPECT_EQ(result.total, c.nodes) << c.fen << " depth " << c.depth;
        // The move lines must add up to the printed total, so a root move lost from the divide
        // shows even when the total is right. At depth 1 from the start position that is 20 lines
        // of 1 each.
        long long sum = 0;
        for (const auto& [move, nodes] : result.divide) sum += nodes;
        EXPECT_EQ(sum, result.total) << c.fen;
    }
}

// The divide of the start position at depth 3, as every perft table lists it.
TEST(UciPerft, DivideListsEveryRootMoveInCoordinates) {
    const PerftResult result = perftOf(StartPosition, 3);
    const std::map<std::string, long long> expected = {
        {"a2a3", 380}, {"b2b3", 420}, {"c2c3", 420}, {"d2d3", 539}, {"e2e3", 599},
        {"f2f3", 380}, {"g2g3", 420}, {"h2h3", 380}, {"a2a4", 420}, {"b2b4", 421},
        {"c2c4", 441}, {"d2d4", 560}, {"e2e4", 600}, {"f2f4", 401}, {"g2g4", 421},
        {"h2h4", 420}, {"b1a3", 400}, {"b1c3", 440}, {"g1f3", 440}, {"g1h3", 400},
    };
    // Comparing whole maps fails on a missing or an extra move as well as on a wrong count,
    // whatever order the lines came in. The 20 counts add up to 8902.
    EXPECT_EQ(result.divide, expected);
}

TEST(UciPerft, DivideLinesThenAnEmptyLineThenTheTotal) {
    const std::vector<std::string> lines =
        splitLines(runSession("position fen 4k3/1P6/8/8/8/8/8/R3K3 w Q - 0 1\ngo perft 1\n"));
    // The sizes below are unsigned, so lines.size() - 2 would wrap on a shorter output.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 2], "");
    // At depth 1 each root move counts 1, so the total equals the number of move lines. Here that
    // is 5 king moves, castling, 10 rook moves and 4 promotions: 20 moves in 22 lines.
    EXPECT_EQ(lines.back(), "Nodes searched: " + std::to_string(lines.size() - 2));
    for (const char* move : {"b7b8q: 1", "b7b8n: 1", "b7b8r: 1", "b7b8b: 1", "e1c1: 1", "a1a8: 1"}) {
        EXPECT_TRUE(hasLine(runSession("position fen 4k3/1P6/8/8/8/8/8/R3K3 w Q - 0 1\ngo perft 1\n"), move))
            << move;
    }
}

}  // namespace
