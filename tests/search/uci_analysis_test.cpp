// tavrin-uci as analysis GUIs and match runners use it: go nodes and mate, searchmoves,
// MultiPV, pondering, Clear Hash, Move Overhead and the fuller info lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/search/search_test_support.h"
#include "tests/search/uci_pipe_session.h"

namespace {

using Clock = std::chrono::steady_clock;

// The number after `name` in an info line, -1 when it has none.
long long field(const std::string& line, const std::string& name) {
    std::istringstream words(line);
    std::string word;
    while (words >> word)
        if (word == name && words >> word) return std::stoll(word);
    return -1;
}

// The word after `name`, empty when there is none.
std::string wordAfter(const std::string& line, const std::string& name) {
    std::istringstream words(line);
    std::string word;
    while (words >> word)
        if (word == name && words >> word) return word;
    return "";
}

std::string bestMoveOf(const std::string& bestmoveLine) {
    return wordAfter(bestmoveLine, "bestmove");
}

// Every line from index `from` on that starts with prefix.
std::vector<std::string> linesStartingWith(UciSession& uci, const std::string& prefix, size_t from = 0) {
    std::vector<std::string> found;
    const std::vector<std::string> lines = uci.lines();
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0) found.push_back(lines[i]);
    return found;
}

// The score of an info line's "score cp N" (mates as +-30000 and more, for ordering).
long long scoreOf(const std::string& line) {
    const long long cp = field(line, "cp");
    if (cp != -1 || line.find(" score cp -1 ") != std::string::npos) return cp;
    const long long mate = field(line, "mate");
    return mate > 0 ? 40000 - mate : -40000 - mate;
}

constexpr const char* Italian = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";

TEST(UciAnalysis, GoNodesStopsWithinAFewThousandNodes) {
    UciSession uci;
    for (long long limit : {1000LL, 20000LL, 150000LL}) {
        uci.send("position fen " + std::string(Italian));
        const size_t mark = uci.lines().size();
        uci.send("go nodes " + std::to_string(limit));
        const std::string bestmove = uci.expect("bestmove ");
        const std::vector<std::string> info = linesStartingWith(uci, "info depth ", mark);
        ASSERT_FALSE(info.empty());
        const long long nodes = field(info.back(), "nodes");  // the totals line before bestmove
        EXPECT_GE(nodes, limit) << info.back();
        EXPECT_LE(nodes, limit + 3000) << info.back();
        EXPECT_NE(bestMoveOf(bestmove), "0000");
        uci.send("ucinewgame");
    }
}

// Mates in two from the tactics data (unique: Stockfish 15.1's second line is no mate).
TEST(UciAnalysis, GoMateEndsWithTheMatingMove) {
    struct Case {
        const char* fen;
        const char* mate;
    };
    const Case cases[] = {
        {"5r1k/p1p4p/6p1/p1Pp4/P1nb1P2/4R3/6PP/1Nr2RK1 b - - 1 29", "d4e3"},
        {"r3kb1r/4pppp/p1p5/1B6/Pn2nP1P/1PNqP3/1B1P4/RQ2K2b b kq - 4 16", "d3d2"},
        {"1B2k2r/3b1q1p/2p3pn/r1Pp1p2/1P6/4PN2/5PPP/R5K1 b k - 1 24", "a5a1"},
    };
    UciSession uci;
    for (const Case& c : cases) {
        uci.send(std::string("position fen ") + c.fen);
        const size_t mark = uci.lines().size();
        uci.send("go mate 2");
        EXPECT_EQ(bestMoveOf(uci.expect("bestmove ")), c.mate) << c.fen;
        bool mateSeen = false;
        for (const std::string& line : linesStartingWith(uci, "info depth ", mark))
            mateSeen = mateSeen || line.find(" score mate 2 ") != std::string::npos;
        EXPECT_TRUE(mateSeen) << c.fen;
    }
}

// go depth goes as deep as the search's tables (64 plies) and says when it cuts a request;
// bare kings search that deep at once.
TEST(UciAnalysis, GoDepthReachesTheDeepestSearchAndSaysWhenItIsCut) {
    struct Case {
        const char* go;
        const char* cut;  // the info string, or empty
        int deepest;
    };
    const Case cases[] = {
        {"go depth 40", "", 40},
        {"go depth 64", "", 64},
        {"go depth 100", "info string go depth 100 is cut to 64, the deepest search", 64},
    };
    UciSession uci;
    for (const Case& c : cases) {
        uci.send("position fen k7/8/8/8/8/8/8/K7 w - - 0 1");
        const size_t mark = uci.lines().size();
        uci.send(c.go);
        uci.expect("bestmove ");
        const std::vector<std::string> notes = linesStartingWith(uci, "info string ", mark);
        EXPECT_EQ(notes,
                  std::string(c.cut).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.cut})
            << c.go;
        long long deepest = 0;
        for (const std::string& line : linesStartingWith(uci, "info depth ", mark))
            if (line.find(" pv ") != std::string::npos) deepest = std::max(deepest, field(line, "depth"));
        EXPECT_EQ(deepest, c.deepest) << c.go;
    }
}

