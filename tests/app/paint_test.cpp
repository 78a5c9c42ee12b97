// Painting, read back from the headless frame buffer: the board square by square against the
// bitmap files, the cursor frame, the selection, the coordinates, the history column, the clock
// line and the status line. Texts are compared with the same text drawn by the layer into the
// same place, so the check covers the text, its place and its format.
#include <string>

#include "app/board_view.h"
#include "engine/movegen/move.h"
#include "engine/notation/fen.h"
#include "resources/bitmap_list.h"
#include "tests/app/app_fixture.h"
#include "tests/app/bmp_file.h"

namespace {

using handheld::test::rgb;

BmpImage bitmapFile(int number) {
    for (const BitmapEntry& e : boardBitmapList)
        if (e.number == number) return readBmp(std::string(TAVRIN_BITMAP_FOLDER) + "/" + e.file);
    for (const BitmapEntry& e : iconBitmapList)
        if (e.number == number) return readBmp(std::string(TAVRIN_BITMAP_FOLDER) + "/" + e.file);
    return {};
}

// The number of the bitmap a cell shows, looked up in the list of files.
int bitmapNumberOf(int32_t cell, bool dark, bool twoTone) {
    const int32_t piece = cell & CellPieceMask;
    int type = 0;
    for (int t = 1; t <= 6; ++t)
        if (piece == 1 << t) type = t;
    for (const BitmapEntry& e : boardBitmapList) {
        if (e.twoTone != twoTone || e.dark != dark || e.pieceType != type) continue;
        if (type == 0) return e.number;
        if (e.blackPiece == ((cell & CellBlack) != 0) && e.selected == ((cell & CellSelected) != 0))
            return e.number;
    }
    return -1;
}

class Painting : public AppTest {
  protected:
    void repaint() {
        InvalidateRect(window(), nullptr, FALSE);
        handheld::test::runUntilIdle();
    }
    // Every pixel of the board against the bitmap files; the cursor square's frame left out.
    void expectBoardFromFiles(bool twoTone) {
        const BoardView& v = chessApp.view;
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r < 8; ++r) {
                const bool dark = (c + r) % 2 != 0;
                const int number = bitmapNumberOf(v.grid.cell(c, r), dark, twoTone);
                const BmpImage file = bitmapFile(number);
                ASSERT_TRUE(file.ok()) << number;
                ASSERT_EQ(file.width, 16);
                int wrong = 0;
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 16; ++x) {
                        const bool onFrame = c == v.cursorColumn && r == v.cursorRow &&
                                             (x == 1 || x == 14 || y == 1 || y == 14) && x >= 1 && x <= 14 &&
                                             y >= 1 && y <= 14;
                        if (onFrame) continue;
                        wrong += clientPixel(10 + 16 * c + x, 12 + 16 * r + y) != file.at(x, y);
                    }
                EXPECT_EQ(wrong, 0) << "column " << c << " row " << r << " bitmap " << number;
            }
    }
    std::vector<uint32_t> clientArea(const RECT& r) const {
        std::vector<uint32_t> out;
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x) out.push_back(clientPixel(x, y));
        return out;
    }
    // Compares the area with the text drawn by the layer, in that font and format, on white.
    void expectText(const RECT& area, const std::u16string& text, const LOGFONTW& font, UINT format) {
        const std::vector<uint32_t> drawn = clientArea(area);
        HDC dc = GetDC(window());
        HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        FillRect(dc, &area, white);
        HFONT f = CreateFontIndirectW(&font);
        HGDIOBJ previous = SelectObject(dc, f);
        RECT place = area;
        DrawTextW(dc, text.c_str(), -1, &place, format);
        SelectObject(dc, previous);
        DeleteObject(f);
        ReleaseDC(window(), dc);
        const std::vector<uint32_t> expected = clientArea(area);
        int differing = 0, ink = 0;
        for (size_t i = 0; i < drawn.size(); ++i) {
            differing += drawn[i] != expected[i];
            ink += expected[i] != rgb(255, 255, 255);
        }
        EXPECT_EQ(differing, 0) << "text \"" << std::string(text.begin(), text.end()) << "\"";
        if (!text.empty()) {
            EXPECT_GT(ink, 0);
        }
    }
    void markArea(const RECT& area, COLORREF colour) {
        HDC dc = GetDC(window());
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &area, brush);
        DeleteObject(brush);
        ReleaseDC(window(), dc);
    }
    int pixelsOf(const RECT& area, uint32_t colour) const {
        int n = 0;
        for (uint32_t p : clientArea(area)) n += p == colour;
        return n;
    }
    static LOGFONTW coordinateFont() {
        LOGFONTW f{};
        f.lfHeight = 12;
        f.lfWidth = 4;
        return f;
    }
    static constexpr RECT HistoryArea{138, 12, 176, 140};
};

