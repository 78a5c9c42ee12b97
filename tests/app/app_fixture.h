// The test bench of the game: a fresh headless platform, a fresh application object, an empty
// registry of its own, a recorder for message boxes and the main window made by the program's
// own start-up. Helpers move the cursor, play moves with the keys and wait for the computer.
#pragma once

#include <gtest/gtest.h>
#include <handheld.h>
#include <handheld_test.h>

#include <deque>
#include <string>
#include <vector>

#include "app/chess_app.h"

struct RecordedBox {
    std::u16string text;
    std::u16string caption;
    UINT type;
};

class AppTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the layer (16 colours when asked) and creates the main window as the program does.
    void startProgram(bool sixteenColours = false);
    // Ends the program (its search, its window, the layer) and starts it again with a fresh
    // application object and the same registry, as a second run of the program.
    void restartProgram(bool sixteenColours = false);
    // The engine's search depth for the next games (applies at once).
    void setDepth(int depth);

    // Sets up a position from a FEN, as a loaded game is set up, and shows it.
    void setPosition(const char* fen);
    // Moves the cursor with the arrow keys to a square such as "e2".
    void moveCursorTo(const char* square);
    void pressAction();
    // Plays "e2e4" with the keys: cursor to the from-square, action, cursor to the target, action.
    void playMove(const char* move);
    // Waits (real time, the worker thread searches) until the computer's answer is taken.
    void waitForComputer();
    // Ends the running search as its own end would, and waits for the answer. The bit is set
    // until the worker reports, because the search clears it when it starts.
    void stopComputerAndWait();
    // Sends a command as the menu would.
    void command(WORD id);

    HWND window() const { return chessApp.mainWindow; }
    std::u16string status() const { return chessApp.statusText; }
    std::u16string historyEntry(int newest) const;  // 0 is the newest entry
    // The saved-game value's bytes; empty when there is none.
    std::vector<BYTE> savedBytes() const;
    void writeSavedBytes(const std::vector<BYTE>& bytes) const;
    // The client area's origin on the screen.
    POINT clientOrigin() const;
    uint32_t clientPixel(int x, int y) const;

    std::string registryFolder;

  public:
    std::vector<RecordedBox> boxes;
    std::deque<int> boxAnswers;  // answers given in order; IDNO when none is left
};

// The readable forms of the status texts (stored scrambled in the program).
inline constexpr const char16_t* PromptText = u"Your move: pick a piece";
inline constexpr const char16_t* SelectedText = u"Now choose the target square";
inline constexpr const char16_t* RefusedText = u"That move is not possible";
inline constexpr const char16_t* ThinkingText = u"Thinking, please wait...";
