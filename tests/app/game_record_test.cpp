// The game record: the games of a scripted session appended in PGN, read back by chess.js (an
// independent reader, from the notation tests' node modules) and replayed to the same final
// position and result; the notation of the rarer moves; and record files that are damaged or
// cannot be written, which must leave the game and the saved game as they are.
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_record.h"
#include "app/saved_game.h"
#include "engine/board/makemove.h"
#include "engine/notation/fen.h"
#include "engine/notation/notation.h"
#include "engine/search/think.h"
#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The placement, side to move and castling rights of the current position, as the checker
// prints them.
std::string positionNow() {
    char fen[FenBufferSize];
    positionToFen(fen);
    std::string text = fen;
    size_t at = 0;
    for (int field = 0; field < 3; ++field) at = text.find(' ', at + 1);
    return text.substr(0, at);
}

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// chess.js's lines for the file (RESULT STATE FEN per game), or nullopt when node or chess.js
// is missing. A fault found by the reader fails the test with its message.
std::optional<std::string> readBack(const std::string& file) {
    const std::string modules = TAVRIN_NODE_MODULES;
    if (std::system("command -v node >/dev/null 2>&1") != 0 || !fs::exists(modules + "/chess.js")) return {};
    const std::string command =
        "NODE_PATH='" + modules + "' node '" TAVRIN_PGN_CHECKER "' '" + file + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << out;
    return out;
}

std::string loginName() {
    const passwd* pw = getpwuid(getuid());
    return pw && pw->pw_name ? pw->pw_name : "";
}

class GameRecordTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        startProgram();
        setDepth(3);
    }
    std::string recordFolder() const { return registryFolder + "/data/tavrin"; }
    std::string recordFile() const { return recordFolder() + "/games.pgn"; }

    // The end of a game as the checker will see it.
    void expectGame(const char* result, const char* state) {
        expected += std::string(result) + " " + state + " " + positionNow() + "\n";
    }
    void newGame() {
        boxAnswers.push_back(IDYES);
        command(IDM_NEW);
        ASSERT_EQ(chessApp.plyCount, 0);
    }
    // Plays the user's move and takes the computer's answer; the end-of-game box is answered No.
    void play(const char* move) {
        playMove(move);
        waitForComputer();
    }
    void checkWithChessJs() {
        const std::optional<std::string> lines = readBack(recordFile());
        if (!lines) GTEST_SKIP() << "node or chess.js is missing (npm ci in tests/notation)";
        EXPECT_EQ(*lines, expected);
    }

    std::string expected;
};

TEST_F(GameRecordTest, EveryGameOfASessionIsReadBackToItsPositionAndResult) {
    // Given up by New after two moves each, from the initial position.
    play("e2e4");
    play("g1f3");
    expectGame("*", "open");
    newGame();
    EXPECT_EQ(count(readFile(recordFile()), "[Event "), 1);

    // The computer mates; a New game after the finished one adds no second record.
    setPosition("rnbqkbnr/pppp1ppp/8/4p3/8/5P2/PPPPP1PP/RNBQKBNR w KQkq - 0 2");
    play("g2g4");
    ASSERT_EQ(chessApp.verdict, 3 + (chessApp.verdict == 4));
    expectGame("0-1", "checkmate");
    newGame();

    // The user mates.
    setPosition("6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1");
    play("a1a8");
    ASSERT_EQ(chessApp.verdict, 1 + (chessApp.verdict == 2));
    expectGame("1-0", "checkmate");
    newGame();

    // Stalemate.
    setPosition("7k/8/6Q1/8/8/8/8/K7 w - - 0 1");
    play("a1a2");
    ASSERT_EQ(chessApp.verdict, 5);
    expectGame("1/2-1/2", "stalemate");
    newGame();

    // Threefold repetition: Black's king can only shuttle between a8 and a7.
    setPosition("k7/2K5/8/2N5/8/8/8/7R w - - 0 1");
    for (const char* move : {"h1h2", "h2h1", "h1h2", "h2h1"}) play(move);
    ASSERT_EQ(chessApp.verdict, 6);
    expectGame("1/2-1/2", "threefold");
    newGame();

    // Given up by New while the computer thinks: the move it may have made then was never shown.
    play("d2d4");
    char before[FenBufferSize];
    positionToFen(before);
    setDepth(12);
    playMove("c2c4");
    boxAnswers.push_back(IDYES);
    command(IDM_NEW);
    EXPECT_EQ(chessApp.state, NewGamePending);
    waitForComputer();
    {
        ASSERT_TRUE(setPositionFromFen(before));
        ASSERT_EQ(enterMoveText(chessApp.engine, "c2c4"), MoveTextAccepted);
        expectGame("*", "open");
    }

    const std::string text = readFile(recordFile());
    EXPECT_EQ(count(text, "[Event \"Tavrin Chess game\"]\n"), 6);
    EXPECT_EQ(count(text, "[White \"" + loginName() + "\"]\n"), 6);
    EXPECT_EQ(count(text, "[Black \"Tavrin Chess\"]\n"), 6);
    EXPECT_EQ(count(text, "[TimePerMove \"15\"]\n"), 6);
    EXPECT_EQ(count(text, "[Depth \"3\"]\n"), 5);
    EXPECT_EQ(count(text, "[Depth \"12\"]\n"), 1);
    EXPECT_EQ(count(text, "[SetUp \"1\"]\n"),
              4);  // the first and the last game start from the initial position
    EXPECT_NE(text.find("g4 Qh4# 0-1\n\n"), std::string::npos) << text;
    checkWithChessJs();
}

