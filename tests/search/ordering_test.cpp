// Move ordering: the staged picker's order and de-duplication, the evasion picker, the
// pseudo-legality test of hash moves and killers, and the scorers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/board/attacks.h"
#include "engine/board/makemove.h"
#include "engine/board/position.h"
#include "engine/board/score.h"
#include "engine/board/tables.h"
#include "engine/eval/exchange.h"
#include "engine/movegen/movegen.h"
#include "engine/notation/fen.h"
#include "engine/search/bench_positions.h"
#include "engine/search/ordering.h"
#include "tests/search/search_test_support.h"

namespace {

constexpr int Ply = 3;  // a ply with killers two plies back, as inside a search

// Builds on SearchTest so that each test starts with no hash move at any ply and freshly cleared
// ordering tables. A test then sets just the hash move, killers or history counters it is about,
// and anything left from an earlier test cannot change the order it expects.
class OrderingTest : public SearchTest {
  protected:
    // The base set-up runs first, then the ordering state is cleared. The list pointer for Ply is
    // set here because one test writes entries at plyMoves[Ply] directly, without calling
    // startPly.
    void SetUp() override {
        SearchTest::SetUp();
        clearMoveOrdering();
        for (Move& m : hashMoveAt) m = 0;
        plyMoves[Ply] = moveStore + 300;  // where the list of this ply starts in a search
    }
};

// Reduces a move to the bits that say which move it is. Entries that have been made carry further
// bits, such as the captured piece, so both sides of a comparison go through this before they are
// put in a set or counted.
Move identityOf(Move m) {
    return m & MoveIdentityMask;
}

// Everything pickMove hands out at Ply, in order (entries made and unmade to fill `captured`
// as the search would).
std::vector<Move> pickAll() {
    std::vector<Move> picked;
    // Resetting the stage is what restarts the picker. Without it a second call at this ply would
    // carry on from where the previous one stopped.
    pickStage[Ply] = PickStart;
    ScoredMove* entry;
    Side us = pos.state.sideToMove;
    while (pickMove(entry, Ply)) {
        picked.push_back(identityOf(entry->move));
        // The side is passed explicitly: us makes the move and us ^ 1, the side then to move, is
        // given to the unmake. The board must be restored before the next pickMove, which goes on
        // working from the current position.
        makeMove(us, entry->move);
        unmakeMove(us ^ 1, entry->move);
        // No position has this many moves, so a picker that kept repeating itself ends here and
        // fails the caller's comparison instead of looping for ever.
        if (picked.size() > 300) break;
    }
    return picked;
}

std::vector<std::string> texts(const std::vector<Move>& moves) {
    std::vector<std::string> out;
    for (Move m : moves) out.push_back(coordinates(m));
    return out;
}

// Builds a bare from-to word: "e2e4" is read as e2 from its first two characters and e4 from the
// next two. No promotion, castling or en passant bits are set, so a caller that needs them must
// add them.
Move word(const char* text) {
    Square from = squareOf(text), to = squareOf(text + 2);
    return makeMoveWord(from, to);
}

// White has exactly two captures here, one good and one bad: e4d5 wins an undefended pawn, while
// a1a6 takes a pawn that b7 defends and so gives a rook for it, 100 - 550 = -450. No White piece
// is pinned and no square the king can step to is attacked, so the pseudo-legal moves are also the
// legal ones.
const char* const PickerFen = "4k3/1p6/p7/3p4/4P3/5N2/8/R3K3 w - - 0 1";

TEST_F(OrderingTest, StagesComeHashCapturesKillersThenQuietMoves) {
    ASSERT_TRUE(setUpFen(PickerFen));
    hashMoveAt[Ply] = word("f3g5");
    killer1[Ply] = word("e1d2");
    killer2[Ply] = word("a1a2");
    std::vector<std::string> order = texts(pickAll());
    ASSERT_GE(order.size(), 5u);
    std::vector<std::string> head(order.begin(), order.begin() + 5);
    // The good capture before the bad one, both before the killers.
    EXPECT_EQ(head, (std::vector<std::string>{"f3g5", "e4d5", "a1a6", "e1d2", "a1a2"}));
    // Whatever follows the first five must not repeat them, and e4e5, which is neither capture,
    // killer nor hash move, shows that the quiet stage was reached.
    std::multiset<std::string> rest(order.begin() + 5, order.end());
    for (const char* once : {"f3g5", "e1d2", "a1a2", "e4d5", "a1a6"}) EXPECT_EQ(rest.count(once), 0u) << once;
    EXPECT_EQ(rest.count("e4e5"), 1u);
    EXPECT_EQ(order.size(), std::set<std::string>(order.begin(), order.end()).size()) << "no move twice";
}

TEST_F(OrderingTest, QuietMovesComeBestScoreFirst) {
    ASSERT_TRUE(setUpFen(PickerFen));
    // History is indexed by side and by the from and to bits of the move. With the centre term
    // added, a1a5 scores 1000 + 2 and f3h4 scores 500 + 1, far above the other quiet moves.
    history[White][word("a1a5") & FromToMask] = 1000;
    history[White][word("f3h4") & FromToMask] = 500;
    std::vector<std::string> order = texts(pickAll());
    ASSERT_GE(order.size(), 4u);
    // With no hash move and no killers the two captures take places 0 and 1, so the quiet moves
    // begin at index 2.
    EXPECT_EQ(order[2], "a1a5");
    EXPECT_EQ(order[3], "f3h4");
    // The remaining scores are history (0 here) plus the centre term; each pick is the best left.
    for (size_t i = 5; i < order.size(); ++i) {
        // The centre term is the distance of the from square to square 35 less the distance of the
        // to square to square 28, two squares in the middle of the board. A move towards the
        // centre therefore scores higher: e1d2 gives 5 - 3 = 2.
        Move a = word(order[i - 1].c_str()), b = word(order[i].c_str());
        int scoreA = manhattanDistance[moveFrom(a)][35] - manhattanDistance[moveTo(a)][28];
        int scoreB = manhattanDistance[moveFrom(b)][35] - manhattanDistance[moveTo(b)][28];
        EXPECT_GE(scoreA, scoreB) << order[i - 1] << " before " << order[i];
    }
}

// The quiet stage hands its moves out as repeated "first of the greatest score, exchanged to
// the front" would: with many equal scores, with history counters too large for the fast
// keys, and with a list longer than the fast path takes (the 218-move position).
TEST_F(OrderingTest, QuietMovesComeInTheOrderOfRepeatedSelection) {
    const char* const fens[] = {PickerFen, "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1",
                                benchPositions[0], benchPositions[5], benchPositions[17]};
    // Scale 0 leaves the centre term and the castling bonus to decide, which gives many ties. The
    // middle scale mixes ties with distinct scores, and the last one produces the very large
    // counters.
    const int32_t historyScales[] = {0, 300, 1 << 20};
    for (const char* fen : fens) {
        for (int32_t scale : historyScales) {
            SCOPED_TRACE(std::string(fen) + " history up to " + std::to_string(scale));
            ASSERT_TRUE(setUpFen(fen));
            clearMoveOrdering();
            const Side us = pos.state.sideToMove;
            uint32_t seed = 12345;
            for (int32_t& counter : history[us]) {
                seed = seed * 1103515245u + 12345u;
                // The counter falls in 0 to scale - 1 and is rounded down to a multiple of 4, so
                // that 297 and 299 both become 296 and tie. The low bits of this kind of generator
                // repeat quickly, hence the shift by 8. The seed restarts for each combination, so
                // a failure can be reproduced.
                counter = scale == 0 ? 0 : int32_t((seed >> 8) % uint32_t(scale)) / 4 * 4;  // ties too
            }
            startPly(Ply);
            generateQuietMoves(Ply);
            // The list is copied in generator order because pickAll goes on to use the same ply,
            // and ties are decided by that order.
            std::vector<ScoredMove> expected(plyMoves[Ply], plyMoves[Ply + 1]);
            for (ScoredMove& e : expected) {
                Move m = e.move;
                e.score = history[us][m & FromToMask] + manhattanDistance[moveFrom(m)][35] -
                          manhattanDistance[moveTo(m)][28] + (isCastling(m) ? 500 : 0);
            }
            // This must stay a selection by exchange and cannot become a stable sort. The strict
            // comparison takes the first of equal scores, but the exchange moves the displaced
            // entry back: from 5a, 5b, 9 the first step gives 9, 5b, 5a, so 5b comes out before
            // 5a, where a stable sort would keep 5a first.
            for (size_t i = 0; i + 1 < expected.size(); ++i) {
                size_t best = i;
                for (size_t j = i + 1; j < expected.size(); ++j)
                    if (expected[j].score > expected[best].score) best = j;
                std::swap(expected[i], expected[best]);
            }
            const std::vector<Move> picked = pickAll();
            ASSERT_GE(picked.size(), expected.size());
            // Quiet moves come last, so their start is counted from the back and the number of
            // captures before them does not matter. This relies on there being no hash move or
            // killer, which would take a quiet move out of the tail.
            const size_t quietStart = picked.size() - expected.size();
            for (size_t i = 0; i < expected.size(); ++i)
                ASSERT_EQ(coordinates(picked[quietStart + i]), coordinates(expected[i].move))
                    << "quiet pick " << i;
        }
    }
}

TEST_F(OrderingTest, HashMoveAndKillersAreNotTriedTwice) {
    struct Case {
        const char* what;
        const char* hash;
        const char* killer1;
        const char* killer2;
    } cases[] = {
        {"killer equal to the hash move", "f3g5", "f3g5", "e1d2"},
        {"hash move is a capture", "e4d5", "e1d2", "a1a2"},
        {"killer that captures here", "f3g5", "e4d5", "a1a2"},
        {"hash move that cannot be played here", "b1c3", "e1d2", "h2h4"},
        {"killer to a square of our own piece", "f3g5", "a1e1", "e1f1"},
    };
    ASSERT_TRUE(setUpFen(PickerFen));
    std::vector<Move> legal = legalMoves();
    // A multiset shows both kinds of failure: a move handed out twice raises its count, and a move
    // lost because a stage wrongly took it for already tried is missing. The picks need no
    // legality filter in this position.
    std::multiset<Move> expected;
    for (Move m : legal) expected.insert(identityOf(m));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hashMoveAt[Ply] = word(c.hash);
        killer1[Ply] = word(c.killer1);
        killer2[Ply] = word(c.killer2);
        std::vector<Move> picked = pickAll();
        std::multiset<Move> got(picked.begin(), picked.end());
        EXPECT_EQ(got, expected);
    }
    // The cases above compare contents without order. This one also checks that a move held as
    // both hash move and first killer leads the list and is not repeated by the killer stage, with
    // the second killer slot empty.
    hashMoveAt[Ply] = word("f3g5");
    killer1[Ply] = word("f3g5");
    killer2[Ply] = 0;
    std::vector<std::string> order = texts(pickAll());
    EXPECT_EQ(order[0], "f3g5");
    EXPECT_EQ(std::count(order.begin(), order.end(), "f3g5"), 1);
    EXPECT_EQ(order.size(), legal.size());
}