// go mate N deepens past a longer mate until it finds one in at most N moves; a plain go keeps
// the game's stop at the first mate found, however long. The shortest mates are Stockfish
// 15.1's at depth 40; each position's first mate found is a longer one.
TEST(UciAnalysis, GoMateDeepensPastALongerMate) {
    struct Case {
        const char* fen;
        int shortest;
    };
    const Case cases[] = {
        {"8/8/8/8/8/K7/5k2/1RQ5 w - - 0 1", 3},
        {"5K2/7R/2k5/8/8/6Q1/8/8 w - - 0 1", 4},
        {"7k/3K4/8/8/8/3Q4/8/8 w - - 0 1", 4},
    };
    UciSession uci;
    auto lastScoreLine = [&uci](const std::string& go, size_t& mark) {
        uci.expect("readyok");
        mark = uci.lines().size();
        uci.send(go);
        uci.expect("bestmove ");
        std::string last;
        for (const std::string& line : linesStartingWith(uci, "info depth ", mark))
            if (line.find(" score ") != std::string::npos) last = line;
        return last;
    };
    for (const Case& c : cases) {
        size_t mark = 0;
        uci.send("ucinewgame");
        uci.send(std::string("position fen ") + c.fen);
        uci.send("isready");
        const std::string mate = lastScoreLine("go mate " + std::to_string(c.shortest), mark);
        EXPECT_EQ(field(mate, "mate"), c.shortest) << c.fen << "\n" << mate;
        uci.send("ucinewgame");
        uci.send(std::string("position fen ") + c.fen);
        uci.send("isready");
        const std::string first = lastScoreLine("go depth 30", mark);
        EXPECT_GT(field(first, "mate"), c.shortest) << c.fen << "\n" << first;
        EXPECT_LT(field(first, "depth"), 30) << first;
    }
}