// The rarer moves, played on the position directly: en passant, both castlings, a promotion to a
// knight with capture, a queen named by square, a rook by rank, promotion with check, mate, and a
// record that starts with Black to move. The position is the same after writing.
TEST_F(GameRecordTest, TheNotationOfEveryKindOfMove) {
    struct Game {
        const char* fen;
        std::vector<const char*> moves;
        const char* result;
        const char* state;
    };
    const Game games[] = {
        {"r3k2r/1P6/8/3pP3/8/Q1Q5/8/Q3K2R w Kkq d6 0 1",
         {"exd6", "O-O", "bxa8=N", "Rxa8", "Qa3b2", "Rxa1+"},
         "*",
         "open"},
        {"6k1/5ppp/8/8/8/R7/8/R3K3 w - - 0 1", {"R1a2", "Kh8", "Ra8#"}, "1-0", "checkmate"},
        {"4k3/8/8/8/8/8/1p6/4K3 b - - 0 1", {"b1=Q+", "Kd2", "Qb4+", "Ke3"}, "*", "open"},
        {"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", {"O-O-O", "Ke2"}, "*", "open"},
        {"8/8/8/8/4k3/8/1p6/K7 w - - 0 1", {"Kxb2"}, "1/2-1/2", "insufficient"},
    };
    std::string all;
    for (const Game& game : games) {
        SCOPED_TRACE(game.fen);
        ASSERT_TRUE(setPositionFromFen(game.fen));
        startGameRecord();
        for (const char* text : game.moves) {
            const ScoredMove* found = parseMove(text);
            ASSERT_NE(found, nullptr) << text;
            Move m = found->move;
            makeMove(Side(pos.state.sideToMove), m);
        }
        const int top = pos.stackTop;
        char fenBefore[FenBufferSize], fenAfter[FenBufferSize];
        positionToFen(fenBefore);
        const std::string text = gameRecordText({"Player", "2026.12.24", {15}, 8}, game.result);
        positionToFen(fenAfter);
        EXPECT_STREQ(fenAfter, fenBefore);
        EXPECT_EQ(pos.stackTop, top);
        EXPECT_NE(text.find(game.moves[0]), std::string::npos) << text;
        EXPECT_EQ(appendToRecordFile(text), ResultOk);
        expectGame(game.result, game.state);
        all += text;
    }
    EXPECT_NE(all.find("1... b1=Q+ 2. Kd2 Qb4+ 3. Ke3 *"), std::string::npos) << all;
    EXPECT_EQ(readFile(recordFile()), all);
    checkWithChessJs();
}

// A game continued after a restart: its record starts from the loaded position with the move
// number the game had reached (the saved ply count tells it), and names every time per move the
// computer's answers were made under, not only the setting at the moment of writing.
TEST_F(GameRecordTest, AContinuedGameKeepsItsMoveNumberAndItsTimesPerMove) {
    play("e2e4");
    play("g1f3");
    ASSERT_EQ(chessApp.plyCount, 4);
    restartProgram();
    setDepth(3);
    ASSERT_EQ(chessApp.plyCount, 4);
    chessApp.gameSettings.timePerMove = 5;
    play("d2d3");
    chessApp.gameSettings.timePerMove = 30;
    play("b1c3");
    chessApp.gameSettings.timePerMove = 10;  // set after the last answer: no move was made under it
    expectGame("*", "open");
    newGame();

    const std::string text = readFile(recordFile());
    EXPECT_EQ(count(text, "[Event "), 1) << text;
    const size_t fenAt = text.find("[FEN \"");
    ASSERT_NE(fenAt, std::string::npos) << text;
    const std::string fen = text.substr(fenAt + 6, text.find('"', fenAt + 6) - fenAt - 6);
    EXPECT_EQ(fen.substr(fen.rfind(' ') + 1), "3") << fen;
    EXPECT_NE(text.find("\n\n3. d3 "), std::string::npos) << text;
    EXPECT_NE(text.find(" 4. Nc3 "), std::string::npos) << text;
    EXPECT_EQ(count(text, "[TimePerMove \"5,30\"]\n"), 1) << text;
    checkWithChessJs();
}

