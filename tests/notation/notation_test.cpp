// Move texts: one table of (position, text, expected move or none), then the two wrappers.
#include <gtest/gtest.h>

#include <string>

#include "engine/board/chess_engine.h"
#include "engine/board/makemove.h"
#include "engine/game/engine_init.h"
#include "engine/movegen/movegen.h"
#include "engine/notation/fen.h"
#include "engine/notation/notation.h"
#include "position_snapshot.h"

namespace {

// Turns move texts into legal moves and checks which move, if any, each text names. parseMove
// looks the text up among the legal moves of the current global position and returns a pointer to
// the list entry, or null. checkMoveText and enterMoveText build on this for a ChessEngine: the
// first stores the move in lastMove, the second makes it on the board. The fixture sets the start
// position before each test, and tests that need another one set it themselves before parsing.
// Snapshots taken before and after show that parsing, checking and refusing leave the position
// alone.
class NotationTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(initEngine()); }
    void SetUp() override { ASSERT_TRUE(setPositionFromFen(StartFen)); }
};

// A null entry becomes "none", so refused texts can stand in the same table as accepted ones and
// be compared in the same way.
std::string coordinates(const ScoredMove* entry) {
    if (entry == nullptr) return "none";
    char text[8];
    return moveToCoordinates(entry->move, text);
}

const char* const Start = StartFen;
const char* const OnePawnTakes = "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1";
const char* const TwoPawnsTake = "4k3/8/8/3p4/2P1P3/8/8/4K3 w - - 0 1";
const char* const DoubledPawns = "4k3/8/3p4/3pP3/4P3/8/8/4K3 w - - 0 1";
const char* const Promotion = "k7/4P3/8/8/8/8/8/4K3 w - - 0 1";
const char* const PromotionCapture = "3r2k1/4P3/8/8/8/8/8/4K3 w - - 0 1";
const char* const KnightG1 = "4k3/8/8/8/8/8/8/4K1N1 w - - 0 1";
// Both knights, on b1 and f3, can reach d2, so a bare "Nd2" names two moves and is refused. Either
// the file or the rank is enough to tell them apart.
const char* const TwoKnights = "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1";
const char* const WhiteCastles = "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1";
const char* const BlackCastles = "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1";
const char* const WhiteEnPassant = "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1";
const char* const BlackEnPassant = "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1";
// The queens on c3, e3, c5 and e5 all reach d4. File c holds two of them and so does rank 5, so
// "Qcd4" and "Q5d4" stay ambiguous and only the full origin square names one move.
const char* const FourQueens = "k7/8/8/2Q1Q3/8/2Q1Q3/8/4K3 w - - 0 1";
// The pawn on e7 shields the black king from the rook. Without it the side not to move would be in
// check and the strict reader would refuse the FEN.
const char* const RookOnE1 = "4k3/4p3/8/8/8/8/8/K3R3 w - - 0 1";
const char* const BishopOnE4 = "4k3/8/8/3p4/4B3/8/8/4K3 w - - 0 1";
const char* const LonePawn = "4k3/8/8/8/4P3/8/8/4K3 w - - 0 1";
const char* const AfterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";

struct Case {
    const char* fen;
    // A std::string rather than a pointer, so that the long texts at the end of the table can be
    // built by repetition and concatenation.
    std::string text;
    const char* expected;  // coordinates, or "none"
};

