// The generators and the legality filter: the order of the moves, promotions, castling, en
// passant and evasions in small positions, the filter's compaction, and set identities over
// many random positions.
#include "engine/movegen/movegen.h"

#include <algorithm>

#include "engine/board/attacks.h"
#include "engine/board/makemove.h"
#include "engine_test_support.h"

namespace {

Square at(const char* name) {
    return squareOf(name);
}

// One buffer serves the whole loop because push_back builds a string of its own from it before the
// next move overwrites the text.
std::vector<std::string> texts(const ScoredMove* first, const ScoredMove* last) {
    std::vector<std::string> out;
    char buffer[8];
    for (const ScoredMove* e = first; e < last; ++e) out.push_back(moveToCoordinates(e->move, buffer));
    return out;
}

// The list a generator leaves at ply 1, as coordinate texts in list order.
std::vector<std::string> generated(void (*generator)(int)) {
    // startPly empties the list first, since generators append. Nothing is filtered here, so the
    // result may contain moves that leave the king in check.
    startPly(1);
    generator(1);
    return texts(plyMoves[1], plyMoves[2]);
}

bool contains(const std::vector<std::string>& list, const std::string& move) {
    return std::find(list.begin(), list.end(), move) != list.end();
}

// With filter off the list shows what the generator itself produces. The result is sorted, as the
// set comparisons below require.
std::vector<Move> sortedIdentities(void (*generator)(int), bool filter) {
    startPly(1);
    generator(1);
    if (filter) removeIllegalMoves(1);
    return identities(plyMoves[1], plyMoves[2]);
}

bool inCheck() {
    return isAttacked(pos.state.kingSquare[pos.state.sideToMove], pos.state.sideToMove ^ 1) != 0;
}

class MoveGenTest : public EngineTest {};

TEST_F(MoveGenTest, InitialPositionOrder) {
    // The counter runs on over calls, so it is set to zero before the count is checked.
    generatedMoveCount = 0;
    // Knight moves come before pawn moves, and all single pawn steps before the double ones.
    // Within each group the order follows the from square and then the to square.
    const std::vector<std::string> expected = {"b1a3", "b1c3", "g1f3", "g1h3", "a2a3", "b2b3", "c2c3",
                                               "d2d3", "e2e3", "f2f3", "g2g3", "h2h3", "a2a4", "b2b4",
                                               "c2c4", "d2d4", "e2e4", "f2f4", "g2g4", "h2h4"};
    EXPECT_EQ(generated(generateAllMoves), expected);
    EXPECT_EQ(generatedMoveCount, 20);
    // A second call on the same ply appends, and counts the whole list again.
    generateAllMoves(1);
    EXPECT_EQ(plyMoves[2] - plyMoves[1], 40);
    // The first call adds 20 and the second adds the whole list of 40, which makes 60.
    EXPECT_EQ(generatedMoveCount, 60);
    EXPECT_EQ(moveCursor, plyMoves[2]);
}

TEST_F(MoveGenTest, BlackMovesInOrderToo) {
    Move e4 = makeMoveWord(at("e2"), at("e4"));
    makeMove(White, e4);
    const std::vector<std::string> expected = {"b8a6", "b8c6", "g8f6", "g8h6", "a7a6", "b7b6", "c7c6",
                                               "d7d6", "e7e6", "f7f6", "g7g6", "h7h6", "a7a5", "b7b5",
                                               "c7c5", "d7d5", "e7e5", "f7f5", "g7g5", "h7h5"};
    EXPECT_EQ(generated(generateAllMoves), expected);
}

TEST_F(MoveGenTest, PromotionsComeQueenKnightRookBishop) {
    ASSERT_TRUE(setFen("1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1"));
    const std::vector<std::string> pawnMoves = {"a7a8q", "a7a8n", "a7a8r", "a7a8b",
                                                "a7b8q", "a7b8n", "a7b8r", "a7b8b"};
    std::vector<std::string> all = generated(generateAllMoves);
    ASSERT_GE(all.size(), 8u);
    // Pawn moves close the list, so the last eight entries are the two promotion targets with four
    // pieces each, the push before the capture.
    EXPECT_EQ(std::vector<std::string>(all.end() - 8, all.end()), pawnMoves);
    // The capture generator also delivers promotions without a capture. The quiet generator must
    // then leave them out, or the two lists together would hold them twice.
    EXPECT_EQ(generated(generateCaptures), pawnMoves);
    for (const std::string& m : generated(generateQuietMoves)) EXPECT_EQ(m.substr(0, 2), "e1") << m;
    // Black promotes on rank 1 the same way.
    ASSERT_TRUE(setFen("4k3/8/8/8/8/8/p7/1N2K3 b - - 0 1"));
    all = generated(generateAllMoves);
    const std::vector<std::string> blackPawn = {"a2a1q", "a2a1n", "a2a1r", "a2a1b",
                                                "a2b1q", "a2b1n", "a2b1r", "a2b1b"};
    EXPECT_EQ(std::vector<std::string>(all.end() - 8, all.end()), blackPawn);
}

TEST_F(MoveGenTest, CastlingNeedsEmptyAndUnattackedSquares) {
    struct Case {
        const char* fen;
        bool kingSide, queenSide;
    };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true, true},
        {"r3k2r/8/8/8/8/8/8/RN2K2R w KQkq - 0 1", true, false},  // b1 occupied
        {"r3k2r/8/8/8/8/8/b7/R3K2R w KQkq - 0 1", true, true},   // b1 attacked only
        {"r3k2r/8/8/7b/8/8/8/R3K2R w KQkq - 0 1", true, false},  // d1 attacked
        {"r3k2r/8/8/8/8/b7/8/R3K2R w KQkq - 0 1", true, false},  // c1 attacked
        {"r3k2r/8/8/8/8/8/7b/R3K2R w KQkq - 0 1", false, true},  // g1 attacked
        {"r3k2r/8/8/8/8/8/8/R3K1NR w KQkq - 0 1", false, true},  // g1 occupied
        {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", false, true},    // right gone
        {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", false, false},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", true, true},     // Black's own
        {"r3k2r/8/8/8/1B6/8/8/R3K2R b KQkq - 0 1", false, true},  // f8 attacked
        {"r3k2r/8/8/8/4R3/8/8/4K3 b kq - 0 1", false, false},     // in check
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(setFen(c.fen));
        const bool white = pos.state.sideToMove == White;
        const std::vector<std::string> all = generated(generateAllMoves);
        EXPECT_EQ(contains(all, white ? "e1g1" : "e8g8"), c.kingSide) << c.fen;
        EXPECT_EQ(contains(all, white ? "e1c1" : "e8c8"), c.queenSide) << c.fen;
        const std::vector<std::string> quiet = generated(generateQuietMoves);
        EXPECT_EQ(contains(quiet, white ? "e1g1" : "e8g8"), c.kingSide) << c.fen;
        EXPECT_EQ(contains(quiet, white ? "e1c1" : "e8c8"), c.queenSide) << c.fen;
        // Castling is the last move of the list, king side first.
        if (c.kingSide && c.queenSide) {
            EXPECT_EQ(all.back(), white ? "e1c1" : "e8c8");
        }
    }
}

