// tavrin-uci driven like a GUI drives it: commands arrive while the search runs, so the
// input blocks between them. go, stop and isready are interleaved through a whole game.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "engine/board/makemove.h"
#include "tests/search/search_test_support.h"
#include "tests/search/uci_pipe_session.h"
#include "uci/uci.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Searching back from position 0 can only match at the start of a line, so a prefix found further
// along does not count. Each comparison adds 0 or 1.
int countPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    for (const std::string& line : lines) n += line.rfind(prefix, 0) == 0;
    return n;
}

TEST(UciSession, PlaysAGameWithGoStopAndIsreadyInterleaved) {
    UciSession uci;
    uci.send("uci");
    uci.expect("option name Hash");
    uci.expect("uciok");
    uci.send("setoption name Hash value 4");
    uci.send("isready");
    uci.expect("readyok");
    uci.send("ucinewgame");

    // Each move is stored with a space before it, so after e2e4 and e7e5 the command reads
    // "position startpos moves e2e4 e7e5".
    std::string moves;
    std::vector<std::string> played;
    int goCount = 0;
    for (int ply = 0; ply < 24; ++ply) {
        uci.send("position startpos" + (moves.empty() ? std::string() : " moves" + moves));
        // Timing begins before go is sent, so the hand-over to the loop's thread and back counts
        // against the clock too.
        Clock::time_point start = Clock::now();
        switch (ply % 4) {
            case 0:
                uci.send("go depth 3");
                break;
            case 1:
                uci.send("go movetime 40");
                break;
            case 2:
                uci.send("go wtime 1500 btime 1500 winc 0 binc 0");
                break;
            default:
                // isready is answered while the search runs; stop ends it with its bestmove.
                uci.send("go infinite");
                // The pause gives the search time to get going. The readyok must then come before
                // stop is sent, so a loop that answered only after searching would time out here.
                std::this_thread::sleep_for(20ms);
                uci.send("isready");
                uci.expect("readyok");
                uci.send("stop");
                break;
        }
        ++goCount;
        std::string bestmove = uci.expect("bestmove ");
        int64_t elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        if (ply % 4 == 2) {
            EXPECT_LT(elapsed, 1500) << "the clock ran out";
        }
        // The move starts at index 9, after "bestmove ". In "bestmove e2e4 ponder e7e5" the next
        // space is at 13, giving 4 characters; with no ponder move find returns npos and substr
        // takes the rest of the line.
        std::string move = bestmove.substr(9, bestmove.find(' ', 9) - 9);  // before " ponder ..."
        ASSERT_FALSE(move.empty());
        // The null move means there is nothing left to play. It stays out of the replay, but its
        // go is already counted, so the tally below still matches.
        if (move == "0000") break;
        played.push_back(move);
        moves += " " + move;
    }
    uci.send("isready");
    uci.expect("readyok");
    uci.send("quit");
    // finish() joins the loop's thread, so the lines are complete and the board can be used from
    // here on.
    EXPECT_EQ(uci.finish(), 0);
    std::vector<std::string> lines = uci.lines();
    EXPECT_EQ(countPrefix(lines, "bestmove "), goCount) << "exactly one bestmove per go";
    EXPECT_GT(countPrefix(lines, "info depth "), goCount);
    EXPECT_FALSE(searchRunning());

    // Every move the engine answered was legal where it was played.
    ASSERT_TRUE(setUpFen(StartFenText));
    // Each move is looked up before it is made, because its legality depends on the position the
    // earlier moves have reached.
    for (const std::string& move : played) {
        Move m = legalMove(move);
        ASSERT_NE(m, 0u) << move << " after" << moves;
        makeMove(pos.state.sideToMove, m);
    }
}

