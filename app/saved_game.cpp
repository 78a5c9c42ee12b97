// Saving the game after every computer move and loading it when the window is created.
#include "app/saved_game.h"

#include <cassert>
#include <cstring>

#include "app/chess_app.h"
#include "app/game_record.h"
#include "app/scramble.h"
#include "engine/board/tables.h"

namespace {

void put32(BYTE* out, int32_t value) {
    const uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i) out[i] = BYTE(v >> (8 * i));
}

int32_t get32(const BYTE* in) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(in[i]) << (8 * i);
    return int32_t(v);
}

// Opens the key, creating it when it does not exist yet. The class text is empty.
HKEY openGameKey() {
    WCHAR noClass[1] = {0};
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, SavedGameKey, 0, noClass, REG_OPTION_NON_VOLATILE, 0, nullptr,
                        &key, &disposition) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

}  // namespace

void encodeSavedGame(int32_t computerSeconds, int32_t userSeconds, int32_t plyCount,
                     BYTE (&out)[SavedGameSize]) {
    std::memset(out, 0, sizeof out);
    put32(out + SavedComputerClockAt, computerSeconds);
    put32(out + SavedUserClockAt, userSeconds);
    put32(out + SavedPlyCountAt, plyCount);
    for (Square s = 0; s < 64; ++s) put32(out + SavedBoardAt + 4 * s, pos.board[s]);
    std::memcpy(out + SavedHeadAt, static_cast<const void*>(&pos), PositionHeadSize);
}

void decodeSavedGame(const BYTE (&bytes)[SavedGameSize], SavedGame& out) {
    out.computerSeconds = get32(bytes + SavedComputerClockAt);
    out.userSeconds = get32(bytes + SavedUserClockAt);
    out.plyCount = get32(bytes + SavedPlyCountAt);
    for (Square s = 0; s < 64; ++s) out.board[s] = get32(bytes + SavedBoardAt + 4 * s);
    std::memcpy(&out.head, bytes + SavedHeadAt, PositionHeadSize);
}

int32_t ChessApp::saveGame() {
    HKEY key = openGameKey();
    if (!key) return ResultNoKey;
    BYTE bytes[SavedGameSize];
    encodeSavedGame(meClock.totalSeconds, youClock.totalSeconds, plyCount, bytes);
    // The registry writes a value to a new file and renames it into place, so a failed or
    // interrupted save leaves the previous game as it was.
    const LONG written = RegSetValueExW(key, SavedGameValue, 0, REG_BINARY, bytes, SavedGameSize);
    RegCloseKey(key);
    return written == ERROR_SUCCESS ? ResultOk : ResultWriteFailed;
}

int32_t ChessApp::loadGame() {
    HKEY key = openGameKey();
    if (!key) return ResultNoKey;
    BYTE bytes[SavedGameSize];
    DWORD size = SavedGameSize;
    DWORD type = REG_NONE;
    const LONG read = RegQueryValueExW(key, SavedGameValue, nullptr, &type, bytes, &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS || size != SavedGameSize || type != REG_BINARY) return ResultReadFailed;

    // Load, check, then commit: a value that fails any check is ignored like one of the
    // wrong length, and the game stays as it is.
    SavedGame game;
    decodeSavedGame(bytes, game);
    if (savedGameProblem(game)) return ResultReadFailed;

    resetGame();
    meClock.totalSeconds = game.computerSeconds;
    youClock.totalSeconds = game.userSeconds;
    plyCount = game.plyCount;
    std::memcpy(pos.board, game.board, sizeof pos.board);
    std::memcpy(static_cast<void*>(&pos), &game.head, PositionHeadSize);
    deriveFromPlacement();
    assert(positionIsOk());
    startGameRecord();
    view.clearHistory();
    view.rebuild(pos);
    InvalidateRect(mainWindow, nullptr, FALSE);
    return ResultOk;
}
