// Perft from the public tables, at depths that stay quick in a sanitizer build; the deep
// counts are in the slow suite.
#include "engine/board/makemove.h"
#include "engine_test_support.h"

namespace {

class PerftTest : public EngineTest, public ::testing::WithParamInterface<PerftCase> {};

TEST_P(PerftTest, MatchesThePublishedCount) {
    const PerftCase& c = GetParam();
    ASSERT_TRUE(setFen(c.fen));
    EXPECT_EQ(perft(c.depth), c.nodes) << c.fen << " depth " << c.depth;
    EXPECT_EQ(pos.stackTop, -1);
    EXPECT_EQ(consistencyReport(), "");
}

INSTANTIATE_TEST_SUITE_P(PublicTables, PerftTest,
                         ::testing::Values(PerftCase{"StartDepth1", StartFen, 1, 20},
                                           PerftCase{"StartDepth2", StartFen, 2, 400},
                                           PerftCase{"StartDepth3", StartFen, 3, 8902},
                                           PerftCase{"StartDepth4", StartFen, 4, 197281},
                                           PerftCase{"KiwipeteDepth1", KiwipeteFen, 1, 48},
                                           PerftCase{"KiwipeteDepth2", KiwipeteFen, 2, 2039},
                                           PerftCase{"KiwipeteDepth3", KiwipeteFen, 3, 97862},
                                           PerftCase{"EndgameDepth4", EndgameFen, 4, 43238},
                                           PerftCase{"PromotionsDepth3", PromotionsFen, 3, 9467},
                                           PerftCase{"MidgameDepth3", MidgameFen, 3, 62379},
                                           PerftCase{"SymmetricDepth3", SymmetricFen, 3, 89890}),
                         perftCaseName);

}  // namespace

namespace {

class LastPlyCountTest : public EngineTest {};

// The last ply is counted without making its moves; the count must equal the length of the
// filtered list in positions built around what that shortcut must get right.
TEST_F(LastPlyCountTest, EqualsTheFilteredList) {
    const char* const fens[] = {
        "4k3/8/8/8/8/8/8/4K2R w K - 0 1",      // castling
        "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",    // both wings
        "4k3/8/8/8/8/8/5r2/R3K2R w KQ - 0 1",  // the king's path attacked
        "1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",  // only b1 attacked: queen side allowed
        "4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1",   // rook pinned on its file
        "4k3/8/8/8/b7/8/2Q5/4K3 w - - 0 1",    // queen pinned on a diagonal
        "4k3/8/8/8/8/2b5/3N4/4K3 w - - 0 1",   // pinned knight
        "4k3/4r3/8/8/8/8/4P3/4K3 w - - 0 1",   // pawn pinned on its file: pushes only
        "4k3/8/8/8/8/5b2/4P3/3K4 w - - 0 1",   // pawn pinned on a diagonal: takes the pinner
        "4k3/8/8/8/8/8/r3P2K/8 w - - 0 1",     // pawn pinned on its rank
        "1r2k3/P7/8/8/8/8/8/K7 w - - 0 1",     // promotions, with a capture
        "b3k3/1P6/8/8/8/8/8/7K w - - 0 1",     // pinned pawn promoting by capture
        "4k3/8/8/KPp4r/8/8/8/8 w - c6 0 1",    // en passant exposing the king on the rank
        "4k3/8/8/1Pp5/8/8/8/4K3 w - c6 0 1",   // a plain en-passant capture
        "4k3/8/8/8/1b6/8/3P4/4K3 w - - 0 1",   // pawn pinned on a diagonal, pinner out of reach
        "8/8/8/8/k2Pp2Q/8/8/3K4 b - d3 0 1",   // en passant exposing the king to a queen
        "4k3/8/8/8/8/8/8/r3K3 w - - 0 1",      // in check: the list path
        "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
        KiwipeteFen,
        EndgameFen,
        PromotionsFen,
        MidgameFen,
        SymmetricFen,
    };
    for (const char* fen : fens) {
        ASSERT_TRUE(setFen(fen));
        EXPECT_EQ(perft(1), legalMoves(1).size()) << fen;
    }
}

// The same over positions from random play, one ply deeper as well: perft(2) is the sum of
// the filtered lists after each legal move.
TEST_F(LastPlyCountTest, AgreesWithTheListsAfterRandomPlay) {
    std::mt19937 random(1313);
    for (int game = 0; game < 60; ++game) {
        startNewGame();
        playRandomMoves(random, 20 + game);
        const std::string fen = currentFen();
        EXPECT_EQ(perft(1), legalMoves(1).size()) << fen;
        uint64_t sum = 0;
        for (Move m : legalMoves(1)) {
            makeMove(pos.state.sideToMove, m);
            sum += legalMoves(2).size();
            unmakeMove(pos.state.sideToMove, m);
        }
        EXPECT_EQ(perft(2), sum) << fen;
    }
}

}  // namespace
