// The saved game: its 468 bytes field by field, values of the wrong length or with damaged
// fields ignored (the initial position shown), a sound value restored with everything the
// engine derives from it, and a failed save that leaves the previous game in place.
#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <random>

#include "app/saved_game.h"
#include "engine/board/bits.h"
#include "engine/board/tables.h"
#include "engine/movegen/move.h"
#include "engine/notation/fen.h"
#include "tests/app/app_fixture.h"

namespace {

// Numbers squares from a1 = 0 along the ranks to h8 = 63: "e4" gives 3 * 8 + 4 = 28. The name must
// be a lower-case file letter followed by a rank digit, as nothing here checks it.
Square sq(const char* name) {
    return (name[1] - '1') * 8 + (name[0] - 'a');
}
// Square 0 is the highest bit, so a1 is bit 63, h8 is bit 0 and e4 is bit 63 - 28 = 35. Working
// this out without setMask gives the expected values a second source.
Bitboard bit(const char* name) {
    return 1ull << (63 - sq(name));
}

// Each byte is widened to unsigned before the shift, so a top byte of 0x80 or more does not run
// into the sign bit of an int. The final cast restores negative values: four bytes of 0xFF give
// -1.
int32_t le32(const std::vector<BYTE>& b, size_t at) {
    return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                   uint32_t(b[at + 3]) << 24);
}
// The first n space-separated fields of a FEN.
std::string firstFields(const std::string& fen, int n) {
    size_t end = 0;
    // The first search starts at 0 and later ones one past the last space found, or the same space
    // would be found again. With too few fields end becomes npos, the loop stops and substr
    // returns the whole text.
    for (int i = 0; i < n && end != std::string::npos; ++i) end = fen.find(' ', end + (i ? 1 : 0));
    return fen.substr(0, end);
}

int16_t le16(const std::vector<BYTE>& b, size_t at) {
    // The cast brings back the sign: FF FF is 65535 before it and -1 after it, the value expected
    // when there is no en-passant square.
    return int16_t(b[at] | b[at + 1] << 8);
}
uint64_t le64(const std::vector<BYTE>& b, size_t at) {
    uint64_t v = 0;
    // Starts at the highest byte, so that b[at] ends up in the lowest eight bits.
    for (int i = 7; i >= 0; --i) v = v << 8 | b[at + i];
    return v;
}

// The value's bytes for a SavedGame, written field by field (independently of the program's encoder).
std::vector<BYTE> bytesOf(const SavedGame& g) {
    // Zero-filled, because nothing below writes bytes 452 to 467, the reserved tail.
    std::vector<BYTE> out(SavedGameSize, 0);
    auto put = [&](size_t at, int32_t v) {
        // Shifting the unsigned form gives the two's complement bytes of negative values too,
        // which the damaged clocks and board entries rely on.
        for (int i = 0; i < 4; ++i) out[at + i] = BYTE(uint32_t(v) >> (8 * i));
    };
    put(0, g.computerSeconds);
    put(4, g.userSeconds);
    put(8, g.plyCount);
    for (int s = 0; s < 64; ++s) put(12 + 4 * s, g.board[s]);
    // The board ends at 12 + 64 * 4 = 268 and the head at 268 + 184 = 452. The head is copied as
    // it lies in memory, so its layout and byte order must be those of the stored value.
    std::memcpy(out.data() + 268, &g.head, 184);
    return out;
}

// A sound stored game of a position (White to move) with the given clocks.
SavedGame gameOf(const char* fen, int32_t me = 105, int32_t you = 190, int32_t plies = 24) {
    // Uses the engine's global position as a work area: the FEN is set up there, copied out, and
    // the start position put back. Whatever game was on the engine's board is lost, so call this
    // before starting the program.
    SavedGame g{};
    EXPECT_TRUE(setPositionFromFen(fen));
    g.computerSeconds = me;
    g.userSeconds = you;
    g.plyCount = plies;
    std::memcpy(g.board, pos.board, sizeof g.board);
    // Copies the leading bytes of pos, which requires the position to begin with the same fields
    // in the same order as the head.
    std::memcpy(&g.head, &pos, sizeof g.head);
    EXPECT_TRUE(setPositionFromFen(StartFen));
    return g;
}

