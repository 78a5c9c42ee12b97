// Text helpers of the UCI front-end: every line from outside is split, compared and echoed
// through these, so nothing it holds (however long or strange) is trusted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The words of a line (separated by any ASCII white space), as views into it.
std::vector<std::string_view> splitWords(std::string_view line);

// A word as it may be written back: printable ASCII only, cut to MaxEchoLength characters
// (then "..." follows).
constexpr size_t MaxEchoLength = 60;
std::string printable(std::string_view word);

// Equal but for the case of ASCII letters (option names are not case sensitive).
bool sameIgnoringCase(std::string_view a, std::string_view b);

// A whole word that is a decimal number (an optional minus sign, then digits) in range.
bool readNumber(std::string_view word, int64_t& value);
