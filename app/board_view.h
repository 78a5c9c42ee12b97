// The display side of the game: a copy of the board as cell codes, the cursor and the
// selection, the move texts being entered, the move history, the screen geometry and the piece
// bitmaps. Painting reads only this copy, never the engine's position, so it is safe while the
// worker thread searches.
#pragma once

#include <handheld.h>

#include "engine/board/position.h"

// Cell codes: the low 8 bits hold the piece as the bit numbered by its PieceType.
constexpr int32_t CellPieceMask = 0xFF;
constexpr int32_t CellBlack = 0x100;
constexpr int32_t CellCursor = 0x200;
constexpr int32_t CellSelected = 0x400;

constexpr int32_t cellPiece(PieceType type) {
    return type == NoPiece ? 0 : 1 << type;
}

// 64 cells, the one of column c and row r at index 8c + r. Row 0 is rank 8.
class SquareGrid {
  public:
    SquareGrid();  // the initial position
    virtual ~SquareGrid() = default;

    // Each returns -1 and changes nothing for a column or row outside 0 to 7.
    int32_t setBits(int column, int row, int32_t bits);
    int32_t clearBits(int column, int row, int32_t bits);
    int32_t pieceAt(int column, int row) const;
    int32_t cell(int column, int row) const;  // the whole code (-1 outside the board)
    void setCell(int column, int row, int32_t code);

    int32_t cells[64];
};

constexpr int BoardBitmapCount = 50;  // 12 pieces x 4 backgrounds + 2 empty squares
constexpr int HistoryIconCount = 12;
constexpr int HistoryUnits = 1000;
constexpr int HistoryEntryUnits = 8;
constexpr int HistoryEmptyTop = HistoryUnits - 1;
constexpr int HistoryRowsShown = 10;

class BoardView {
  public:
    BoardView();
    virtual ~BoardView();

    // Cursor, selection and move texts.
    int32_t moveCursorRow(int delta);
    int32_t moveCursorColumn(int delta);
    // The square under a point of the main window's client area; false off the board.
    bool squareAt(int x, int y, int& column, int& row) const;
    // The cursor straight to a square (a tap of the stylus on it).
    int32_t moveCursorTo(int column, int row);
    bool hasSelection() const;
    int32_t select();  // -3 nothing to select, 0 selected or deselected, 1 move texts ready
    char* buildMoveTexts();
    // The grid from the position's piece sets; clears the selection.
    int32_t rebuild(const Position& position);

    // History. sideFlag is 0 for White or CellBlack; piece 0 reads the piece from the
    // engine's board array on the move's from-square.
    int32_t addHistoryEntry(Move move, int32_t sideFlag, PieceType piece);
    void clearHistory();
    int historyEntryCount() const;

    // Bitmaps and drawing.
    int32_t loadBitmaps(HINSTANCE instance);
    void releaseBitmaps();
    int32_t drawBoard(HDC deviceContext);
    HBITMAP squareBitmap(int32_t cell, bool dark) const;
    HBITMAP historyIcon(WCHAR letter, WCHAR side) const;

    int32_t colorSet = 1;
    int32_t historyChanged = 1;
    int32_t showHistory = 1;
    int32_t bitmapsLoaded = 0;
    int32_t promotionPending = 0;
    int32_t boardLeft = 10;
    int32_t boardTop = 12;
    int32_t squareHeight = 16;
    int32_t squareWidth = 16;
    int32_t iconHeight = 0;
    int32_t iconWidth = 0;
    int32_t cursorRow = 6;
    int32_t cursorColumn = 4;
    int32_t selectedRow = -1;
    int32_t selectedColumn = -1;
    char moveText[6] = {};
    char altMoveText[6] = {};
    WCHAR history[HistoryUnits] = {};
    int32_t historyTop = HistoryEmptyTop;
    SquareGrid grid;
    HBITMAP boardBitmaps[BoardBitmapCount] = {};
    HBITMAP historyIcons[HistoryIconCount] = {};
};
