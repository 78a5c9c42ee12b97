// FEN set-up and output: round trips, the state a set-up leaves, the move clocks, and every
// refusal with its reason (the previous position left untouched).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/board/makemove.h"
#include "engine/board/table_memory.h"
#include "engine/board/tables.h"
#include "engine/eval/pawn_hash.h"
#include "engine/game/engine_init.h"
#include "engine/movegen/movegen.h"
#include "engine/notation/fen.h"
#include "engine/notation/notation.h"
#include "engine/search/transposition.h"
#include "position_snapshot.h"

namespace {

// Sets positions from FEN text, writes them back and checks the engine state behind them, using
// one position held in globals (pos, the keys, the hash tables). A test usually calls
// setPositionFromFen, perhaps plays moves through parseMove and makeMove, then compares
// currentFen, fresh keys or a PositionSnapshot with what it expects. Since that state outlives a
// test, the fixture initialises the engine once and starts a new game before each test. Two tables
// drive much of the work: roundTripFens holds texts that must come back unchanged, and refusals
// pairs bad texts with their exact reasons, for the strict reader and, with some entries skipped,
// for the lenient one.
class FenTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(initEngine()); }
    // The position is global, so moves played or a clock set by one test would otherwise reach the
    // next. The order is newGameSetup first, then resetGameState, as in the tests that restart a
    // game themselves.
    void SetUp() override {
        newGameSetup();
        resetGameState();
    }
};

// positionToFen writes into a local buffer of FenBufferSize characters, and the return makes a
// std::string of it before the buffer goes out of scope.
std::string currentFen() {
    char fen[FenBufferSize];
    positionToFen(fen);
    return fen;
}

// Plays moves given as coordinates; fails the test on one that is not legal.
void play(std::initializer_list<const char*> moves) {
    // Each text is parsed against the position the earlier moves led to, so the order of the list
    // matters and the side to move is read afresh for each move. A failed ASSERT_NE returns from
    // this helper alone: the test that called it is marked as failed but carries on with the moves
    // made so far.
    for (const char* text : moves) {
        const ScoredMove* entry = parseMove(text);
        ASSERT_NE(entry, nullptr) << text;
        Move move = entry->move;
        makeMove(pos.state.sideToMove, move);
    }
}

// Builds the hash key by XOR from the bitboards and the state, without using the stored hashKey or
// pawnKey, so it can serve as an independent check on both. With pawnsOnly it takes the pawns of
// both sides and nothing else.
uint64_t keyFromScratch(bool pawnsOnly) {
    uint64_t key = 0;
    for (Side side : {White, Black}) {
        for (int type = Pawn; type <= King; ++type) {
            if (pawnsOnly && type != Pawn) continue;
            for (Square s = 0; s < 64; ++s) {
                if ((pos.pieces[side][type] & setMask[s]) != 0) key ^= pieceKeys[side][type][s];
            }
        }
    }
    // The pawn key leaves out en passant, castling and side to move, so it must return before
    // those are mixed in.
    if (pawnsOnly) return key;
    // The en-passant key counts whenever a square is set, even if no pawn could capture there.
    if (pos.state.epSquare != NoSquare) key ^= epKeys[pos.state.epSquare];
    for (int i = 0; i < 4; ++i) {
        // Bit i of the rights belongs to castleKeys[i], so a position with two rights mixes in two
        // keys.
        if ((pos.state.castleRights & (1 << i)) != 0) key ^= castleKeys[i];
    }
    // The side key goes in for Black alone; with White to move nothing is added.
    if (pos.state.sideToMove == Black) key ^= sideKey;
    return key;
}

// The texts must be spelled exactly as positionToFen writes them, with single spaces and both
// clocks present, because they are compared character by character. Several carry an en-passant
// square that no pawn can take on, such as e3 after e2e4 from the start, which the strict reader
// keeps. The last entry uses 99999 for both clocks; the refusals table shows that a half-move
// clock of 100000 is already too large. Entry 0 is also used by index in a later test that relies
// on its clock of 0, so keep it first.
const char* const roundTripFens[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2",
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
    "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1",
    "r3k2r/8/8/8/8/8/8/R3K2R b Kq - 99 140",
    "4k3/8/8/8/8/8/8/4K2R w K - 12 57",
    "8/8/8/8/8/5k2/8/4K3 w - - 0 1",
    "4k3/8/8/8/8/8/8/4K3 b - - 99999 99999",
};