TEST_F(MoveGenTest, EnPassantOnlyOnTheTurnAfterTheDoubleStep) {
    for (const char* m : {"e2e4", "a7a6", "e4e5", "d7d5"}) {
        for (Move legal : legalMoves(1)) {
            char t[8];
            if (std::string(moveToCoordinates(legal, t)) == m) {
                makeMove(pos.state.sideToMove, legal);
                break;
            }
        }
    }
    startPly(1);
    generateCaptures(1);
    const ScoredMove* ep =
        std::find_if(plyMoves[1], plyMoves[2], [](const ScoredMove& e) { return isEnPassant(e.move); });
    ASSERT_NE(ep, plyMoves[2]);
    EXPECT_EQ(ep->move, makeMoveWord(at("e5"), at("d6")) | EnPassantFlag);
    EXPECT_EQ(moveCaptured(ep->move), 0);
    Move knight = makeMoveWord(at("g1"), at("f3")), reply = makeMoveWord(at("h7"), at("h6"));
    makeMove(White, knight);
    makeMove(Black, reply);
    EXPECT_FALSE(contains(generated(generateAllMoves), "e5d6"));
}

TEST_F(MoveGenTest, DoubleCheckLeavesOnlyKingMoves) {
    ASSERT_TRUE(setFen("4k3/8/8/8/8/5n2/8/r3K3 w - - 0 1"));
    ASSERT_TRUE(inCheck());
    const std::vector<std::string> evasions = generated(generateEvasions);
    EXPECT_FALSE(evasions.empty());
    for (const std::string& m : evasions) EXPECT_EQ(m.substr(0, 2), "e1") << m;
    // The evasions go in unfiltered and the full list filtered, so the evasion generator has to
    // get legality right by itself.
    EXPECT_EQ(sortedIdentities(generateEvasions, false), sortedIdentities(generateAllMoves, true));
}

