// The board view's model: grid, cursor, selection, move texts and history.
#include "app/board_view.h"

#include <cstring>

#include "engine/board/bits.h"
#include "engine/movegen/move.h"

namespace {

constexpr bool onBoard(int column, int row) {
    return column >= 0 && column < 8 && row >= 0 && row < 8;
}
constexpr int cellIndex(int column, int row) {
    return 8 * column + row;
}

constexpr char fileLetter(int column) {
    return char('a' + column);
}
// Rows count down from the top of the board, so row 0 gives '8' and row 7 gives '1'.
constexpr char rankDigit(int row) {
    return char('8' - row);
}

// Indexed by PieceType; the blank at index 0 stands for NoPiece.
constexpr const char PieceLetters[] = " PNBRQK";

// The pieces of the back rank, a to h.
constexpr PieceType BackRank[8] = {Rook, Knight, Bishop, Queen, King, Bishop, Knight, Rook};

}  // namespace

SquareGrid::SquareGrid() {
    std::memset(cells, 0, sizeof cells);
    for (int column = 0; column < 8; ++column) {
        cells[cellIndex(column, 0)] = cellPiece(BackRank[column]) | CellBlack;
        cells[cellIndex(column, 1)] = cellPiece(Pawn) | CellBlack;
        cells[cellIndex(column, 6)] = cellPiece(Pawn);
        cells[cellIndex(column, 7)] = cellPiece(BackRank[column]);
    }
}

// Returns the cell's whole new code, with the bits it already had kept.
int32_t SquareGrid::setBits(int column, int row, int32_t bits) {
    if (!onBoard(column, row)) return -1;
    return cells[cellIndex(column, row)] |= bits;
}

int32_t SquareGrid::clearBits(int column, int row, int32_t bits) {
    if (!onBoard(column, row)) return -1;
    return cells[cellIndex(column, row)] &= ~bits;
}

int32_t SquareGrid::pieceAt(int column, int row) const {
    if (!onBoard(column, row)) return -1;
    return cells[cellIndex(column, row)] & CellPieceMask;
}

int32_t SquareGrid::cell(int column, int row) const {
    if (!onBoard(column, row)) return -1;
    return cells[cellIndex(column, row)];
}

// Replaces the whole code, cursor and selection flags included, so a caller that wants them kept
// must set them again.
void SquareGrid::setCell(int column, int row, int32_t code) {
    if (onBoard(column, row)) cells[cellIndex(column, row)] = code;
}

BoardView::BoardView() {
    // The grid's own constructor places only pieces, so the cursor's flag is added here, on e2 by
    // the default fields.
    grid.setBits(cursorColumn, cursorRow, CellCursor);
}

BoardView::~BoardView() {
    releaseBitmaps();
}

// A step off the board leaves the cursor where it is and still returns 0. The flag is cleared
// before cursorRow changes, because clearing needs the old square; otherwise two cells would show
// a cursor.
int32_t BoardView::moveCursorRow(int delta) {
    const int row = cursorRow + delta;
    if (row < 0 || row > 7) return 0;
    grid.clearBits(cursorColumn, cursorRow, CellCursor);
    cursorRow = row;
    grid.setBits(cursorColumn, cursorRow, CellCursor);
    return 0;
}

int32_t BoardView::moveCursorColumn(int delta) {
    const int column = cursorColumn + delta;
    if (column < 0 || column > 7) return 0;
    grid.clearBits(cursorColumn, cursorRow, CellCursor);
    cursorColumn = column;
    grid.setBits(cursorColumn, cursorRow, CellCursor);
    return 0;
}

bool BoardView::squareAt(int x, int y, int& column, int& row) const {
    // Points left of or above the board must be refused before the division: it rounds towards
    // zero, so with a width of 16 an offset of -5 would give column 0.
    if (squareWidth <= 0 || squareHeight <= 0 || x < boardLeft || y < boardTop) return false;
    column = (x - boardLeft) / squareWidth;
    row = (y - boardTop) / squareHeight;
    // Beyond the right or bottom edge, column and row have already been written, so callers may
    // use them only after a true result.
    return column < 8 && row < 8;
}

int32_t BoardView::moveCursorTo(int column, int row) {
    if (column < 0 || column > 7 || row < 0 || row > 7) return 0;
    grid.clearBits(cursorColumn, cursorRow, CellCursor);
    cursorColumn = column;
    cursorRow = row;
    grid.setBits(cursorColumn, cursorRow, CellCursor);
    return 0;
}

bool BoardView::hasSelection() const {
    return onBoard(selectedColumn, selectedRow);
}

// The first call picks the square under the cursor, a second on the same square drops it, and one
// on another square builds the move texts. The selection stays in place after that, so a refused
// move can be tried again with another target; rebuild clears it.
int32_t BoardView::select() {
    if (!hasSelection()) {
        if (grid.pieceAt(cursorColumn, cursorRow) == 0) return -3;
        selectedRow = cursorRow;
        selectedColumn = cursorColumn;
        grid.setBits(selectedColumn, selectedRow, CellSelected);
        return 0;
    }
    if (cursorRow == selectedRow && cursorColumn == selectedColumn) {
        grid.clearBits(selectedColumn, selectedRow, CellSelected);
        selectedRow = -1;
        selectedColumn = -1;
        return 0;
    }
    buildMoveTexts();
    return moveText[0] != 0 ? 1 : -3;
}

