// Static exchange evaluation, worked by hand through the capture sequences.
#include <gtest/gtest.h>

#include "engine/board/bits.h"
#include "engine/board/position.h"
#include "engine/movegen/movegen.h"
#include "engine/search/exchange.h"
#include "engine/search/ordering.h"
#include "tests/search/search_test_support.h"

namespace {

using ExchangeTest = SearchTest;

// The generated move with this text, legal or not (a king may take a defended piece here).
Move pseudoLegalMove(const char* text) {
    // Opens the move list of ply 1, which generation then fills. The moves lie from plyMoves[1] up
    // to, but not including, plyMoves[2].
    startPly(1);
    generateAllMoves(1);
    // Moves are compared by their coordinate text, so a promotion needs its piece letter, as in
    // a7a8q. With no match the result is 0, which callers must check.
    for (ScoredMove* e = plyMoves[1]; e < plyMoves[2]; ++e)
        if (coordinates(e->move) == text) return e->move;
    return 0;
}

struct ExchangeCase {
    const char* what;
    const char* fen;
    const char* move;
    // Net material for the side making the move, negative when it loses. It covers the whole
    // sequence on the target square, not just the first capture.
    int32_t gain;
};

// The gains follow from pawn 100, knight and bishop 350, rook 550, queen 1100 and king 2000. Queen
// takes rook with a rook behind: 550 - 1100 + 350 = -200, since the bishop that recaptures is
// itself taken; without that rook it stays at -550. A side may also stop: in the long sequence
// Black does not retake the pawn, as that would cost a knight, so White keeps 100.
const ExchangeCase exchangeCases[] = {
    {"pawn takes knight defended by a pawn", "4k3/8/4p3/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 250},
    {"rook takes pawn defended by a pawn", "4k3/8/4p3/3p4/8/8/8/3RK3 w - - 0 1", "d1d5", -450},
    {"queen takes defended rook, own rook behind the queen joins", "5b1k/8/3r4/8/8/8/3Q4/3R3K w - - 0 1",
     "d2d6", -200},
    {"the same without the rook behind", "5b1k/8/3r4/8/8/8/3Q4/R6K w - - 0 1", "d2d6", -550},
    {"the moving rook uncovers an enemy rook behind it", "7k/8/8/4p3/4R3/8/7K/4r3 w - - 0 1", "e4e5", -450},
    {"king takes an undefended knight", "7k/8/8/8/8/8/3n4/4K3 w - - 0 1", "e1d2", 350},
    {"king takes a defended knight and counts as lost", "7k/8/8/8/8/4p3/3n4/4K3 w - - 0 1", "e1d2", -1650},
    {"en passant wins a pawn", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 100},
    {"promotion onto a square the rook covers", "1r5k/P7/8/8/8/8/8/7K w - - 0 1", "a7a8q", -100},
    {"black pawn takes a pawn defended by a pawn", "4k3/8/8/3p4/4P3/5P2/8/4K3 b - - 0 1", "d5e4", 0},
    {"long sequence, least valuable attacker first", "3q3k/8/5n2/3p4/4P3/2N5/8/3R3K w - - 0 1", "e4d5", 100},
    {"quiet move to a square nothing attacks", "4k3/8/8/3p4/8/8/8/2N1K3 w - - 0 1", "c1e2", 0},
    {"knight to a square a pawn attacks", "4k3/8/8/8/3p4/8/8/1N2K3 w - - 0 1", "b1c3", -350},
    {"queen to a square a pawn attacks", "4k3/8/8/3p4/8/8/8/1Q2K3 w - - 0 1", "b1e4", -1100},
};

TEST_F(ExchangeTest, GainsOfCaptureSequences) {
    for (const ExchangeCase& c : exchangeCases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(setUpFen(c.fen));
        Move m = pseudoLegalMove(c.move);
        ASSERT_NE(m, 0u) << c.move;
        EXPECT_EQ(staticExchange(m), c.gain);
    }
}

TEST_F(ExchangeTest, LosingCaptureIsMarkedForTheQuiescenceSearch) {
    ASSERT_TRUE(setUpFen("4k3/8/4p3/3p4/8/8/8/3RK3 w - - 0 1"));
    startPly(1);
    generateCaptures(1);
    // With exactly one capture, the first entry of the ply is certain to be rook takes pawn.
    ASSERT_EQ(plyMoves[2] - plyMoves[1], 1);
    // The order matters: captures are generated, then bounded, then the best is selected, and only
    // after that is the score read.
    boundQuiescenceCaptures(1, 0);
    selectBestQuiescenceCapture(plyMoves[1], 1);
    // The score is a fixed marker, not the exchange value, which for this capture is 100 - 550 =
    // -450.
    EXPECT_EQ(plyMoves[1]->score, -32767);

    ASSERT_TRUE(setUpFen("4k3/8/4p3/3n4/4P3/8/8/4K3 w - - 0 1"));
    startPly(1);
    generateCaptures(1);
    boundQuiescenceCaptures(1, 0);
    selectBestQuiescenceCapture(plyMoves[1], 1);
    EXPECT_EQ(plyMoves[1]->score, 250) << "pawn takes knight scores victim minus attacker";
}

TEST_F(ExchangeTest, XrayAttackerJoinsTheSetOfItsColour) {
    // White rook d1 behind a White queen on d2, target d5.
    ASSERT_TRUE(setUpFen("7k/8/8/8/8/8/3Q4/3R3K w - - 0 1"));
    // Both sets start empty, so whatever they hold afterwards was added by the call. They are
    // cleared again wherever an earlier call has put something in.
    Bitboard white = 0, black = 0;
    addXrayAttacker(squareOf("d5"), squareOf("d2"), White, white, black);
    EXPECT_EQ(white, setMask[squareOf("d1")]);
    EXPECT_EQ(black, 0u);

    ASSERT_TRUE(setUpFen("7k/8/8/8/8/8/3Q4/3r3K w - - 0 1"));
    white = black = 0;
    // The piece that uncovers the line is White's, but the rook behind it is Black's and must land
    // in the black set.
    addXrayAttacker(squareOf("d5"), squareOf("d2"), White, white, black);
    EXPECT_EQ(white, 0u);
    EXPECT_EQ(black, setMask[squareOf("d1")]);

    // A bishop does not x-ray along a file, a rook not along a diagonal.
    ASSERT_TRUE(setUpFen("7k/8/8/8/8/8/3Q4/3B3K w - - 0 1"));
    white = black = 0;
    addXrayAttacker(squareOf("d5"), squareOf("d2"), White, white, black);
    EXPECT_EQ(white | black, 0u);
    ASSERT_TRUE(setUpFen("7k/8/8/8/8/2P5/1R6/7K w - - 0 1"));
    addXrayAttacker(squareOf("d4"), squareOf("c3"), White, white, black);
    EXPECT_EQ(white | black, 0u);
    // Towards higher squares the nearest piece is the lowest one: a bishop on g7 behind f6.
    ASSERT_TRUE(setUpFen("7k/6b1/5p2/8/8/8/8/K7 b - - 0 1"));
    // The set of the colour passed comes first, so black and white change places with the colour.
    // The king on h8 stands on the same diagonal behind the bishop and must not be added.
    addXrayAttacker(squareOf("e5"), squareOf("f6"), Black, black, white);
    EXPECT_EQ(black, setMask[squareOf("g7")]);
}

}  // namespace
