// Text: placement by format flags, clipping, the opaque background, and the LOGFONTW fields.
#include <vector>

#include "fixture.h"

namespace platform_test {
namespace {

// Draws short texts into a small white bitmap and judges the result by the pixels that differ from
// the background, gathered as a bounding box and a count. The fixture keeps one memory DC with the
// bitmap selected for the length of a test. Its draw helper clears the bitmap, selects a temporary
// font, draws and returns the ink, so tests compare the inks of several calls. Text colour set on
// the DC lasts from one draw to the next, and so does the transparent mode that draw sets.
struct Ink {
    // The box starts inside out, so the first ink pixel sets all four edges. Right and bottom are
    // inclusive, and with a count of 0 the edges mean nothing.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1, count = 0;
    bool any() const { return count > 0; }
};

class TextTest : public LayerTest {
  protected:
    static constexpr int W = 120, H = 40;
    void SetUp() override {
        LayerTest::SetUp();
        dc = CreateCompatibleDC(nullptr);
        // CreateBitmap takes rows padded to 16 bits. A row here is 120 * 3 = 360 bytes, already
        // even; an odd width would need a padding byte per row.
        std::vector<BYTE> white(size_t(W) * H * 3, 0xFF);
        bitmap = CreateBitmap(W, H, 1, 24, white.data());
        SelectObject(dc, bitmap);
    }
    void TearDown() override {
        DeleteDC(dc);
        DeleteObject(bitmap);
        LayerTest::TearDown();
    }
    void clear(COLORREF colour = RGB(255, 255, 255)) {
        HBRUSH b = CreateSolidBrush(colour);
        RECT r{0, 0, W, H};
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    // Any colour other than exactly the background counts as ink, blended edge shades included, so
    // the argument must match the colour last passed to clear.
    Ink ink(COLORREF background = RGB(255, 255, 255)) {
        Ink k;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (GetPixel(dc, x, y) != background) {
                    k.left = std::min(k.left, x), k.right = std::max(k.right, x);
                    k.top = std::min(k.top, y), k.bottom = std::max(k.bottom, y);
                    ++k.count;
                }
        return k;
    }
    // The rectangle is passed by value, so whatever DrawTextW does to it stays here and callers
    // can reuse theirs. Without a font argument an all-zero LOGFONTW is used.
    Ink draw(LPCWSTR text, RECT r, UINT format, const LOGFONTW& lf = LOGFONTW{}) {
        clear();
        HFONT f = CreateFontIndirectW(&lf);
        HGDIOBJ old = SelectObject(dc, f);
        SetBkMode(dc, TRANSPARENT);
        DrawTextW(dc, text, -1, &r, format);
        // The previous font goes back before the temporary one is deleted, so the DC never holds a
        // deleted font.
        SelectObject(dc, old);
        DeleteObject(f);
        return ink();
    }
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
};

TEST_F(TextTest, FormatFlagsPlaceTheTextInItsRectangle) {
    RECT r{10, 4, 110, 36};
    Ink left = draw(u"ab", r, DT_LEFT);
    Ink centre = draw(u"ab", r, DT_CENTER);
    Ink right = draw(u"ab", r, DT_RIGHT);
    Ink vcentre = draw(u"ab", r, DT_VCENTER | DT_SINGLELINE);
    Ink bottom = draw(u"ab", r, DT_BOTTOM | DT_SINGLELINE);
    Ink bottomPlain = draw(u"ab", r, DT_BOTTOM);
    // Empty inks are ruled out first, since their starting edges would make the comparisons below
    // meaningless.
    ASSERT_TRUE(left.any() && centre.any() && right.any() && vcentre.any() && bottom.any());
    EXPECT_GE(left.left, 10);
    EXPECT_LE(left.left, 12);
    // The middle of columns 10 to 110 is 60. The tolerance allows for uneven space beside the
    // glyphs and for rounding to whole pixels.
    EXPECT_NEAR((centre.left + centre.right) / 2.0, 60, 2.5);
    // The right edge of a RECT is exclusive: with 110 the last usable column is 109. In the same
    // way row 35 is the last above bottom 36.
    EXPECT_LE(right.right, 109);
    EXPECT_GE(right.right, 106);
    EXPECT_LT(left.top, 10) << "top alignment by default";
    EXPECT_NEAR((vcentre.top + vcentre.bottom) / 2.0, 20, 3);
    EXPECT_LE(bottom.bottom, 35);
    EXPECT_GE(bottom.bottom, 30);
    EXPECT_EQ(bottomPlain.bottom, bottom.bottom) << "one line of text is aligned without DT_SINGLELINE too";
}

TEST_F(TextTest, TextIsClippedToTheRectangleUnlessNoClip) {
    // With exclusive edges the last permitted column is 39 and the last row 21. The text is far
    // wider than the 30 columns, so clipping must really cut it.
    RECT r{10, 10, 40, 22};
    Ink clipped = draw(u"a long line that runs far past the box", r, 0);
    EXPECT_GE(clipped.left, 10);
    EXPECT_LE(clipped.right, 39);
    EXPECT_GE(clipped.top, 10);
    EXPECT_LE(clipped.bottom, 21);
    Ink free = draw(u"a long line that runs far past the box", r, DT_NOCLIP);
    EXPECT_GT(free.right, 60);
}

TEST_F(TextTest, OpaqueBackgroundCoversTheTextCellsOnlyByDefault) {
    clear(RGB(0, 0, 0));
    RECT r{0, 0, W, H};
    // Drawn directly, because the draw helper would switch to transparent mode and clear to white,
    // which hides an opaque white background.
    DrawTextW(dc, u"00:01", -1, &r, 0);  // default: black text on an opaque white background
    SIZE size;
    GetTextExtentPoint32W(dc, u"00:01", 5, &size);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, size.cx - 1, size.cy - 1), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, size.cx + 1, 2), RGB(0, 0, 0)) << "beyond the text the old pixels stay";
    EXPECT_EQ(GetPixel(dc, 2, size.cy + 1), RGB(0, 0, 0));
}

