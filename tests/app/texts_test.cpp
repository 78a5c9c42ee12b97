// The stored texts: each unscrambles to its readable form, scrambling that form gives the
// stored values back, and the texts fit the buffers and the status line.
#include <gtest/gtest.h>

#include <string>

#include "app/dialogs.h"
#include "app/scramble.h"
#include "tests/app/app_fixture.h"

namespace {

std::u16string unscrambled(const WCHAR* stored) {
    WCHAR out[200];
    unscrambleText(stored, out, 200);
    return out;
}

struct StoredText {
    const WCHAR* stored;
    const char16_t* readable;
    size_t shortest, longest;  // allowed length in characters
};

TEST(StoredTexts, UnscrambleToTheirReadableFormsAndBack) {
    const StoredText texts[] = {
        {StatusPromptText, PromptText, 22, 32},
        {StatusSelectedText, SelectedText, 22, 32},
        {StatusRefusedText, RefusedText, 22, 32},
        {StatusThinkingText, ThinkingText, 22, 32},
        {AboutText1Scrambled, u"Tavrin Chess 1.14\r\nA chess game\r\nfor the handheld", 1,
         AboutText1Units - 1},
        {AboutText2Scrambled,
         u"Move the frame with the\r\ndirection keys and press\r\nAction on a piece, then\r\non its new "
         u"square.",
         1, AboutText2Units - 1},
    };
    for (const StoredText& t : texts) {
        const std::u16string readable = t.readable;
        EXPECT_EQ(unscrambled(t.stored), readable);
        EXPECT_GE(readable.size(), t.shortest);
        EXPECT_LE(readable.size(), t.longest);
        // The source holds the scrambled form, not the readable one.
        EXPECT_NE(std::u16string(t.stored), readable);
        WCHAR again[200];
        scrambleText(t.readable, again);
        EXPECT_EQ(std::u16string(again), std::u16string(t.stored));
    }
}

TEST(StoredTexts, LineBreaksStayAndEveryOtherCharacterMoves) {
    const char16_t text[] = u"ab\r\ncd\n\r zz";
    WCHAR scrambled[sizeof text / 2];
    scrambleText(text, scrambled);
    for (size_t i = 0; text[i]; ++i) {
        if (text[i] == 13 || text[i] == 10)
            EXPECT_EQ(scrambled[i], text[i]) << i;
        else
            EXPECT_GT(scrambled[i], text[i]) << i;  // shifted by key + 1, at least 1
    }
    WCHAR back[sizeof text / 2];
    unscrambleText(scrambled, back);
    EXPECT_EQ(std::u16string(back), std::u16string(text));
}

TEST(StoredTexts, UnscramblingIntoASmallBufferCutsAndTerminates) {
    WCHAR out[5];
    unscrambleText(StatusPromptText, out, 5);
    EXPECT_EQ(std::u16string(out), u"Your");
}

}  // namespace
