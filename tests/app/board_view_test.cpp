// The board view's model: the grid, the cursor, selection and move texts, the rebuild from the
// position, the history entries and the clock format.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/board_view.h"
#include "app/game_clock.h"
#include "engine/board/bits.h"
#include "engine/movegen/move.h"
#include "engine/notation/fen.h"

namespace {

// Numbers squares from a1 = 0 to h8 = 63, rank by rank: "e7" gives 6 * 8 + 4 = 52.
Square squareOf(const char* name) {
    return (name[1] - '1') * 8 + (name[0] - 'a');
}

// The cursor is held twice, as column and row and as a CellCursor bit in the grid. The old bit is
// cleared while the fields still name the old cell; otherwise two cells would be marked.
void placeCursor(BoardView& view, const char* square) {
    view.grid.clearBits(view.cursorColumn, view.cursorRow, CellCursor);
    view.cursorColumn = square[0] - 'a';
    view.cursorRow = '8' - square[1];
    view.grid.setBits(view.cursorColumn, view.cursorRow, CellCursor);
}

TEST(SquareGrid, StartsWithTheInitialPositionAndRefusesCellsOffTheBoard) {
    SquareGrid grid;
    // A piece is stored as 1 shifted left by its type: 2 pawn, 4 knight, 8 bishop, 16 rook, 32
    // queen, 64 king. The side is a separate flag.
    const int32_t backRank[8] = {16, 4, 8, 32, 64, 8, 4, 16};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(grid.cell(c, 0), backRank[c] | CellBlack);
        EXPECT_EQ(grid.cell(c, 1), 2 | CellBlack);
        for (int r = 2; r < 6; ++r) EXPECT_EQ(grid.cell(c, r), 0);
        EXPECT_EQ(grid.cell(c, 6), 2);
        EXPECT_EQ(grid.cell(c, 7), backRank[c]);
    }
    EXPECT_EQ(grid.cells[8 * 3 + 7], 32);  // column d, row 7: the White queen, cell 8c + r
    // The range check matters because cells are numbered 8c + r: column 0, row 8 would be index 8,
    // which is the real cell of column 1, row 0. A check of the index alone would let that pass.
    for (auto [c, r] : {std::pair{-1, 0}, {8, 0}, {0, -1}, {0, 8}}) {
        EXPECT_EQ(grid.setBits(c, r, CellSelected), -1);
        EXPECT_EQ(grid.clearBits(c, r, CellSelected), -1);
        EXPECT_EQ(grid.pieceAt(c, r), -1);
    }
    // Both setBits and clearBits return the cell's new value, while pieceAt returns the piece bit
    // without the flags.
    EXPECT_EQ(grid.setBits(4, 0, CellSelected), 64 | CellBlack | CellSelected);
    EXPECT_EQ(grid.pieceAt(4, 0), 64);
    EXPECT_EQ(grid.clearBits(4, 0, CellSelected | CellBlack), 64);
}

TEST(BoardView, CursorStartsOnE2AndStopsAtTheEdges) {
    BoardView view;
    EXPECT_EQ(view.cursorColumn, 4);
    EXPECT_EQ(view.cursorRow, 6);
    EXPECT_TRUE(view.grid.cell(4, 6) & CellCursor);
    // Ten steps are more than the board has from any cell, so the cursor must stop at the edge:
    // wrapping round from row 6 would end on row 4 instead of 0.
    for (int i = 0; i < 10; ++i) view.moveCursorRow(-1);
    EXPECT_EQ(view.cursorRow, 0);
    for (int i = 0; i < 10; ++i) view.moveCursorColumn(1);
    EXPECT_EQ(view.cursorColumn, 7);
    for (int i = 0; i < 10; ++i) view.moveCursorRow(1);
    EXPECT_EQ(view.cursorRow, 7);
    for (int i = 0; i < 10; ++i) view.moveCursorColumn(-1);
    EXPECT_EQ(view.cursorColumn, 0);
    // Counts the marks on the whole grid, because a move that forgot to clear its old cell would
    // leave a trail that the cursor fields do not show.
    int marked = 0;
    for (int32_t cell : view.grid.cells) marked += (cell & CellCursor) != 0;
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(view.grid.cell(0, 7) & CellCursor);
}

TEST(BoardView, SelectsAnyPieceRefusesAnEmptySquareAndDeselects) {
    BoardView view;
    placeCursor(view, "e4");
    // The result tells what happened: -3 for an empty square with nothing selected, 0 for a piece
    // selected or deselected, 1 for a finished move text.
    EXPECT_EQ(view.select(), -3);
    EXPECT_FALSE(view.hasSelection());
    placeCursor(view, "e7");  // a Black pawn may be selected too
    EXPECT_EQ(view.select(), 0);
    EXPECT_TRUE(view.hasSelection());
    EXPECT_TRUE(view.grid.cell(4, 1) & CellSelected);
    EXPECT_EQ(view.select(), 0);
    EXPECT_FALSE(view.hasSelection());
    EXPECT_FALSE(view.grid.cell(4, 1) & CellSelected);
}