// The half-move clock field of a FEN (0 when it has none).
int halfmoveField(const std::string& fen) {
    // Skips four spaces, those after the placement, side, castling and en-passant fields, which
    // leaves the index at the fifth field. It relies on single spaces between fields, as in
    // roundTripFens.
    size_t at = 0;
    for (int spaces = 0; spaces < 4; ++spaces) {
        at = fen.find(' ', at);
        if (at == std::string::npos) return 0;
        ++at;
    }
    // stoi stops at the first character that is not a digit, so the rest "99 140" gives 99 and the
    // full-move number needs no cutting off.
    return std::stoi(fen.substr(at));
}

// Whether the castling rights leave the piece on this home square unmoved: a king with at
// least one right, a rook whose right stands; every other home square needs nothing.
bool castlingPieceKept(Square s) {
    // Squares count from a1 = 0 along the ranks, so 4 and 60 are e1 and e8, 0 and 7 are a1 and h1,
    // 56 and 63 are a8 and h8. The answer comes from the rights alone; whether a piece stands on
    // the square is for the caller to check.
    switch (s) {
        case 4:
            return (pos.state.castleRights & (WhiteKingSide | WhiteQueenSide)) != 0;
        case 60:
            return (pos.state.castleRights & (BlackKingSide | BlackQueenSide)) != 0;
        case 7:
            return (pos.state.castleRights & WhiteKingSide) != 0;
        case 0:
            return (pos.state.castleRights & WhiteQueenSide) != 0;
        case 63:
            return (pos.state.castleRights & BlackKingSide) != 0;
        case 56:
            return (pos.state.castleRights & BlackQueenSide) != 0;
        default:
            return true;
    }
}

// Reading and then writing must give the same text, for both sides to move, partial castling
// rights and clocks from 0 to 99999.
TEST_F(FenTest, WritesBackWhatItRead) {
    for (const char* fen : roundTripFens) {
        // The buffer starts with text in it, so the empty string expected below proves that a
        // successful set-up clears the reason rather than leaving it alone.
        char reason[80] = "untouched";
        ASSERT_TRUE(setPositionFromFen(fen, reason, sizeof reason)) << fen << ": " << reason;
        EXPECT_STREQ(reason, "") << fen;
        EXPECT_EQ(currentFen(), fen);
    }
}

