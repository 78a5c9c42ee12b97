// Runs the UCI loop on a string and returns what it wrote, line by line.
#pragma once

#include <map>
#include <string>
#include <vector>

std::string runSession(const std::string& input);
std::vector<std::string> splitLines(const std::string& text);
bool hasLine(const std::string& output, const std::string& line);

// The "MOVE: COUNT" lines of a perft divide and the "Nodes searched" total (-1 if missing).
struct PerftResult {
    std::map<std::string, long long> divide;
    long long total = -1;
};
PerftResult parsePerft(const std::vector<std::string>& lines, size_t& next);
