/*
 * Feeds text to the UCI loop through string streams and takes its output apart for the tests. A
 * session runs until quit or the end of its input, and its whole output is then cut into lines,
 * searched or parsed. The engine's position is global, so it can still be inspected after a
 * session has returned.
 */
#include "uci_session.h"

#include <sstream>

#include "uci/uci.h"

std::string runSession(const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out;
    runUci(in, out);
    return out.str();
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

bool hasLine(const std::string& output, const std::string& line) {
    for (const std::string& l : splitLines(output)) {
        if (l == line) return true;
    }
    return false;
}

// Starts at next and leaves it just past the total, so repeated calls read successive perfts from
// one output.
PerftResult parsePerft(const std::vector<std::string>& lines, size_t& next) {
    PerftResult result;
    for (; next < lines.size(); ++next) {
        const std::string& line = lines[next];
        if (line.rfind("Nodes searched: ", 0) == 0) {
            result.total = std::stoll(line.substr(16));
            ++next;
            break;
        }
        const size_t colon = line.find(": ");
        // Accepts a colon at index 4 or 5, as in "e2e4: 20" or "b7b8q: 1", with the line's first
        // space right after it. Without a colon the index is npos, which fails the upper bound.
        if (colon >= 4 && colon <= 5 && line.find(' ') == colon + 1) {
            result.divide[line.substr(0, colon)] = std::stoll(line.substr(colon + 2));
        }
    }
    return result;
}