// Positions from the bench list and from random play out of them, some in check.
std::vector<std::string> samplePositions() {
    std::vector<std::string> fens;
    // The seed is fixed, so repeated calls return the same list. The board is left at the last
    // position played, and callers set up each returned position themselves.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < benchPositionCount; ++i) {
        if (!setUpFen(benchPositions[i])) continue;
        for (int step = 0; step < 12; ++step) {
            std::vector<Move> moves = legalMoves();
            if (moves.empty()) break;
            Move m = moves[next() % moves.size()];
            // The move is not taken back: the twelve steps form one random game, and the next
            // bench position replaces the board. After it sideToMove is the opponent, so the test
            // below asks whether the player now to move is in check. Every third position is kept,
            // and the checks in between as well, to give the evasion picker enough material.
            makeMove(pos.state.sideToMove, m);
            char fen[FenBufferSize];
            positionToFen(fen);
            if (step % 3 == 2 ||
                isAttacked(pos.state.kingSquare[pos.state.sideToMove], pos.state.sideToMove ^ 1))
                fens.push_back(fen);
        }
    }
    return fens;
}

TEST_F(OrderingTest, EveryLegalMoveComesExactlyOnce) {
    std::vector<std::string> fens = samplePositions();
    ASSERT_GT(fens.size(), 100u);
    // Killers and hash moves taken from other positions, as in a real search.
    std::vector<Move> foreign;
    uint32_t seed = 777;
    int inCheckPositions = 0;
    for (const std::string& fen : fens) {
        ASSERT_TRUE(setUpFen(fen));
        std::vector<Move> legal = legalMoves();
        std::multiset<Move> expected;
        for (Move m : legal) expected.insert(identityOf(m));
        seed = seed * 1664525u + 1013904223u;
        // The hash move and killers come from positions handled earlier, so many of them cannot be
        // played here and must be refused. About one time in three a legal move replaces the hash
        // move, so that the path where it is accepted and later left out is covered too.
        hashMoveAt[Ply] = foreign.empty() ? 0 : identityOf(foreign[seed % foreign.size()]);
        if (!legal.empty() && seed % 3 == 0) hashMoveAt[Ply] = identityOf(legal[seed % legal.size()]);
        killer1[Ply] = foreign.empty() ? 0 : identityOf(foreign[(seed >> 4) % foreign.size()]);
        killer2[Ply] = foreign.empty() ? 0 : identityOf(foreign[(seed >> 12) % foreign.size()]);
        // The killer of two plies back takes part in scoring evasions, so it is filled with a
        // foreign move as well.
        killer1[Ply - 2] = foreign.empty() ? 0 : identityOf(foreign[(seed >> 16) % foreign.size()]);

        Side us = pos.state.sideToMove;
        std::multiset<Move> got;
        ScoredMove* entry;
        pickStage[Ply] = PickStart;
        bool inCheck = isAttacked(pos.state.kingSquare[us], us ^ 1);
        // The two pickers are prepared differently: pickEvasion hands out a list that has to be
        // generated and scored beforehand, while pickMove generates its own moves stage by stage.
        if (inCheck) {
            ++inCheckPositions;
            startPly(Ply);
            generateEvasions(Ply);
            scoreEvasions(Ply);
        }
        while (inCheck ? pickEvasion(entry, Ply) : pickMove(entry, Ply)) {
            makeMove(us, entry->move);
            // A picked move may still leave the mover's king attacked, which shows once it is on
            // the board. Such moves are left out of the count but are made and unmade like the
            // others, so the position check covers them too.
            bool legalMove = !isAttacked(pos.state.kingSquare[us], us ^ 1);
            unmakeMove(us ^ 1, entry->move);
            ASSERT_TRUE(positionIsOk()) << fen << " after " << coordinates(entry->move);
            if (legalMove) got.insert(identityOf(entry->move));
            ASSERT_LT(got.size(), 300u);
        }
        EXPECT_EQ(got, expected) << fen;
        // Added after the position has been tested, so that its own moves do not count as foreign
        // to it.
        for (Move m : legal) foreign.push_back(m);
    }
    // Guards the test itself: without enough positions in check the evasion branch would hardly be
    // exercised and the test could pass for nothing.
    EXPECT_GT(inCheckPositions, 10);
}