TEST(UciSession, InfoLinesDescribeEachIteration) {
    UciSession uci;
    uci.send("position startpos moves e2e4 e7e5");
    uci.send("go depth 4");
    // The space after the number keeps depth 1 from matching depth 10. Each expect looks only past
    // the previous match, so the depths must come in rising order.
    for (const char* depth : {"info depth 1 ", "info depth 2 ", "info depth 3 ", "info depth 4 "}) {
        std::string info = uci.expect(depth);
        for (const char* field : {" score cp ", " nodes ", " nps ", " time ", " pv "})
            EXPECT_NE(info.find(field), std::string::npos) << field << " in " << info;
    }
    uci.expect("bestmove ");

    // Black mates in two (checked with Stockfish); the score says so in moves.
    uci.send("position fen 5r1k/p1p4p/6p1/p1Pp4/P1nb1P2/4R3/6PP/1Nr2RK1 b - - 1 29");
    uci.send("go depth 8");
    // The earlier bestmove has been consumed, so this is the first info line of the new search,
    // and the mate must already show there.
    std::string mate = uci.expect("info depth ");
    EXPECT_NE(mate.find(" score mate 2 "), std::string::npos) << mate;
    EXPECT_NE(mate.find(" pv d4e3"), std::string::npos) << mate;
    // The line holds the mating move alone; the move to ponder on comes from the hash table.
    const std::string best = uci.expect("bestmove ");
    EXPECT_EQ(best.rfind("bestmove d4e3", 0), 0u) << best;
    // After White's first move of a mate in three Black is mated in two.
    uci.send("position fen 2k4r/p1p4p/1pQr3P/6pb/3pP3/P1PP2B1/1P3P2/R3KBNR w KQ - 1 21 moves g3d6");
    uci.send("go depth 3");
    // Black is to move after g3d6 and the score is from the mover's side, hence the minus sign.
    std::string mated = uci.expect("info depth 2 ");
    EXPECT_NE(mated.find(" score mate -2 "), std::string::npos) << mated;
    uci.expect("bestmove ");
    uci.send("quit");
    EXPECT_EQ(uci.finish(), 0);
}

TEST(UciSession, StopRightAfterGoStillAnswersOnce) {
    UciSession uci;
    // Nothing is awaited between rounds, so a stop may be read before its search has properly
    // begun, and the next position may already be queued behind it.
    for (int i = 0; i < 20; ++i) {
        uci.send("position startpos");
        uci.send("go infinite");
        uci.send("stop");
    }
    uci.send("isready");
    uci.expect("readyok");
    uci.send("quit");
    EXPECT_EQ(uci.finish(), 0);
    EXPECT_EQ(countPrefix(uci.lines(), "bestmove "), 20);
    for (const std::string& line : uci.lines()) {
        if (line.rfind("bestmove ", 0) == 0) {
            EXPECT_NE(line, "bestmove 0000");
        }
    }
}

TEST(UciSession, ShortClockIsNeverOverstepped) {
    UciSession uci;
    uci.send("go depth 1");  // the first go sizes the hash table: not part of the timing
    uci.expect("bestmove ");
    for (int remaining : {50, 200, 1000}) {
        // Five plies have been played, so Black is to move and btime is the clock that counts. An
        // engine that read White's 100000 ms instead would overrun.
        uci.send("position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5");
        uci.send("isready");
        uci.expect("readyok");
        Clock::time_point start = Clock::now();
        uci.send("go wtime 100000 btime " + std::to_string(remaining) + " movestogo 1");
        std::string bestmove = uci.expect("bestmove ");
        int64_t elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_LT(elapsed, remaining) << bestmove;
        EXPECT_NE(bestmove, "bestmove 0000");
    }
    uci.send("quit");
    EXPECT_EQ(uci.finish(), 0);
}

TEST(UciSession, BadOptionValuesAreRefused) {
    UciSession uci;
    // In turn: no number, zero, a negative, a value too big for 64 bits, and a number followed by
    // other text.
    for (const char* value : {"abc", "0", "-5", "99999999999999999999", "16 MB"}) {
        uci.send(std::string("setoption name Hash value ") + value);
        std::string reply = uci.expect("info string Hash needs");
        EXPECT_FALSE(reply.empty()) << value;
    }
    uci.send("setoption name Hash value 2");
    uci.send("position startpos");
    // An unknown word after valid limits must not cost the answer: a real move is still expected.
    uci.send("go depth 2 nodes 5 bogus");
    EXPECT_NE(uci.expect("bestmove "), "bestmove 0000");
    uci.send("quit");
    EXPECT_EQ(uci.finish(), 0);
}

}  // namespace