// A mate in one is the best score there is, so its line is exact, not a lower bound.
// Stockfish 15.1 gives the same mates.
TEST(UciAnalysis, MateInOneEndsWithAnExactScore) {
    struct Case {
        const char* fen;
        const char* mate;
    };
    const Case cases[] = {
        {"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "a1a8"},
        {"r5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1", "a8a1"},
        {"5r1k/p1p4p/6p1/p1Pp4/P1nb1P2/4R3/6PP/1Nr2RK1 b - - 1 29 moves d4e3 g1h1", "c1f1"},
    };
    UciSession uci;
    for (const Case& c : cases) {
        uci.send(std::string("position fen ") + c.fen);
        const size_t mark = uci.lines().size();
        uci.send("go depth 4");
        EXPECT_EQ(bestMoveOf(uci.expect("bestmove ")), c.mate) << c.fen;
        std::string last;
        for (const std::string& line : linesStartingWith(uci, "info depth ", mark))
            if (line.find(" score ") != std::string::npos) last = line;
        EXPECT_NE(last.find(" score mate 1 nodes "), std::string::npos) << c.fen << "\n" << last;
    }
}

// seldepth is at least the depth on every line, also when the table of the game's earlier
// searches answers most of an iteration.
TEST(UciAnalysis, SeldepthIsNeverBelowTheDepth) {
    UciSession uci;
    std::string moves;
    for (int i = 0; i < 6; ++i) {
        uci.send("position fen " + std::string(Italian) + (moves.empty() ? "" : " moves" + moves));
        uci.send("go depth 7");
        const std::string move = bestMoveOf(uci.expect("bestmove "));
        ASSERT_NE(move, "0000");
        moves += " " + move;
    }
    for (const std::string& line : linesStartingWith(uci, "info depth "))
        if (line.find(" seldepth ") != std::string::npos) {
            EXPECT_GE(field(line, "seldepth"), field(line, "depth")) << line;
        }
}

TEST(UciAnalysis, SearchmovesRestrictsTheMovePlayed) {
    UciSession uci;
    uci.send("position startpos");
    uci.send("go depth 5 searchmoves a2a3");  // legal but bad
    EXPECT_EQ(bestMoveOf(uci.expect("bestmove ")), "a2a3");
    uci.send("go depth 4 searchmoves h2h4 g1h3");
    const std::string two = bestMoveOf(uci.expect("bestmove "));
    EXPECT_TRUE(two == "h2h4" || two == "g1h3") << two;
    uci.send("go depth 3 searchmoves e2e5 Nf3");  // one illegal, one in algebraic notation
    EXPECT_EQ(uci.expect("info string searchmoves: "),
              "info string searchmoves: e2e5 is no legal move, left out");
    EXPECT_EQ(bestMoveOf(uci.expect("bestmove ")), "g1f3");
    uci.send("go depth 3 searchmoves e1e2 xyz");  // none left: every move is searched
    uci.expect("info string searchmoves: no legal move given, searching all moves");
    const std::string any = bestMoveOf(uci.expect("bestmove "));
    EXPECT_NE(any, "0000");
    EXPECT_NE(any, "e1e2");
    uci.send("quit");
    EXPECT_EQ(uci.finish(), 0);
}

// The iteration lines at `depth` from line index `from` on.
std::vector<std::string> multiPvLines(UciSession& uci, int depth, size_t from) {
    std::vector<std::string> lines;
    for (const std::string& line : linesStartingWith(uci, "info depth " + std::to_string(depth) + " ", from))
        if (line.find(" multipv ") != std::string::npos) lines.push_back(line);
    return lines;
}

// MultiPV 3: three distinct moves, best first, each with its own line; each score equals the
// score of a search of that move alone (searchmoves) at the same depth from fresh tables.
TEST(UciAnalysis, MultiPvGivesTheBestMovesWithTheirTrueScores) {
    constexpr int Depth = 5;
    UciSession uci;
    uci.send("ucinewgame");  // fresh tables, as for the single-move searches it is compared with
    uci.send("setoption name MultiPV value 3");
    uci.send(std::string("position fen ") + Italian);
    uci.send("go depth " + std::to_string(Depth));
    const std::string bestmove = uci.expect("bestmove ");
    for (int depth = 1; depth <= Depth; ++depth) {
        const std::vector<std::string> lines = multiPvLines(uci, depth, 0);
        ASSERT_EQ(lines.size(), 3u) << "depth " << depth;
        std::set<std::string> moves;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(field(lines[i], "multipv"), i + 1) << lines[i];
            moves.insert(wordAfter(lines[i], "pv"));
            if (i > 0) {
                EXPECT_GE(scoreOf(lines[i - 1]), scoreOf(lines[i])) << lines[i];
            }
        }
        EXPECT_EQ(moves.size(), 3u) << "depth " << depth;
    }
    const std::vector<std::string> final = multiPvLines(uci, Depth, 0);
    EXPECT_EQ(bestMoveOf(bestmove), wordAfter(final[0], "pv"));

    uci.send("setoption name MultiPV value 1");
    for (const std::string& line : final) {
        const std::string move = wordAfter(line, "pv");
        uci.send("ucinewgame");
        uci.send(std::string("position fen ") + Italian);
        const size_t mark = uci.lines().size();
        uci.send("go depth " + std::to_string(Depth) + " searchmoves " + move);
        EXPECT_EQ(bestMoveOf(uci.expect("bestmove ")), move);
        const std::vector<std::string> alone = multiPvLines(uci, Depth, mark);
        ASSERT_EQ(alone.size(), 1u) << move;
        EXPECT_EQ(scoreOf(alone[0]), scoreOf(line)) << move << ": " << alone[0] << " against " << line;
    }
    uci.send("quit");
    EXPECT_EQ(uci.finish(), 0);
}

TEST(UciAnalysis, PonderSearchesUntilPonderhitThenKeepsTheClock) {
    UciSession uci;
    uci.send("uci");
    uci.expect("option name Ponder type check default false");
    uci.send("setoption name Ponder value true");
    uci.send(std::string("position fen ") + Italian + " moves f1c4 f8c5");
    // The clock would give 60 ms; pondering ignores it.
    uci.send("go ponder wtime 2000 btime 2000 movestogo 30");
    std::this_thread::sleep_for(400ms);
    EXPECT_TRUE(linesStartingWith(uci, "bestmove ").empty()) << "bestmove before ponderhit";
    const Clock::time_point hit = Clock::now();
    uci.send("ponderhit");
    const std::string afterHit = uci.expect("bestmove ");
    EXPECT_LT(Clock::now() - hit, 1500ms) << "the budget after ponderhit is the normal one";
    EXPECT_NE(bestMoveOf(afterHit), "0000");

    // A stop during the ponder search answers at once, with the move to ponder on next.
    uci.send(std::string("position fen ") + Italian);
    uci.send("go ponder movetime 50");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(linesStartingWith(uci, "bestmove ").size(), 1u);
    uci.send("stop");
    const std::string afterStop = uci.expect("bestmove ");
    EXPECT_NE(wordAfter(afterStop, "ponder"), "") << afterStop;
    uci.send("quit");
    EXPECT_EQ(uci.finish(), 0);
}

