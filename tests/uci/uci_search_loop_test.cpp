// The protocol loop while a search runs on its worker thread: isready is answered at once,
// every command that needs the position stops the search first, and quit or the end of the
// input never leaves a search running. Each go gets exactly one bestmove.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "uci/uci.h"
#include "uci_session.h"

namespace {

int bestmoveLines(const std::string& output) {
    int count = 0;
    for (const std::string& line : splitLines(output)) count += line.rfind("bestmove ", 0) == 0;
    return count;
}

TEST(UciSearchLoop, AnswersIsreadyAndStopsOnRequest) {
    const std::string output = runSession("position startpos\ngo infinite\nisready\nstop\nisready\n");
    EXPECT_EQ(bestmoveLines(output), 1) << output;
    EXPECT_TRUE(hasLine(output, "readyok"));
}

TEST(UciSearchLoop, CommandsThatNeedThePositionStopTheSearchFirst) {
    const char* const commands[] = {
        "position startpos moves e2e4", "ucinewgame", "d", "go perft 2", "eval", "go infinite",
        "setoption name Hash value 1"};
    for (const char* command : commands) {
        const std::string output =
            runSession(std::string("position startpos\ngo infinite\n") + command + "\nstop\n");
        const int expected = std::string(command) == "go infinite" ? 2 : 1;
        EXPECT_EQ(bestmoveLines(output), expected) << command << "\n" << output;
        const size_t bestmove = output.find("bestmove ");
        const size_t reply =
            output.find("Fen: ") != std::string::npos ? output.find("Fen: ") : output.find("Nodes");
        if (reply != std::string::npos) {
            EXPECT_LT(bestmove, reply) << command;
        }
    }
}

TEST(UciSearchLoop, QuitAndEndOfInputLeaveNoSearchRunning) {
    for (const char* input : {"position startpos\ngo infinite\nquit\n", "position startpos\ngo infinite\n",
                              "position startpos\ngo depth 3\n"}) {
        std::istringstream in(input);
        std::ostringstream out;
        EXPECT_EQ(runUci(in, out), 0);
        EXPECT_FALSE(searchRunning()) << input;
        EXPECT_EQ(bestmoveLines(out.str()), 1) << input << "\n" << out.str();
    }
}

}  // namespace

namespace {

// perft and bench run on the worker thread like a search: isready is answered while they
// run, and stop ends them. What a stopped count reached goes into an info string only: a
// script takes a "Nodes searched" line for the whole count.
TEST(UciSearchLoop, PerftAndBenchAnswerIsreadyAndStop) {
    struct Case {
        const char* work;
        const char* stopped;
    };
    const Case cases[] = {{"go perft 10", "info string perft stopped: "},
                          {"bench 20", "info string bench stopped: "}};
    for (const Case& c : cases) {
        const std::string output =
            runSession(std::string("position startpos\n") + c.work + "\nisready\nstop\nisready\n");
        const std::vector<std::string> lines = splitLines(output);
        ASSERT_GE(lines.size(), 3u) << c.work;
        EXPECT_EQ(lines[0], "readyok") << c.work << ": answered while the work runs\n" << output;
        EXPECT_EQ(lines.back(), "readyok") << c.work;
        EXPECT_EQ(output.find("Nodes searched"), std::string::npos) << c.work << "\n" << output;
        long long nodes = -1;
        for (const std::string& line : lines)
            if (line.rfind(c.stopped, 0) == 0) nodes = std::stoll(line.substr(std::string(c.stopped).size()));
        EXPECT_GE(nodes, 0) << c.work << ": the count so far\n" << output;
        EXPECT_LT(nodes, 69352859712417LL) << c.work;  // perft 10 of the start position
        EXPECT_FALSE(searchRunning());
    }
}

// Perft scripts pipe the work and quit, perhaps with an isready between: the work ends with
// its whole count before the loop does, as when the input ends.
TEST(UciSearchLoop, QuitWaitsForPerftAndBenchToFinish) {
    const std::string kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    const std::string benchTotal = [] {
        for (const std::string& line : splitLines(runSession("bench 2\n")))
            if (line.rfind("Nodes searched: ", 0) == 0) return line;
        return std::string("no bench total");
    }();
    struct Case {
        std::string input;
        std::string total;
    };
    const Case cases[] = {
        {"position fen " + kiwipete + "\ngo perft 4\nquit\n", "Nodes searched: 4085603"},
        {"position startpos\ngo perft 5\nisready\nquit\n", "Nodes searched: 4865609"},
        {"position startpos\ngo perft 5\nisready\nisready\nquit\nstop\n", "Nodes searched: 4865609"},
        {"bench 2\nquit\n", benchTotal},
        {"bench 2\nisready\nquit\n", benchTotal},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.input);
        std::ostringstream out;
        EXPECT_EQ(runUci(in, out), 0);
        EXPECT_FALSE(searchRunning());
        EXPECT_TRUE(hasLine(out.str(), c.total)) << c.input << "\n" << out.str();
        EXPECT_EQ(out.str().find("stopped"), std::string::npos) << c.input;
    }
}

// Finite work given before the end of the input is finished, not cut short.
TEST(UciSearchLoop, PerftRunsToTheEndWhenTheInputEnds) {
    EXPECT_TRUE(hasLine(runSession("position startpos\ngo perft 4\n"), "Nodes searched: 197281"));
}

}  // namespace
