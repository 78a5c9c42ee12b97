// The eval command through the protocol loop: a breakdown per term and side whose last line
// is the evaluation's own result for the side to move.
#include <sstream>
#include <string>
#include <vector>

#include "engine/board/score.h"
#include "engine/eval/eval.h"
#include "tests/eval/eval_test_support.h"
#include "uci/uci.h"

namespace {

std::vector<std::string> runCommands(const std::string& commands) {
    std::istringstream in(commands + "\nquit\n");
    std::ostringstream out;
    runUci(in, out);
    std::vector<std::string> lines;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

// The lines from the evaluation header to "Total:".
std::vector<std::string> evalLines(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    bool inside = false;
    for (const std::string& l : lines) {
        if (l.rfind("Evaluation for", 0) == 0) inside = true;
        if (inside) out.push_back(l);
        if (inside && l.rfind("Total:", 0) == 0) break;
    }
    return out;
}

}  // namespace

TEST(UciEval, BreakdownEndsWithTheEvaluationOfTheSideToMove) {
    struct Case {
        const char* fen;
        const char* why;
    };
    const Case cases[] = {
        {"r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R b KQkq - 0 1",
         "middlegame, Black to move"},
        {"7k/p7/1p6/2b5/2B5/1P6/P7/7K w - - 0 1", "opposite bishops"},
        {"4k3/8/4K3/4P3/8/8/8/8 b - - 0 1", "king and pawn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::vector<std::string> lines =
            evalLines(runCommands(std::string("position fen ") + c.fen + "\neval"));
        ASSERT_FALSE(lines.empty());
        // The same position evaluated directly, as the start of a search would.
        ASSERT_TRUE(setUpFen(c.fen));
        const int32_t expected = evaluate(-ScoreMax, ScoreMax);
        EXPECT_EQ(lines.back(), "Total: " + std::to_string(expected));
    }
}

TEST(UciEval, EveryTermIsListedForBothSides) {
    const std::vector<std::string> lines = evalLines(runCommands(
        "position fen r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq - 0 1\neval"));
    const char* terms[] = {
        "Material", "Development", "Pawns", "King",   "Trapped bishops", "Seventh rank",     "Threats",
        "Knights",  "Bishops",     "Rooks", "Queens", "Trading down",    "Opposite bishops", "Cannot win"};
    for (const char* term : terms) {
        bool found = false;
        for (const std::string& l : lines) found = found || l.rfind(term, 0) == 0;
        EXPECT_TRUE(found) << term;
    }
    // The rows' net column adds up to the total: material + terms + corrections.
    long net = 0;
    for (const std::string& l : lines) {
        std::istringstream row(l);
        std::vector<std::string> words;
        for (std::string w; row >> w;) words.push_back(w);
        if (words.empty() || l.rfind("Total", 0) == 0 || l.rfind("Term", 0) == 0 ||
            l.rfind("Evaluation", 0) == 0 || l.rfind("Game phase", 0) == 0)
            continue;
        net += std::stol(words.back());
    }
    EXPECT_EQ("Total: " + std::to_string(net), lines.back());
}
