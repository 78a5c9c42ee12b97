// The arguments of tavrin-uci. Without them it speaks UCI; with them it carries out one
// command and ends, so only commands that end on their own are accepted: no stop can
// arrive to end `go infinite` or a bare `go`.
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/board/position.h"
#include "uci/uci.h"
#include "uci/uci_text.h"

const char* const commandLineUsage =
    "Usage: tavrin-uci [--help | --version | COMMAND]\n"
    "Without arguments, speaks the UCI protocol on standard input and output.\n"
    "A COMMAND runs once on the start position and ends:\n"
    "  bench [DEPTH]          fixed-depth search of the built-in positions (DEPTH 1 to 20,\n"
    "                         default 7); the last lines give \"Nodes searched: N\"\n"
    "  go perft N             leaf nodes N plies deep (N 1 to 64), per root move, then\n"
    "                         the total\n"
    "  go depth N | go nodes N | go movetime MS\n"
    "                         one search (limits may be combined, with searchmoves too)\n"
    "  eval                   the evaluation, term by term\n"
    "  d                      the board, its FEN and its key\n"
    "  --help                 this text\n"
    "  --version              the version\n"
    "Exit status: 0 done, 2 bad usage.\n";

namespace {

// Words after go that bound the work; a go without one of them (bare, infinite, ponder or
// only mate) could run for ever.
bool goEnds(const std::vector<std::string_view>& words, std::string& problem) {
    bool bounded = false;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word == "infinite" || word == "ponder") {
            problem = "go " + printable(word) + " cannot end without a stop";
            return false;
        }
        if (word == "perft") {
            int depth = 0;
            if (i + 1 >= words.size() || !readPerftDepth(words[i + 1], depth)) {
                problem = "go perft needs a depth from 1 to " + std::to_string(MaxPly);
                return false;
            }
            bounded = true;
        }
        if (word == "depth" || word == "nodes" || word == "movetime") {
            int64_t value = 0;
            if (i + 1 >= words.size() || !readNumber(words[i + 1], value) || value < 1) {
                problem = "go " + printable(word) + " needs a positive number";
                return false;
            }
            bounded = true;
        }
    }
    if (!bounded) problem = "go needs perft, depth, nodes or movetime on the command line";
    return bounded;
}

// Empty when the joined arguments are a command the command line accepts. The loop that
// runs it reads lines, so a line break inside an argument would start a second command that
// was never checked.
std::string commandProblem(std::string_view command) {
    if (command.find('\n') != std::string_view::npos) return "an argument holds a line break";
    const std::vector<std::string_view> words = splitWords(command);
    if (words.empty()) return "empty command";
    const std::string_view first = words[0];
    if (first == "eval" || first == "d") {
        if (words.size() == 1) return "";
        return "unexpected argument '" + printable(words[1]) + "'";
    }
    if (first == "bench") {
        int64_t depth = 0;
        if (words.size() == 1) return "";
        if (words.size() == 2 && readNumber(words[1], depth) && depth >= 1 && depth <= 20) return "";
        return "bench takes one depth from 1 to 20";
    }
    if (first == "go") {
        std::string problem;
        return goEnds(words, problem) ? "" : problem;
    }
    return "unknown argument '" + printable(first) + "'";
}

}  // namespace

int runCommandLine(int argc, const char* const argv[], std::istream& in, std::ostream& out,
                   std::ostream& err) {
    if (argc <= 1) return runUci(in, out);
    const std::string_view first = argv[1];
    if (argc == 2 && first == "--help") {
        out << commandLineUsage;
        return 0;
    }
    if (argc == 2 && first == "--version") {
        out << "tavrin-uci " TAVRIN_VERSION "\n";
        return 0;
    }
    std::string command;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) command += ' ';
        command += argv[i];
    }
    const std::string problem = commandProblem(command);
    if (!problem.empty()) {
        err << "tavrin-uci: " << problem << "\n" << commandLineUsage;
        return 2;
    }
    return runUciCommand(command, out);
}
