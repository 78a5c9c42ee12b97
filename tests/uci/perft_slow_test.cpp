// The perft counts of the public tables at their full depths, through "go perft".
#include <gtest/gtest.h>

#include <string>

#include "perft_cases.h"
#include "uci_session.h"

namespace {

const PerftCase fullCases[] = {
    {StartPosition, 4, 197281}, {StartPosition, 5, 4865609}, {Kiwipete, 4, 4085603},
    {RookEndgame, 5, 674624},   {Promotions, 4, 422333},     {Discovered, 4, 2103487},
    {Middlegame, 4, 3894594},
};

TEST(UciPerftSlow, CountsMatchThePublicTablesAtFullDepth) {
    for (const PerftCase& c : fullCases) {
        const std::vector<std::string> lines = splitLines(runSession(
            "position fen " + std::string(c.fen) + "\ngo perft " + std::to_string(c.depth) + "\n"));
        size_t next = 0;
        EXPECT_EQ(parsePerft(lines, next).total, c.nodes) << c.fen << " depth " << c.depth;
    }
}

}  // namespace
