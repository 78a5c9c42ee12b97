// The UCI front-end of the engine. The protocol loop reads commands from any stream, so
// tests drive it with string streams; the worker thread (searches, perft, bench) writes its
// lines through the same UciOutput, which keeps whole lines from interleaving.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>

class UciOutput {
  public:
    explicit UciOutput(std::ostream& out) : out_(out) {}
    virtual ~UciOutput() = default;
    void line(std::string_view text);  // writes text and a newline, then flushes

  private:
    std::ostream& out_;
    std::mutex mutex_;
};

// Reads commands until "quit" or the end of the input; returns the process exit code.
int runUci(std::istream& in, std::ostream& out);
// Carries out one command given on the command line and waits for the work it started.
int runUciCommand(std::string_view command, std::ostream& out);
// The program's arguments: none for the protocol on `in`, --help, --version, or one command
// of finite work (see commandLineUsage). Returns the exit code: 0, or 2 for bad usage (one
// line naming the argument, then the usage, on `err`).
int runCommandLine(int argc, const char* const argv[], std::istream& in, std::ostream& out,
                   std::ostream& err);
extern const char* const commandLineUsage;
// The N of go perft N: a whole number from 1 to the deepest search path (both the loop and
// the command line take exactly these).
bool readPerftDepth(std::string_view word, int& depth);

// The evaluation breakdown of the current position ("eval").
void printEvaluation(UciOutput& out);

// Work on the worker thread; each starts only after the previous work has been stopped.
// `args` is the rest of the line after the command word.
void startGo(std::string_view args, UciOutput& out);     // go (everything but perft)
void startPerft(int depth, UciOutput& out);              // go perft N
bool startBench(std::string_view args, UciOutput& out);  // bench [depth]; false when refused
void ponderHit();          // the move pondered on was played: the clock starts now
void stopSearchAndWait();  // stop: ends any work with its answer (perft and bench early)
// Before a command that changes the position, the options or the tables, and at quit: a
// search is stopped, perft and bench (which end on their own) are finished first.
void settleWork();
void waitForSearch();  // returns when no work runs (used for commands of the command line)
// At the end of the input: perft and bench are finished, a search is stopped unless
// `waitForSearches` (a command given on the command line, whose search ends on its own).
void finishAtEndOfInput(bool waitForSearches);
bool searchRunning();
// isready: the hash table gets its size now unless it has it, so that the first go spends
// none of its clock on that (a go still sizes it first, counting the time into its budget).
void prepareTables(UciOutput& out);
// The time one move may use in milliseconds (-1: no limit) for the side's remaining clock and
// increment (-1: no clock), movestogo (0: not given), movetime (-1: not given) and the Move
// Overhead: a share of the clock, never more than 80 % of it less the overhead; at least 1.
int64_t moveTimeBudget(int64_t remaining, int64_t increment, int64_t movesToGo, int64_t moveTime,
                       int64_t overhead);
// setoption name NAME value VALUE (NAME in any case); returns false for an unknown option.
bool setOption(std::string_view name, std::string_view value, UciOutput& out);
void printOptions(UciOutput& out);  // the "option ..." lines after "id"