// A text that fits more than one legal move gives "none", never the first match. Characters after
// a complete coordinate move are ignored, as in "e2e4zz", but they still count towards the length:
// "e2e4" with 123 more letters makes 127 and is read, with 124 it makes 128 and is refused. By
// contrast, 300 spaces and 300 plus signs around "e4" do no harm.
const Case cases[] = {
    // Pawn captures written in full, without the x, and by files alone.
    {OnePawnTakes, "exd5", "e4d5"},
    {OnePawnTakes, "ed5", "e4d5"},
    {OnePawnTakes, "ed", "e4d5"},
    {TwoPawnsTake, "cd5", "c4d5"},
    {TwoPawnsTake, "ed5", "e4d5"},
    {TwoPawnsTake, "cd", "c4d5"},
    {TwoPawnsTake, "ed", "e4d5"},
    {DoubledPawns, "ed", "none"},  // e4xd5 and e5xd6: two targets
    {DoubledPawns, "ed6", "e5d6"},
    {DoubledPawns, "ed5", "e4d5"},
    // Promotions need their letter, in any case, with or without "=".
    {Promotion, "e8=Q", "e7e8q"},
    {Promotion, "e8Q", "e7e8q"},
    {Promotion, "e8q", "e7e8q"},
    {Promotion, "e8=q", "e7e8q"},
    {Promotion, "e7e8q", "e7e8q"},
    {Promotion, "e8=N+", "e7e8n"},
    {Promotion, "e7e8r", "e7e8r"},
    {Promotion, "e8", "none"},
    {Promotion, "e7e8", "none"},
    {Promotion, "e8K", "none"},
    {Promotion, "e8P", "none"},
    {PromotionCapture, "exd8=N", "e7d8n"},
    {PromotionCapture, "ed8B", "e7d8b"},
    {PromotionCapture, "exd=R", "e7d8r"},
    {PromotionCapture, "ed", "none"},
    // Piece moves: capital letters only, marks and spaces ignored.
    {KnightG1, "Nxf3+", "g1f3"},
    {KnightG1, "Nf3", "g1f3"},
    {KnightG1, "N f3", "g1f3"},
    {KnightG1, "\tN\nf 3\r", "g1f3"},
    {KnightG1, "nf3", "none"},
    {KnightG1, "Nf4", "none"},
    {TwoKnights, "Nd2", "none"},
    {TwoKnights, "Nbd2", "b1d2"},
    {TwoKnights, "Nfd2", "f3d2"},
    {TwoKnights, "N1d2", "b1d2"},
    {TwoKnights, "N3d2", "f3d2"},
    {TwoKnights, "Nf3d2", "f3d2"},
    {TwoKnights, "Nb1xd2", "b1d2"},
    {TwoKnights, "Nad2", "none"},
    {TwoKnights, "N2d2", "none"},
    {TwoKnights, "Nf3-d2", "none"},
    {TwoKnights, "N", "none"},
    {FourQueens, "Qc5d4", "c5d4"},
    {FourQueens, "Qe3d4+", "e3d4"},
    {FourQueens, "Qd4", "none"},
    {FourQueens, "Qcd4", "none"},
    {FourQueens, "Q5d4", "none"},
    // Castling texts, and the king move the user interface sends for castling.
    {WhiteCastles, "O-O+", "e1g1"},
    {WhiteCastles, "0-0", "e1g1"},
    {WhiteCastles, "o-o", "e1g1"},
    {WhiteCastles, "O-O#", "e1g1"},
    {WhiteCastles, "Keg1", "e1g1"},
    {WhiteCastles, "e1g1", "e1g1"},
    {WhiteCastles, "O-O-O", "e1c1"},
    {WhiteCastles, "0-0-0", "e1c1"},
    {WhiteCastles, "o-o-o", "e1c1"},
    {WhiteCastles, "Kec1", "e1c1"},
    {WhiteCastles, "O-O-O-O", "none"},
    {WhiteCastles, "OO", "none"},
    {BlackCastles, "O-O", "e8g8"},
    {BlackCastles, "0-0-0+", "e8c8"},
    {RookOnE1, "O-O", "none"},  // the rook on e1 may go to g1, but that is no castling
    {RookOnE1, "O-O-O", "none"},
    {RookOnE1, "Rg1", "e1g1"},
    // En passant: the en-passant square counts as a target.
    {WhiteEnPassant, "exd6", "e5d6"},
    {WhiteEnPassant, "ed6", "e5d6"},
    {WhiteEnPassant, "ed", "e5d6"},
    {WhiteEnPassant, "e5d6", "e5d6"},
    {BlackEnPassant, "exd3", "e4d3"},
    {BlackEnPassant, "ed", "e4d3"},
    // A pawn capture names a pawn on a neighbouring file.
    {BishopOnE4, "ed5", "none"},
    {BishopOnE4, "Bxd5", "e4d5"},
    {LonePawn, "ee5", "none"},
    {LonePawn, "e5", "e4e5"},
    {LonePawn, "ea", "none"},
    // Coordinates, pushes and refusals in the start position.
    {Start, "e2e4zz", "e2e4"},
    {Start, "e2e4", "e2e4"},
    {Start, "e4", "e2e4"},
    {Start, "e3", "e2e3"},
    {Start, "e4#", "e2e4"},
    {Start, "e4=", "e2e4"},
    {Start, " e 4 ", "e2e4"},
    {Start, "Nc3", "b1c3"},
    {Start, "Ng1f3", "g1f3"},
    {Start, "Pe4", "none"},
    {Start, "E4", "none"},
    {Start, "e2-e4", "none"},
    {Start, "e5", "none"},
    {Start, "e1", "none"},
    {Start, "e9", "none"},
    {Start, "i4", "none"},
    {Start, "e2e5", "none"},
    {Start, "O-O", "none"},
    {Start, "", "none"},
    {Start, "   ", "none"},
    {Start, "#", "none"},
    {Start, "xx++==", "none"},
    {AfterE4, "e5", "e7e5"},
    {AfterE4, "e6", "e7e6"},
    {AfterE4, "Nf6", "g8f6"},
    {AfterE4, "e4", "none"},
    // The working copy holds 127 characters; marks and white space do not count.
    {Start, std::string(200, 'e'), "none"},
    {Start, "e2e4" + std::string(196, 'z'), "none"},
    {Start, "e2e4" + std::string(124, 'z'), "none"},
    {Start, "e2e4" + std::string(123, 'z'), "e2e4"},
    {Start, std::string(300, ' ') + "e4" + std::string(300, '+'), "e2e4"},
};

