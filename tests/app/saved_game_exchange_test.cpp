// The saved game does not depend on the machine: the same play gives the same bytes on x86-64,
// arm64 and armhf (32-bit pointers and long, unsigned char, other alignment), and each machine
// loads the others' games. With TAVRIN_SAVED_GAME_EXCHANGE=FOLDER the test leaves its bytes in
// FOLDER/<machine>.bin and loads every .bin found there (scripts/cross.sh runs it on both sides
// and compares the files); without it, it loads its own.
#include <sys/utsname.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/notation/fen.h"
#include "tests/app/app_fixture.h"

namespace {

struct PlayedGame {
    std::vector<BYTE> bytes;
    std::string fen;
    int plies;
};

class SavedGameExchange : public AppTest {
  protected:
    PlayedGame play() {
        startProgram();
        setDepth(1);
        chessApp.youClock.totalSeconds = 190;
        chessApp.meClock.totalSeconds = 105;
        for (const char* move : {"e2e4", "g1f3", "f1c4", "e1g1"}) {
            playMove(move);
            waitForComputer();
            if (chessApp.state != UserToMove) break;
        }
        return PlayedGame{savedBytes(), currentFen(), chessApp.plyCount};
    }
    // Placement, side, castling and en passant: the move counters are not part of a saved game.
    static std::string currentFen() {
        char fen[FenBufferSize];
        positionToFen(fen);
        std::string text = fen;
        size_t end = 0;
        for (int field = 0; field < 4; ++field) end = text.find(' ', end + 1);
        return text.substr(0, end);
    }
    void expectLoads(const std::vector<BYTE>& bytes, const PlayedGame& game, const std::string& from) {
        SCOPED_TRACE("the game saved by " + from);
        writeSavedBytes(bytes);
        restartProgram();
        EXPECT_EQ(currentFen(), game.fen);
        EXPECT_EQ(chessApp.plyCount, game.plies);
        EXPECT_EQ(chessApp.youClock.totalSeconds, 190);
        EXPECT_EQ(chessApp.meClock.totalSeconds, 105);
        EXPECT_EQ(chessApp.state, UserToMove);
    }
};

TEST_F(SavedGameExchange, TheSamePlayGivesTheSameBytesAndEveryMachineLoadsThem) {
    const PlayedGame game = play();
    ASSERT_EQ(game.bytes.size(), 468u);
    const char* folder = std::getenv("TAVRIN_SAVED_GAME_EXCHANGE");
    if (!folder || !*folder) {
        expectLoads(game.bytes, game, "this machine");
        return;
    }
    utsname machine{};
    uname(&machine);
    std::ofstream(std::string(folder) + "/" + machine.machine + ".bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(game.bytes.data()), std::streamsize(game.bytes.size()));
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".bin") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<BYTE> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(bytes, game.bytes) << entry.path() << " differs from the bytes saved here";
        expectLoads(bytes, game, entry.path().stem().string());
    }
}

}  // namespace
