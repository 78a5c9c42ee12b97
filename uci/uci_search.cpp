// Placeholder until the search lands: go answers with no move, options are unknown.
#include "uci/uci.h"

void startGo(std::string_view, UciOutput& out) { out.line("bestmove 0000"); }
void stopSearchAndWait() {}
void waitForSearch() {}
bool searchRunning() { return false; }
bool setOption(std::string_view, std::string_view, UciOutput&) { return false; }
void printOptions(UciOutput&) {}
void runBench(std::string_view, UciOutput& out) { out.line("info string bench is not available yet"); }