// Adds or removes a man everywhere the head and the board array keep it, so that only the
// rule under test is broken.
void setMan(SavedGame& g, const char* square, Side side, PieceType type) {
    const Square s = sq(square);
    const Bitboard b = setMask[s];
    for (Side sd = White; sd <= Black; ++sd) {
        for (PieceType t = Pawn; t <= King; ++t) g.head.pieces[sd][t] &= ~b;
        g.head.state.occupied[sd] &= ~b;
    }
    g.head.state.occupiedAll &= ~b;
    g.head.state.occupied90 &= ~setMask90[s];
    g.head.state.occupiedA1H8 &= ~setMaskA1H8[s];
    g.head.state.occupiedA8H1 &= ~setMaskA8H1[s];
    g.board[s] = type;
    if (type != NoPiece) {
        g.head.pieces[side][type] |= b;
        g.head.state.occupied[side] |= b;
        g.head.state.occupiedAll |= b;
        g.head.state.occupied90 |= setMask90[s];
        g.head.state.occupiedA1H8 |= setMaskA1H8[s];
        g.head.state.occupiedA8H1 |= setMaskA8H1[s];
    }
    for (Side sd = White; sd <= Black; ++sd) {
        int material = 0, pieces = 0;
        for (PieceType t = Pawn; t <= Queen; ++t) {
            material += popCount(g.head.pieces[sd][t]) * pieceValue[t];
            if (t != Pawn) pieces += popCount(g.head.pieces[sd][t]) * pieceValue[t];
        }
        g.head.state.material[sd] = int16_t(material);
        g.head.state.pieceMaterial[sd] = int16_t(pieces);
    }
}

// White to move with both castling rights, Black already castled and without any. Move number 9
// means 16 plies have been played.
constexpr const char* MiddleGame = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 9";

class SavedGameTest : public AppTest {
  protected:
    void expectInitialGame() {
        SCOPED_TRACE("the initial position is shown");
        SquareGrid initial;
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(chessApp.view.grid.cells[i] & ~CellCursor, initial.cells[i]) << i;
        for (Square s = 0; s < 64; ++s) EXPECT_EQ(pos.board[s], initialBoard[s]) << s;
        EXPECT_EQ(pos.state.sideToMove, White);
        EXPECT_EQ(pos.state.castleRights, 15);
        EXPECT_EQ(chessApp.meClock.totalSeconds, 0);
        EXPECT_EQ(chessApp.youClock.totalSeconds, 0);
        EXPECT_EQ(chessApp.plyCount, 0);
        EXPECT_TRUE(positionIsOk());
        EXPECT_EQ(chessApp.loadGame(), ResultReadFailed);
    }
};

TEST_F(SavedGameTest, FirstStartWithoutAValueShowsTheInitialPosition) {
    startProgram();
    EXPECT_TRUE(savedBytes().empty());
    expectInitialGame();
}

