// The UCI protocol loop on arbitrary multi-line input. Each input starts from a new game and
// its lines reach the loop as they stand, except that the numbers of go, bench and setoption
// lines are capped so that every search, perft and table (at most 4 MB) stays small and each
// input ends quickly. At the end of the input no search may be left running and the position
// must pass its self-check.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/board/position.h"
#include "tests/fuzz/fuzz_support.h"
#include "uci/uci.h"
#include "uci/uci_text.h"

namespace {

// A whole number above cap, written with an optional plus sign and any leading zeros.
bool numberAbove(std::string_view word, int cap) {
    if (!word.empty() && word[0] == '+') word.remove_prefix(1);
    if (word.empty() || word.find_first_not_of("0123456789") != std::string_view::npos) return false;
    word.remove_prefix(std::min(word.find_first_not_of('0'), word.size()));
    if (word.size() > 9) return true;
    int value = 0;
    for (char c : word) value = value * 10 + (c - '0');
    return value > cap;
}

// A go, bench or setoption line with every number above `cap` replaced by the cap; any other
// line as it stands. Negative numbers stay: the loop must refuse them itself.
std::string bounded(std::string_view line) {
    const std::vector<std::string_view> words = splitWords(line);
    if (words.empty()) return std::string(line);
    const std::string_view command = words[0];
    const int cap = command == "go" ? 2 : command == "bench" ? 1 : command == "setoption" ? 4 : -1;
    if (cap < 0) return std::string(line);
    std::string out;
    for (std::string_view word : words) {
        if (!out.empty()) out += ' ';
        if (numberAbove(word, cap))
            out += std::to_string(cap);
        else
            out += word;
    }
    if (command == "bench" && words.size() == 1) out += " 1";
    return out;
}

}  // namespace

// A small table: every input begins with a new game, which clears it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::istringstream in("setoption name Hash value 1\n");
    std::ostringstream out;
    runUci(in, out);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startEngine();
    std::string input = "ucinewgame\nposition startpos\n";
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        input += bounded(rest.substr(0, end));
        input += '\n';
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    std::istringstream in(input);
    std::ostringstream out;
    runUci(in, out);
    // For a look at a finding: TAVRIN_FUZZ_ECHO=1 prints what the loop was given and answered.
    if (std::getenv("TAVRIN_FUZZ_ECHO")) std::printf("%s----\n%s", input.c_str(), out.str().c_str());
    if (searchRunning()) fuzzFailure("a search is still running after the input ended");
    requirePositionOk("the input");
    return 0;
}