TEST_F(MoveGenTest, KingDoesNotStepBackAlongTheCheckingLine) {
    ASSERT_TRUE(setFen("4r1k1/8/8/8/4K3/8/8/8 w - - 0 1"));
    const std::vector<std::string> evasions = generated(generateEvasions);
    // With the king still on e4 the rook's line from e8 ends there and e3 looks free. The
    // generator has to see that the line goes on once the king steps back. d3 lies off the file
    // and is allowed.
    EXPECT_FALSE(contains(evasions, "e4e3"));
    EXPECT_TRUE(contains(evasions, "e4d3"));
    EXPECT_EQ(sortedIdentities(generateEvasions, false), sortedIdentities(generateAllMoves, true));
}

// Evasions equal the filtered full list; the only extras allowed are en-passant captures
// that uncover the king.
void expectEvasionsAreTheLegalMoves() {
    const std::vector<Move> evasions = sortedIdentities(generateEvasions, false);
    const std::vector<Move> legal = sortedIdentities(generateAllMoves, true);
    // set_difference needs both inputs sorted, which sortedIdentities guarantees. Missing moves
    // are an error without exception, while extra ones are accepted if they are en-passant
    // captures.
    std::vector<Move> extra, missing;
    std::set_difference(evasions.begin(), evasions.end(), legal.begin(), legal.end(),
                        std::back_inserter(extra));
    std::set_difference(legal.begin(), legal.end(), evasions.begin(), evasions.end(),
                        std::back_inserter(missing));
    EXPECT_TRUE(missing.empty()) << currentFen() << ": " << missing.size() << " legal moves missing";
    for (Move m : extra) EXPECT_TRUE(isEnPassant(m)) << currentFen() << ": extra " << m;
    // Equal words stand next to each other in a sorted list, so looking at neighbours is enough to
    // find a move generated twice.
    EXPECT_EQ(std::adjacent_find(evasions.begin(), evasions.end()), evasions.end())
        << "duplicate in " << currentFen();
}

TEST_F(MoveGenTest, EvasionCases) {
    const char* cases[] = {
        "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1",      // the checking pawn taken en passant
        "8/8/8/8/r6K/8/2P5/4k3 w - - 0 1",        // interposing with a double step
        "r6K/1P6/8/8/8/8/8/4k3 w - - 0 1",        // interposing and capturing by promotion
        "4k3/8/8/8/1b6/8/8/4KN1R w K - 0 1",      // the knight interposes
        "4k3/8/8/8/1b6/8/8/4KN1r w - - 0 1",      // pinned pieces may not help
        "3rk3/8/8/8/8/8/2P5/3K4 w - - 0 1",       // nothing can block a file check
        "4k3/8/8/8/8/3n4/3PPP2/3QKB2 w - - 0 1",  // only the pawn takes the knight
        "rnb1kbnr/pppp1ppp/8/4p3/5PPq/8/PPPPP2P/RNBQKBNR w KQkq - 1 3",  // mate: no evasions
    };
    for (const char* fen : cases) {
        ASSERT_TRUE(setFen(fen));
        // Makes sure that each position really is a check, since the evasion generator is meant
        // for that case.
        ASSERT_TRUE(inCheck()) << fen;
        expectEvasionsAreTheLegalMoves();
    }
    // The capture of the checker en passant is generated; the rare illegal one (it uncovers
    // a bishop) is generated too and only the legality test drops it.
    ASSERT_TRUE(setFen("8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1"));
    EXPECT_TRUE(contains(generated(generateEvasions), "e4d3"));
    ASSERT_TRUE(setFen("8/8/8/2k5/3Pp3/8/5B2/4K3 b - d3 0 1"));
    EXPECT_TRUE(contains(generated(generateEvasions), "e4d3"));
    std::vector<std::string> legal;
    char t[8];
    for (Move m : legalMoves(1)) legal.push_back(moveToCoordinates(m, t));
    // The capture takes the white pawn off d4 and opens the diagonal f2-e3-d4-c5 for the bishop,
    // which would leave Black's king attacked.
    EXPECT_FALSE(contains(legal, "e4d3"));
    ASSERT_TRUE(setFen("rnb1kbnr/pppp1ppp/8/4p3/5PPq/8/PPPPP2P/RNBQKBNR w KQkq - 1 3"));
    EXPECT_TRUE(generated(generateEvasions).empty());
}

