// The protocol loop on string streams: the handshake, positions and moves, the board
// display, and every kind of bad input (malformed FENs, illegal moves, empty, huge and
// binary lines, unknown commands) refused with an info string while the loop goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <sstream>
#include <string>

#include "engine/board/position.h"
#include "engine/game/engine_init.h"
#include "engine/search/search_state.h"
#include "engine/search/transposition.h"
#include "uci/uci.h"
#include "uci_session.h"

namespace {

// Gives the FEN of the last board display in the output, or an empty string if there is none.
std::string fenLine(const std::string& output) {
    std::string last;
    for (const std::string& line : splitLines(output)) {
        if (line.rfind("Fen: ", 0) == 0) last = line.substr(5);
    }
    return last;
}

TEST(Uci, HandshakeNamesTheEngineAndEndsWithUciok) {
    const std::vector<std::string> lines = splitLines(runSession("uci\nisready\n"));
    // Four lines are the least possible: name, author, uciok and readyok. More may stand between
    // the author and uciok, so the last two are checked from the end.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "id name Tavrin Chess 1.14");
    EXPECT_EQ(lines[1].rfind("id author ", 0), 0u);
    EXPECT_EQ(lines[lines.size() - 2], "uciok");
    EXPECT_EQ(lines.back(), "readyok");
}

TEST(Uci, BoardDisplayShowsPiecesFenAndKey) {
    const std::string fen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    const std::string output = runSession("position fen " + fen + "\nd\n");
    char key[32];
    // hashKey is read after the session, when it belongs to the position just displayed. It is
    // padded with zeros to 16 uppercase hexadecimal digits.
    std::snprintf(key, sizeof key, "Key: %016" PRIX64, hashKey);
    const std::string expected =
        " +---+---+---+---+---+---+---+---+\n"
        " | r |   |   |   | k |   |   | r | 8\n"
        " +---+---+---+---+---+---+---+---+\n"
        " | p |   | p | p | q | p | b |   | 7\n"
        " +---+---+---+---+---+---+---+---+\n"
        " | b | n |   |   | p | n | p |   | 6\n"
        " +---+---+---+---+---+---+---+---+\n"
        " |   |   |   | P | N |   |   |   | 5\n"
        " +---+---+---+---+---+---+---+---+\n"
        " |   | p |   |   | P |   |   |   | 4\n"
        " +---+---+---+---+---+---+---+---+\n"
        " |   |   | N |   |   | Q |   | p | 3\n"
        " +---+---+---+---+---+---+---+---+\n"
        " | P | P | P | B | B | P | P | P | 2\n"
        " +---+---+---+---+---+---+---+---+\n"
        " | R |   |   |   | K |   |   | R | 1\n"
        " +---+---+---+---+---+---+---+---+\n"
        "   a   b   c   d   e   f   g   h\n"
        "\n"
        "Fen: " +
        fen + "\n" + key + "\n";
    // The whole output is compared, so an extra line or a changed space in the diagram fails too.
    EXPECT_EQ(output, expected);
    EXPECT_EQ(std::string(key).size(), 5u + 16u);
}

// Each case plays its moves and then asks for the board, so the FEN shows the pieces, castling
// rights, en-passant square and both counters at once. The absence of an info string shows that no
// word was refused.
TEST(Uci, PositionCommandsPlayCoordinateAndAlgebraicMoves) {
    struct Case {
        const char* commands;
        const char* fen;
    };
    // The same game is given in both notations and must reach the same FEN. In it the capture on
    // c6 sets the halfmove clock to 0 and castling makes it 1, with Black to play move 5. Other
    // cases cover promotion to a knight and a rook, an en-passant capture, extra spaces, a FEN
    // without its counters, which count as 0 and 1, and an empty move list.
    const Case cases[] = {
        {"position startpos", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        {"position startpos moves e2e4 e7e5 g1f3",
         "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2"},
        {"position startpos moves e4 e5 Nf3 Nc6 Bb5 a6 Bxc6 dxc6 O-O",
         "r1bqkbnr/1pp2ppp/p1p5/4p3/4P3/5N2/PPPP1PPP/RNBQ1RK1 b kq - 1 5"},
        {"position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5c6 d7c6 e1g1",
         "r1bqkbnr/1pp2ppp/p1p5/4p3/4P3/5N2/PPPP1PPP/RNBQ1RK1 b kq - 1 5"},
        {"position fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8n", "1N2k3/8/8/8/8/8/8/4K3 b - - 0 1"},
        {"position fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b8=R+", "1R2k3/8/8/8/8/8/8/4K3 b - - 0 1"},
        {"position fen 4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1 moves exd6 Kd7", "8/3k4/3P4/8/8/8/8/4K3 w - - 1 2"},
        {"position fen   4k3/8/8/8/8/8/8/4K2R   w K -   moves  O-O  ", "4k3/8/8/8/8/8/8/5RK1 b - - 1 1"},
        {"position startpos moves", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    };
    for (const Case& c : cases) {
        const std::string output = runSession(std::string(c.commands) + "\nd\n");
        EXPECT_EQ(fenLine(output), c.fen) << c.commands;
        EXPECT_EQ(output.find("info string"), std::string::npos) << c.commands << "\n" << output;
    }
}

// The evaluation's total, from the eval command's last line.
std::string evalTotal(const std::string& fen) {
    // Stays empty if no total was printed; std::stoi in the caller then throws and the test fails.
    std::string total;
    for (const std::string& line : splitLines(runSession("position fen " + fen + "\neval\n")))
        if (line.rfind("Total: ", 0) == 0) total = line.substr(7);
    return total;
}

TEST(Uci, CastlingRightsOfAFenChangeTheEvaluation) {
    // The same placement: with White's rights the king and rooks have not moved and earn the
    // castling prospects; without them they have moved.
    const int withRights = std::stoi(evalTotal("r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQ - 0 1"));
    const int without = std::stoi(evalTotal("r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w - - 0 1"));
    // Only the order is checked, not the size of the difference, so the evaluation weights can be
    // tuned without touching this test.
    EXPECT_GT(withRights, without);
}

// Each list starts with the same two legal moves and then has one that must be refused, in
// coordinates or algebraic notation. In the third list e2 is already empty, and in the last the
// lower-case n does not name a knight.
TEST(Uci, IllegalMoveStopsTheListAndKeepsThePositionReached) {
    const char* const lists[] = {"e2e4 e7e5 e1e3 g1f3", "e4 e5 Ke3 Nf3", "e2e4 e7e5 e2e4", "e4 e5 nf3"};
    const char* const refused[] = {"e1e3", "Ke3", "e2e4", "nf3"};
    for (int i = 0; i < 4; ++i) {
        const std::string output = runSession(std::string("position startpos moves ") + lists[i] + "\nd\n");
        EXPECT_TRUE(hasLine(output, std::string("info string illegal move: ") + refused[i])) << output;
        // All four lists must end after e4 e5. A knight on f3 would show that the move after the
        // refused one had still been played.
        EXPECT_EQ(fenLine(output), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2");
    }
}

// A refused FEN leaves no position: answering go from the one before would give the GUI a move
// of another game (a move of the wrong side, even). Until a valid position comes, go answers
// bestmove 0000 and d, eval and perft say there is none.
TEST(Uci, InvalidFenIsRefusedWithItsReasonAndLeavesNoPosition) {
    struct Case {
        const char* fen;
        const char* reason;
    };
    const Case cases[] = {
        {"", "missing piece placement"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "missing side to move"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1", "fewer than 8 ranks"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNZ w KQkq - 0 1", "bad character in the piece placement"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR white KQkq - 0 1", "bad side to move"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkqq - 0 1", "bad castling rights"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq z9 0 1", "bad en-passant square"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - a 1", "bad halfmove clock"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 b", "bad fullmove number"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 c",
         "unexpected text after the fullmove number"},
        {"8/8/8/8/8/8/8/8 w - - 0 1", "White must have exactly one king"},
        {"4k3/8/8/8/8/8/8/3QKQ1k w - - 0 1", "Black must have exactly one king"},
        {"4k3/8/8/8/8/8/8/P3K3 w - - 0 1", "pawn on the first or last rank"},
        {"4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1", "the side not to move is in check"},
        {"4k3/8/8/8/8/PPPPPPPP/PPPPPPPP/4K3 w - - 0 1", "more than 16 men for White"},
    };
    const std::string noPosition = "info string no position: the last position command was refused";
    for (const Case& c : cases) {
        const std::string output = runSession(std::string("position startpos moves d2d4\nposition fen ") +
                                              c.fen + " moves e7e5\nd\neval\ngo perft 1\ngo depth 1\n");
        EXPECT_EQ(splitLines(output),
                  (std::vector<std::string>{std::string("info string invalid fen: ") + c.reason, noPosition,
                                            noPosition, noPosition, noPosition, "bestmove 0000"}))
            << c.fen;
    }
    // A valid position ends it; so do ucinewgame and the bench, which end on the start position.
    for (const char* again : {"position startpos moves e2e4 e7e5", "ucinewgame", "bench 1"}) {
        const std::string output =
            runSession(std::string("position fen 8/8/8/8/8/8/8/8 w - - 0 1\n") + again + "\nd\ngo perft 1\n");
        EXPECT_FALSE(hasLine(output, noPosition)) << again << "\n" << output;
        EXPECT_NE(fenLine(output), "") << again;
    }
    EXPECT_TRUE(hasLine(runSession("position startpos\nposition middlegame\ngo depth 1\n"), "bestmove 0000"));
    std::string withNul = "position fen 8/8/8/8/8/8/8/8";
    withNul += '\0';
    withNul += "K w - -\n";
    EXPECT_TRUE(hasLine(runSession(withNul), "info string invalid fen: NUL byte in the text"));
}

// Sloppy FENs as GUIs send them: what the position cannot use is dropped and named, and the
// position is played from.
TEST(Uci, SloppyFenDropsWhatItCannotUseAndSaysSo) {
    struct Case {
        const char* fen;
        const char* read;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {"r3k3/8/8/8/8/8/8/4K2R w KQkq - 0 1",
         "r3k3/8/8/8/8/8/8/4K2R w Kq - 0 1",
         {"info string fen: castling rights Qk dropped, their king or rook is not at home"}},
        {"4k3/8/8/8/4P3/8/8/4K3 w - e3 0 1",
         "4k3/8/8/8/4P3/8/8/4K3 w - - 0 1",
         {"info string fen: en-passant square e3 dropped, no capture can take on it"}},
        {"r3k2r/8/8/8/4P3/8/8/R3K3 b KQkq e3 0 1",
         "r3k2r/8/8/8/4P3/8/8/R3K3 b Qkq - 0 1",
         {"info string fen: castling rights K dropped, their king or rook is not at home",
          "info string fen: en-passant square e3 dropped, no capture can take on it"}},
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", {}},
    };
    for (const Case& c : cases) {
        const std::string output = runSession(std::string("position fen ") + c.fen + "\nd\n");
        std::vector<std::string> notes;
        for (const std::string& line : splitLines(output))
            if (line.rfind("info string", 0) == 0) notes.push_back(line);
        EXPECT_EQ(notes, c.notes) << c.fen;
        EXPECT_EQ(fenLine(output), c.read) << c.fen;
    }
    // The position of the example GUI session: White to move, so White's move is played.
    const std::string output = runSession("position fen r3k3/8/8/8/8/8/8/4K2R w KQkq - 0 1\ngo perft 1\n");
    EXPECT_TRUE(hasLine(output, "e1g1: 1")) << output;
    EXPECT_TRUE(hasLine(output, "Nodes searched: 15")) << output;
}

TEST(Uci, MalformedCommandsGetAnInfoString) {
    struct Case {
        std::string input;
        std::string reply;
    };
    // The replies also fix how input is echoed. Bytes that can't be printed become question marks,
    // one for each byte, and a word of 100 letters is cut to 60 and followed by three dots.
    // Command names are case-sensitive, so "Position" is unknown. Perft depths of 0, 65, -1 and a
    // number too large for an integer type all get the same answer.
    const Case cases[] = {
        {"foo", "info string unknown command: foo"},
        {"Position startpos", "info string unknown command: Position"},
        {"\x01\x02\xff\x80 x", "info string unknown command: ????"},
        {std::string(100, 'q'), "info string unknown command: " + std::string(60, 'q') + "..."},
        {"position", "info string position needs startpos or fen"},
        {"position middlegame", "info string position needs startpos or fen"},
        {"position startpos e2e4", "info string unexpected word after the position: e2e4"},
        {"position startpos moves e2e4 \x01\xfe", "info string illegal move: ??"},
        {"position startpos moves e2e4" + std::string(1, '\0') + "x", "info string illegal move: e2e4?x"},
        {"go perft", "info string perft needs a depth from 1 to 64"},
        {"go perft 0", "info string perft needs a depth from 1 to 64"},
        {"go perft 65", "info string perft needs a depth from 1 to 64"},
        {"go perft -1", "info string perft needs a depth from 1 to 64"},
        {"go perft 99999999999999999999", "info string perft needs a depth from 1 to 64"},
        {"setoption", "info string setoption needs: name NAME [value VALUE]"},
        {"setoption value 3", "info string setoption needs: name NAME [value VALUE]"},
        {"setoption name", "info string setoption needs: name NAME [value VALUE]"},
        {"setoption name No Such Thing value 3", "info string unknown option: No Such Thing"},
    };
    for (const Case& c : cases) {
        const std::string output = runSession(c.input + "\nisready\n");
        EXPECT_TRUE(hasLine(output, c.reply)) << c.input << "\n" << output;
        // The answer to isready shows that the loop went on reading after the bad command.
        EXPECT_TRUE(hasLine(output, "readyok")) << c.input;
    }
}

// For most of these lines only survival matters, not the reply: the loop must answer the next
// isready and then set up a position correctly.
TEST(Uci, SurvivesEmptyHugeAndBinaryLines) {
    std::string binary;
    // All 256 byte values occur, including the newline, so this input reaches the loop as more
    // than one line.
    for (int i = 0; i < 256; ++i) binary.push_back(char(i));
    // Each round adds four plies in 20 characters and brings the knights home, so the list stays
    // legal for about 20000 plies.
    std::string moves = "position startpos moves";
    while (moves.size() < 100000) moves += " g1f3 g8f6 f3g1 f6g8";
    const std::string lines[] = {
        "",
        "   \t  \r",
        std::string(100000, 'a'),
        std::string(100000, ' '),
        std::string(100000, '\0'),
        "position fen " + std::string(100000, '8'),
        "position startpos moves " + std::string(100000, 'e'),
        moves,
        binary,
        binary + binary + binary,
    };
    for (const std::string& line : lines) {
        // The position command comes after the bad line and has to give its exact FEN, so nothing
        // left over from that line may affect it.
        const std::string output = runSession(line + "\nisready\nposition startpos moves e2e4\nd\n");
        EXPECT_TRUE(hasLine(output, "readyok")) << line.substr(0, 40);
        EXPECT_EQ(fenLine(output), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    }
    // A line beyond the limit is dropped whole, and the loop goes on with the next one.
    const std::string output =
        runSession("position startpos moves " + std::string(2 << 20, 'x') + "\nisready\n");
    // The line holds 2097152 letters after the command words, far more than the 100000 characters
    // tried above.
    EXPECT_TRUE(hasLine(output, "info string line too long, ignored"));
    EXPECT_TRUE(hasLine(output, "readyok"));
    // Carriage returns and no final newline.
    EXPECT_EQ(splitLines(runSession("isready\r\nisready")), (std::vector<std::string>{"readyok", "readyok"}));
}

// A legal 1500-ply game, longer than the game stack: knights shuffling between pawn moves
// (one pawn step per side every 90 plies), ending with 60 plies of shuffling.
std::string longGame() {
    // Four plies bring both knights back to their squares, so each cycle repeats the position.
    const char* const kingSide[4] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    const char* const queenSide[4] = {"b1a3", "b8a6", "a3b1", "a6b8"};
    std::string moves;
    int block = 0;
    // The knights' target squares decide the order. The king-side knights use f3 and f6, so the f
    // pawns wait for the second group. By then the a pawns stand on a4 and a5, which leaves a3 and
    // a6 free for the queen-side knights.
    for (const char* files : {"abcdeh", "fg"}) {
        const char* const* shuffle = files[0] == 'a' ? kingSide : queenSide;
        for (const char* file = files; *file; ++file) {
            for (int step = 0; step < 2; ++step, ++block) {
                // 88 is a multiple of 4, so the knights are home again before the pawns move. Two
                // pawn moves complete the 90 plies of a block.
                for (int i = 0; i < 88; ++i) moves += std::string(" ") + shuffle[i % 4];
                const std::string f(1, *file);
                // For file a this gives a2a3 a7a6 at step 0 and a3a4 a6a5 at step 1.
                moves += " " + f + char('2' + step) + f + char('3' + step);
                moves += " " + f + char('7' - step) + f + char('6' - step);
            }
        }
    }
    // 8 files times 2 steps times 90 plies make 1440, and these 60 bring the game to 1500.
    for (int i = 0; i < 60; ++i) moves += std::string(" ") + queenSide[i % 4];
    return moves;
}

TEST(Uci, AGameLongerThanTheStackGoesOnFromALaterPosition) {
    const std::string moves = longGame();
    // The list must hold no line break, or the loop would take the rest of it for another command.
    ASSERT_EQ(splitLines(moves).size(), 1u);
    const std::string output = runSession("position startpos moves" + moves + "\nd\ngo perft 2\n");
    // An info string here would mean that a move was refused or the list cut short. The 1500 plies
    // are 750 full moves, so the FEN must show move 751, and its halfmove clock counts the 60
    // plies since the last pawn move.
    EXPECT_EQ(output.find("info string"), std::string::npos) << output;
    // Stockfish 15.1 after the same 1500 plies: this FEN and 1668 leaves two plies deep.
    EXPECT_EQ(fenLine(output), "rnbqkbnr/8/8/pppppppp/PPPPPPPP/8/8/RNBQKBNR w KQkq - 60 751");
    EXPECT_TRUE(hasLine(output, "Nodes searched: 1668"));
    // The moves since the last pawn move are still on the stack: the repetitions are seen.
    EXPECT_EQ(pos.stackTop - lastIrreversible, 60);
    // The position after the last pawn move comes back every 4 plies, so in 60 plies it has
    // recurred 15 times. The first occurrence is not counted.
    EXPECT_EQ(repetitionCount(), 15);
    // The game is longer than the stack, yet the top index must stay in bounds with room for one
    // more entry.
    EXPECT_LT(pos.stackTop + 1, MaxGameMoves);

    // And the engine plays on: a real move, legal in the position reached.
    std::ostringstream setUp, search;
    // The position stays in the engine between commands, so the search starts from the end of the
    // long game. Separate streams keep its output apart from that of the setup.
    EXPECT_EQ(runUciCommand("position startpos moves" + moves, setUp), 0);
    EXPECT_EQ(runUciCommand("go depth 4", search), 0);
    const std::vector<std::string> lines = splitLines(search.str());
    ASSERT_FALSE(lines.empty());
    const std::string bestmove = lines.back();
    ASSERT_EQ(bestmove.rfind("bestmove ", 0), 0u) << search.str();
    // The move starts at index 9, after "bestmove ". Four characters are enough, because no pawn
    // in this position is near promotion.
    const std::string move = bestmove.substr(9, 4);
    // UCI writes 0000 for a null move, which here would mean that the engine had found nothing to
    // play.
    EXPECT_NE(move, "0000");
    std::ostringstream perft;
    EXPECT_EQ(runUciCommand("go perft 1", perft), 0);
    // A divide at depth 1 lists each legal move with the count 1, so it serves as an independent
    // check that the move is legal.
    EXPECT_TRUE(hasLine(perft.str(), move + ": 1")) << move << " is not legal here";
}

TEST(Uci, NewGameAndQuit) {
    std::string output = runSession("position startpos moves e2e4\nucinewgame\nd\n");
    // The board is shown with no position command after ucinewgame, so that command alone must
    // have brought back the start position.
    EXPECT_EQ(fenLine(output), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    std::istringstream in("isready\nquit\nisready\n");
    std::ostringstream out;
    EXPECT_EQ(runUci(in, out), 0);
    // Comparing the whole output shows that the isready after quit was never answered.
    EXPECT_EQ(out.str(), "readyok\n");
}

// Each call handles a single command and returns 0. The second call names no position, so its
// count depends on the state the first one left.
TEST(Uci, CommandLineCommandRunsOnce) {
    std::ostringstream out;
    EXPECT_EQ(runUciCommand("position startpos moves e2e4 e7e5", out), 0);
    std::ostringstream perft;
    EXPECT_EQ(runUciCommand("go perft 1", perft), 0);
    EXPECT_TRUE(hasLine(perft.str(), "Nodes searched: 29"));  // from the position the first command left
}

}  // namespace

namespace {

// What one run of the command line gave: the exit status and the text of each output stream, kept
// apart so that tests can tell which stream was used.
struct CommandLineResult {
    int exitCode;
    std::string out;
    std::string err;
};

CommandLineResult runArguments(std::vector<const char*> arguments) {
    // The program name goes in first, as argv[0]. The vector is a copy, so the caller's list stays
    // unchanged, and the count passed below includes the name.
    arguments.insert(arguments.begin(), "tavrin-uci");
    // The input is empty, so nothing can be read from it to stop a command while it runs.
    std::istringstream in("");
    std::ostringstream out, err;
    const int code = runCommandLine(int(arguments.size()), arguments.data(), in, out, err);
    return {code, out.str(), err.str()};
}

TEST(UciCommandLine, HelpAndVersionGoToStandardOutput) {
    const CommandLineResult help = runArguments({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out, commandLineUsage);
    EXPECT_EQ(help.err, "");
    const CommandLineResult version = runArguments({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The two literals are joined at compile time, so TAVRIN_VERSION has to be a string literal.
    EXPECT_EQ(version.out, "tavrin-uci " TAVRIN_VERSION "\n");
}

// Work that cannot end (no stop can come on the command line) and anything unknown or
// malformed: one line naming it, then the usage, exit status 2, and nothing is run.
TEST(UciCommandLine, RefusesWorkThatCannotEndAndBadArguments) {
    const std::vector<std::vector<const char*>> refused = {
        {"go"},
        {"go", "infinite"},
        {"go", "ponder", "depth", "3"},
        {"go", "mate", "3"},
        {"go", "depth"},
        {"go", "depth", "x"},
        {"go", "nodes", "0"},
        {"go", "perft", "0"},
        {"go", "perft", "65"},
        {"go", "perft", "99999999999999999999"},
        {"go depth 1\ngo"},
        {"go", "depth", "1\ngo"},
        {"go", "perft", "1\ngo infinite"},
        {"d\ngo"},
        {"go", "wtime", "1000"},
        {"--bogus"},
        {"--colors=7"},
        {"uci"},
        {"position", "startpos"},
        {"bench", "0"},
        {"bench", "7", "extra"},
        {"eval", "now"},
        {"--help", "extra"},
    };
    for (const auto& arguments : refused) {
        const CommandLineResult result = runArguments(arguments);
        SCOPED_TRACE(arguments[0] + std::string(arguments.size() > 1 ? std::string(" ") + arguments[1] : ""));
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        const size_t firstLineEnd = result.err.find('\n');
        ASSERT_NE(firstLineEnd, std::string::npos);
        EXPECT_EQ(result.err.rfind("tavrin-uci: ", 0), 0u) << result.err;
        EXPECT_EQ(result.err.substr(firstLineEnd + 1), commandLineUsage);
    }
    EXPECT_NE(runArguments({"--bogus"}).err.find("'--bogus'"), std::string::npos);
}

// No position is given, so these commands must work on the start position, where two plies give 20
// times 20 = 400 leaves. The searches are limited by depth or by nodes, and each has to end with a
// bestmove as its last line.
TEST(UciCommandLine, RunsFiniteWorkAndEnds) {
    CommandLineResult perft = runArguments({"go", "perft", "2"});
    EXPECT_EQ(perft.exitCode, 0);
    EXPECT_TRUE(hasLine(perft.out, "Nodes searched: 400")) << perft.out;
    CommandLineResult search = runArguments({"go", "depth", "3"});
    EXPECT_EQ(search.exitCode, 0);
    EXPECT_EQ(splitLines(search.out).back().rfind("bestmove ", 0), 0u) << search.out;
    CommandLineResult nodes = runArguments({"go", "nodes", "2000"});
    EXPECT_EQ(nodes.exitCode, 0);
    EXPECT_EQ(splitLines(nodes.out).back().rfind("bestmove ", 0), 0u) << nodes.out;
    CommandLineResult board = runArguments({"d"});
    EXPECT_TRUE(hasLine(board.out, "Fen: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"))
        << board.out;
    // Only the presence of a total is checked, so a change of the evaluation does not break this
    // test.
    EXPECT_NE(runArguments({"eval"}).out.find("Total: "), std::string::npos);
}

// The names are tried in several spellings, including two of more than one word, and one case also
// has its value in capitals.
TEST(Uci, OptionNamesAreNotCaseSensitive) {
    for (const char* command : {"setoption name hash value 8", "setoption name HASH value 8",
                                "setoption name multipv value 2", "setoption name move overhead value 20",
                                "setoption name clear hash", "setoption name PONDER value TRUE"}) {
        const std::string output = runSession(std::string(command) + "\nisready\n");
        // The output must be readyok alone, since a refused name or value would add an info
        // string.
        EXPECT_EQ(output, "readyok\n") << command;
    }
    EXPECT_TRUE(hasLine(runSession("setoption name hash value 0\n"),
                        "info string Hash needs a whole number from 1 to 4096"));
    // The name has to match as a whole: Hashes is unknown although it begins with Hash.
    EXPECT_TRUE(hasLine(runSession("setoption name Hashes value 8\n"), "info string unknown option: Hashes"));
    // The loop above gave these two options the values 2 and 20. They are set again here because
    // engine settings can outlast a session and would then affect later tests in the same process.
    runSession("setoption name MultiPV value 1\nsetoption name Move Overhead value 10\n");
}

// The time one move may use: a share of the clock, and never more than 80 % of it less the
// Move Overhead, so that the last move of a period and a short clock keep a margin (Stockfish
// 15.1 spends 24 to 48 s of a 60 s clock at movestogo 1).
TEST(UciTime, TheBudgetKeepsAMarginAtTheLastMoveAndOnAShortClock) {
    struct Case {
        int64_t remaining, increment, movesToGo, moveTime, overhead, budget;
    };
    const Case cases[] = {
        {60000, 0, 1, -1, 10, 47990},    // the last move of the period
        {60000, 0, 2, -1, 10, 29990},    // half the clock is within the margin
        {60000, 0, 0, -1, 10, 1990},     // no movestogo: 30 moves
        {60000, 0, 100, -1, 10, 1490},   // at most 40 moves
        {60000, 1000, 0, -1, 10, 2740},  // three quarters of the increment
        {1000, 2000, 0, -1, 10, 790},    // an increment beyond a short clock
        {50, 0, 1, -1, 10, 30},          // a short clock
        {5, 0, 1, -1, 10, 1},            // always a little time to answer with
        {3000, 0, 1, -1, 5000, 1},       // a lag beyond the clock
        {-1, 0, 0, 100, 10, 90},         // movetime alone
        {60000, 0, 1, 100, 10, 90},      // the smaller of both
        {5, 0, 1, 100, 10, 1},           // also when the clock has almost nothing left
        {-1, 0, 0, -1, 10, -1},          // no limit
    };
    for (const Case& c : cases)
        EXPECT_EQ(moveTimeBudget(c.remaining, c.increment, c.movesToGo, c.moveTime, c.overhead), c.budget)
            << c.remaining << " " << c.increment << " " << c.movesToGo << " " << c.moveTime << " "
            << c.overhead;
    for (int64_t remaining : {0, 1, 20, 100, 999, 5000, 60000, 3600000})
        for (int64_t increment : {0, 100, 5000, 60000})
            for (int64_t movesToGo : {0, 1, 2, 5, 40})
                for (int64_t overhead : {0, 10, 500}) {
                    const int64_t budget = moveTimeBudget(remaining, increment, movesToGo, -1, overhead);
                    EXPECT_LE(budget, std::max<int64_t>(1, remaining * 4 / 5 - overhead))
                        << remaining << " " << increment << " " << movesToGo << " " << overhead;
                    EXPECT_GE(budget, 1);
                }
}

// isready sizes the hash table, so that the first go spends none of its clock on it.
TEST(UciTime, IsreadySizesTheHashTableBeforeTheFirstGo) {
    initEngine();
    if (hashTableSize != DefaultHashTableSize)
        GTEST_SKIP() << "an earlier test in this process sized the table";
    EXPECT_EQ(runSession("isready\n"), "readyok\n");
    // 16 MB, the default Hash, for both sides' arrays of a power-of-two size.
    const size_t bytes = 2 * size_t(hashTableSize) * sizeof(HashEntry);
    EXPECT_LE(bytes, size_t(16) << 20);
    EXPECT_GT(bytes, size_t(8) << 20);
}

}  // namespace
