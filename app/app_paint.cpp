// The paint routine of the main window: the board (with the history column), the clock line
// and the status line.
#include "app/chess_app.h"

namespace {

// Draws the parts of the window whose bits are set in repaintFlags: the board, the clock line
// right below it, then the status line one pixel lower. The board and clock bits stay set here, so
// later paints draw those parts again, while the status bit is cleared once its text is out.
// Loading the bitmaps sets squareHeight, so it comes before the two lines are placed.
constexpr LONG ClockLineRight = 150;
constexpr LONG StatusLineRight = 170;

// The height of a line in the view font: the record's height when it gives one; for a
// default (0) or character (negative) height, what the font measures.
LONG lineHeight(HDC dc, const LOGFONTW& font) {
    if (font.lfHeight > 0) return font.lfHeight;
    // Measures with the font selected in dc, so both callers select the view font first.
    SIZE size{};
    GetTextExtentPoint32W(dc, u"0", 1, &size);
    return size.cy;
}

WCHAR* append(WCHAR* out, const WCHAR* text) {
    while (*text) *out++ = *text++;
    *out = 0;
    return out;
}

}  // namespace

int32_t ChessApp::paint(HDC deviceContext) {
    if (repaintFlags & RepaintBoard) {
        if (!view.bitmapsLoaded) {
            const int colours = GetDeviceCaps(deviceContext, NUMCOLORS);
            // NUMCOLORS is -1 on devices with more than 8 bits per pixel, which selects set 1.
            view.colorSet = colours >= 1 && colours <= 16 ? 0 : 1;
            view.loadBitmaps(instance);
            if (!view.bitmapsLoaded) {
                closeForLackOfMemory();
                return ResultNoResource;
            }
        }
        view.drawBoard(deviceContext);
    }
    if (repaintFlags & RepaintClocks) drawClockLine(deviceContext);

    HFONT font = CreateFontIndirectW(&viewSettings.font);
    HGDIOBJ previousFont = SelectObject(deviceContext, font);
    if (repaintFlags & RepaintStatus) {
        const LONG height = lineHeight(deviceContext, viewSettings.font);
        // With boardTop 12, squares of 16 and a height of 12, this is 12 + 128 + 12 + 1 = 153.
        const LONG top = view.boardTop + 8 * view.squareHeight + height + 1;
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        HGDIOBJ previousPen = SelectObject(deviceContext, pen);
        Rectangle(deviceContext, 0, top, StatusLineRight, top + height);
        RECT box{0, top, StatusLineRight, top + height};
        DrawTextW(deviceContext, statusText, -1, &box, 0);
        SelectObject(deviceContext, previousPen);
        DeleteObject(pen);
        repaintFlags &= ~RepaintStatus;
    }
    SelectObject(deviceContext, previousFont);
    DeleteObject(font);
    return ResultOk;
}

int32_t ChessApp::drawClockLine(HDC deviceContext) {
    HFONT font = CreateFontIndirectW(&viewSettings.font);
    HGDIOBJ previousFont = SelectObject(deviceContext, font);
    WCHAR you[9], me[9];
    youClock.format(you);
    meClock.format(me);
    // With times of up to 8 units the line needs 5 + 8 + 7 + 8 + 1 = 29 units.
    WCHAR line[32];
    WCHAR* end = append(line, u"You: ");
    end = append(end, you);
    end = append(end, u"   Me: ");
    append(end, me);
    const LONG top = view.boardTop + 8 * view.squareHeight;
    RECT place{0, top, ClockLineRight, top + lineHeight(deviceContext, viewSettings.font)};
    DrawTextW(deviceContext, line, -1, &place, 0);
    SelectObject(deviceContext, previousFont);
    DeleteObject(font);
    return ResultOk;
}
