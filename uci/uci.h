// The UCI front-end of the engine. The protocol loop reads commands from any stream, so
// tests drive it with string streams; the search thread writes its info lines through the
// same UciOutput, which keeps whole lines from interleaving.
#pragma once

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
// Carries out one command given on the command line and waits for a search it started.
int runUciCommand(std::string_view command, std::ostream& out);

// The evaluation breakdown of the current position ("eval").
void printEvaluation(UciOutput& out);

// Search commands. `args` is the rest of the line after the command word.
void startGo(std::string_view args, UciOutput& out);  // go (everything but perft)
void stopSearchAndWait();                             // stop; also before position changes
void waitForSearch();                                 // returns when no search runs
bool searchRunning();
// setoption name NAME value VALUE; returns false for an unknown option.
bool setOption(std::string_view name, std::string_view value, UciOutput& out);
void printOptions(UciOutput& out);  // the "option ..." lines after "id"
// The fixed-depth bench over the built-in positions.
void runBench(std::string_view args, UciOutput& out);
