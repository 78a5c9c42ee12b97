// Writes seeds for the saved-game target: games played as the program plays them (a White
// move entered as text, the computer's answer from think) and saved by the program's own
// saveGame after every answer; the value's bytes of chosen plies go into files of a folder.
//   fuzz_saved_game_seeds FOLDER
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/chess_app.h"
#include "app/saved_game.h"
#include "engine/game/engine_init.h"
#include "engine/notation/notation.h"
#include "engine/search/search_state.h"
#include "engine/search/think.h"

namespace {

// White's moves of each game; a move that is not legal when its turn comes is replaced by a
// random legal one. The lines castle on both sides and reach promotions and en passant.
const std::vector<std::vector<const char*>> Games = {
    {"e4", "Nf3", "Bc4", "O-O", "d3", "c3", "Re1", "h3"},
    {"d4", "Nc3", "Bf4", "Qd2", "O-O-O", "f3", "g4", "h4"},
    {"e4", "e5", "d4", "f4", "a4", "a5", "Ra3", "Rb3"},
    {"a4", "a5", "a6", "axb7", "b4", "b5", "b6", "c4", "c5", "c6", "c7"},
};

std::vector<BYTE> savedValue() {
    HKEY key = nullptr;
    std::vector<BYTE> bytes(SavedGameSize);
    DWORD size = SavedGameSize, type = 0;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SavedGameKey, 0, 0, &key) != ERROR_SUCCESS ||
        RegQueryValueExW(key, SavedGameValue, nullptr, &type, bytes.data(), &size) != ERROR_SUCCESS)
        bytes.clear();
    if (key) RegCloseKey(key);
    return bytes;
}

bool playWhite(const char* text, std::minstd_rand& random) {
    if (enterMoveText(chessApp.engine, text) == MoveTextAccepted) return true;
    startPly(1);
    generateAllMoves(1);
    removeIllegalMoves(1);
    const long count = plyMoves[2] - plyMoves[1];
    if (count == 0) return false;
    char coordinates[8];
    moveToCoordinates(plyMoves[1][random() % count].move, coordinates);
    return enterMoveText(chessApp.engine, coordinates) == MoveTextAccepted;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    char home[] = "/tmp/tavrin-seeds-XXXXXX";
    if (!mkdtemp(home) || !initEngine()) return 1;
    setenv("XDG_CONFIG_HOME", home, 1);
    setSearchPause(nullptr);
    std::minstd_rand random(2024);
    int written = 0;
    for (size_t g = 0; g < Games.size(); ++g) {
        chessApp.newGame(false);
        depthLimit = 2;
        for (size_t m = 0; m < Games[g].size(); ++m) {
            if (!playWhite(Games[g][m], random) || think(chessApp.engine) != GameGoesOn) break;
            chessApp.plyCount += 2;
            chessApp.meClock.totalSeconds += 3;
            chessApp.youClock.totalSeconds += 7;
            if (chessApp.saveGame() != ResultOk) return 1;
            if (m % 3 != 2 && m + 1 != Games[g].size()) continue;
            const std::vector<BYTE> bytes = savedValue();
            std::ofstream out(
                folder / ("game" + std::to_string(g + 1) + "-ply" + std::to_string(chessApp.plyCount)),
                std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            ++written;
        }
    }
    std::filesystem::remove_all(home);
    std::printf("%d saved games written to %s\n", written, folder.c_str());
    return 0;
}
