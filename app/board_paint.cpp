// The board view's bitmaps and drawing: the board composed off screen, the history column,
// the cursor frame and the coordinates.
#include <vector>

#include "app/board_view.h"
#include "resources/bitmap_list.h"

namespace {

// Turns cell codes and history entries into pixels. loadBitmaps fills the two handle tables and
// takes the square and icon sizes from the loaded bitmaps, so it has to succeed before drawBoard
// can lay anything out. drawBoard picks a bitmap per cell through squareBitmap and an icon per
// entry through historyIcon, and copies them into the off-screen bitmap. Texts, cursor frame and
// coordinates are then drawn straight on the screen, after the transfer that would otherwise cover
// them.
constexpr int EmptyDarkIndex = 48;
constexpr int EmptyLightIndex = 49;
constexpr int BlackQueenIconIndex = 10;  // icon 179: its size is the history row's
constexpr int HistoryRight = 176;        // right edge of the history column on the screen

// Index in the board bitmap table: per piece (White pawn to king, then Black) the four
// backgrounds dark, dark selected, light, light selected.
int pieceBitmapIndex(PieceType type, bool black, bool dark, bool selected) {
    // A black queen (type 5) on a selected light square gives (6 + 5 - 1) * 4 + 2 + 1 = 43. The
    // highest result is 47, the black king, just below the two empty squares at 48 and 49.
    return ((black ? 6 : 0) + type - 1) * 4 + (dark ? 0 : 2) + (selected ? 1 : 0);
}

PieceType pieceOfLetter(WCHAR letter) {
    switch (letter) {
        case u'P':
            return Pawn;
        case u'N':
            return Knight;
        case u'B':
            return Bishop;
        case u'R':
            return Rook;
        case u'Q':
            return Queen;
        case u'K':
        case u'O':
            return King;  // castling shows the king
        default:
            return NoPiece;
    }
}

LOGFONTW coordinateFont() {
    LOGFONTW font{};
    font.lfHeight = 12;
    font.lfWidth = 4;
    return font;
}

bool isEntryStart(WCHAR unit) {
    return unit == u'w' || unit == u'b';
}

}  // namespace

// Clearing each handle makes a second call harmless and lets this clean up after a load that
// stopped halfway.
void BoardView::releaseBitmaps() {
    for (HBITMAP& b : boardBitmaps) {
        if (b) DeleteObject(b);
        b = nullptr;
    }
    for (HBITMAP& b : historyIcons) {
        if (b) DeleteObject(b);
        b = nullptr;
    }
    bitmapsLoaded = 0;
}

// bitmapsLoaded is set only after both tables are full. After a failure it stays 0, and the
// handles loaded so far are kept until the next load or the destructor releases them.
int32_t BoardView::loadBitmaps(HINSTANCE instance) {
    releaseBitmaps();
    // The list holds two sets of 50 one after the other; colorSet 0 takes the second, entries 50
    // to 99.
    const int first = colorSet ? 0 : BoardBitmapCount;
    for (int i = 0; i < BoardBitmapCount; ++i) {
        boardBitmaps[i] = LoadBitmapW(instance, MAKEINTRESOURCEW(boardBitmapList[first + i].number));
        if (!boardBitmaps[i]) return -2;
    }
    for (int i = 0; i < HistoryIconCount; ++i) {
        historyIcons[i] = LoadBitmapW(instance, MAKEINTRESOURCEW(iconBitmapList[i].number));
        if (!historyIcons[i]) return -2;
    }
    bitmapsLoaded = 1;
    BITMAP info{};
    GetObjectW(boardBitmaps[EmptyLightIndex], sizeof info, &info);
    squareHeight = info.bmHeight;
    squareWidth = info.bmWidth;
    GetObjectW(historyIcons[BlackQueenIconIndex], sizeof info, &info);
    iconHeight = info.bmHeight;
    iconWidth = info.bmWidth;
    return 0;
}

// The cursor bit plays no part here, since drawBoard draws the cursor as a frame. A cell without a
// piece gets the plain empty square, even if its selected bit is set.
HBITMAP BoardView::squareBitmap(int32_t cell, bool dark) const {
    const int32_t piece = cell & CellPieceMask;
    for (PieceType type = Pawn; type <= King; ++type)
        if (piece == cellPiece(type))
            return boardBitmaps[pieceBitmapIndex(type, cell & CellBlack, dark, cell & CellSelected)];
    return boardBitmaps[dark ? EmptyDarkIndex : EmptyLightIndex];
}

// Returns null for an unknown letter or side, and drawBoard then leaves the icon's place white.
HBITMAP BoardView::historyIcon(WCHAR letter, WCHAR side) const {
    const PieceType type = pieceOfLetter(letter);
    if (type == NoPiece || (side != u'w' && side != u'b')) return nullptr;
    return historyIcons[(side == u'b' ? 6 : 0) + type - 1];
}