TEST_F(OrderingTest, PseudoLegalityAgreesWithTheGenerator) {
    std::vector<std::string> fens = samplePositions();
    // Gathers the moves generated in any of the sample positions, then tries each of them in every
    // position. Most are impossible in a given position, which tests refusal as hard as
    // acceptance.
    std::set<Move> universe;
    for (const std::string& fen : fens) {
        ASSERT_TRUE(setUpFen(fen));
        startPly(1);
        generateAllMoves(1);
        for (ScoredMove* e = plyMoves[1]; e < plyMoves[2]; ++e) universe.insert(identityOf(e->move));
    }
    // Random play may not reach all four castling moves, so they are added by hand.
    for (Move castle : {WhiteKingSideCastle, WhiteQueenSideCastle, BlackKingSideCastle, BlackQueenSideCastle})
        universe.insert(castle);
    ASSERT_GT(universe.size(), 1000u);
    for (const std::string& fen : fens) {
        ASSERT_TRUE(setUpFen(fen));
        startPly(1);
        generateAllMoves(1);
        std::set<Move> generated;
        for (ScoredMove* e = plyMoves[1]; e < plyMoves[2]; ++e) generated.insert(identityOf(e->move));
        for (Move m : universe) {
            bool accepted = isPseudoLegal(m) != 0;
            if (generated.count(m)) {
                EXPECT_TRUE(accepted) << fen << " " << coordinates(m);
            } else if (accepted) {
                // Castling is accepted before the king's target square is tested.
                EXPECT_TRUE(isCastling(m)) << fen << " accepts " << coordinates(m);
                EXPECT_TRUE(isAttacked(moveTo(m), pos.state.sideToMove ^ 1)) << fen << " " << coordinates(m);
            }
        }
    }
}