TEST_F(Painting, TheColourSetOnAManyColourDisplay) {
    startProgram();
    EXPECT_EQ(chessApp.view.colorSet, 1);
    EXPECT_EQ(chessApp.view.bitmapsLoaded, 1);
    EXPECT_EQ(chessApp.view.squareWidth, 16);
    EXPECT_EQ(chessApp.view.squareHeight, 16);
    EXPECT_EQ(chessApp.view.iconWidth, 12);
    EXPECT_EQ(chessApp.view.iconHeight, 12);
    expectBoardFromFiles(false);
    // a8 is light grey, b8 blue; e4 empty and light.
    EXPECT_EQ(clientPixel(10, 12), rgb(192, 192, 192));
    EXPECT_EQ(clientPixel(26, 12), rgb(0, 0, 128));
    EXPECT_EQ(clientPixel(10 + 16 * 4 + 8, 12 + 16 * 4 + 8), rgb(192, 192, 192));
}

TEST_F(Painting, TheTwoToneSetOnASixteenColourDisplay) {
    startProgram(true);
    EXPECT_EQ(chessApp.view.colorSet, 0);
    expectBoardFromFiles(true);
    EXPECT_EQ(clientPixel(10, 12), rgb(255, 255, 255));
    EXPECT_EQ(clientPixel(26, 12), rgb(0, 0, 0));
}

TEST_F(Painting, TheCursorFrame) {
    struct Case {
        bool sixteenColours;
        const char* square;
        uint32_t colour;
    };
    const Case cases[] = {
        {false, "e2", rgb(250, 0, 0)},    {false, "d2", rgb(250, 0, 0)},
        {false, "a8", rgb(250, 0, 0)},    {true, "e2", rgb(0, 0, 0)},  // light square: black
        {true, "d2", rgb(255, 255, 255)},  // dark square: near-white, the nearest palette colour
        {true, "h1", rgb(0, 0, 0)},
    };
    bool first = true;
    for (const Case& c : cases) {
        if (first)
            startProgram(c.sixteenColours);
        else
            restartProgram(c.sixteenColours);
        first = false;
        moveCursorTo(c.square);
        const int column = c.square[0] - 'a', row = '8' - c.square[1];
        const int left = 10 + 16 * column + 1, right = 10 + 16 * (column + 1) - 2;
        const int top = 12 + 16 * row + 1, bottom = 12 + 16 * (row + 1) - 2;
        int off = 0;
        for (int x = left; x <= right; ++x)
            off += (clientPixel(x, top) != c.colour) + (clientPixel(x, bottom) != c.colour);
        for (int y = top; y <= bottom; ++y)
            off += (clientPixel(left, y) != c.colour) + (clientPixel(right, y) != c.colour);
        EXPECT_EQ(off, 0) << c.square << (c.sixteenColours ? " two-tone" : " colour");
        // Every other pixel, inside and around the frame, is the bitmap's.
        expectBoardFromFiles(c.sixteenColours);
    }
}

TEST_F(Painting, ASelectedSquareShowsThePieceOnTheSelectionBackground) {
    for (bool sixteen : {false, true}) {
        if (sixteen)
            restartProgram(true);
        else
            startProgram(false);
        pressAction();  // selects e2 under the cursor
        EXPECT_TRUE(chessApp.view.grid.cell(4, 6) & CellSelected);
        expectBoardFromFiles(sixteen);  // e2 shows the "light selected" bitmap, the frame on top
        if (!sixteen) {
            EXPECT_EQ(clientPixel(10 + 16 * 4, 12 + 16 * 6), rgb(255, 255, 0));
        }
        moveCursorTo("d7");
        pressAction();  // a refused move: the selection stays
        expectBoardFromFiles(sixteen);
    }
}