TEST_F(SavedGameTest, AfterOneComputerMoveTheValueHoldsTheGameFieldByField) {
    startProgram();
    setDepth(1);
    // Two different times, so that a swap of the two clock fields would show.
    chessApp.youClock.totalSeconds = 190;
    chessApp.meClock.totalSeconds = 105;
    playMove("e2e4");
    waitForComputer();
    const std::vector<BYTE> b = savedBytes();
    ASSERT_EQ(b.size(), 468u);

    EXPECT_EQ(le32(b, 0), 105);
    EXPECT_EQ(le32(b, 4), 190);
    // Two plies: the user's move and the computer's reply.
    EXPECT_EQ(le32(b, 8), 2);

    // The position: the initial one after e2-e4 and the computer's reply (no capture is
    // possible on Black's first move).
    const Move reply = Move(chessApp.engine.lastMove);
    const Square from = moveFrom(reply), to = moveTo(reply);
    int32_t board[64];
    std::memcpy(board, initialBoard, sizeof board);
    // Replays both moves on a plain array. Entries hold the type of man without its colour, so
    // moving the reply is a simple copy.
    board[sq("e4")] = Pawn;
    board[sq("e2")] = NoPiece;
    board[to] = board[from];
    board[from] = NoPiece;
    for (int s = 0; s < 64; ++s) EXPECT_EQ(le32(b, 12 + 4 * s), board[s]) << "board entry " << s;

    // Indexed by piece type; slot 0, for NoPiece, stays empty and is compared as well.
    Bitboard white[7] = {}, black[7] = {};
    for (PieceType t = Pawn; t <= King; ++t) {
        Bitboard w = 0, k = 0;
        // Since initialBoard has no colours, the side follows from the square: 0 to 15 are White's
        // two ranks, 48 to 63 Black's.
        for (Square s = 0; s < 16; ++s)
            if (initialBoard[s] == t) w |= setMask[s];
        for (Square s = 48; s < 64; ++s)
            if (initialBoard[s] == t) k |= setMask[s];
        white[t] = w;
        black[t] = k;
    }
    white[Pawn] = (white[Pawn] & ~bit("e2")) | bit("e4");
    const PieceType moved = initialBoard[from];
    black[moved] = (black[moved] & ~setMask[from]) | setMask[to];
    Bitboard allWhite = 0, allBlack = 0;
    for (PieceType t = NoPiece; t <= King; ++t) {
        EXPECT_EQ(le64(b, 268 + 8 * t), white[t]) << "White pieces " << t;
        // Seven boards of 8 bytes make 56 for each side, so Black's begin at 268 + 56 and the
        // occupancies at 268 + 112.
        EXPECT_EQ(le64(b, 268 + 56 + 8 * t), black[t]) << "Black pieces " << t;
        allWhite |= white[t];
        allBlack |= black[t];
    }
    EXPECT_EQ(le64(b, 268 + 112), allWhite);
    EXPECT_EQ(le64(b, 268 + 120), allBlack);
    EXPECT_EQ(le64(b, 268 + 128), allWhite | allBlack);
    Bitboard r90 = 0, a1h8 = 0, a8h1 = 0;
    for (Square s = 0; s < 64; ++s)
        if ((allWhite | allBlack) & setMask[s])
            r90 |= setMask90[s], a1h8 |= setMaskA1H8[s], a8h1 |= setMaskA8H1[s];
    EXPECT_EQ(le64(b, 268 + 136), r90);
    EXPECT_EQ(le64(b, 268 + 144), a1h8);
    EXPECT_EQ(le64(b, 268 + 152), a8h1);
    // Black moves towards lower numbers, so a double step is a difference of 16 and the square
    // passed over is to + 8: e7-e5 goes from 52 to 36 and leaves 44, e6. It is expected whether or
    // not a White pawn could capture there.
    const bool doubleStep = moved == Pawn && from - to == 16;
    EXPECT_EQ(le16(b, 268 + 160), doubleStep ? to + 8 : -1) << "en-passant square";
    // Holds for whatever reply is chosen, as Black's king and rooks are still shut in on the first
    // move. The same goes for the king on 60 further down.
    EXPECT_EQ(le16(b, 268 + 162), 15) << "castling rights";
    EXPECT_EQ(le16(b, 268 + 164), 0) << "side to move";
    // Total material, then from 268 + 170 the same without pawns: the difference of 800 is the
    // eight pawns.
    EXPECT_EQ(le16(b, 268 + 166), 4400);
    EXPECT_EQ(le16(b, 268 + 168), 4400);
    EXPECT_EQ(le16(b, 268 + 170), 3600);
    EXPECT_EQ(le16(b, 268 + 172), 3600);
    EXPECT_EQ(le16(b, 268 + 174), 0);
    EXPECT_EQ(le16(b, 268 + 176), 0);
    EXPECT_EQ(le16(b, 268 + 178), 4) << "White king square";
    EXPECT_EQ(le16(b, 268 + 180), 60) << "Black king square";
    EXPECT_EQ(le16(b, 268 + 182), 0) << "spare";
    for (size_t i = 452; i < 468; ++i) EXPECT_EQ(b[i], 0) << "reserved byte " << i;
}

