// The think operation: verdicts, the single-move case, the stop request, the depth limit,
// the pause hook, the iteration reports and the game-stack limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/board/attacks.h"
#include "engine/board/chess_engine.h"
#include "engine/board/makemove.h"
#include "engine/board/position.h"
#include "engine/board/score.h"
#include "engine/movegen/movegen.h"
#include "engine/notation/fen.h"
#include "engine/search/ordering.h"
#include "engine/search/search_state.h"
#include "engine/search/think.h"
#include "tests/search/search_test_support.h"

namespace {

ChessEngine& engine() {
    static ChessEngine object;
    return object;
}

std::string currentFen() {
    char fen[FenBufferSize];
    positionToFen(fen);
    return fen;
}

// The placement, side, castling and en-passant fields: what think must leave as it found.
std::string boardFields(const std::string& fen) {
    size_t cut = fen.size();
    int spaces = 0;
    for (size_t i = 0; i < fen.size(); ++i)
        if (fen[i] == ' ' && ++spaces == 4) cut = i;
    return fen.substr(0, cut);
}

class ThinkTest : public SearchTest {
  protected:
    void SetUp() override {
        SearchTest::SetUp();
        reports.clear();
        pauses = 0;
        stopAfterPauses = -1;
    }

    // Runs think and checks what every think must do: the move it played is legal (or none
    // was played) and the position is consistent.
    int32_t runThink(const char* fen, int depth) {
        EXPECT_TRUE(setUpFen(fen));
        depthLimit = depth;
        std::vector<Move> legal = legalMoves();
        int32_t top = pos.stackTop;
        int32_t verdict = think(engine());
        EXPECT_TRUE(positionIsOk());
        played = 0;
        if (pos.stackTop == top + 1) {
            played = pos.gameStack[pos.stackTop].move & MoveIdentityMask;
            bool found = false;
            for (Move m : legal) found = found || (m & MoveIdentityMask) == played;
            EXPECT_TRUE(found) << coordinates(played) << " is not legal in " << fen;
            EXPECT_EQ(Move(engine().lastMove) & MoveIdentityMask, played);
        } else {
            EXPECT_EQ(pos.stackTop, top) << "think made more than one move";
        }
        return verdict;
    }

    Move played = 0;

