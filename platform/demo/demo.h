// A small program on the platform layer that uses every operation the game relies on: a window
// with a menu bar, bitmaps, a cursor frame, text, a clock timer, a settings dialog, message boxes,
// accelerators and the single-instance check. Tests drive it on the headless back end.
#pragma once

#include <handheld.h>

namespace demo {

constexpr UINT CmdNew = 600;
constexpr UINT CmdSettings = 601;
constexpr UINT CmdAbout = 602;
constexpr UINT CmdDone = 610;
constexpr UINT CmdCancel = 611;
constexpr UINT MainMenuBar = 500;
constexpr UINT DialogMenuBar = 501;
constexpr UINT SettingsDialog = 700;
constexpr UINT ClockTimer = 42;
constexpr int EditWidth = 1001;
constexpr int ListWeight = 1003;
constexpr int CheckItalic = 1004;

struct State {
    HWND window = nullptr;
    HWND menuBar = nullptr;
    int keyUps = 0;
    int ticks = 0;
    int cursorColumn = 0;
    int cursorRow = 0;
    int width = 4;
    int weightIndex = 0;
    bool italic = false;
    int lastAnswer = 0;
    UINT lastCommand = 0;
    int activations = 0;
    int deactivations = 0;
};
extern State state;

LRESULT CALLBACK windowProc(HWND, UINT, WPARAM, LPARAM);
// Registers the class and creates the window; false when another copy runs (it is raised).
bool startUp(HINSTANCE instance);
// The whole program, as WinMain runs it.
int run(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);

}  // namespace demo
