// The application object: the one controller of the user interface. It owns the board view,
// the engine object, the clocks and the settings, and runs the game: the user's moves from the
// action key, the computer's search on a worker thread, the clock ticks, new games, the saved
// game and the end-of-game prompt.
#pragma once

#include <handheld.h>

#include "app/app_results.h"
#include "app/board_view.h"
#include "app/game_clock.h"
#include "engine/board/chess_engine.h"

enum AppState : int32_t {
    UserMoved = 1,       // the user's move is made; the search starts within the same key press
    EngineThinking = 2,  // the worker thread runs think
    UserToMove = 4,      // waiting for the user (also after a finished game)
    NewGamePending = 5,  // a new game was confirmed during a search; it begins when the search reports
};

// Parts of the window the next paint draws. Only RepaintStatus is ever cleared (by the paint).
constexpr uint32_t RepaintBoard = 0x0001;
constexpr uint32_t RepaintClocks = 0x0002;
constexpr uint32_t RepaintStatus = 0x1000;
constexpr uint32_t RepaintAll = RepaintBoard | RepaintClocks | RepaintStatus;

// Private window messages and the timer of the main window.
constexpr UINT WM_ENGINE_DONE = 23401;   // posted by the worker thread when think has returned
constexpr UINT WM_CLOSE_PROGRAM = 1023;  // ends the program like WM_CLOSE
constexpr UINT_PTR IDT_CLOCK = 25002;
constexpr UINT ClockPeriod = 1000;

constexpr int StatusTextUnits = 100;

// The message box of a missing resource, and the one box function every prompt goes through.
inline constexpr const WCHAR* NoMemoryText = u"Application must close due to the lack of memory.";
inline constexpr const WCHAR* NoMemoryCaption = u"Memmory error";
using MessageBoxFunction = int (*)(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

class ChessApp {
  public:
    ChessApp();
    virtual ~ChessApp();

    int32_t onActionKey();
    int32_t startThinking();
    static DWORD WINAPI thinkThreadMain(LPVOID parameter);
    int32_t onEngineDone();
    int32_t newGame(bool stopRunningSearch);
    int32_t onClockTick();
    void setStatus(const WCHAR* scrambledText);

    // The end-of-game box after onEngineDone, by verdict; and the New command's question.
    void endOfGamePrompt();
    void confirmNewGame();
    // Asks a running search to stop and waits for its thread; used when the program closes,
    // so that the engine's data never go away under a search.
    void stopAndWaitForSearch();

    int32_t paint(HDC deviceContext);
    int32_t drawClockLine(HDC deviceContext);
    void closeForLackOfMemory();  // says so, then ends the program

    int32_t saveGame();
    int32_t loadGame();

    // Runs a dialog resource modally over the main window.
    INT_PTR runDialog(int dialogId, DLGPROC procedure);

    char promotionLetter = 'Q';
    int32_t state = UserToMove;
    int32_t plyCount = 0;
    int32_t verdict = 0;
    HWND menuBar = nullptr;
    HWND mainWindow = nullptr;
    HINSTANCE instance = nullptr;
    BoardView view;
    ChessEngine engine;
    GameClock youClock;
    GameClock meClock;
    GameSettings gameSettings;
    ViewSettings viewSettings;
    HANDLE thinkThread = nullptr;
    uint32_t repaintFlags = RepaintAll;
    WCHAR statusText[StatusTextUnits] = {};

    // Every message box of the game is shown through this (MessageBoxW unless replaced).
    MessageBoxFunction messageBox = MessageBoxW;

  private:
    void resetGame();
    void finishComputerMove();
};

extern ChessApp chessApp;

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Registers the window class and creates the main window; false when another copy runs (it is
// brought to the front) or the window cannot be made.
bool initInstance(HINSTANCE instance, int showCommand);

// With true (the --full-speed option) the search no longer pauses 1 ms after every move when the
// machine has more than one core; it only yields. The moves searched stay the same.
void setThinkingAtFullSpeed(bool fullSpeed);