char* BoardView::buildMoveTexts() {
    promotionPending = 0;
    std::memset(moveText, 0, sizeof moveText);
    std::memset(altMoveText, 0, sizeof altMoveText);
    if (!hasSelection()) return moveText;

    // The mask removes the colour bit, so one comparison serves both sides' pieces.
    const int32_t piece = grid.pieceAt(selectedColumn, selectedRow);
    // A pawn move is written as both squares: from column 4, row 6 to column 4, row 4 gives
    // "e2e4".
    if (piece == cellPiece(Pawn)) {
        moveText[0] = fileLetter(selectedColumn);
        moveText[1] = rankDigit(selectedRow);
        moveText[2] = fileLetter(cursorColumn);
        moveText[3] = rankDigit(cursorRow);
        const bool promotes = (selectedRow == 1 && cursorRow == 0) || (selectedRow == 6 && cursorRow == 7);
        if (promotes) {
            // A queen is the default; ChessApp::onActionKey overwrites this letter with the one
            // chosen in the dialog.
            moveText[4] = 'Q';
            promotionPending = 1;
        }
        return moveText;
    }
    // Other pieces get two spellings, one with the file they leave and one with the rank: a knight
    // from g1 to f3 gives "Ngf3" and "N1f3". onActionKey tries the second only when the first is
    // not accepted.
    for (PieceType type = Knight; type <= King; ++type) {
        if (piece != cellPiece(type)) continue;
        const char letter = PieceLetters[type];
        moveText[0] = letter;
        moveText[1] = fileLetter(selectedColumn);
        moveText[2] = fileLetter(cursorColumn);
        moveText[3] = rankDigit(cursorRow);
        altMoveText[0] = letter;
        altMoveText[1] = rankDigit(selectedRow);
        altMoveText[2] = fileLetter(cursorColumn);
        altMoveText[3] = rankDigit(cursorRow);
    }
    return moveText;
}

int32_t BoardView::rebuild(const Position& position) {
    for (Square s = 0; s < 64; ++s) {
        int32_t code = 0;
        for (Side side = White; side <= Black && code == 0; ++side)
            for (PieceType type = Pawn; type <= King; ++type)
                if (position.pieces[side][type] & setMask[s]) {
                    code = cellPiece(type) | (side == Black ? CellBlack : 0);
                    break;
                }
        // The engine counts rows from rank 1 and the grid from rank 8, hence 7 minus the row.
        grid.setCell(columnOf(s), 7 - rowOf(s), code);
    }
    // The loop overwrote every cell, flags included: the cursor's flag is put back, and the
    // selection's fields are reset to match its lost flag.
    grid.setBits(cursorColumn, cursorRow, CellCursor);
    selectedRow = -1;
    selectedColumn = -1;
    return 0;
}

// Entries fill the buffer from the end towards the front, so historyTop is the newest one. Each
// takes 8 units: side letter, text and closing zero, such as "wPe2-e4".
int32_t BoardView::addHistoryEntry(Move move, int32_t sideFlag, PieceType piece) {
    // The buffer holds 124 entries. A longer game keeps the newest ones: the oldest entry
    // (at the end of the buffer) makes room for the new one at the front.
    if (historyTop < HistoryEntryUnits) {
        // With 124 entries historyTop is 7 and oldest is 991: units 7 to 990 move up by 8, over
        // the oldest entry. historyTop stays 7, and the zero at unit 999 is untouched.
        const int oldest = HistoryEmptyTop - HistoryEntryUnits;
        std::memmove(history + historyTop + HistoryEntryUnits, history + historyTop,
                     size_t(oldest - historyTop) * sizeof(WCHAR));
    } else {
        historyTop -= HistoryEntryUnits;
    }
    WCHAR* entry = history + historyTop;
    std::memset(entry, 0, HistoryEntryUnits * sizeof(WCHAR));
    entry[0] = sideFlag == CellBlack ? u'b' : u'w';

    const Square from = moveFrom(move), to = moveTo(move);
    if (isCastling(move)) {
        const char16_t* text = to == 6 || to == 62 ? u"O-O" : u"O-O-O";
        for (int i = 0; text[i]; ++i) entry[1 + i] = text[i];
        return 0;
    }
    // This works only while the piece still stands on its from-square. For the computer's move,
    // already made by then, finishComputerMove passes the piece instead.
    if (piece == NoPiece) piece = pos.board[from];
    // Keeps the index within PieceLetters; an unexpected value is shown as a blank.
    if (piece < NoPiece || piece > King) piece = NoPiece;
    entry[1] = WCHAR(PieceLetters[piece]);
    entry[2] = WCHAR(u'a' + columnOf(from));
    entry[3] = WCHAR(u'1' + rowOf(from));
    entry[4] = u'-';
    entry[5] = WCHAR(u'a' + columnOf(to));
    entry[6] = WCHAR(u'1' + rowOf(to));
    entry[7] = 0;
    return 0;
}

void BoardView::clearHistory() {
    // Old entries stay in the buffer; moving the top is what empties the history.
    historyTop = HistoryEmptyTop;
    history[HistoryEmptyTop] = 0;
}

int BoardView::historyEntryCount() const {
    // For example, a top of 983 gives (999 - 983) / 8 = 2 entries.
    return (HistoryEmptyTop - historyTop) / HistoryEntryUnits;
}