TEST_F(NotationTest, ReadsEachTextAsTheExpectedMoveOrNone) {
    for (const Case& c : cases) {
        ASSERT_TRUE(setPositionFromFen(c.fen)) << c.fen;
        // Taken after the set-up, so the comparison below covers parseMove alone.
        const PositionSnapshot before = PositionSnapshot::take();
        EXPECT_EQ(coordinates(parseMove(c.text.c_str())), c.expected) << c.fen << " text \"" << c.text << '"';
        EXPECT_EQ(PositionSnapshot::take().differences(before), "") << c.text;
    }
}

// The result points into the shared list of ply one, which runs from plyMoves[1] up to but not
// including plyMoves[2], and holds the 20 legal moves of the start position. Nf3 goes from g1 = 6
// to f3 = 2 * 8 + 5 = 21.
TEST_F(NotationTest, EntryIsTheLegalListEntryOfPlyOne) {
    const ScoredMove* entry = parseMove("Nf3");
    ASSERT_NE(entry, nullptr);
    EXPECT_GE(entry, plyMoves[1]);
    EXPECT_LT(entry, plyMoves[2]);
    EXPECT_EQ(plyMoves[2] - plyMoves[1], 20);
    EXPECT_EQ(entry->move, makeMoveWord(6, 21));
    EXPECT_EQ(parseMove(nullptr), nullptr);
}

