/*
 * Runs the game inside the test process and drives it through its message queue. Each test gets a
 * temporary settings folder and a rebuilt global chessApp; startProgram then starts the platform
 * layer and opens the main window, which the key and command helpers need. Those helpers run the
 * queue until idle before they return, so a test can read chessApp straight afterwards. The search
 * runs on a worker thread, so its answer has to be waited for.
 */
#include "tests/app/app_fixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "app/dialogs.h"
#include "app/game_record.h"
#include "app/saved_game.h"
#include "app/scramble.h"
#include "engine/notation/fen.h"
#include "engine/search/think.h"
#include "tests/support/posix_shims.h"

namespace {

// recordBox is called through a plain function pointer that carries no test object, so it finds
// the running test here.
AppTest* currentTest = nullptr;

// Copies both texts, since the caller's strings need not outlive the call; a null one is stored as
// empty. Answers are used up in order: with one IDYES queued, the first box returns IDYES and the
// second IDNO.
int recordBox(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
    currentTest->boxes.push_back({text ? text : u"", caption ? caption : u"", type});
    if (currentTest->boxAnswers.empty()) return IDNO;
    const int answer = currentTest->boxAnswers.front();
    currentTest->boxAnswers.pop_front();
    return answer;
}

// A fresh application object, as a new start of the program has it.
void rebuildApplication() {
    // Rebuilding in the same storage keeps the global's address valid for all code that names
    // chessApp. Globals outside the object, such as aboutShowsSecond, are untouched by this and
    // need their own reset.
    chessApp.~ChessApp();
    new (&chessApp) ChessApp();
    newGameSetup();
    resetGameState();
    startGameRecord();  // at the fresh position, as the program's start has it
    aboutShowsSecond = 0;
}

}  // namespace

void AppTest::SetUp() {
    currentTest = this;
    char pattern[] = "/tmp/tavrin-app-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    registryFolder = pattern;
    setenv("XDG_CONFIG_HOME", registryFolder.c_str(), 1);
    setenv("XDG_DATA_HOME", (registryFolder + "/data").c_str(), 1);  // the game record
#if defined(_WIN32)
    // On Windows the saved game is in the user's registry (a Wine prefix of the tests' own):
    // every test starts without one.
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SavedGameKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        RegDeleteValueW(key, SavedGameValue);
        RegCloseKey(key);
    }
#endif
    rebuildApplication();
}

void AppTest::TearDown() {
    // The search ends first, so that no worker is still running when the bitmaps and the layer go
    // away.
    chessApp.stopAndWaitForSearch();
    chessApp.view.releaseBitmaps();
    handheld::test::stop();
    chessApp.mainWindow = nullptr;
    chessApp.menuBar = nullptr;
    std::filesystem::remove_all(registryFolder);
    currentTest = nullptr;
}

void AppTest::startProgram(bool sixteenColours) {
    ASSERT_TRUE(handheld::test::start({.sixteenColours = sixteenColours}));
    unscrambleText(AboutText1Scrambled, AboutText1, AboutText1Units);
    unscrambleText(AboutText2Scrambled, AboutText2, AboutText2Units);
    chessApp.instance = GetModuleHandleW(nullptr);
    // A rebuilt ChessApp loses this hook, so each start sets it again, before initInstance so that
    // a box shown during start-up is recorded too.
    chessApp.messageBox = recordBox;
    ASSERT_TRUE(initInstance(chessApp.instance, SW_SHOW));
    handheld::test::runUntilIdle();
}

void AppTest::restartProgram(bool sixteenColours) {
    chessApp.stopAndWaitForSearch();
    chessApp.view.releaseBitmaps();
    handheld::test::stop();
    rebuildApplication();
    startProgram(sixteenColours);
}

void AppTest::setDepth(int depth) {
    chessApp.gameSettings.depth = depth;
    depthLimit = depth;
}