TEST_F(SavedGameTest, ASoundValueIsRestoredWithKeysAndMoveCountsDerivedFromIt) {
    writeSavedBytes(bytesOf(gameOf(MiddleGame, 305, 421, 16)));
    startProgram();
    char fen[FenBufferSize];
    positionToFen(fen);
    // Compares placement, side, castling and en passant; the two move counters are not in the
    // stored value and cannot come back.
    EXPECT_EQ(firstFields(fen, 4), firstFields(MiddleGame, 4));
    EXPECT_EQ(chessApp.meClock.totalSeconds, 305);
    EXPECT_EQ(chessApp.youClock.totalSeconds, 421);
    EXPECT_EQ(chessApp.meClock.moveSeconds, 0);
    EXPECT_EQ(chessApp.plyCount, 16);
    EXPECT_EQ(chessApp.state, UserToMove);
    EXPECT_EQ(status(), PromptText);
    EXPECT_EQ(chessApp.view.historyEntryCount(), 0);
    // Keys as computed from scratch, so repetitions are recognised in the loaded game.
    char why[300];
    EXPECT_TRUE(positionIsOk(why, sizeof why)) << why;
    // Slot 0 already holds the key of the loaded position although stackTop is -1, that is, before
    // any move is on the stack.
    EXPECT_EQ(pos.gameStack[0].hashKey, hashKey);
    EXPECT_EQ(pos.stackTop, -1);
    for (Square s = 0; s < 64; ++s)
        if (pos.board[s]) {
            // The real counts are not stored, so a man standing where the initial board has
            // another type, or none, counts as moved once: 1 for the knight on c3, 0 for the rook
            // on a1.
            EXPECT_EQ(pos.moveCount[s], pos.board[s] != initialBoard[s] ? 1 : 0) << s;
        }
    // The grid shows the loaded men.
    EXPECT_EQ(chessApp.view.grid.pieceAt(2, 5), 4);                   // c3: a knight
    // Arguments are column and row, with row 0 at rank 8, so c6 is (2, 2).
    EXPECT_EQ(chessApp.view.grid.cell(2, 2) & CellBlack, CellBlack);  // c6: Black's knight
}

TEST_F(SavedGameTest, ValuesOfAnotherLengthAreIgnored) {
    const std::vector<BYTE> sound = bytesOf(gameOf(MiddleGame));
    for (size_t length : {467u, 469u, 0u, 1u, 936u}) {
        std::vector<BYTE> value = sound;
        // Cuts the sound value or pads it with zeros. The longer ones, up to twice the size, still
        // begin with a complete sound game, so the length alone must rule them out.
        value.resize(length, 0);
        writeSavedBytes(value);
        restartProgram();
        SCOPED_TRACE(length);
        expectInitialGame();
    }
}