TEST_F(Painting, TheCoordinatesBesideAndAboveTheBoard) {
    startProgram();
    for (int i = 0; i < 8; ++i) {
        const RECT rank{0, 12 + 16 * i, 10, 28 + 16 * i};
        expectText(rank, std::u16string(1, char16_t(u'8' - i)), coordinateFont(), DT_CENTER | DT_VCENTER);
    }
    for (int i = 0; i < 8; ++i) {
        // The band above the board is cut off by the board at y 12.
        const RECT file{10 + 16 * i, 0, 26 + 16 * i, 12};
        const std::vector<uint32_t> drawn = clientArea(file);
        HDC dc = GetDC(window());
        const RECT full{10 + 16 * i, 0, 26 + 16 * i, 16};
        FillRect(dc, &full, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        LOGFONTW font = coordinateFont();
        HFONT f = CreateFontIndirectW(&font);
        HGDIOBJ previous = SelectObject(dc, f);
        RECT place = full;
        const char16_t letter[2] = {char16_t(u'a' + i), 0};
        DrawTextW(dc, letter, 1, &place, DT_CENTER);
        SelectObject(dc, previous);
        DeleteObject(f);
        ReleaseDC(window(), dc);
        EXPECT_EQ(clientArea(file), drawn) << "file letter " << char('a' + i);
        EXPECT_LT(pixelsOf(file, rgb(255, 255, 255)), 12 * 16);  // some ink
    }
}

TEST_F(Painting, TheClockLineAndTheStatusLine) {
    startProgram();
    chessApp.youClock.totalSeconds = 190;
    chessApp.meClock.totalSeconds = 105;
    repaint();
    const LOGFONTW font = chessApp.viewSettings.font;
    expectText({0, 140, 150, 152}, u"You: 00:03:10   Me: 00:01:45", font, 0);
    expectText({0, 153, 170, 165}, PromptText, font, 0);
    moveCursorTo("e4");
    pressAction();
    expectText({0, 153, 170, 165}, RefusedText, font, 0);
    // A clock of 100 hours or more stays inside the line.
    chessApp.youClock.totalSeconds = 400 * 3600;
    repaint();
    expectText({0, 140, 150, 152}, u"You: 99:59:59   Me: 00:01:45", font, 0);
}

TEST_F(Painting, TheStatusLineIsDrawnOnlyWhenItsTextWasSet) {
    startProgram();
    const RECT status{0, 153, 170, 165};
    markArea(status, RGB(0, 255, 0));
    repaint();
    EXPECT_EQ(pixelsOf(status, rgb(0, 255, 0)), 170 * 12);  // RepaintStatus was cleared by the last paint
    pressAction();                                          // a selection sets the status text again
    EXPECT_EQ(pixelsOf(status, rgb(0, 255, 0)), 0);
    expectText(status, SelectedText, chessApp.viewSettings.font, 0);
}

TEST_F(Painting, TheHistoryColumnShowsTenEntriesAndOnlyWhenItChanged) {
    startProgram();
    // An empty history draws no panel.
    markArea(HistoryArea, RGB(0, 255, 0));
    repaint();
    EXPECT_EQ(pixelsOf(HistoryArea, rgb(0, 255, 0)), 38 * 128);

    // Twelve entries: the ten newest are shown, newest at the top.
    const char* moves[12] = {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "f8c5",
                             "c2c3", "g8f6", "d2d4", "e5d4", "c3d4", "c5b4"};
    const PieceType pieces[12] = {Pawn, Pawn,   Knight, Knight, Bishop, Bishop,
                                  Pawn, Knight, Pawn,   Pawn,   Pawn,   Bishop};
    for (int i = 0; i < 12; ++i) {
        const Square from = (moves[i][1] - '1') * 8 + moves[i][0] - 'a',
                     to = (moves[i][3] - '1') * 8 + moves[i][2] - 'a';
        chessApp.view.addHistoryEntry(makeMoveWord(from, to), i % 2 ? CellBlack : 0, pieces[i]);
    }
    chessApp.view.addHistoryEntry(WhiteKingSideCastle, 0, King);
    chessApp.view.historyChanged = 1;
    repaint();
    EXPECT_EQ(chessApp.view.historyChanged, 0);
    const int iconOf[2][7] = {{0, 178, 174, 170, 172, 168, 176}, {0, 177, 173, 169, 171, 179, 175}};
    for (int i = 0; i < 10; ++i) {
        const WCHAR* entry = chessApp.view.history + chessApp.view.historyTop + 8 * i;
        const int side = entry[0] == u'b';
        const PieceType type = entry[1] == u'O'   ? King
                               : entry[1] == u'P' ? Pawn
                               : entry[1] == u'N' ? Knight
                                                  : Bishop;
        const BmpImage icon = bitmapFile(iconOf[side][type]);
        int wrong = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) wrong += clientPixel(138 + x, 12 + 12 * i + y) != icon.at(x, y);
        EXPECT_EQ(wrong, 0) << "icon of entry " << i;
        const std::u16string text = entry[1] == u'O' ? std::u16string(entry + 1) : std::u16string(entry + 2);
        expectText({150, 12 + 12 * i, 176, 24 + 12 * i}, text, coordinateFont(), DT_BOTTOM);
    }
    EXPECT_EQ(std::u16string(chessApp.view.history + chessApp.view.historyTop + 1), u"O-O");

    // Unchanged since the last paint: the panel is left alone, the board is drawn.
    markArea(HistoryArea, RGB(0, 255, 0));
    markArea({10, 12, 138, 140}, RGB(0, 255, 0));
    repaint();
    EXPECT_EQ(pixelsOf(HistoryArea, rgb(0, 255, 0)), 38 * 128);
    EXPECT_EQ(pixelsOf({10, 12, 138, 140}, rgb(0, 255, 0)), 0);

    // Switched off: not drawn even when changed; switched on again: drawn at once.
    chessApp.view.showHistory = 0;
    chessApp.view.historyChanged = 1;
    repaint();
    EXPECT_EQ(pixelsOf(HistoryArea, rgb(0, 255, 0)), 38 * 128);
    chessApp.view.showHistory = 1;
    repaint();
    EXPECT_EQ(pixelsOf(HistoryArea, rgb(0, 255, 0)), 0);
}

TEST_F(Painting, ALoadedGameIsWhatTheFirstPaintShows) {
    startProgram();
    ASSERT_TRUE(setPositionFromFen("r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4"));
    chessApp.plyCount = 6;  // three moves each, as the game saved them
    ASSERT_EQ(chessApp.saveGame(), ResultOk);
    restartProgram();
    EXPECT_EQ(chessApp.view.grid.pieceAt(7, 3), 32);  // the White queen on h5
    expectBoardFromFiles(false);
}

}  // namespace