// A piece move gets two texts, since the origin can be named by file or by rank: b1 to c3 gives
// "Nbc3" and "N1c3". A pawn move names both squares in full and has no alternative. A pawn
// reaching the last rank for its side gets a Q appended and sets promotionPending, so Black's e2
// to e1 does but e2 to e3 does not.
TEST(BoardView, BuildsTheMoveTextsFromSelectionAndCursor) {
    struct Case {
        const char* fen;
        const char* from;
        const char* to;
        const char* text;
        const char* alternative;
        int promotion;
    };
    const Case cases[] = {
        {StartFen, "e2", "e4", "e2e4", "", 0},
        {StartFen, "b1", "c3", "Nbc3", "N1c3", 0},
        {StartFen, "e1", "g1", "Keg1", "K1g1", 0},
        {StartFen, "d1", "d1", "", "", 0},          // pressing the selected square deselects instead
        {StartFen, "a1", "a2", "Raa2", "R1a2", 0},  // an own piece as target is the engine's to refuse
        {StartFen, "c8", "f5", "Bcf5", "B8f5", 0},
        {"4k3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7", "e8", "e7e8Q", "", 1},
        {"3rk3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7", "d8", "e7d8Q", "", 1},
        {"4k3/8/8/8/8/8/4p3/7K b - - 0 1", "e2", "e1", "e2e1Q", "", 1},
        {"4k3/8/8/8/8/8/4p3/7K b - - 0 1", "e2", "e3", "e2e3", "", 0},
        {StartFen, "d8", "h4", "Qdh4", "Q8h4", 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(setPositionFromFen(c.fen));
        BoardView view;
        // A new view shows the initial position whatever pos holds, so it has to be rebuilt for
        // the case's FEN before a piece can be selected.
        view.rebuild(pos);
        placeCursor(view, c.from);
        ASSERT_EQ(view.select(), 0) << c.from;
        placeCursor(view, c.to);
        const int32_t result = view.select();
        if (c.text[0] == 0) {
            EXPECT_EQ(result, 0);
            continue;
        }
        EXPECT_EQ(result, 1) << c.from << c.to;
        EXPECT_STREQ(view.moveText, c.text);
        EXPECT_STREQ(view.altMoveText, c.alternative);
        EXPECT_EQ(view.promotionPending, c.promotion) << c.text;
        EXPECT_TRUE(view.hasSelection());  // the selection stays until the next rebuild
    }
    // pos is global and outlives the test, so the initial position is put back for the tests that
    // follow.
    ASSERT_TRUE(setPositionFromFen(StartFen));
}

TEST(BoardView, RebuildCopiesThePositionAndClearsTheSelection) {
    ASSERT_TRUE(setPositionFromFen("r3k2r/8/8/3pP3/8/8/8/R3K2R w KQkq d6 0 1"));
    BoardView view;
    // Works on the new view's initial grid, where a1 holds a rook, so there is a selection for the
    // rebuild to clear.
    placeCursor(view, "a1");
    view.select();
    view.rebuild(pos);
    EXPECT_FALSE(view.hasSelection());
    for (Square s = 0; s < 64; ++s) {
        // Squares count up from a1 while rows count down from rank 8: square 0 is column 0, row 7,
        // and square 63 is column 7, row 0.
        const int column = s % 8, row = 7 - s / 8;
        int32_t expected = 0;
        if (pos.board[s]) {
            expected = 1 << pos.board[s];
            if (pos.state.occupied[Black] & setMask[s]) expected |= CellBlack;
        }
        // The rebuild drops the selection but leaves the cursor on a1, where it was placed.
        if (column == 0 && row == 7) expected |= CellCursor;
        EXPECT_EQ(view.grid.cell(column, row), expected) << s;
    }
    ASSERT_TRUE(setPositionFromFen(StartFen));
}

TEST(BoardView, HistoryEntriesNameSidePieceAndSquares) {
    ASSERT_TRUE(setPositionFromFen("r3k2r/4P3/8/8/8/8/8/R3K2R w KQkq - 0 1"));
    BoardView view;
    EXPECT_EQ(view.historyTop, 999);
    // With NoPiece the letter comes from the piece standing on the from-square in pos, here the
    // pawn on e7, so the move must not have been made there yet. The promotion to a queen does not
    // appear in the text.
    view.addHistoryEntry(makeMoveWord(squareOf("e7"), squareOf("e8"), Queen), 0, NoPiece);
    view.addHistoryEntry(WhiteKingSideCastle, 0, NoPiece);
    view.addHistoryEntry(WhiteQueenSideCastle, 0, NoPiece);
    view.addHistoryEntry(BlackKingSideCastle, CellBlack, King);
    view.addHistoryEntry(BlackQueenSideCastle, CellBlack, King);
    // g8 is empty in this position, so the N can only come from the piece passed in.
    view.addHistoryEntry(makeMoveWord(squareOf("g8"), squareOf("f6")), CellBlack, Knight);
    view.addHistoryEntry(makeMoveWord(squareOf("a1"), squareOf("a8")), 0, NoPiece);
    // The newest entry comes first, so this is the reverse of the order of the calls. An entry
    // takes 8 units: side, piece, two for the from-square, a dash, two for the target and a
    // terminator.
    const std::u16string expected[] = {u"wRa1-a8", u"bNg8-f6", u"bO-O-O", u"bO-O",
                                       u"wO-O-O",  u"wO-O",    u"wPe7-e8"};
    EXPECT_EQ(view.historyEntryCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(std::u16string(view.history + view.historyTop + 8 * i), expected[i]) << i;
    EXPECT_EQ(view.history[999], 0);
    view.clearHistory();
    EXPECT_EQ(view.historyTop, 999);
    EXPECT_EQ(view.historyEntryCount(), 0);
    ASSERT_TRUE(setPositionFromFen(StartFen));
}

// Past 124 entries the history drops its oldest entries and writes nothing outside its buffer.
TEST(BoardView, HistoryKeepsTheNewestEntriesOfALongGame) {
    BoardView view;
    // The fields on both sides of the buffer must come through untouched.
    std::memcpy(view.altMoveText, "abcde", 6);
    const SquareGrid untouched;
    // 124 entries of 8 units take 992 of the 999 before the final terminator, so the first seven
    // units are never used and must keep their value.
    const WCHAR before = view.history[0];
    for (int i = 0; i < 300; ++i) {
        const Square from = i % 64, to = (i * 7 + 3) % 64;
        view.addHistoryEntry(makeMoveWord(from, to), i % 2 ? CellBlack : 0, Knight);
        ASSERT_GE(view.historyTop, 0);
        ASSERT_LE(view.historyEntryCount(), 124);
    }
    EXPECT_EQ(view.historyEntryCount(), 124);
    EXPECT_EQ(view.historyTop, 7);
    EXPECT_EQ(view.history[999], 0);
    EXPECT_EQ(view.history[0], before);
    EXPECT_STREQ(view.altMoveText, "abcde");
    // The view's grid carries the cursor mark and a bare SquareGrid has none, so that bit is left
    // out of the comparison.
    for (int i = 0; i < 64; ++i) EXPECT_EQ(view.grid.cells[i] & ~CellCursor, untouched.cells[i]) << i;
    // Newest first: entries 299, 298, ..., 176.
    for (int k = 0; k < 124; ++k) {
        // For k = 0, i is 299: from is 299 % 64 = 43, which is d6, and to is 2096 % 64 = 48, which
        // is a7. As 299 is odd, the entry reads bNd6-a7.
        const int i = 299 - k;
        const Square from = i % 64, to = (i * 7 + 3) % 64;
        const WCHAR* entry = view.history + view.historyTop + 8 * k;
        ASSERT_EQ(entry[0], i % 2 ? u'b' : u'w') << k;
        ASSERT_EQ(entry[2], WCHAR(u'a' + from % 8)) << k;
        ASSERT_EQ(entry[3], WCHAR(u'1' + from / 8)) << k;
        ASSERT_EQ(entry[5], WCHAR(u'a' + to % 8)) << k;
        ASSERT_EQ(entry[6], WCHAR(u'1' + to / 8)) << k;
    }
}

// The text is eight characters and a terminator. Hours have only two digits, so from 360000
// seconds, which is 100 hours, the clock stays at 99:59:59; a negative count shows as zero.
TEST(GameClock, FormatsHoursMinutesAndSecondsInEightCharacters) {
    const std::pair<int32_t, const char16_t*> cases[] = {
        {0, u"00:00:00"},      {59, u"00:00:59"},         {60, u"00:01:00"},   {65, u"00:01:05"},
        {190, u"00:03:10"},    {3599, u"00:59:59"},       {3600, u"01:00:00"}, {359999, u"99:59:59"},
        {360000, u"99:59:59"}, {2147483647, u"99:59:59"}, {-5, u"00:00:00"},
    };
    for (auto [seconds, text] : cases) {
        GameClock clock;
        clock.totalSeconds = seconds;
        WCHAR out[12];
        std::fill(std::begin(out), std::end(out), WCHAR(u'#'));
        EXPECT_EQ(clock.format(out), 0);
        EXPECT_EQ(std::u16string(out), text) << seconds;
        EXPECT_EQ(out[9], u'#');  // nothing written past the ninth unit
    }
}

TEST(GameClock, CountsUpToItsLargestValueAndStops) {
    GameClock clock;
    // One below the largest value: the first tick reaches it and the second must leave it there.
    // The move's own count goes on from 7 to 9, so each counter stops by itself.
    clock.totalSeconds = 2147483646;
    clock.moveSeconds = 7;
    clock.tick();
    EXPECT_EQ(clock.totalSeconds, 2147483647);
    clock.tick();  // a loaded game may hold any count; it never overflows
    EXPECT_EQ(clock.totalSeconds, 2147483647);
    EXPECT_EQ(clock.moveSeconds, 9);
    int32_t plies = 2147483647;
    countUp(plies);
    EXPECT_EQ(plies, 2147483647);
}

}  // namespace