TEST_F(TextTest, LogfontHeightWidthWeightAndSlantChangeTheGlyphs) {
    RECT r{0, 0, W, H};
    LOGFONTW base{};
    base.lfHeight = 12;
    Ink normal = draw(u"Hx", r, 0, base);
    LOGFONTW tall = base;
    tall.lfHeight = 24;
    Ink big = draw(u"Hx", r, 0, tall);
    // The cell height doubles but only a growth above one half is asked for, as glyph heights
    // round to whole pixels: a normal extent of 8 requires more than 12.
    EXPECT_GT(big.bottom - big.top, (normal.bottom - normal.top) * 3 / 2);
    LOGFONTW narrow = base;
    narrow.lfWidth = 4;
    LOGFONTW wide = base;
    wide.lfWidth = 10;
    // Both texts start at the same left edge, so the rightmost ink column stands in for the width.
    EXPECT_LT(draw(u"Hxxxx", r, 0, narrow).right, draw(u"Hxxxx", r, 0, wide).right);
    LOGFONTW bold = base;
    bold.lfWeight = FW_BOLD;
    EXPECT_GT(draw(u"Hx", r, 0, bold).count, normal.count);
    LOGFONTW italic = base;
    italic.lfItalic = 1;
    // A single l is little more than an upright stroke, so a slant shows directly as a wider box.
    Ink slanted = draw(u"l", r, 0, italic);
    Ink upright = draw(u"l", r, 0, base);
    EXPECT_GT(slanted.right - slanted.left, upright.right - upright.left);
    LOGFONTW zero{};
    Ink defaults = draw(u"Hx", r, 0, zero);
    EXPECT_EQ(defaults.count, normal.count) << "height 0 means the default 12-pixel cell";
}

TEST_F(TextTest, CellHeightMatchesAPositiveLogfontHeight) {
    for (LONG h : {10, 12, 14, 16, 20}) {
        LOGFONTW lf{};
        lf.lfHeight = h;
        HFONT f = CreateFontIndirectW(&lf);
        HGDIOBJ old = SelectObject(dc, f);
        SIZE s;
        GetTextExtentPoint32W(dc, u"Ag", 2, &s);
        // The measured height may fall one pixel short of the request: for 12, both 11 and 12
        // pass.
        EXPECT_LE(s.cy, h);
        EXPECT_GE(s.cy, h - 1);
        SelectObject(dc, old);
        DeleteObject(f);
    }
}

