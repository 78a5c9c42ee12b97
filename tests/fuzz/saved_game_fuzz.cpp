// The saved-game loader on arbitrary bytes of any length, written into the registry value the
// program reads at start-up and loaded by the program's own loader. A refused value leaves the
// game as it was. An accepted one has the stored value's length, gives a sound position that
// the program's writer turns back into the same bytes and that the FEN reader accepts, and a
// brief search from it, once its move is taken back, leaves the position exactly as loaded.
// The mutator mostly changes one field or one man of a stored game and recomputes the fields
// that repeat the piece sets, so that most inputs are near-valid values.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "app/chess_app.h"
#include "app/saved_game.h"
#include "engine/board/makemove.h"
#include "engine/notation/fen.h"
#include "engine/search/search_state.h"
#include "engine/search/think.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/saved_game_codec.h"
#include "tests/notation/position_snapshot.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

void storeValue(const uint8_t* data, size_t size) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, SavedGameKey, 0, const_cast<LPWSTR>(u""), 0, 0, nullptr, &key,
                        &disposition) != ERROR_SUCCESS ||
        RegSetValueExW(key, SavedGameValue, 0, REG_BINARY, data, DWORD(size)) != ERROR_SUCCESS)
        fuzzFailure("the saved-game value could not be written");
    RegCloseKey(key);
}

void requireSnapshot(const PositionSnapshot& expected, const char* what) {
    const std::string differences = PositionSnapshot::take().differences(expected);
    if (!differences.empty()) fuzzFailure(what, differences + "\nFEN: " + currentFen());
}

// The program's writer must give back the bytes that were loaded (the reserved ones aside).
void requireSameBytes(const uint8_t* data) {
    BYTE written[SavedGameSize];
    encodeSavedGame(chessApp.meClock.totalSeconds, chessApp.youClock.totalSeconds, chessApp.plyCount,
                    written);
    for (size_t i = 0; i < SavedReservedAt; ++i)
        if (written[i] != data[i])
            fuzzFailure("the loaded game is saved with other bytes",
                        "first difference at byte " + std::to_string(i));
}

void searchBriefly() {
    const PositionSnapshot loaded = PositionSnapshot::take();
    depthLimit = 2;
    think(chessApp.engine);
    requirePositionOk("a search from the loaded game");
    if (pos.stackTop == loaded.stackTop + 1)
        unmakeMove(Side(pos.state.sideToMove), pos.gameStack[pos.stackTop].move);
    requireSnapshot(loaded, "a search from the loaded game, its move taken back, changed the position");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    useTemporaryConfigHome("saved-game-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startEngine();
    setSearchPause(nullptr);  // the game's pause gives a user interface the processor; there is none
    chessApp.newGame(false);
    const PositionSnapshot fresh = PositionSnapshot::take();
    storeValue(data, size);
    if (chessApp.loadGame() != ResultOk) {
        requireSnapshot(fresh, "a refused saved game changed the position");
        return 0;
    }
    if (size != SavedGameSize)
        fuzzFailure("a saved game of the wrong length was loaded", std::to_string(size));
    requirePositionOk("loading the saved game");
    requireSameBytes(data);
    searchBriefly();

    const std::string fen = currentFen();
    char reason[128] = {};
    if (!setPositionFromFen(fen.c_str(), reason, sizeof reason))
        fuzzFailure("the FEN reader refuses a loaded game: " + std::string(reason), fen);
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    std::minstd_rand random(seed);
    // Now and then plain byte changes, which also change the length.
    if (maxSize < SavedGameSize || random() % 8 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    if (size != SavedGameSize) {
        if (random() % 2) return LLVMFuzzerMutate(data, size, maxSize);
        if (size < SavedGameSize) std::memset(data + size, 0, SavedGameSize - size);
        size = SavedGameSize;
    }
    startEngine();
    BYTE bytes[SavedGameSize];
    std::memcpy(bytes, data, SavedGameSize);
    SavedGame game;
    decodeSavedGame(bytes, game);
    mutateSavedGame(game, random);
    joinSavedGame(game, bytes);
    std::memcpy(data, bytes, SavedGameSize);
    return SavedGameSize;
}
