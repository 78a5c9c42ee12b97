/*
 * Splits a line into words without copying them, so the views are valid only while the line's
 * buffer lives; the other helpers keep no state.
 */
#include "uci/uci_text.h"

#include <charconv>

namespace {

// Unlike std::isspace, this ignores the locale and is defined for negative char values.
bool isUciSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

char lowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

}  // namespace

std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isUciSpace(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !isUciSpace(line[i])) ++i;
        // Trailing white space leaves i equal to start, so no empty word is added.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::string printable(std::string_view word) {
    std::string text;
    for (size_t i = 0; i < word.size() && i < MaxEchoLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        text.push_back(c >= 0x20 && c < 0x7F ? char(c) : '?');
    }
    if (word.size() > MaxEchoLength) text += "...";
    return text;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerCase(a[i]) != lowerCase(b[i])) return false;
    return true;
}

bool readNumber(std::string_view word, int64_t& value) {
    const char* first = word.data();
    const char* last = word.data() + word.size();
    auto [end, error] = std::from_chars(first, last, value);
    // "12x" fails because end stops at the x, yet value already holds 12; out of range leaves it
    // unchanged.
    return !word.empty() && error == std::errc() && end == last;
}
