// Writes a picture of a game in progress, made on the headless back end:
//   tavrin_app_screenshot <file.png> [--scale=N]
// The game is a fixed opening played through the keys, with the computer's answers from a
// shallow search; the history column shows the moves.
#include <handheld_test.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/chess_app.h"
#include "app/dialogs.h"
#include "app/scramble.h"
#include "engine/search/think.h"

namespace {

void press(UINT key) {
    handheld::test::pressKey(key);
    handheld::test::runUntilIdle();
}

void cursorTo(const char* square) {
    const int column = square[0] - 'a', row = '8' - square[1];
    while (chessApp.view.cursorColumn < column) press(VK_RIGHT);
    while (chessApp.view.cursorColumn > column) press(VK_LEFT);
    while (chessApp.view.cursorRow < row) press(VK_DOWN);
    while (chessApp.view.cursorRow > row) press(VK_UP);
}

bool play(const char* move) {
    const char from[3] = {move[0], move[1], 0}, to[3] = {move[2], move[3], 0};
    cursorTo(from);
    press(VK_RETURN);
    cursorTo(to);
    press(VK_RETURN);
    if (chessApp.state != EngineThinking && chessApp.thinkThread == nullptr && chessApp.plyCount % 2 == 0)
        return false;
    while (chessApp.thinkThread != nullptr) {
        handheld::test::waitForPost(100);
        handheld::test::runUntilIdle();
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tavrin_app_screenshot <file.png>\n");
        return 2;
    }
    char folder[] = "/tmp/tavrin-screenshot-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    setenv("XDG_CONFIG_HOME", folder, 1);
    handheld::test::start();
    unscrambleText(AboutText1Scrambled, AboutText1, AboutText1Units);
    unscrambleText(AboutText2Scrambled, AboutText2, AboutText2Units);
    chessApp.instance = GetModuleHandleW(nullptr);
    if (!initInstance(chessApp.instance, SW_SHOW)) return 1;
    handheld::test::setDesktopFocus(true);
    handheld::test::runUntilIdle();
    chessApp.gameSettings.depth = 3;
    depthLimit = 3;
    for (const char* move : {"e2e4", "g1f3", "f1c4", "d2d3", "c1e3"})
        if (!play(move)) break;
    // The cursor on the next piece to move, selected, and some time on the clocks.
    cursorTo("b1");
    press(VK_RETURN);
    handheld::test::runFor(3000);
    chessApp.youClock.totalSeconds = 194;
    chessApp.meClock.totalSeconds = 41;
    InvalidateRect(chessApp.mainWindow, nullptr, FALSE);
    handheld::test::runUntilIdle();
    const bool saved = handheld::test::savePng(argv[1]);
    chessApp.view.releaseBitmaps();
    handheld::test::stop();
    std::string command = std::string("rm -rf ") + folder;
    if (std::system(command.c_str()) != 0) return 1;
    return saved ? 0 : 1;
}
