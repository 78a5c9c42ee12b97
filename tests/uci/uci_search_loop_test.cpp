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
// run, stop ends them with the count so far, quit ends the loop at once.
TEST(UciSearchLoop, PerftAndBenchAnswerIsreadyAndStop) {
    for (const char* work : {"go perft 10", "bench 20"}) {
        const std::string output =
            runSession(std::string("position startpos\n") + work + "\nisready\nstop\nisready\n");
        const std::vector<std::string> lines = splitLines(output);
        ASSERT_GE(lines.size(), 3u) << work;
        EXPECT_EQ(lines[0], "readyok") << work << ": answered while the work runs\n" << output;
        EXPECT_EQ(lines.back(), "readyok") << work;
        long long nodes = -1;
        for (const std::string& line : lines)
            if (line.rfind("Nodes searched: ", 0) == 0) nodes = std::stoll(line.substr(16));
        EXPECT_GE(nodes, 0) << work << ": the count so far\n" << output;
        EXPECT_LT(nodes, 69352859712417LL) << work;  // perft 10 of the start position
        std::istringstream in(std::string(work) + "\nquit\n");
        std::ostringstream out;
        EXPECT_EQ(runUci(in, out), 0) << work;
        EXPECT_FALSE(searchRunning());
    }
}

// Finite work given before the end of the input is finished, not cut short.
TEST(UciSearchLoop, PerftRunsToTheEndWhenTheInputEnds) {
    EXPECT_TRUE(hasLine(runSession("position startpos\ngo perft 4\n"), "Nodes searched: 197281"));
}

}  // namespace