int32_t BoardView::drawBoard(HDC deviceContext) {
    // The board (and, when it changed, the history column) is composed in a 4-bit bitmap
    // that starts all white and goes to the screen in one transfer, so nothing flickers.
    HDC source = CreateCompatibleDC(deviceContext);
    HDC composer = CreateCompatibleDC(deviceContext);
    const int composeWidth = HistoryRight - boardLeft;
    const int composeHeight = 8 * squareHeight;
    // CreateBitmap expects each row padded to 16 bits. With boardLeft 10 the width is 166 pixels,
    // or 83 bytes, and the formula gives 679 / 16 = 42 words, or 84 bytes.
    const size_t rowBytes = size_t((composeWidth * 4 + 15) / 16) * 2;
    const std::vector<BYTE> whitePixels(rowBytes * size_t(composeHeight), 0xFF);
    HBITMAP composed = CreateBitmap(composeWidth, composeHeight, 1, 4, whitePixels.data());
    HGDIOBJ composerDefault = SelectObject(composer, composed);

    // The same parity as for the squares below: a8 is column 0, row 0 and light; a1 is column 0,
    // row 7 and dark.
    const bool cursorOnDark = (cursorColumn + cursorRow) % 2 != 0;
    const COLORREF cursorColour = colorSet       ? RGB(250, 0, 0)
                                  : cursorOnDark ? RGB(250, 255, 255)
                                                 : RGB(0, 0, 0);
    HPEN cursorPen = CreatePen(PS_SOLID, 1, cursorColour);

    HGDIOBJ sourceDefault = nullptr;
    // Remembers the bitmap the DC started with, so it can be put back at the end. The piece
    // bitmaps outlive this call and must not stay selected in a DC.
    auto selectSource = [&](HBITMAP bitmap) {
        HGDIOBJ previous = SelectObject(source, bitmap);
        if (!sourceDefault) sourceDefault = previous;
    };
    for (int column = 0; column < 8; ++column)
        for (int row = 0; row < 8; ++row) {
            selectSource(squareBitmap(grid.cell(column, row), (column + row) % 2 != 0));
            BitBlt(composer, column * squareWidth, row * squareHeight, squareWidth, squareHeight, source, 0,
                   0, SRCCOPY);
        }

    const LOGFONTW fontRecord = coordinateFont();
    HFONT font = CreateFontIndirectW(&fontRecord);
    HPEN blackPen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ screenPen = SelectObject(deviceContext, blackPen);
    HGDIOBJ screenFont = SelectObject(deviceContext, font);

    // The column is redrawn only when entries exist, they changed and the history is shown.
    // Otherwise the narrower transfer below leaves that part of the screen as it is.
    if (history[historyTop] != 0 && historyChanged && showHistory) {
        historyChanged = 0;
        int shown = 0;
        for (; shown < HistoryRowsShown; ++shown) {
            const int at = historyTop + HistoryEntryUnits * shown;
            // Entries run from the newest at historyTop to the oldest at 991. The next step
            // reaches unit 999, whose zero ends the list.
            if (at >= HistoryUnits || !isEntryStart(history[at])) break;
            if (HBITMAP icon = historyIcon(history[at + 1], history[at])) {
                selectSource(icon);
                BitBlt(composer, 8 * squareWidth, shown * iconHeight, iconWidth, iconHeight, source, 0, 0,
                       SRCCOPY);
            }
        }
        BitBlt(deviceContext, boardLeft, boardTop, composeWidth, composeHeight, composer, 0, 0, SRCCOPY);
        for (int i = 0; i < shown; ++i) {
            const WCHAR* entry = history + historyTop + HistoryEntryUnits * i;
            // The icon replaces the piece letter, so "bQd8-h4" shows as "d8-h4". Castling has no
            // separate letter and keeps its leading O.
            const WCHAR* text = entry[1] == u'O' ? entry + 1 : entry + 2;
            RECT place{boardLeft + 8 * squareWidth + iconWidth, boardTop + i * iconHeight, HistoryRight,
                       boardTop + (i + 1) * iconHeight};
            DrawTextW(deviceContext, text, -1, &place, DT_BOTTOM);
        }
    } else {
        BitBlt(deviceContext, boardLeft, boardTop, 8 * squareWidth, 8 * squareHeight, composer, 0, 0,
               SRCCOPY);
    }

    // The frame lies one pixel inside the square: with boardLeft 10 and width 16, column 4 covers
    // 74 to 89 and the frame runs from 75 to 88.
    const LONG left = boardLeft + squareWidth * cursorColumn + 1;
    const LONG right = boardLeft + squareWidth * (cursorColumn + 1) - 2;
    const LONG top = boardTop + squareHeight * cursorRow + 1;
    const LONG bottom = boardTop + squareHeight * (cursorRow + 1) - 2;
    const POINT frame[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    HGDIOBJ previousPen = SelectObject(deviceContext, cursorPen);
    Polyline(deviceContext, frame, 5);
    SelectObject(deviceContext, previousPen);

    // A bitmap cannot be deleted properly while it is selected, so the default goes back in first.
    SelectObject(composer, composerDefault);
    DeleteObject(composed);
    if (sourceDefault) SelectObject(source, sourceDefault);
    DeleteDC(composer);
    DeleteDC(source);
    DeleteObject(cursorPen);

    for (int i = 0; i < 8; ++i) {
        const WCHAR rank[2] = {WCHAR(u'8' - i), 0};
        RECT band{0, boardTop + i * squareHeight, boardLeft, boardTop + (i + 1) * squareHeight};
        DrawTextW(deviceContext, rank, 1, &band, DT_CENTER | DT_VCENTER);
    }
    for (int i = 0; i < 8; ++i) {
        const WCHAR file[2] = {WCHAR(u'a' + i), 0};
        RECT band{boardLeft + i * squareWidth, 0, boardLeft + (i + 1) * squareWidth, squareHeight};
        DrawTextW(deviceContext, file, 1, &band, DT_CENTER);
    }

    // Pen and font are taken out of the caller's DC before they are deleted.
    SelectObject(deviceContext, screenPen);
    SelectObject(deviceContext, screenFont);
    DeleteObject(blackPen);
    DeleteObject(font);
    return 0;
}