TEST_F(SavedGameTest, DamagedValuesAreIgnoredAndShowTheInitialPosition) {
    struct Damage {
        const char* what;
        void (*apply)(SavedGame&);
    };
    const Damage damages[] = {
        {"the board array contradicts the head", [](SavedGame& g) { g.board[sq("e4")] = Queen; }},
        {"a board entry out of range", [](SavedGame& g) { g.board[sq("a1")] = 7; }},
        {"a negative board entry", [](SavedGame& g) { g.board[sq("e5")] = -1; }},
        {"no White king", [](SavedGame& g) { setMan(g, "e1", White, NoPiece); }},
        {"no Black king", [](SavedGame& g) { setMan(g, "g8", Black, NoPiece); }},
        {"two White kings", [](SavedGame& g) { setMan(g, "a4", White, King); }},
        {"a king square out of range", [](SavedGame& g) { g.head.state.kingSquare[White] = 64; }},
        {"a negative king square", [](SavedGame& g) { g.head.state.kingSquare[Black] = -300; }},
        {"a king square beside the king", [](SavedGame& g) { g.head.state.kingSquare[Black] = sq("h8"); }},
        {"an en-passant square out of range", [](SavedGame& g) { g.head.state.epSquare = 99; }},
        {"an en-passant square without its pawn", [](SavedGame& g) { g.head.state.epSquare = sq("b6"); }},
        {"an en-passant square on the wrong rank", [](SavedGame& g) { g.head.state.epSquare = sq("e3"); }},
        {"Black to move", [](SavedGame& g) { g.head.state.sideToMove = Black; }},
        {"a side to move out of range", [](SavedGame& g) { g.head.state.sideToMove = 7; }},
        {"castling rights out of range", [](SavedGame& g) { g.head.state.castleRights = 16; }},
        {"a castling right without its rook",
         [](SavedGame& g) { g.head.state.castleRights |= WhiteQueenSide; }},
        {"a castling right of a moved king",
         [](SavedGame& g) { g.head.state.castleRights |= BlackKingSide; }},
        {"material that does not match", [](SavedGame& g) { g.head.state.material[White] += 100; }},
        {"piece material that does not match", [](SavedGame& g) { g.head.state.pieceMaterial[Black] = 0; }},
        {"a castled flag out of range", [](SavedGame& g) { g.head.state.castled[White] = 2; }},
        {"castled beside a castling right of the same side",
         [](SavedGame& g) { g.head.state.castled[White] = 1; }},
        {"the spare field set", [](SavedGame& g) { g.head.state.spare = 1; }},
        {"a piece in slot 0", [](SavedGame& g) { g.head.pieces[White][0] = bit("a3"); }},
        {"two men on one square", [](SavedGame& g) { g.head.pieces[Black][Queen] |= bit("e3"); }},
        {"occupancy that does not match", [](SavedGame& g) { g.head.state.occupied[White] |= bit("h5"); }},
        {"all-occupancy that does not match", [](SavedGame& g) { g.head.state.occupiedAll &= ~bit("e1"); }},
        {"a rotated occupancy that does not match", [](SavedGame& g) { g.head.state.occupied90 ^= 1; }},
        {"a diagonal occupancy that does not match",
         [](SavedGame& g) { g.head.state.occupiedA1H8 ^= 1ull << 40; }},
        {"the other diagonal occupancy", [](SavedGame& g) { g.head.state.occupiedA8H1 = 0; }},
        {"a White pawn on the last rank", [](SavedGame& g) { setMan(g, "a8", White, Pawn); }},
        {"a Black pawn on the first rank", [](SavedGame& g) { setMan(g, "g1", Black, Pawn); }},
        {"the side not to move in check", [](SavedGame& g) { setMan(g, "h6", White, Knight); }},
        {"kings side by side",
         [](SavedGame& g) {
             setMan(g, "e1", White, NoPiece);
             setMan(g, "f7", White, King);
             g.head.state.kingSquare[White] = int16_t(sq("f7"));
             g.head.state.castleRights = 0;
         }},
        {"more men than a game can have",
         [](SavedGame& g) {
             for (const char* s : {"a4", "b4", "c5", "e5", "f5", "g5", "h4", "g4"})
                 setMan(g, s, White, Queen);
         }},
        {"a negative clock", [](SavedGame& g) { g.computerSeconds = -1; }},
        {"a negative ply count", [](SavedGame& g) { g.plyCount = -20; }},
    };
    // MiddleGame with Black castled (king g8) and White's queen-side rook moved off a1.
    const SavedGame sound = gameOf("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/3QKB1R w K - 0 9");
    for (const Damage& d : damages) {
        SavedGame g = sound;
        d.apply(g);
        writeSavedBytes(bytesOf(g));
        restartProgram();
        SCOPED_TRACE(d.what);
        expectInitialGame();
    }
    // The sound value itself is taken, also with Black's castled flag set: Black has no
    // castling right left, so that flag is one the program can have written.
    SavedGame castled = sound;
    castled.head.state.castled[Black] = 1;
    for (const SavedGame& g : {sound, castled}) {
        writeSavedBytes(bytesOf(g));
        restartProgram();
        EXPECT_EQ(pos.state.kingSquare[Black], sq("g8"));
        EXPECT_EQ(pos.state.castled[Black], g.head.state.castled[Black]);
    }
}