// The node count of `go depth 6` from the start position in a process of its own.
long long freshProcessNodes() {
    const std::string command = std::string(TAVRIN_UCI_PATH) + " go depth 6";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return -1;
    std::string output;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
    long long nodes = -1;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("info depth 6 seldepth", 0) == 0 && line.find(" pv ") != std::string::npos)
            nodes = field(line, "nodes");
    return nodes;
}

TEST(UciAnalysis, ClearHashMakesTheNextSearchLikeAFreshProcess) {
    const long long fresh = freshProcessNodes();
    ASSERT_GT(fresh, 0);
    UciSession uci;
    auto searchNodes = [&uci]() {
        uci.send("position startpos");
        const size_t mark = uci.lines().size();
        uci.send("go depth 6");
        uci.expect("bestmove ");
        long long nodes = -1;
        for (const std::string& line : linesStartingWith(uci, "info depth 6 seldepth", mark))
            if (line.find(" pv ") != std::string::npos) nodes = field(line, "nodes");
        return nodes;
    };
    uci.send("position fen " + std::string(Italian));
    uci.send("go depth 6");
    uci.expect("bestmove ");
    const long long warm = searchNodes();
    EXPECT_NE(warm, fresh) << "the table from the earlier searches changes the count";
    uci.send("setoption name Clear Hash");
    EXPECT_EQ(searchNodes(), fresh);
    uci.send("quit");
    EXPECT_EQ(uci.finish(), 0);
}

TEST(UciAnalysis, MoveOverheadComesOffTheBudget) {
    UciSession uci;
    uci.send("uci");
    uci.expect("option name Move Overhead type spin default 10 min 0 max 5000");
    uci.send("go depth 1");  // the first go sizes the hash table: not part of the timing
    uci.expect("bestmove ");
    // Three seconds on the clock for one move would be spent almost whole; a lag of five
    // seconds leaves nothing of them, so the engine answers at once with what it has.
    uci.send("setoption name Move Overhead value 5000");
    uci.send(std::string("position fen ") + Italian);
    const Clock::time_point start = Clock::now();
    uci.send("go wtime 3000 btime 3000 movestogo 1");
    EXPECT_NE(bestMoveOf(uci.expect("bestmove ")), "0000");
    EXPECT_LT(Clock::now() - start, 1500ms);
    uci.send("setoption name Move Overhead value 5001");
    uci.expect("info string Move Overhead needs a whole number from 0 to 5000");
    uci.send("setoption name Move Overhead value 10");
    uci.send("quit");
    EXPECT_EQ(uci.finish(), 0);
}

// A search of more than a second names its current root move and reports its progress about
// once a second; every iteration line has the selective depth and the table's use.
TEST(UciAnalysis, LongSearchesReportCurrmoveAndProgress) {
    UciSession uci;
    uci.send("position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    uci.send("go movetime 2500");
    uci.expect("bestmove ");
    bool currmove = false, progress = false;
    for (const std::string& line : linesStartingWith(uci, "info depth ")) {
        if (line.find(" currmove ") != std::string::npos) {
            currmove = true;
            EXPECT_GE(field(line, "currmovenumber"), 1) << line;
        } else if (line.find(" pv ") == std::string::npos) {
            progress = true;
            for (const char* name : {"seldepth", "nodes", "nps", "hashfull", "time"})
                EXPECT_GE(field(line, name), 0) << name << " in " << line;
        } else {
            EXPECT_GE(field(line, "seldepth"), field(line, "depth")) << line;
            EXPECT_GE(field(line, "hashfull"), 0) << line;
            EXPECT_LE(field(line, "hashfull"), 1000) << line;
        }
    }
    EXPECT_TRUE(currmove);
    EXPECT_TRUE(progress);
    uci.send("quit");
    EXPECT_EQ(uci.finish(), 0);
}

}  // namespace
