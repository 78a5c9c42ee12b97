// Static exchange evaluation: capture sequences worked by hand, and the exchange with its
// early stops compared with a plain swap list over many positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/board/bits.h"
#include "engine/board/makemove.h"
#include "engine/board/position.h"
#include "engine/board/score.h"
#include "engine/eval/exchange.h"
#include "engine/movegen/movegen.h"
#include "engine/search/bench_positions.h"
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
    ASSERT_EQ(plyMoves[2] - plyMoves[1], 1);
    boundQuiescenceCaptures(1, 0);
    selectBestQuiescenceCapture(plyMoves[1], 1);
    EXPECT_EQ(plyMoves[1]->score, -ScoreMax);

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

// The reference: a plain swap list. The attackers are found again from the board after every
// capture, by walking the lines to the target, and the list is folded from the back. Like the
// exchange it ignores pins and lets a king capture onto a defended square, counting it as
// lost; the square a king leaves stays closed to the men behind it (a king's capture is legal
// only when nothing answers it, so what would follow does not matter). A promotion gains the
// piece less its pawn, and later captures on the square promote nothing.
class SwapList {
  public:
    explicit SwapList(Move m) : target_(moveTo(m)) {
        for (Square s = 0; s < 64; ++s) {
            type_[s] = pos.board[s];
            white_[s] = (pos.state.occupied[White] & setMask[s]) != 0;
        }
        const Square from = moveFrom(m);
        Side side = white_[from] ? White : Black;
        int32_t gain[40];
        int depth = 0;
        if (PieceType promotion = movePromotion(m)) {
            gain[0] = pieceValue[promotion] - pieceValue[Pawn];
            type_[from] = promotion;
        } else {
            gain[0] = pieceValue[type_[target_]];
        }
        int32_t onTarget = pieceValue[type_[from]];
        leave(from);
        for (;;) {
            side ^= 1;
            const Square attacker = leastValuableAttacker(side);
            if (attacker < 0) break;
            ++depth;
            gain[depth] = onTarget - gain[depth - 1];
            onTarget = pieceValue[type_[attacker]];
            leave(attacker);
        }
        while (depth > 0) {
            --depth;
            gain[depth] = -std::max(-gain[depth], gain[depth + 1]);
        }
        result_ = gain[0];
    }
    int32_t result() const { return result_; }

  private:
    void leave(Square s) { type_[s] = type_[s] == King ? KingLeft : NoPiece; }
    // A square a king has left: empty for no one.
    static constexpr PieceType KingLeft = PieceType(7);

    bool attacks(Square s) const {
        const int df = target_ % 8 - s % 8, dr = target_ / 8 - s / 8;
        const int adf = std::abs(df), adr = std::abs(dr);
        switch (type_[s]) {
            case Pawn:
                return adf == 1 && dr == (white_[s] ? 1 : -1);
            case Knight:
                return adf * adr == 2;
            case King:
                return std::max(adf, adr) == 1;
            case Bishop:
                return adf == adr && lineIsEmpty(s, df, dr);
            case Rook:
                return (adf == 0 || adr == 0) && lineIsEmpty(s, df, dr);
            case Queen:
                return (adf == adr || adf == 0 || adr == 0) && lineIsEmpty(s, df, dr);
            default:
                return false;
        }
    }
    bool lineIsEmpty(Square s, int df, int dr) const {
        const int steps = std::max(std::abs(df), std::abs(dr));
        const int rankStep = (dr > 0) - (dr < 0), fileStep = (df > 0) - (df < 0);
        for (int i = 1; i < steps; ++i)
            if (type_[s + i * (8 * rankStep + fileStep)] != NoPiece) return false;
        return true;
    }
    // The square of side's least valuable man attacking the target, -1 when there is none.
    Square leastValuableAttacker(Side side) const {
        Square best = -1;
        for (Square s = 0; s < 64; ++s) {
            if (s == target_ || type_[s] == NoPiece || white_[s] != (side == White) || !attacks(s)) continue;
            if (best < 0 || pieceValue[type_[s]] < pieceValue[type_[best]]) best = s;
        }
        return best;
    }

    Square target_;
    PieceType type_[64];
    bool white_[64];
    int32_t result_;
};

// Many-capture positions: batteries on files and diagonals, x-rays through pawns, both sides'
// queens behind their rooks, promotions onto defended squares.
const char* const manyCaptureFens[] = {
    "1k1r3q/1ppn3p/p4b2/4p3/8/P2N2P1/1PP1R1BP/2K1Q3 w - - 0 1",
    "2r1r1k1/1b1q1ppp/p2b1n2/1p1pN3/3P4/1BN1P2P/PPQ2PP1/2RR2K1 w - - 0 1",
    "3r2k1/3r1ppp/3q4/3p4/3P4/3Q4/3R1PPP/3R2K1 w - - 0 1",
    "q5k1/1b3ppp/2p5/3p4/4P3/5B2/6PP/Q5K1 w - - 0 1",
    "1r4k1/P1r2ppp/8/8/8/8/5PPP/R5K1 w - - 0 1",
    "4k3/8/2n1n3/3r4/2N1N3/1B3B2/8/4K3 w - - 0 1",
    "r1bqk2r/pp2bppp/2n1pn2/2pp4/2PP4/2N1PN2/PP2BPPP/R1BQK2R w KQkq - 0 1",
};

// staticExchange, and the exchange raised to a floor of -1, against the swap list for every
// generated move of the side to move but castling and en passant (whose captured pawn the
// exchange leaves standing in the lines).
void expectExchangesMatchTheSwapList(const std::string& where) {
    const Side us = pos.state.sideToMove;
    startPly(1);
    generateAllMoves(1);
    std::vector<Move> moves;
    for (const ScoredMove* e = plyMoves[1]; e < plyMoves[2]; ++e)
        if (!(e->move & (CastleFlag | EnPassantFlag))) moves.push_back(e->move);
    for (Move m : moves) {
        const int32_t reference = SwapList(m).result();
        EXPECT_EQ(staticExchange(m), reference) << coordinates(m) << " in " << where;
        EXPECT_EQ(exchangeGain(m, us, exchangeSliders(), -1), std::max(reference, -1))
            << coordinates(m) << " in " << where;
    }
}

TEST_F(ExchangeTest, EqualsAPlainSwapListAtBothFloors) {
    for (const char* fen : manyCaptureFens) {
        ASSERT_TRUE(setUpFen(fen));
        expectExchangesMatchTheSwapList(fen);
    }
    for (const char* fen : benchPositions) {
        ASSERT_TRUE(setUpFen(fen));
        expectExchangesMatchTheSwapList(fen);
    }
    forEachRandomGamePosition(7, 30, 100, expectExchangesMatchTheSwapList);
}

}  // namespace