    static std::vector<IterationReport> reports;
    static int pauses;
    static int stopAfterPauses;
    static void record(const IterationReport& report) { reports.push_back(report); }
    static void countPause() {
        ++pauses;
        if (pauses == stopAfterPauses) setSearchFlags(StopSearch);
    }
};
std::vector<IterationReport> ThinkTest::reports;
int ThinkTest::pauses = 0;
int ThinkTest::stopAfterPauses = -1;

TEST_F(ThinkTest, EngineWithoutLegalMoves) {
    struct Case {
        const char* what;
        const char* fen;
        int32_t verdict;
    } cases[] = {
        {"black checkmated", "k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", EngineMatedAsBlack},
        {"white checkmated", "8/8/8/8/8/1k6/1q6/K7 w - - 0 1", EngineMatedAsWhite},
        {"black stalemated", "k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", Stalemate},
        {"white stalemated", "8/8/8/8/8/1k6/2q5/K7 w - - 0 1", Stalemate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(setUpFen(c.fen));
        std::string before = currentFen();
        EXPECT_EQ(runThink(c.fen, 4), c.verdict);
        EXPECT_EQ(played, 0u);
        EXPECT_EQ(currentFen(), before) << "the position is not changed";
        EXPECT_TRUE(searchFlagSet(StopSearch));
        EXPECT_TRUE(searchFlagSet(GameOver));
    }
    // A game already declared over answers stalemate, checkmated or not.
    ASSERT_TRUE(setUpFen("k7/1Q6/1K6/8/8/8/8/8 b - - 0 1"));
    setSearchFlags(GameOver);
    EXPECT_EQ(think(engine()), Stalemate);
}

TEST_F(ThinkTest, VerdictsAfterTheEnginesMove) {
    struct Case {
        const char* what;
        const char* fen;
        const char* move;
        int32_t verdict;
    } cases[] = {
        {"black mates", "1r4k1/8/8/8/8/8/r7/6K1 b - - 0 1", "b8b1", EngineMatesAsBlack},
        {"white mates", "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "d1d8", EngineMatesAsWhite},
        {"the only move stalemates white", "6rk/6P1/7K/8/8/8/1n2q3/8 b - - 0 1", "g8g7", Stalemate},
        {"the game goes on", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "", GameGoesOn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearSearchFlags(GameOver);
        EXPECT_EQ(runThink(c.fen, 4), c.verdict);
        ASSERT_NE(played, 0u);
        if (c.move[0]) {
            EXPECT_EQ(coordinates(played), c.move);
        }
        EXPECT_EQ(searchFlagSet(GameOver), c.verdict != GameGoesOn);
        EXPECT_EQ(engine().movedPiece, pos.board[moveTo(played)]);
    }
}

TEST_F(ThinkTest, ThirdOccurrenceAfterTheEnginesMoveIsADraw) {
    // Black's king can only shuttle between h8 and g8; White's rook shuttles on the f-file.
    ASSERT_TRUE(setUpFen("7k/7p/7P/8/8/8/8/K4R2 b - - 0 1"));
    depthLimit = 6;
    const char* whiteMoves[] = {"f1f2", "f2f1", "f1f2", "f2f1"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(think(engine()), GameGoesOn) << "black move " << i;
        ASSERT_TRUE(playMoves(whiteMoves[i]));
    }
    // White's last move made the starting position occur a third time; only a repetition
    // right after the engine's move is judged by think.
    EXPECT_EQ(repetitionCount(), 2);
    EXPECT_EQ(think(engine()), DrawnGame);
    EXPECT_EQ(repetitionCount(), 2);
    EXPECT_TRUE(searchFlagSet(GameOver));
}

TEST_F(ThinkTest, FiftyMoveAndMaterialDrawsAfterTheEnginesMove) {
    // Black takes the last white piece: bare kings, but only five half-moves later drawn.
    ASSERT_TRUE(setUpFen("8/8/8/8/8/2k5/2N5/K7 b - - 0 1"));
    depthLimit = 3;
    EXPECT_EQ(think(engine()), GameGoesOn);
    EXPECT_EQ(coordinates(pos.gameStack[pos.stackTop].move & MoveIdentityMask), "c3c2");
    int32_t verdict = GameGoesOn;
    for (int i = 0; i < 6 && verdict == GameGoesOn; ++i) {
        ASSERT_FALSE(legalMoves().empty());
        makeMove(pos.state.sideToMove, plyMoves[1]->move);  // the user's move: any
        verdict = think(engine());
    }
    EXPECT_EQ(verdict, DrawnGame);
    EXPECT_GE(pos.stackTop - lastIrreversible, 5);
}

TEST_F(ThinkTest, AFenClockThatHasRunOutScoresEveryMoveAsADraw) {
    // Stockfish 15.1 at depth 8: cp 0 with the clock at 100, cp 624 with it at 0.
    runThink("8/8/8/4k3/8/8/8/KQ6 w - - 100 80", 8);
    EXPECT_EQ(previousScore, 0);
    runThink("8/8/8/4k3/8/8/8/KQ6 w - - 0 80", 8);
    EXPECT_GT(previousScore, 500);
}

TEST_F(ThinkTest, SingleLegalMoveIsPlayedWithoutASearch) {
    setIterationReporter(record);
    EXPECT_EQ(runThink("6rk/6P1/7K/8/8/8/1n2q3/8 b - - 0 1", 12), Stalemate);
    EXPECT_EQ(searchNodes, 0u);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(coordinates(played), "g8g7");
}

TEST_F(ThinkTest, DepthLimitEndsTheDeepening) {
    setIterationReporter(record);
    runThink("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", 4);
    ASSERT_EQ(reports.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(reports[i].depth, i + 1);
    EXPECT_EQ(iterationDepth, 48);
}

TEST_F(ThinkTest, ReportsCarryALegalPrincipalVariation) {
    setIterationReporter(record);
    const char* fen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    runThink(fen, 5);
    ASSERT_EQ(reports.size(), 5u);
    uint64_t lastNodes = 0;
    for (const IterationReport& r : reports) {
        SCOPED_TRACE(r.depth);
        EXPECT_GE(r.nodes, lastNodes);
        lastNodes = r.nodes;
        ASSERT_GE(r.pvLength, 1);
        EXPECT_LE(r.pvLength, r.depth);
        ASSERT_TRUE(setUpFen(fen));
        for (int i = 0; i < r.pvLength; ++i) {
            Move m = legalMove(coordinates(r.pv[i]));
            ASSERT_NE(m, 0u) << "pv move " << i << " " << coordinates(r.pv[i]) << " is not legal";
            makeMove(pos.state.sideToMove, m);
        }
    }
    EXPECT_EQ(reports.back().score, previousScore);
    EXPECT_EQ(coordinates(reports.back().pv[0]), coordinates(played));
}

TEST_F(ThinkTest, PauseHookChangesNothingButIsCalled) {
    const char* fen = "r1bq1rk1/1pp2ppp/p1n2n2/3p4/1bPPp3/P3P3/1PQNBPPP/RNB2RK1 b - - 0 9";
    runThink(fen, 5);
    Move without = played;
    uint64_t nodesWithout = searchNodes;
    setSearchPause(countPause);
    runThink(fen, 5);
    EXPECT_EQ(played, without);
    EXPECT_EQ(searchNodes, nodesWithout);
    EXPECT_GT(pauses, 100);
}

// The reporter walks the principal variation on the position between iterations; the search
// that follows must be exactly the one a host without a reporter gets.
TEST_F(ThinkTest, ReporterChangesNothing) {
    for (const char* fen : {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                            "r1bq1rk1/1pp2ppp/p1n2n2/3p4/1bPPp3/P3P3/1PQNBPPP/RNB2RK1 b - - 0 9",
                            "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"}) {
        SCOPED_TRACE(fen);
        setIterationReporter(nullptr);
        runThink(fen, 6);
        const Move without = played;
        const uint64_t nodesWithout = searchNodes;
        setIterationReporter(record);
        runThink(fen, 6);
        EXPECT_EQ(played, without);
        EXPECT_EQ(searchNodes, nodesWithout);
    }
}

TEST_F(ThinkTest, StopBeforeAnyRootMoveBeatAlphaPlaysTheFirstOrderedMove) {
    // Every white move loses the pinned queen, so the first root move fails low in the first
    // iteration; the stop comes right after it.
    const char* fen = "5k2/4r3/8/3p4/4Q3/8/8/4K3 w - - 0 1";
    ASSERT_TRUE(setUpFen(fen));
    startPly(1);
    generateAllMoves(1);
    removeIllegalMoves(1);
    orderRootMoves();
    selectBest(plyMoves[1], 1);
    std::string firstOrdered = coordinates(plyMoves[1]->move);

    bestRootMove = makeMoveWord(squareOf("b8"), squareOf("c6"));  // left from another game
    setSearchPause(countPause);
    stopAfterPauses = 1;
    runThink(fen, 8);
    EXPECT_EQ(coordinates(played), firstOrdered);
    EXPECT_EQ(previousScore, NoRootScore) << "no root move beat alpha";
}

TEST_F(ThinkTest, StopAtAnyMomentPlaysALegalMoveAndRestoresThePosition) {
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r1b1r3/p3Bk1p/2qb1Np1/5p2/2P1p3/4R2P/P1R2PP1/2Q3K1 w - - 2 29",
    };
    for (const char* fen : fens) {
        for (int stopAt : {1, 2, 7, 40, 300, 2000}) {
            SCOPED_TRACE(std::string(fen) + " stop at pause " + std::to_string(stopAt));
            pauses = 0;
            stopAfterPauses = stopAt;
            setSearchPause(countPause);
            ASSERT_TRUE(setUpFen(fen));
            std::string before = boardFields(currentFen());
            runThink(fen, 12);
            ASSERT_NE(played, 0u);
            unmakeMove(pos.state.sideToMove, pos.gameStack[pos.stackTop].move);
            EXPECT_EQ(boardFields(currentFen()), before);
            EXPECT_TRUE(positionIsOk());
        }
    }
}

TEST_F(ThinkTest, MateFoundEndsTheDeepeningBeforeTheDepthLimit) {
    // Black mates in two (checked with Stockfish): once an iteration returns that score the
    // deepening ends, well before the depth limit of 12.
    setIterationReporter(record);
    runThink("5r1k/p1p4p/6p1/p1Pp4/P1nb1P2/4R3/6PP/1Nr2RK1 b - - 1 29", 12);
    ASSERT_FALSE(reports.empty());
    EXPECT_LT(reports.back().depth, 12);
    EXPECT_EQ(reports.back().score, -matedAt(4)) << "the side to move is mated at ply 4";
    EXPECT_EQ(coordinates(played), "d4e3");
}

TEST_F(ThinkTest, FullGameStackEndsTheGameDrawn) {
    ASSERT_TRUE(setUpFen("7k/8/8/8/8/8/8/KN5n w - - 0 1"));
    const char* shuffle[] = {"b1c3", "h1g3", "c3b1", "g3h1"};
    int i = 0;
    while (pos.stackTop + 2 < MaxGameMoves) ASSERT_TRUE(playMoves(shuffle[i++ % 4]));
    ASSERT_TRUE(canMakeGameMove());
    // The engine's move takes the last room: the game ends drawn after it.
    depthLimit = 2;
    int32_t top = pos.stackTop;
    EXPECT_EQ(think(engine()), DrawnGame);
    EXPECT_EQ(pos.stackTop, top + 1);
    EXPECT_FALSE(canMakeGameMove());
    // No room at all: drawn without a move.
    clearSearchFlags(GameOver);
    EXPECT_EQ(think(engine()), DrawnGame);
    EXPECT_EQ(pos.stackTop, top + 1);
    EXPECT_TRUE(searchFlagSet(GameOver));
}

}  // namespace