// A user's mate ends with the computer to move, nothing saved; the computer's mate is saved.
// Either way a damaged or unwritable record leaves the game, its end and its save alone.
TEST_F(GameRecordTest, ADamagedRecordFileIsKeptAndTheNewGameFollowsIt) {
    fs::create_directories(recordFolder());
    const std::string damaged = "[Event \"cut off\"]\n[Result \"*\"]\n\n1. e4 e5 2. Nf\x01\x02";
    writeFile(recordFile(), damaged);
    setPosition("rnbqkbnr/pppp1ppp/8/4p3/8/5P2/PPPPP1PP/RNBQKBNR w KQkq - 0 2");
    play("g2g4");
    EXPECT_EQ(boxes.size(), 1u);
    const std::string text = readFile(recordFile());
    ASSERT_EQ(text.compare(0, damaged.size(), damaged), 0);
    EXPECT_EQ(text.substr(damaged.size(), 10), "\n\n[Event \"") << text;
    expected = "damaged\n";
    expectGame("0-1", "checkmate");
    checkWithChessJs();
}

TEST_F(GameRecordTest, ARecordThatCannotBeWrittenChangesNothingElse) {
    const std::string elsewhere = registryFolder + "/elsewhere.pgn";
    struct Obstacle {
        const char* what;
        void (*make)(const std::string& folder, const std::string& file, const std::string& elsewhere);
    };
    const Obstacle obstacles[] = {
        {"a folder in the file's place", [](const std::string&, const std::string& file,
                                            const std::string&) { fs::create_directories(file); }},
        {"a file in the folder's place",
         [](const std::string& folder, const std::string&, const std::string&) { writeFile(folder, "x"); }},
        {"a symbolic link in the file's place",
         [](const std::string& folder, const std::string& file, const std::string& other) {
             fs::create_directories(folder);
             writeFile(other, "someone else's file\n");
             fs::create_symlink(other, file);
         }},
    };
    for (const Obstacle& obstacle : obstacles) {
        SCOPED_TRACE(obstacle.what);
        boxes.clear();
        obstacle.make(recordFolder(), recordFile(), elsewhere);
        setPosition("rnbqkbnr/pppp1ppp/8/4p3/8/5P2/PPPPP1PP/RNBQKBNR w KQkq - 0 2");
        testing::internal::CaptureStderr();
        play("g2g4");
        // One line says where the record could not go; the game goes on.
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(count(said, "\n"), 1) << said;
        EXPECT_NE(said.find(recordFile()), std::string::npos) << said;
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, u"I won");
        EXPECT_EQ(chessApp.state, UserToMove);
        EXPECT_EQ(status(), PromptText);
        // The saved game is the final position.
        BYTE bytes[SavedGameSize];
        encodeSavedGame(chessApp.meClock.totalSeconds, chessApp.youClock.totalSeconds, chessApp.plyCount,
                        bytes);
        EXPECT_EQ(savedBytes(), std::vector<BYTE>(bytes, bytes + SavedGameSize));
        if (fs::exists(elsewhere)) {
            EXPECT_EQ(readFile(elsewhere), "someone else's file\n");
        }
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(recordFile())));
        fs::remove_all(recordFolder());
        fs::remove(elsewhere);
        newGame();
    }
}

// A write cut short (here by the file size limit) is taken back: the file keeps exactly its
// earlier records, never half a game.
TEST_F(GameRecordTest, AWriteCutShortLeavesTheEarlierRecordsExactly) {
    fs::create_directories(recordFolder());
    const std::string earlier = "[Event \"earlier\"]\n\n1. e4 *\n\n";
    writeFile(recordFile(), earlier);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = earlier.size() + 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int32_t result = appendToRecordFile(std::string(4000, 'x'));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(result, ResultWriteFailed);
    EXPECT_EQ(readFile(recordFile()), earlier);
    EXPECT_EQ(appendToRecordFile("[Event \"next\"]\n\n*\n\n"), ResultOk);
    EXPECT_EQ(readFile(recordFile()), earlier + "[Event \"next\"]\n\n*\n\n");
}

}  // namespace