TEST_F(MoveGenTest, FilterOnAnAllIllegalListEmptiesIt) {
    // The knight on e2 is pinned: every one of its moves is illegal.
    ASSERT_TRUE(setFen("4r1k1/8/8/8/8/8/4N3/4K3 w - - 0 1"));
    startPly(1);
    moveCursor = plyMoves[2];
    addTargetMoves(at("e2"), stepAttacks[2][at("e2")] & ~pos.state.occupiedAll);
    plyMoves[2] = moveCursor;
    ASSERT_EQ(plyMoves[2] - plyMoves[1], 6);
    EXPECT_EQ(texts(plyMoves[1], plyMoves[2]),
              (std::vector<std::string>{"e2c1", "e2g1", "e2c3", "e2g3", "e2d4", "e2f4"}));
    generatedMoveCount = 100;
    removeIllegalMoves(1);
    EXPECT_EQ(plyMoves[2], plyMoves[1]);
    EXPECT_EQ(generatedMoveCount, 94);
    EXPECT_EQ(consistencyReport(), "");
}

TEST_F(MoveGenTest, FilterFillsHolesWithTheLastEntry) {
    // In check from a rook on e8: of the king's moves only the sideways ones survive.
    ASSERT_TRUE(setFen("4r1k1/8/8/8/8/8/8/4K3 w - - 0 1"));
    EXPECT_EQ(generated(generateAllMoves),
              (std::vector<std::string>{"e1d1", "e1f1", "e1d2", "e1e2", "e1f2"}));
    // The list has five entries and e1e2 is the fourth. The last entry is moved into its place and
    // the list ends one earlier, so the filter does not promise to keep the generator's order.
    removeIllegalMoves(1);
    // e1e2 is removed and f2 takes its place.
    EXPECT_EQ(texts(plyMoves[1], plyMoves[2]), (std::vector<std::string>{"e1d1", "e1f1", "e1d2", "e1f2"}));
}

TEST_F(MoveGenTest, RandomPositionsKeepTheGeneratorIdentities) {
    std::mt19937 random(99);
    const char* starts[] = {StartFen, KiwipeteFen, EndgameFen, PromotionsFen, MidgameFen, SymmetricFen};
    // Counts the positions in check. The test at the end makes sure that random play reached
    // enough of them for the evasion comparison to mean something.
    int checks = 0;
    for (int game = 0; game < 60; ++game) {
        ASSERT_TRUE(setFen(starts[game % 6]));
        for (int ply = 0; ply < 80; ++ply) {
            // Both sides of this comparison are unfiltered, so it tests the generators alone:
            // captures and quiet moves together must give the full list.
            const std::vector<Move> all = sortedIdentities(generateAllMoves, false);
            startPly(1);
            generateCaptures(1);
            // There is no startPly between the two calls, so the quiet moves are appended to the
            // captures in one list.
            generateQuietMoves(1);
            const std::vector<Move> split = identities(plyMoves[1], plyMoves[2]);
            ASSERT_EQ(split, all) << currentFen();
            // The split list equals this one with repeats counted, so finding no duplicate here
            // also shows that no move comes from both partial generators.
            ASSERT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << currentFen();
            for (Move m : sortedIdentities(generateCaptures, false)) {
                // An en-passant capture goes to an empty square, so looking at the board is not
                // enough to recognise it.
                const bool capture = pos.board[moveTo(m)] != NoPiece || isEnPassant(m);
                ASSERT_TRUE(capture || movePromotion(m)) << currentFen() << " " << m;
            }
            if (inCheck()) {
                ++checks;
                expectEvasionsAreTheLegalMoves();
            }
            // A result of 0 means that no move could be played, and the loop goes on to the next
            // start position.
            if (playRandomMoves(random, 1) == 0) break;
        }
    }
    EXPECT_GT(checks, 50);
}

}  // namespace