TEST_F(TextTest, RenderingIsDeterministic) {
    RECT r{0, 0, W, H};
    LOGFONTW lf{};
    lf.lfHeight = 12;
    lf.lfWidth = 4;
    draw(u"You: 00:03:10   Me: 00:01:45", r, 0, lf);
    // All pixels are kept, not just the ink, because two different renderings could share the same
    // box and count.
    std::vector<COLORREF> first;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) first.push_back(GetPixel(dc, x, y));
    draw(u"You: 00:03:10   Me: 00:01:45", r, 0, lf);
    size_t i = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) ASSERT_EQ(GetPixel(dc, x, y), first[i++]);
}

TEST_F(TextTest, TheSameTextDrawnAgainTakesTheNewColourAndPlace) {
    RECT r{0, 0, W, H};
    SetTextColor(dc, RGB(200, 0, 0));
    Ink red = draw(u"Check", r, 0);
    SetTextColor(dc, RGB(0, 0, 200));
    // The text and font are the same as for the red drawing, so a glyph image reused with its old
    // colour would show up here.
    Ink blue = draw(u"Check", r, 0);
    EXPECT_EQ(blue.count, red.count);
    int reddish = 0, bluish = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            // White and grey have equal red and blue and count for neither side. Every ink pixel
            // must therefore lean to blue, and none may keep the earlier red.
            reddish += GetRValue(c) > GetBValue(c);
            bluish += GetBValue(c) > GetRValue(c);
        }
    EXPECT_EQ(reddish, 0);
    EXPECT_EQ(bluish, red.count);
    Ink moved = draw(u"Check", RECT{30, 10, W, H}, 0);
    // Moving the rectangle by (30, 10) must move the ink by exactly that much.
    EXPECT_EQ(moved.left, red.left + 30);
    EXPECT_EQ(moved.top, red.top + 10);
}

TEST_F(TextTest, ManyDifferentTextsLeaveTheFirstOneDrawnAsBefore) {
    RECT r{0, 0, W, H};
    draw(u"You: 00:00:00", r, 0);
    std::vector<COLORREF> first;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) first.push_back(GetPixel(dc, x, y));
    SIZE before{};
    GetTextExtentPoint32W(dc, u"You: 00:00:00", 13, &before);
    // An hour of clock lines, as the game's clock shows them.
    for (int second = 1; second < 3600; second += 7) {
        char16_t line[] = u"You: 00:00:00";
        // Indexes 8 and 9 are the minute digits, 11 and 12 the second digits. For second = 750
        // they become 1, 2 and 3, 0, which reads 00:12:30.
        line[8] = char16_t(u'0' + second / 600), line[9] = char16_t(u'0' + second / 60 % 10);
        line[11] = char16_t(u'0' + second % 60 / 10), line[12] = char16_t(u'0' + second % 10);
        draw(line, r, 0);
    }
    draw(u"You: 00:00:00", r, 0);
    size_t i = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) ASSERT_EQ(GetPixel(dc, x, y), first[i++]) << x << "," << y;
    SIZE after{};
    GetTextExtentPoint32W(dc, u"You: 00:00:00", 13, &after);
    EXPECT_EQ(after.cx, before.cx);
    EXPECT_EQ(after.cy, before.cy);
}

TEST_F(TextTest, LineBreaksWordWrapAndMeasuring) {
    RECT r{0, 0, W, H};
    // DT_CALCRECT measures without drawing and rewrites the rectangle, so each measurement gets
    // its own. The return value is the text height, here that of one line.
    int one = DrawTextW(dc, u"one", -1, &r, DT_CALCRECT);
    RECT two{0, 0, W, H};
    // The pair \r\n must count as one break; counted as two it would give three line heights.
    EXPECT_EQ(DrawTextW(dc, u"one\r\ntwo", -1, &two, DT_CALCRECT), 2 * one);
    RECT narrow{0, 0, 40, H};
    // At 40 pixels wide no two of the words share a line, hence three lines.
    EXPECT_EQ(DrawTextW(dc, u"three words here", -1, &narrow, DT_CALCRECT | DT_WORDBREAK), 3 * one);
    Ink centred = draw(u"I won!\r\nDo you", RECT{0, 0, W, H}, DT_CENTER);
    EXPECT_GT(centred.bottom, one) << "the second line is drawn below the first";
}

}  // namespace
}  // namespace platform_test
