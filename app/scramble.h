// The stored texts of the program (status line, About box) are kept scrambled and turned back
// into readable text only when they are shown.
#pragma once

#include <handheld.h>

// Both take a zero-terminated text and write a zero-terminated result of the same length into
// out, which must have room for it (out may be the text itself). Line breaks stay as they are;
// every other character is shifted by one more than the key, which walks a fixed cycle.
void scrambleText(const WCHAR* text, WCHAR* out);
void unscrambleText(const WCHAR* text, WCHAR* out);
// The same for a destination of outSize units: a longer text is cut off (and terminated).
void unscrambleText(const WCHAR* text, WCHAR* out, size_t outSize);

// The stored texts, scrambled.
extern const WCHAR StatusPromptText[];
extern const WCHAR StatusSelectedText[];
extern const WCHAR StatusRefusedText[];
extern const WCHAR StatusThinkingText[];
extern const WCHAR AboutText1Scrambled[];
extern const WCHAR AboutText2Scrambled[];