void AppTest::setPosition(const char* fen) {
    char reason[100];
    ASSERT_TRUE(setPositionFromFen(fen, reason, sizeof reason)) << reason;
    // The view keeps its own grid, so a change of pos shows only after a rebuild.
    chessApp.view.rebuild(pos);
    chessApp.repaintFlags = RepaintAll;
    InvalidateRect(window(), nullptr, FALSE);
    handheld::test::runUntilIdle();
}

// For "e2" the target is column 4 and row '8' - '2' = 6. Each key is handled before the cursor is
// read again. The square must be on the board: the cursor stops at the edges, so the loop would
// never reach any other.
void AppTest::moveCursorTo(const char* square) {
    const int column = square[0] - 'a';
    const int row = '8' - square[1];
    while (chessApp.view.cursorColumn < column)
        handheld::test::pressKey(VK_RIGHT), handheld::test::runUntilIdle();
    while (chessApp.view.cursorColumn > column)
        handheld::test::pressKey(VK_LEFT), handheld::test::runUntilIdle();
    while (chessApp.view.cursorRow < row) handheld::test::pressKey(VK_DOWN), handheld::test::runUntilIdle();
    while (chessApp.view.cursorRow > row) handheld::test::pressKey(VK_UP), handheld::test::runUntilIdle();
}

void AppTest::pressAction() {
    handheld::test::pressKey(VK_RETURN);
    handheld::test::runUntilIdle();
}

// Only the first four characters are read, so a promotion letter after them has no effect.
void AppTest::playMove(const char* move) {
    const char from[3] = {move[0], move[1], 0};
    const char to[3] = {move[2], move[3], 0};
    moveCursorTo(from);
    pressAction();
    moveCursorTo(to);
    pressAction();
}

void AppTest::waitForComputer() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (chessApp.thinkThread != nullptr) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the computer did not answer";
        // The queue must run in every pass, because the worker's report is handled on this thread;
        // the deadline turns a hang into a failure.
        handheld::test::waitForPost(100);
        handheld::test::runUntilIdle();
    }
    handheld::test::runUntilIdle();
}

void AppTest::stopComputerAndWait() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (chessApp.thinkThread != nullptr) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the computer did not answer";
        setSearchFlags(StopSearch);
        handheld::test::waitForPost(10);
        handheld::test::runUntilIdle();
    }
    handheld::test::runUntilIdle();
}

void AppTest::command(WORD id) {
    PostMessageW(window(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    handheld::test::runUntilIdle();
}

std::u16string AppTest::historyEntry(int newest) const {
    // Entries lie newest first, at a fixed distance. With an empty top of 999 and 8 units each,
    // three entries start at 975; entry 2 is at 991, and entry 3 would be at 999, so it gives an
    // empty string.
    const int at = chessApp.view.historyTop + HistoryEntryUnits * newest;
    if (at >= HistoryEmptyTop) return u"";
    return std::u16string(chessApp.view.history + at);
}

std::vector<BYTE> AppTest::savedBytes() const {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SavedGameKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    DWORD size = 0, type = 0;
    std::vector<BYTE> bytes;
    // The first query has no buffer and only fetches the size; the second reads the data. A value
    // of zero length gives the same empty result as a missing one.
    if (RegQueryValueExW(key, SavedGameValue, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        bytes.resize(size);
        if (RegQueryValueExW(key, SavedGameValue, nullptr, &type, bytes.data(), &size) != ERROR_SUCCESS)
            bytes.clear();
    }
    RegCloseKey(key);
    return bytes;
}

void AppTest::writeSavedBytes(const std::vector<BYTE>& bytes) const {
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, SavedGameKey, 0, nullptr, 0, 0, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, SavedGameValue, 0, REG_BINARY, bytes.data(), DWORD(bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

POINT AppTest::clientOrigin() const {
    RECT r{};
    GetWindowRect(window(), &r);
    return {r.left, r.top};
}

uint32_t AppTest::clientPixel(int x, int y) const {
    const POINT origin = clientOrigin();
    return handheld::test::pixel(origin.x + x, origin.y + y);
}