// Leading and trailing blanks, runs of spaces and a tab between fields are all taken. Missing
// clocks read as 0 and 1, a lone half-move clock of 5 is written back as "5 1", and a full-move
// number of 0 comes back as 1.
TEST_F(FenTest, AcceptsLooseSpacingMissingClocksAndFullmoveZero) {
    ASSERT_TRUE(setPositionFromFen("  4k3/8/8/8/8/8/8/4K2R \t w  K  -  "));
    EXPECT_EQ(currentFen(), "4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    ASSERT_TRUE(setPositionFromFen("4k3/8/8/8/8/8/8/4K2R w K - 5"));
    EXPECT_EQ(currentFen(), "4k3/8/8/8/8/8/8/4K2R w K - 5 1");
    ASSERT_TRUE(setPositionFromFen("4k3/8/8/8/8/8/8/4K2R w K - 0 0"));
    EXPECT_EQ(currentFen(), "4k3/8/8/8/8/8/8/4K2R w K - 0 1");
}

// Runs each round-trip position through the state a set-up must leave: empty game stack, keys that
// match a fresh count, cleared flags and tables, game phase and move counts.
TEST_F(FenTest, SetUpKeepsEveryInvariantAsAfterANewGame) {
    for (const char* fen : roundTripFens) {
        // Non-zero marks are planted in both tables and GameOver is set, so that the zeros and the
        // cleared flag expected further down show real clearing and not just an untouched start.
        hashTable[0][0].keyLow = 12345;
        pawnHashTable[1][3].score = 777;
        setSearchFlags(GameOver);
        ASSERT_TRUE(setPositionFromFen(StartFen));
        // Two moves fill the game stack and change board and keys, so the set-up that follows has
        // an earlier game to replace.
        play({"e2e4", "e7e5"});
        ASSERT_TRUE(setPositionFromFen(fen)) << fen;
        char differs[256] = "";
        EXPECT_TRUE(positionIsOk(differs, sizeof differs)) << fen << ": " << differs;
        EXPECT_EQ(pos.stackTop, -1);
        // The clock is turned into an index before the start of the game stack, as if that many
        // quiet moves had come before it: a clock of 0 gives -1, 12 gives -13 and 99 gives -100.
        // It is capped at 101, so 99999 gives -102.
        EXPECT_EQ(lastIrreversible, -1 - std::min(halfmoveField(fen), 101)) << fen;
        // The stack is empty, with its top at -1, yet slot 0 already holds the key of the set-up
        // position.
        EXPECT_EQ(pos.gameStack[0].hashKey, hashKey);
        EXPECT_EQ(hashKey, keyFromScratch(false)) << fen;
        EXPECT_EQ(pawnKey, keyFromScratch(true)) << fen;
        EXPECT_EQ(pos.state.castled[White], 0);
        EXPECT_EQ(pos.state.castled[Black], 0);
        EXPECT_EQ(pos.state.spare, 0);
        EXPECT_EQ(pos.computerSide, Black);
        EXPECT_FALSE(searchFlagSet(GameOver));
        EXPECT_TRUE(searchFlagSet(UseHashTable | UseNullMove));
        EXPECT_EQ(hashTable[0][0].keyLow, 0u) << "a set-up starts a new game with empty hash tables";
        EXPECT_EQ(pawnHashTable[1][3].score, 0);
        // The phase falls by one for each full 1150 of material of both sides together and stops
        // at 0. The division drops the remainder: a total of 2300 gives 8 - 2 = 6, 3449 still
        // gives 6, and 9200 or more gives 0.
        EXPECT_EQ(gamePhase, std::max(0, 8 - (pos.state.material[White] + pos.state.material[Black]) / 1150));
        EXPECT_EQ(plyMoves[1], moveStore);
        for (Square s = 0; s < 64; ++s) {
            // An occupied square counts as moved once if its piece differs from the one that
            // starts there, or if it is a king or rook home square without the matching right. In
            // "4k3/8/8/8/8/8/8/4K2R w K - 12 57" the king on e1 and rook on h1 get 0, while the
            // king on e8, with no black right left, gets 1. Empty squares get 0.
            const int expected =
                pos.board[s] != NoPiece && (pos.board[s] != initialBoard[s] || !castlingPieceKept(s));
            EXPECT_EQ(pos.moveCount[s], expected) << fen << " square " << s;
        }
    }
}

// With true as the fourth argument both hash tables survive, while the game stack, the
// irreversible-move index and the GameOver flag are still reset. The null reason with size 0 shows
// that no buffer is needed to reach that argument.
TEST_F(FenTest, ASetUpThatKeepsTheTablesResetsOnlyTheGameHistory) {
    ASSERT_TRUE(setPositionFromFen(StartFen));
    play({"e2e4", "e7e5"});
    setSearchFlags(GameOver);
    // The marks have to be planted after the first set-up, because a set-up without the fourth
    // argument empties both tables.
    hashTable[0][0].keyLow = 12345;
    pawnHashTable[1][3].score = 777;
    ASSERT_TRUE(setPositionFromFen(roundTripFens[0], nullptr, 0, true));
    EXPECT_EQ(pos.stackTop, -1);
    EXPECT_EQ(lastIrreversible, -1);  // a clock of 0: the last irreversible move led here
    EXPECT_EQ(pos.gameStack[0].hashKey, hashKey);
    EXPECT_FALSE(searchFlagSet(GameOver));
    EXPECT_EQ(hashTable[0][0].keyLow, 12345u);
    EXPECT_EQ(pawnHashTable[1][3].score, 777);
    EXPECT_TRUE(positionIsOk());
}

// Two moves are played first, so the set-up from StartFen has something to undo before it is
// compared with a new game.
TEST_F(FenTest, StartPositionEqualsTheNewGameSetUp) {
    play({"g1f3", "d7d5"});
    ASSERT_TRUE(setPositionFromFen(StartFen));
    PositionSnapshot fromFen = PositionSnapshot::take();
    // The clock of 0 puts the last irreversible move just before the set-up; a new game
    // keeps its own 0, from which the first moves count one less.
    EXPECT_EQ(fromFen.lastIrreversible, -1);
    // The one field known to differ is checked above and then overwritten in the snapshot, so the
    // comparison below can demand that nothing else differs.
    fromFen.lastIrreversible = 0;
    newGameSetup();
    resetGameState();
    EXPECT_EQ(PositionSnapshot::take().differences(fromFen), "");
}

// A position reached by moves and the same position set up from its FEN have the same
// head, board and keys (no castling in these games, so castled stays 0 in both).
TEST_F(FenTest, SetUpMatchesThePositionReachedByMoves) {
    // Between them the games contain ordinary captures, a capture with promotion (b7a8q),
    // en-passant captures by both sides and moves by both kings.
    const std::initializer_list<const char*> games[] = {
        {"e2e4", "d7d5", "e4d5", "g8f6", "f1b5", "c7c6", "d5c6", "d8a5", "c6b7", "a5b5", "b7a8q"},
        {"d2d4", "e7e5", "d4d5", "c7c5", "d5c6", "b8c6", "e1d2", "e8e7", "h2h4"},
        {"a2a4", "h7h5", "a4a5", "b7b5", "a5b6", "h5h4", "g2g4", "h4g3"},
    };
    for (const auto& game : games) {
        newGameSetup();
        resetGameState();
        play(game);
        const PositionSnapshot played = PositionSnapshot::take();
        const std::string fen = currentFen();
        ASSERT_TRUE(setPositionFromFen(fen.c_str())) << fen;
        const PositionSnapshot setUp = PositionSnapshot::take();
        // Head, board and keys are compared one by one, because a full comparison would fail on
        // the game history: after the eleven moves of the first game stackTop is 10, after the
        // set-up it is -1.
        EXPECT_EQ(std::memcmp(played.head, setUp.head, PositionHeadSize), 0) << fen;
        EXPECT_EQ(std::memcmp(played.board, setUp.board, sizeof played.board), 0) << fen;
        EXPECT_EQ(played.hashKey, setUp.hashKey) << fen;
        EXPECT_EQ(played.pawnKey, setUp.pawnKey) << fen;
    }
}

// The clocks written out must be those of the FEN carried on by the moves made since. From "7 20",
// White's a1b1 gives 8 20 and Black's a8b8 gives 9 21: the half-move clock rises with each quiet
// ply, the full-move number after a move by Black. Rook moves also drop the right of their side.
TEST_F(FenTest, ClocksFollowTheMovesMadeAfterTheSetUp) {
    ASSERT_TRUE(setPositionFromFen("r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 7 20"));
    play({"a1b1"});
    EXPECT_EQ(currentFen(), "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/1R2K2R b Kkq - 8 20");
    play({"a8b8"});
    EXPECT_EQ(currentFen(), "1r2k2r/pppppppp/8/8/8/8/PPPPPPPP/1R2K2R w Kk - 9 21");
    play({"a2a3"});  // a pawn move as the first irreversible move resets the clock
    EXPECT_EQ(currentFen(), "1r2k2r/pppppppp/8/8/8/P7/1PPPPPPP/1R2K2R b Kk - 0 21");
    play({"e8g8", "b1a1"});  // castling leaves the clock running (Stockfish 15.1 agrees)
    EXPECT_EQ(currentFen(), "1r3rk1/pppppppp/8/8/8/P7/1PPPPPPP/R3K2R b K - 2 22");

    // With Black to move at the set-up, the first ply already completes a full move: 3 10 becomes
    // 4 11. Counting full moves from the number of plies alone would miss this.
    ASSERT_TRUE(setPositionFromFen("4k3/8/8/8/8/8/8/R3K3 b Q - 3 10"));
    play({"e8d7"});
    EXPECT_EQ(currentFen(), "8/3k4/8/8/8/8/8/R3K3 w Q - 4 11");
    ASSERT_TRUE(setPositionFromFen("4k3/8/8/8/8/8/8/R3K3 w Q - 3 10"));
    play({"e1c1"});  // castling as the very first move
    EXPECT_EQ(currentFen(), "4k3/8/8/8/8/8/8/2KR4 b - - 4 10");
}

// The half-move clock counts plies since the last capture or pawn move; castling does not
// reset it. Expected texts as Stockfish 15.1 prints them after the same moves.
TEST_F(FenTest, HalfmoveClockIsResetOnlyByPawnMovesAndCaptures) {
    struct Case {
        const char* start;
        std::initializer_list<const char*> moves;
        const char* fen;
    };
    // In the first case a7a6 is ply 6 and resets the clock, so castling at ply 7 leaves it at 1 in
    // move 4. Later b5c6 and d7c6 are captures that reset it, and f1e1 at ply 11 brings it back to
    // 1 in move 6. The set-up cases start from a clock of their own: castling at 12 and a king
    // move give 14, and 99 goes on to 100.
    const Case cases[] = {
        {StartFen,
         {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "e1g1"},
         "r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQ1RK1 b kq - 1 4"},
        {StartFen,
         {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "e1g1", "g8f6"},
         "r1bqkb1r/1ppp1ppp/p1n2n2/1B2p3/4P3/5N2/PPPP1PPP/RNBQ1RK1 w kq - 2 5"},
        {StartFen,
         {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "e1g1", "g8f6", "b5c6"},
         "r1bqkb1r/1ppp1ppp/p1B2n2/4p3/4P3/5N2/PPPP1PPP/RNBQ1RK1 b kq - 0 5"},
        {StartFen,
         {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "e1g1", "g8f6", "b5c6", "d7c6", "f1e1"},
         "r1bqkb1r/1pp2ppp/p1p2n2/4p3/4P3/5N2/PPPP1PPP/RNBQR1K1 b kq - 1 6"},
        {"4k3/8/8/8/8/8/8/4K2R w K - 12 57", {"e1g1", "e8d8"}, "3k4/8/8/8/8/8/8/5RK1 w - - 14 58"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b Kq - 99 140", {"e8c8"}, "2kr3r/8/8/8/8/8/8/R3K2R w K - 100 141"},
        {"8/8/8/4k3/8/8/8/KQ6 w - - 98 80", {"b1c1", "e5e4"}, "8/8/8/8/4k3/8/8/K1Q5 w - - 100 81"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(setPositionFromFen(c.start));
        play(c.moves);
        EXPECT_EQ(currentFen(), c.fen);
    }
}

// Castling rights tell which home pieces have moved: without them the king and the rooks
// earn no castling prospects, so the king term differs from the same placement with rights.
TEST_F(FenTest, CastlingRightsDecideWhichHomePiecesHaveMoved) {
    struct Case {
        const char* fen;
        std::initializer_list<int> moved;  // of squares 0 (a1), 4 (e1), 7 (h1), 56, 60, 63
        std::initializer_list<int> unmoved;
    };
    // A king counts as unmoved while one of its two rights is left, a rook only with its own
    // right. With "Kq" the rooks on a1 (0) and h8 (63) have therefore moved and both kings have
    // not; "Qk" is the mirror case with 7 and 56.
    const Case cases[] = {
        {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1", {}, {0, 4, 7, 56, 60, 63}},
        {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w - - 0 1", {0, 4, 7, 56, 60, 63}, {}},
        {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w Kq - 0 1", {0, 63}, {4, 7, 56, 60}},
        {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w Qk - 0 1", {7, 56}, {0, 4, 60, 63}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(setPositionFromFen(c.fen));
        for (int s : c.moved) EXPECT_EQ(pos.moveCount[s], 1) << c.fen << " square " << s;
        for (int s : c.unmoved) EXPECT_EQ(pos.moveCount[s], 0) << c.fen << " square " << s;
    }
}

// The first move after a new game must show 1 1, not a count carried on from the 30 and 40 of the
// earlier set-up.
TEST_F(FenTest, ANewGameForgetsTheClocksOfAnEarlierSetUp) {
    ASSERT_TRUE(setPositionFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 30 40"));
    newGameSetup();
    resetGameState();
    play({"g1f3"});
    EXPECT_EQ(currentFen(), "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1");
}

// The reader refuses what breaks its rules, not what merely looks unlikely; these texts mark the
// accepting side of that border and pair with near misses in refusals.
TEST_F(FenTest, AcceptsPositionsThatAreOddButPossible) {
    const char* const fens[] = {
        "4k3/8/8/8/8/8/8/4r1K1 w - - 0 1",                              // the side to move is in check
        "4k3/4p3/8/8/8/8/8/4R1K1 w - - 0 1",                            // the check is blocked
        "rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq e6 0 2",  // nothing can take e.p.
        "QQQQQQQQ/8/8/8/8/8/8/k1K5 b - - 0 1",                          // eight promotions, no pawns left
        "4k3/8/8/8/8/8/8/r3K2R w K - 0 1",                              // one right kept, the other rook gone
    };
    for (const char* fen : fens) {
        char reason[80] = "";
        EXPECT_TRUE(setPositionFromFen(fen, reason, sizeof reason)) << fen << ": " << reason;
    }
    ASSERT_TRUE(setPositionFromFen("rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq e6 0 2"));
    // 44 is e6: rank index 5 times 8 plus file 4. The strict reader stores the square although no
    // white pawn stands beside the pawn on e5.
    EXPECT_EQ(pos.state.epSquare, 44);
}

// The reason is compared in full, so a change to the wording of a message has to be made here too.
struct Refusal {
    const char* fen;
    const char* reason;
};

// Where a text breaks more than one rule, its reason fixes the order of the checks. The extra
// black king on d3 makes 17 black men, yet the king count is what gets reported; with the white
// king on f1 and rights KQkq, K is named before Q. The promotion limit compares extra pieces with
// missing pawns: two queens beside eight pawns are one promotion with no pawn missing, and four
// knights beside seven pawns are two promotions with one missing.
const Refusal refusals[] = {
    {"", "missing piece placement"},
    {"   ", "missing piece placement"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "missing side to move"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", "missing castling rights"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", "missing en-passant square"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 extra",
     "unexpected text after the fullmove number"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 0",
     "unexpected text after the fullmove number"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1", "fewer than 8 ranks"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w KQkq - 0 1", "more than 8 ranks"},
    {"rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "a rank has more than 8 squares"},
    {"rnbqkbnr/pppppppp/54/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "a rank has more than 8 squares"},
    {"rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "a rank has fewer than 8 squares"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w KQkq - 0 1", "a rank has fewer than 8 squares"},
    {"rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "bad character in the piece placement"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1", "bad character in the piece placement"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPP\xff/RNBQKBNR w KQkq - 0 1", "bad character in the piece placement"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", "bad side to move"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR W KQkq - 0 1", "bad side to move"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR wb KQkq - 0 1", "bad side to move"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkqK - 0 1", "bad castling rights"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KK - 0 1", "bad castling rights"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1", "bad castling rights"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w -K - 0 1", "bad castling rights"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e9 0 1", "bad en-passant square"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e 0 1", "bad en-passant square"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e66 0 1", "bad en-passant square"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - -1 1", "bad halfmove clock"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1", "bad halfmove clock"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 100000 1", "bad halfmove clock"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1.5", "bad fullmove number"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 99999999999999999999", "bad fullmove number"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BNR w kq - 0 1", "White must have exactly one king"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBKKBNR w kq - 0 1", "White must have exactly one king"},
    {"rnbqkbnr/pppppppp/8/8/8/3k4/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "Black must have exactly one king"},
    {"rnbq1bnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ - 0 1", "Black must have exactly one king"},
    {"rnbqkbnr/pppppppp/8/8/8/N7/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "more than 16 men for White"},
    {"rnbqkbnr/pppppppp/n7/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "more than 16 men for Black"},
    {"4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1", "more than 8 pawns for White"},
    {"4k3/pppppppp/p7/8/8/8/8/4K3 w - - 0 1", "more than 8 pawns for Black"},
    {"4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 w - - 0 1", "more promoted pieces for White than missing pawns"},
    {"nnnnk3/ppppppp1/8/8/8/8/8/4K3 w - - 0 1", "more promoted pieces for Black than missing pawns"},
    {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", "pawn on the first or last rank"},
    {"4k3/8/8/8/8/8/8/p3K3 w - - 0 1", "pawn on the first or last rank"},
    {"4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", "the side not to move is in check"},
    {"4k3/8/3N4/8/8/8/8/4K3 w - - 0 1", "the side not to move is in check"},
    {"4k3/3P4/8/8/8/8/8/4K3 w - - 0 1", "the side not to move is in check"},
    {"4k3/8/8/8/B7/8/8/4K3 w - - 0 1", "the side not to move is in check"},
    {"4k3/8/8/8/8/8/4Q3/4K3 w - - 0 1", "the side not to move is in check"},
    {"8/8/8/3kK3/8/8/8/8 w - - 0 1", "the side not to move is in check"},
    {"4k3/8/8/8/8/8/8/r3K3 b - - 0 1", "the side not to move is in check"},
    {"4k3/8/8/8/8/8/5p2/4K3 b - - 0 1", "the side not to move is in check"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN1 w KQkq - 0 1",
     "castling right K without king on e1 and rook on h1"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/1NBQKBNR w KQkq - 0 1",
     "castling right Q without king on e1 and rook on a1"},
    {"rnbqkbn1/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
     "castling right k without king on e8 and rook on h8"},
    {"1nbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
     "castling right q without king on e8 and rook on a8"},
    {"r3k2r/8/8/8/8/8/8/R4K1R w KQkq - 0 1", "castling right K without king on e1 and rook on h1"},
    {"r3k2r/8/8/8/8/8/8/R3K2N w K - 0 1", "castling right K without king on e1 and rook on h1"},
    {"r3k2r/8/8/8/8/8/8/R3K2r w K - 0 1", "castling right K without king on e1 and rook on h1"},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d3 0 1", "impossible en-passant square"},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - e6 0 1", "impossible en-passant square"},
    {"4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1", "impossible en-passant square"},
    {"4k3/3p4/8/3pP3/8/8/8/4K3 w - d6 0 1", "impossible en-passant square"},
    {"4k3/8/3n4/3pP3/8/8/8/4K3 w - d6 0 1", "impossible en-passant square"},
    {"4k3/8/8/3PP3/8/8/8/4K3 w - d6 0 1", "impossible en-passant square"},
    {"4k3/8/8/8/3Pp3/8/8/4K3 b - e3 0 1", "impossible en-passant square"},
    {"4k3/8/8/8/3Pp3/8/8/4K3 w - d3 0 1", "impossible en-passant square"},
    {"4k3/8/8/8/3Pp3/8/3P4/4K3 b - d3 0 1", "impossible en-passant square"},
};

TEST_F(FenTest, RefusesBadTextWithAReasonAndKeepsThePosition) {
    // Castling and a capture are played first, so there is a game stack with entries and a side
    // that has castled. A refusal that reset part of the state before finding the error would show
    // up as a difference.
    ASSERT_TRUE(setPositionFromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
    play({"e1g1", "a6e2"});
    for (const Refusal& refusal : refusals) {
        // The snapshot is taken again for each text, so damage done by one refusal is reported
        // under the text that caused it.
        const PositionSnapshot before = PositionSnapshot::take();
        const std::string fenBefore = currentFen();
        char reason[80] = "";
        EXPECT_FALSE(setPositionFromFen(refusal.fen, reason, sizeof reason)) << refusal.fen;
        EXPECT_STREQ(reason, refusal.reason) << refusal.fen;
        EXPECT_EQ(PositionSnapshot::take().differences(before), "") << refusal.fen;
        EXPECT_EQ(currentFen(), fenBefore);
    }
}

// A caller may leave out the reason buffer, and a null text is refused with the same reason as an
// empty one.
TEST_F(FenTest, ReasonBufferIsOptionalAndNeverOverrun) {
    EXPECT_FALSE(setPositionFromFen(nullptr));
    EXPECT_FALSE(setPositionFromFen("8/8 w - -"));
    char small[8];
    std::memset(small, 'z', sizeof small);
    // A size of 5 leaves room for four characters and the terminator, so "fewer than 8 ranks" is
    // cut to "fewe". The z at index 5, the first byte past the stated size, must survive.
    EXPECT_FALSE(setPositionFromFen("8/8 w - -", small, 5));
    EXPECT_STREQ(small, "fewe");
    EXPECT_EQ(small[5], 'z');
    char reason[80];
    EXPECT_FALSE(setPositionFromFen(nullptr, reason, sizeof reason));
    EXPECT_STREQ(reason, "missing piece placement");
}

// The lenient reader takes what GUIs send: it drops castling rights without their king or
// rook and an en-passant square no legal capture can take on, says which, and plays on from
// the rest. Stockfish 15.1 reads all but the pinned capture the same way (it keeps that square).
TEST_F(FenTest, LenientReadDropsWhatThePositionCannotUse) {
    struct Case {
        const char* fen;
        const char* read;
        int rights;      // dropped
        Square passant;  // dropped
        bool strict;     // whether the strict reader takes the text as it stands
    };
    // Dropped squares are given as numbers: 19 is d3, 20 is e3, 43 is d6 and 44 is e6. The strict
    // reader takes an en-passant square that is merely useless, such as e6 with no white pawn
    // beside e5, so those rows end in true. It refuses one that no double step can explain, and a
    // right whose king or rook is absent, so those rows end in false.
    const Case cases[] = {
        {"r3k3/8/8/8/8/8/8/4K2R w KQkq - 0 1", "r3k3/8/8/8/8/8/8/4K2R w Kq - 0 1",
         WhiteQueenSide | BlackKingSide, NoSquare, false},
        {"r3k2r/8/8/8/8/8/8/R4K1R w KQkq - 0 1", "r3k2r/8/8/8/8/8/8/R4K1R w kq - 0 1",
         WhiteKingSide | WhiteQueenSide, NoSquare, false},
        {"r3k2r/8/8/8/8/8/8/R3K2N w KQ - 0 1", "r3k2r/8/8/8/8/8/8/R3K2N w Q - 0 1", WhiteKingSide, NoSquare,
         false},
        // No pawn beside the square, or the square is not behind a pawn that stepped twice.
        {"rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq e6 0 2",
         "rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 2", 0, 44, true},
        {"4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1", "4k3/8/8/8/4P3/8/8/4K3 b - - 0 1", 0, 20, true},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d3 0 1", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", 0, 19, false},
        {"4k3/3p4/8/3pP3/8/8/8/4K3 w - d6 0 1", "4k3/3p4/8/3pP3/8/8/8/4K3 w - - 0 1", 0, 43, false},
        // The only capture would leave the king attacked along the rank.
        {"8/8/8/8/k2pP2R/8/8/4K3 b - e3 0 1", "8/8/8/8/k2pP2R/8/8/4K3 b - - 0 1", 0, 20, true},
        // Both at once.
        {"r3k2r/8/8/8/4P3/8/8/R3K3 b KQkq e3 0 1", "r3k2r/8/8/8/4P3/8/8/R3K3 b Qkq - 0 1", WhiteKingSide, 20,
         false},
        // Usable: kept, with nothing dropped. The capture on e3 also blocks the rook's check.
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", 0, NoSquare, true},
        {"4k3/8/8/8/3pP3/8/8/4R1K1 b - e3 0 1", "4k3/8/8/8/3pP3/8/8/4R1K1 b - e3 0 1", 0, NoSquare, true},
        {"rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3",
         "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3", 0, NoSquare, true},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 0, NoSquare, true},
    };
    for (const Case& c : cases) {
        FenDrops dropped;
        char reason[80] = "";
        ASSERT_TRUE(setPositionFromLenientFen(c.fen, dropped, reason, sizeof reason))
            << c.fen << ": " << reason;
        EXPECT_EQ(currentFen(), c.read) << c.fen;
        EXPECT_EQ(dropped.castleRights, c.rights) << c.fen;
        EXPECT_EQ(dropped.enPassant, c.passant) << c.fen;
        // The key must be that of the position as read: a dropped right or en-passant square may
        // not leave its key mixed in.
        EXPECT_EQ(hashKey, keyFromScratch(false)) << c.fen;
        // The strict reader runs last because, when it accepts the text, it replaces the position
        // the checks above look at.
        EXPECT_EQ(setPositionFromFen(c.fen), c.strict) << c.fen;
    }
}

// Everything else the lenient reader refuses as the strict one does, leaving the position.
TEST_F(FenTest, LenientReadRefusesWhatTheStrictOneRefusesForOtherReasons) {
    ASSERT_TRUE(setPositionFromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
    // One set-up before the loop is enough, since each refusal has to leave the position as it
    // was.
    for (const Refusal& refusal : refusals) {
        const std::string reason = refusal.reason;
        // These two groups are what the lenient reader repairs instead of refusing. The prefix
        // test matches only at the start of the reason, so "missing castling rights" and "bad
        // castling rights" stay in the run.
        if (reason.rfind("castling right ", 0) == 0 || reason == "impossible en-passant square") continue;
        const PositionSnapshot before = PositionSnapshot::take();
        FenDrops dropped;
        // Filled in beforehand, so the 0 expected below shows that the reader clears the record
        // even when it refuses the text.
        dropped.castleRights = 15;
        char text[80] = "";
        EXPECT_FALSE(setPositionFromLenientFen(refusal.fen, dropped, text, sizeof text)) << refusal.fen;
        EXPECT_EQ(text, reason) << refusal.fen;
        EXPECT_EQ(dropped.castleRights, 0) << refusal.fen;
        EXPECT_EQ(PositionSnapshot::take().differences(before), "") << refusal.fen;
    }
}

}  // namespace
