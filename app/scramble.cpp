/*
 * One loop shifts characters by a repeating key, up to scramble and down to restore; the public
 * functions pick its direction and size limit.
 */
#include "app/scramble.h"

namespace {

// The key starts at the first value and moves on after every character, line breaks included.
constexpr WCHAR KeyCycle[] = {3, 1, 4, 1, 5, 9, 2, 6};
constexpr size_t KeyCycleLength = sizeof KeyCycle / sizeof KeyCycle[0];

bool isLineBreak(WCHAR c) {
    return c == 13 || c == 10;
}

void shiftText(const WCHAR* text, WCHAR* out, size_t outSize, int direction) {
    if (outSize == 0) return;
    size_t i = 0;
    // One unit stays free for the terminator, so outSize 4 takes at most three characters.
    for (; text[i] != 0 && i + 1 < outSize; ++i) {
        const WCHAR k = KeyCycle[i % KeyCycleLength];
        const WCHAR c = text[i];
        // Scrambling at i = 0, key 3 turns 'A' (65) into 'E' (69).
        out[i] = isLineBreak(c) ? c : WCHAR(direction > 0 ? c + (k + 1) : c - (k + 1));
    }
    out[i] = 0;
}

}  // namespace

void scrambleText(const WCHAR* text, WCHAR* out) {
    shiftText(text, out, SIZE_MAX, +1);
}
void unscrambleText(const WCHAR* text, WCHAR* out) {
    shiftText(text, out, SIZE_MAX, -1);
}
void unscrambleText(const WCHAR* text, WCHAR* out, size_t outSize) {
    shiftText(text, out, outSize, -1);
}