TEST_F(OrderingTest, PseudoLegalityEdgeCases) {
    // Each case isolates one condition, and expected is compared with the returned int itself, so
    // acceptance has to be exactly 1. In the queen side case the king crosses d1 to c1 and just
    // the rook passes b1, so an attack on b1 does not forbid castling.
    struct Case {
        const char* what;
        const char* fen;
        Move move;
        int expected;
    } cases[] = {
        {"double step", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", word("e2e4"), 1},
        {"double step over a piece", "4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", word("e2e4"), 0},
        {"double step onto a piece", "4k3/8/8/8/4n3/8/4P3/4K3 w - - 0 1", word("e2e4"), 0},
        {"double step from the third rank", "4k3/8/8/8/8/4P3/8/4K3 w - - 0 1", word("e3e5"), 0},
        {"pawn reaching the last rank without promoting", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", word("a7a8"), 0},
        {"promotion", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", makeMoveWord(squareOf("a7"), squareOf("a8"), Queen),
         1},
        {"promotion before the last rank", "4k3/8/P7/8/8/8/8/4K3 w - - 0 1",
         makeMoveWord(squareOf("a6"), squareOf("a7"), Queen), 0},
        {"knight with a promotion field", "4k3/8/8/8/8/8/8/1N2K3 w - - 0 1",
         makeMoveWord(squareOf("b1"), squareOf("c3"), Queen), 0},
        {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", word("e5d6") | EnPassantFlag, 1},
        {"en passant without the square", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", word("e5d6") | EnPassantFlag,
         0},
        {"castling", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", WhiteKingSideCastle, 1},
        {"castling out of check", "4k3/8/8/8/8/8/8/r3K2R w K - 0 1", WhiteKingSideCastle, 0},
        {"castling through an attacked square", "4k3/8/8/8/8/8/5r2/4K2R w K - 0 1", WhiteKingSideCastle, 0},
        {"castling without the right", "4k3/8/8/8/8/8/8/4K2R w - - 0 1", WhiteKingSideCastle, 0},
        {"castling word without its flag", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", word("e1g1"), 0},
        {"queen side castling with b1 attacked", "4k3/8/8/8/8/8/1r6/R3K3 w Q - 0 1", WhiteQueenSideCastle, 1},
        {"bishop through a piece", "4k3/8/8/8/8/8/1P6/B3K3 w - - 0 1", word("a1c3"), 0},
        {"rook along a free file", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", word("a1a8"), 1},
        {"piece of the other side", "4k3/8/8/8/8/8/8/r3K3 w - - 0 1", word("a1a2"), 0},
        {"captured field set", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", word("a1a8") | (1u << 15), 0},
        {"black pawn single step", "4k3/4p3/8/8/8/8/8/4K3 b - - 0 1", word("e7e6"), 1},
        {"black pawn backwards", "4k3/8/4p3/8/8/8/8/4K3 b - - 0 1", word("e6e7"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(setUpFen(c.fen));
        EXPECT_EQ(isPseudoLegal(c.move), c.expected);
    }
}

TEST_F(OrderingTest, SingleUnscoredEvasionIsPickedOnce) {
    // Black rook a1 checks; the king's only step off the rank is to f2... e2 covered by nothing:
    // the one evasion is found by the generator and handed out once without scoring.
    ASSERT_TRUE(setUpFen("4k3/8/8/8/8/8/6PP/r5K1 w - - 0 1"));
    startPly(Ply);
    generateEvasions(Ply);
    ASSERT_EQ(plyMoves[Ply + 1] - plyMoves[Ply], 1) << "one evasion: f2 is the only flight";
    // A meaningless score is planted to show that a lone evasion is handed out without its score
    // being needed. h1 is no escape because it lies on the rook's line through g1.
    for (ScoredMove* e = plyMoves[Ply]; e < plyMoves[Ply + 1]; ++e) e->score = 12345;  // left over
    pickStage[Ply] = PickStart;
    ScoredMove* entry;
    ASSERT_EQ(pickEvasion(entry, Ply), 1);
    EXPECT_EQ(coordinates(entry->move), "g1f2");
    // Asked twice, because a finished picker has to stay finished and not start over.
    EXPECT_EQ(pickEvasion(entry, Ply), 0);
    EXPECT_EQ(pickEvasion(entry, Ply), 0);
}

TEST_F(OrderingTest, SelectBestKeepsListOrderAmongEqualScores) {
    ScoredMove* list = plyMoves[Ply];
    int scores[] = {5, 9, 3, 9, 7};
    // The moves are mere labels, 100 to 104, so the asserts can tell the two entries scoring 9
    // apart: 101 and 103.
    for (int i = 0; i < 5; ++i) list[i] = ScoredMove{Move(100 + i), scores[i]};
    // The start of the next ply marks the end of this list, so it has to be set before selectBest
    // can search the five entries.
    plyMoves[Ply + 1] = list + 5;
    selectBest(list, Ply);
    EXPECT_EQ(list[0].move, 101u);
    EXPECT_EQ(list[1].move, 100u) << "exchanged whole entries";
    // The search begins at the second entry, so the chosen 101 stays in front. What remains is
    // 100, 102, 103 and 104 with scores 5, 3, 9 and 7, and 103 wins.
    selectBest(list + 1, Ply);
    EXPECT_EQ(list[1].move, 103u);
    EXPECT_EQ(list[1].score, 9);
}

// The quiescence's scores, worked out one by one from the full exchange.
int32_t exactQuiescenceScore(Move m) {
    // A cheaper piece taking a dearer one is scored without an exchange: pawn takes knight gives
    // 350 - 100 = 250. Equal or dearer attackers need the exchange, and one that loses, such as a
    // rook taking a defended pawn at -450, drops to -ScoreMax whatever the size of the loss.
    int attacker = pieceValue[pos.board[moveFrom(m)]];
    int victim = pieceValue[pos.board[moveTo(m)]];
    if (attacker < victim) return victim - attacker;
    int32_t exchange = staticExchange(m);
    return exchange < 0 ? -ScoreMax : exchange;
}

// The capture list of the current position picked to the end, by the lazy scores (with the
// count of captures whose first capture reaches `delta`) or by exact ones and selectBest.
std::vector<ScoredMove> quiescencePicks(bool lazy, int32_t delta, int* reaching) {
    startPly(Ply);
    generateCaptures(Ply);
    // The count is written in the lazy mode alone, so the exact mode may be called with a null
    // pointer.
    if (lazy) {
        *reaching = boundQuiescenceCaptures(Ply, delta);
    } else {
        for (ScoredMove* e = plyMoves[Ply]; e < plyMoves[Ply + 1]; ++e)
            e->score = exactQuiescenceScore(e->move);
    }
    std::vector<ScoredMove> picks;
    // Each pass brings the best remaining capture to e and copies it at once. The lazy scores
    // start as bounds, so an entry's score can be relied on only after it has been selected.
    for (ScoredMove* e = plyMoves[Ply]; e < plyMoves[Ply + 1]; ++e) {
        if (lazy)
            selectBestQuiescenceCapture(e, Ply);
        else
            selectBest(e, Ply);
        picks.push_back(*e);
    }
    return picks;
}

// The bench positions and every position one capture away from them: many captures with
// equal scores, losing ones and promotions.
std::vector<std::string> captureRichFens() {
    std::vector<std::string> fens;
    for (int i = 0; i < benchPositionCount; ++i) {
        if (!setUpFen(benchPositions[i])) continue;
        fens.push_back(benchPositions[i]);
        Side us = pos.state.sideToMove;
        startPly(1);
        generateCaptures(1);
        std::vector<ScoredMove> captures(plyMoves[1], plyMoves[2]);
        for (ScoredMove& c : captures) {
            makeMove(us, c.move);
            char fen[FenBufferSize];
            positionToFen(fen);
            // The position is written down while the capture is on the board, but kept only if the
            // capturing side has not left its own king attacked. The unmake follows in either
            // case, so that the next capture starts from the bench position.
            if (!kingAttacked(us)) fens.push_back(fen);
            unmakeMove(us ^ 1, c.move);
        }
    }
    return fens;
}

TEST_F(OrderingTest, QuiescenceCapturesComeInTheOrderOfTheirExactScores) {
    int lists = 0;
    for (const std::string& fen : captureRichFens()) {
        SCOPED_TRACE(fen);
        ASSERT_TRUE(setUpFen(fen.c_str()));
        int reaching = 0;
        // One exact list serves for every delta, because delta may change the count of captures
        // reaching it but neither the order nor the scores.
        const std::vector<ScoredMove> exact = quiescencePicks(false, 0, nullptr);
        for (int32_t delta : {0, 100, 400, 1000}) {
            const std::vector<ScoredMove> lazy = quiescencePicks(true, delta, &reaching);
            ASSERT_EQ(lazy.size(), exact.size());
            int expectedReaching = 0;
            for (size_t i = 0; i < exact.size(); ++i) {
                EXPECT_EQ(lazy[i].move, exact[i].move) << "pick " << i;
                EXPECT_EQ(lazy[i].score, exact[i].score) << "pick " << i;
                // No exchange gains more than its first capture, so one that falls short of
                // delta there is passed over whatever its score.
                Move m = exact[i].move;
                EXPECT_LE(staticExchange(m), firstCaptureGain(m)) << coordinates(m);
                expectedReaching += firstCaptureGain(m) >= delta;
            }
            EXPECT_EQ(reaching, expectedReaching);
        }
        // Counts the positions with at least two captures, since a shorter list has no order to
        // get wrong.
        lists += exact.size() > 1;
    }
    EXPECT_GT(lists, 100) << "too few lists with a choice to compare";
}

TEST_F(OrderingTest, EvasionScores) {
    // White in check from the rook on e8: Rxe8 (rook a8 takes), Kd2/Kf2 and Re2-type blocks.
    ASSERT_TRUE(setUpFen("R3r1k1/8/8/8/8/8/8/4K3 w - - 0 1"));
    startPly(Ply);
    generateEvasions(Ply);
    Move capture = 0, step = 0;
    for (ScoredMove* e = plyMoves[Ply]; e < plyMoves[Ply + 1]; ++e) {
        if (coordinates(e->move) == "a8e8") capture = e->move;
        if (coordinates(e->move) == "e1d2") step = e->move;
    }
    ASSERT_NE(capture, 0u);
    ASSERT_NE(step, 0u);
    auto centre = [](Move m) {
        return manhattanDistance[moveFrom(m)][35] - manhattanDistance[moveTo(m)][28];
    };
    // Looks the score up afresh by move after each scoring call. The fallback of -1 differs from
    // the values expected below, so a move missing from the list fails the check.
    auto scoreOf = [](Move m) {
        for (ScoredMove* e = plyMoves[Ply]; e < plyMoves[Ply + 1]; ++e)
            if (e->move == m) return e->score;
        return -1;
    };
    // The same king step is scored three times as its standing rises. Each expected value holds
    // the centre term 2 and history 7 once, so scoreEvasions must overwrite the old score and not
    // add to it. The step goes from the bottom to -31767 + 9 = -31758 as a killer, still below the
    // capture at -30765, and to 9 as the hash move.
    history[White][step & FromToMask] = 7;
    scoreEvasions(Ply);
    EXPECT_EQ(scoreOf(capture), 550 - 550 - 30767 + centre(capture));
    EXPECT_EQ(scoreOf(step), -ScoreMax + centre(step) + 7);
    killer1[Ply - 2] = step;
    scoreEvasions(Ply);
    EXPECT_EQ(scoreOf(step), -31767 + centre(step) + 7) << "a killer of two plies back";
    hashMoveAt[Ply] = step;
    scoreEvasions(Ply);
    EXPECT_EQ(scoreOf(step), 0 + centre(step) + 7);
}

TEST_F(OrderingTest, RootOrderingPutsWinningCapturesFirst) {
    ASSERT_TRUE(setUpFen("4k3/8/8/3q4/4P3/8/8/R3K3 w - - 0 1"));
    startPly(1);
    generateAllMoves(1);
    removeIllegalMoves(1);
    // Scores the list of ply 1 and so must follow its generation and the removal of illegal moves.
    // selectBest then brings the highest score to the front.
    orderRootMoves();
    selectBest(plyMoves[1], 1);
    EXPECT_EQ(coordinates(plyMoves[1]->move), "e4d5");
    Move m = plyMoves[1]->move;
    // Zero for this move, as e4 and d5 are equally far from the squares they are measured against.
    // The whole score is therefore 0 + 0 + 50 = 50.
    int centre = manhattanDistance[moveFrom(m)][35] - manhattanDistance[moveTo(m)][28];
    // Pawn takes a queen: victim minus attacker minus 1000, the centre term, and 50 because no
    // black pawn stands in front of d5 or beside its path.
    EXPECT_EQ(plyMoves[1]->score, 1100 - 100 - 1000 + centre + 50);
}

}  // namespace