// Values that pass every field check but that the program cannot have written: it saves after
// Black's reply only (an even ply count of at least 2), and then White's king stands in the checks
// of Black's last move, which gives at most two, one of them along a line it opened; after a
// double step the checks come from the pawn or through the square it left. Shapes found by
// fuzzing, with the near misses that a game can reach beside them.
TEST_F(SavedGameTest, ValuesNoGameCanHaveLeftAreIgnored) {
    const struct {
        const char* what;
        const char* fen;
        const char* epSquare;  // set in the head directly, as a stored value holds it
        int32_t plies;
        bool taken;
    } cases[] = {
        {"no move played", MiddleGame, nullptr, 0, false},
        {"only White's move", MiddleGame, nullptr, 1, false},
        {"an odd ply count", MiddleGame, nullptr, 17, false},
        {"the largest, odd, ply count", MiddleGame, nullptr, 2147483647, false},
        {"one move each", MiddleGame, nullptr, 2, true},
        {"three checkers", "k3r3/8/8/8/1b6/3n4/8/4K3 w - - 0 30", nullptr, 58, false},
        {"two knights", "k7/8/8/8/8/3n1n2/8/4K3 w - - 0 30", nullptr, 58, false},
        {"a knight and a pawn", "k7/8/8/8/8/5n2/3p4/4K3 w - - 0 30", nullptr, 58, false},
        {"a knight and a bishop's opened line", "k7/8/8/8/1b6/3n4/8/4K3 w - - 0 30", nullptr, 58, true},
        {"a rook and a queen", "k7/8/8/8/8/8/3q4/r3K3 w - - 0 30", nullptr, 58, true},
        {"a knight's check after a double step", "k7/8/8/3p4/7K/5n2/8/8 w - - 0 30", "d6", 58, false},
        {"a pawn's and a knight's after a double step", "k7/8/8/3p4/4K3/8/5n2/8 w - - 0 30", "d6", 58, false},
        {"a rook's along the file after a double step", "k7/8/8/3p4/8/8/8/r3K3 w - - 0 30", "d6", 58, false},
        {"the stepping pawn's check", "k7/8/8/3p4/4K3/8/8/8 w - - 0 30", "d6", 58, true},
        {"a bishop's line through the square left", "k1b5/8/4K3/3p4/8/8/8/8 w - - 0 30", "d6", 58, true},
        {"a rook's line through the square left", "k7/r5K1/8/3p4/8/8/8/8 w - - 0 30", "d6", 58, true},
        {"a double step without a check", "k7/8/8/3p4/8/8/8/4K3 w - - 0 30", "d6", 58, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SavedGame g = gameOf(c.fen, 105, 190, c.plies);
        if (c.epSquare) g.head.state.epSquare = int16_t(sq(c.epSquare));
        writeSavedBytes(bytesOf(g));
        restartProgram();
        if (!c.taken) {
            expectInitialGame();
            continue;
        }
        EXPECT_EQ(chessApp.plyCount, c.plies);
        EXPECT_EQ(pos.state.epSquare, c.epSquare ? sq(c.epSquare) : NoSquare);
        char fen[FenBufferSize];
        positionToFen(fen);
        EXPECT_EQ(firstFields(fen, 2), firstFields(c.fen, 2));
    }
}

TEST_F(SavedGameTest, RandomBytesNeverReachTheEngine) {
    std::mt19937 random(20240607);
    for (int round = 0; round < 40; ++round) {
        std::vector<BYTE> value(SavedGameSize);
        for (BYTE& b : value) b = BYTE(random());
        if (round >= 20) {
            // Start from a sound game and flip a few bytes of the board array and the head.
            value = bytesOf(gameOf(MiddleGame));
            for (int flips = 0; flips < 1 + round % 4; ++flips)
                value[12 + random() % 440] ^= BYTE(1 + random() % 255);
        }
        writeSavedBytes(value);
        restartProgram();
        SCOPED_TRACE(round);
        // Whatever was taken, the engine's position is consistent.
        char why[300];
        EXPECT_TRUE(positionIsOk(why, sizeof why)) << why;
        EXPECT_EQ(pos.state.sideToMove, White);
    }
}

// A save that cannot be written (here: the file size limit makes every write past a few
// bytes fail, as a full disk would) reports it and leaves the previous game intact.
TEST_F(SavedGameTest, AFailedSaveLeavesThePreviousGame) {
    startProgram();
    ASSERT_EQ(chessApp.saveGame(), ResultOk);
    const std::vector<BYTE> before = savedBytes();
    ASSERT_EQ(before.size(), 468u);

    // Changes the position and a clock, so that a save that did get through would differ from the
    // earlier bytes.
    ASSERT_TRUE(setPositionFromFen(MiddleGame));
    chessApp.meClock.totalSeconds = 77;
    struct sigaction ignore {
    }, previous{};
    // By default this signal ends the process when a write exceeds the limit. Ignored, it lets the
    // write fail with an error that the program can report, so this must come before the limit is
    // set.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit limit{}, saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Lower than the 468 bytes needed. The hard limit keeps its old value, because an unprivileged
    // process could not raise it again afterwards.
    limit.rlim_cur = 100;
    limit.rlim_max = saved.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
    // The result is kept and checked after the limit is lifted, so that the test's own output is
    // not cut off by it.
    const int32_t result = chessApp.saveGame();
    // The limit goes first and the signal handling second; the other way round, a write in between
    // could end the process.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(result, ResultWriteFailed);
    EXPECT_EQ(savedBytes(), before);
    EXPECT_EQ(chessApp.saveGame(), ResultOk);  // and the next save works again
    // The computer's seconds are the first field, so 77 shows that the new game has now replaced
    // the old one.
    EXPECT_EQ(le32(savedBytes(), 0), 77);
}

}  // namespace