TEST_F(NotationTest, FindMoveMatchesSquaresAndPromotionLetter) {
    ASSERT_TRUE(setPositionFromFen(Promotion));
    // The result is dropped on purpose. The call is there to fill the list of ply one for this
    // position, which the findMove(1, ...) calls below search; an empty text names no move but
    // still does that.
    parseMove("");
    EXPECT_EQ(coordinates(findMove(1, 52, 60, 'n')), "e7e8n");
    EXPECT_EQ(coordinates(findMove(1, 52, 60, 'Q')), "e7e8q");
    // The promotion letter must agree both ways: a space does not match the promoting move e7e8
    // (52 to 60), and a letter does not match the plain king move e1e2 (4 to 12). The case of the
    // letter does not matter.
    EXPECT_EQ(findMove(1, 52, 60, ' '), nullptr);
    EXPECT_EQ(findMove(1, 4, 12, 'Q'), nullptr);
    EXPECT_EQ(coordinates(findMove(1, 4, 12, ' ')), "e1e2");
    // Squares just outside 0 to 63 on either side find nothing.
    EXPECT_EQ(findMove(1, -1, 12, ' '), nullptr);
    EXPECT_EQ(findMove(1, 4, 64, ' '), nullptr);
}

TEST_F(NotationTest, CheckMoveTextStoresTheMoveAndChangesNothingElse) {
    ChessEngine engine;
    // A start value that is neither move tested here, so the store by the accepted Nh3 (6 to 23)
    // is visible. The refused Nh4 must then leave that move in place.
    engine.lastMove = 12345;
    const PositionSnapshot before = PositionSnapshot::take();
    EXPECT_EQ(checkMoveText(engine, "Nh3"), MoveTextAccepted);
    EXPECT_EQ(engine.lastMove, int32_t(makeMoveWord(6, 23)));
    EXPECT_EQ(checkMoveText(engine, "Nh4"), MoveTextRefused);
    EXPECT_EQ(engine.lastMove, int32_t(makeMoveWord(6, 23)));
    EXPECT_EQ(PositionSnapshot::take().differences(before), "");
}

TEST_F(NotationTest, EnterMoveTextMakesTheMoveOnlyOnSuccess) {
    ChessEngine engine;
    ASSERT_TRUE(setPositionFromFen(WhiteEnPassant));
    const PositionSnapshot before = PositionSnapshot::take();
    EXPECT_EQ(enterMoveText(engine, "exd7"), MoveTextRefused);
    EXPECT_EQ(enterMoveText(engine, "Ke1"), MoveTextRefused);
    EXPECT_EQ(PositionSnapshot::take().differences(before), "");

    EXPECT_EQ(enterMoveText(engine, "exd6"), MoveTextAccepted);
    // Saved before the position is set again, so that the same capture made directly through
    // makeMove can be compared with it.
    const PositionSnapshot entered = PositionSnapshot::take();
    ASSERT_TRUE(setPositionFromFen(WhiteEnPassant));
    // The squares alone, e5 = 36 to d6 = 43, do not say which kind of capture this is; the flag is
    // part of the move word that makeMove gets.
    Move move = makeMoveWord(36, 43) | EnPassantFlag;
    makeMove(White, move);
    EXPECT_EQ(PositionSnapshot::take().differences(entered), "");
    // 35 is d5, where the captured pawn stood. In en passant that is not the target square, so it
    // is checked separately.
    EXPECT_EQ(pos.board[35], NoPiece);
}

TEST_F(NotationTest, EnterMoveTextRefusesOnceTheGameStackIsFull) {
    ChessEngine engine;
    // Four knight moves bring back the start placement, so indexing with made % 4 supplies a legal
    // text for as long as the loop runs. The repeated positions do not stop enterMoveText from
    // accepting.
    const char* const shuffle[4] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    int made = 0;
    while (canMakeGameMove()) {
        ASSERT_EQ(enterMoveText(engine, shuffle[made % 4]), MoveTextAccepted) << made;
        ++made;
    }
    EXPECT_EQ(made, MaxGameMoves);
    const PositionSnapshot before = PositionSnapshot::take();
    // The text still names a legal move, so the refusal comes from the full game stack alone.
    EXPECT_EQ(enterMoveText(engine, shuffle[made % 4]), MoveTextRefused);
    EXPECT_EQ(PositionSnapshot::take().differences(before), "");
    EXPECT_EQ(checkMoveText(engine, shuffle[made % 4]), MoveTextAccepted);  // finding is still fine
}

}  // namespace
