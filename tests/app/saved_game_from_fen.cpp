// Writes the saved game (the registry value's 468 bytes) of a position given as FEN, with both
// clocks at zero, for tests that start the real program on a chosen position:
//   tavrin_saved_game_from_fen "<FEN>" <ply count> <output file>
// Refuses a position that the program would not load (savedGameProblem).
#include <cstdio>
#include <cstdlib>

#include "app/saved_game.h"
#include "engine/game/engine_init.h"
#include "engine/notation/fen.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FEN PLIES FILE\n", argv[0]);
        return 2;
    }
    char reason[128] = {};
    if (!initEngine() || !setPositionFromFen(argv[1], reason, sizeof reason)) {
        std::fprintf(stderr, "%s: not a position: %s\n", argv[0], reason);
        return 1;
    }
    BYTE bytes[SavedGameSize];
    encodeSavedGame(0, 0, std::atoi(argv[2]), bytes);
    SavedGame game{};
    decodeSavedGame(bytes, game);
    if (const char* problem = savedGameProblem(game)) {
        std::fprintf(stderr, "%s: the program would not load it: %s\n", argv[0], problem);
        return 1;
    }
    FILE* out = std::fopen(argv[3], "wb");
    const bool written = out && std::fwrite(bytes, 1, sizeof bytes, out) == sizeof bytes;
    if (!out || std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
        return 1;
    }
    return 0;
}
