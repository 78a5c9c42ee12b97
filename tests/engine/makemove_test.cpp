// Make and unmake: the en-passant square, en passant, castling and its rights, promotion with
// capture and the move counts, each taken back to the position before; and the move word.
#include "engine/board/makemove.h"

#include "engine/board/tables.h"
#include "engine_test_support.h"

namespace {

Square at(const char* name) {
    return squareOf(name);
}

// The legal move with this coordinate text (the test fails when there is none).
Move legalMove(const char* text) {
    for (Move m : legalMoves(1)) {
        char buffer[8];
        // Moves are matched by text, so a promotion needs its letter ("g7h8q") and castling is
        // named by the king's step. The mask drops the captured piece but keeps the castling and
        // en-passant flags.
        if (std::string(moveToCoordinates(m, buffer)) == text) return m & MoveIdentityMask;
    }
    ADD_FAILURE() << "no legal move " << text << " in " << currentFen();
    return 0;
}

// Plays the move as a game move and returns the word make left.
Move play(const char* text) {
    Move m = legalMove(text);
    makeMove(pos.state.sideToMove, m);
    EXPECT_EQ(consistencyReport(), "") << "after " << text;
    return m;
}

// Moves must be taken back in reverse order, with the word as makeMove left it. The side passed is
// the one now to move, the opponent of the side that made the move.
void takeBack(Move m) {
    unmakeMove(pos.state.sideToMove, m);
    EXPECT_EQ(consistencyReport(), "");
}

class MakeMoveTest : public EngineTest {};

TEST_F(MakeMoveTest, DoubleStepSetsTheEnPassantSquareEvenWithoutACapture) {
    const Move e4 = play("e2e4");
    // The word holds the target in the low six bits and the origin above it: e2 is 12 and e4 is
    // 28, so 12 * 64 + 28 = 796.
    EXPECT_EQ(e4, 796u);
    // Square 20 is e3, set although no black pawn stands ready to capture there.
    EXPECT_EQ(pos.state.epSquare, 20);
    EXPECT_EQ(lastIrreversible, 0);
    EXPECT_EQ(pos.stackTop, 0);
    EXPECT_EQ(pos.moveCount[at("e4")], 1);
    EXPECT_EQ(pos.gameStack[0].move, 796u);
    const uint64_t withEp = hashKey;
    // Computing the key again without the square leaves exactly the en-passant key as the
    // difference. The square and the key are then put back, so that the next move starts from the
    // position make left.
    pos.state.epSquare = NoSquare;
    computeKeys();
    EXPECT_EQ(withEp ^ hashKey, epKeys[20]);
    pos.state.epSquare = 20;
    computeKeys();
    play("a7a6");
    // The right to capture en passant lasts for one reply only.
    EXPECT_EQ(pos.state.epSquare, -1);
    EXPECT_EQ(lastIrreversible, 1);
}

// White's pawn lands on d6 while the captured one stands on d5, so the square emptied is not the
// target of the move.
TEST_F(MakeMoveTest, EnPassantCaptureRemovesThePawnBehindTheSquare) {
    play("e2e4");
    play("a7a6");
    play("e4e5");
    play("d7d5");
    const int blackMaterial = pos.state.material[Black];
    const int d5Count = pos.moveCount[at("d5")];
    const uint64_t pawnsBefore = pawnKey;
    Move ep = legalMove("e5d6");
    ASSERT_TRUE(isEnPassant(ep));
    makeMove(White, ep);
    EXPECT_EQ(consistencyReport(), "");
    // The target square was empty, so the captured field stays 0 and only the flag marks this as a
    // capture.
    EXPECT_EQ(moveCaptured(ep), 0);
    EXPECT_EQ(pos.board[at("d5")], NoPiece);
    EXPECT_EQ(pos.state.material[Black], blackMaterial - 100);
    // Make leaves the count on the emptied square as it was.
    EXPECT_EQ(pos.moveCount[at("d5")], d5Count);
    EXPECT_NE(pawnKey, pawnsBefore);
    EXPECT_EQ(lastIrreversible, pos.stackTop);
    takeBack(ep);
    EXPECT_EQ(pos.board[at("d5")], Pawn);
    EXPECT_TRUE(pos.pieces[Black][Pawn] & setMask[at("d5")]);
    // Square 43 is d6 (5 * 8 + 3), so the capture is available again after the unmake.
    EXPECT_EQ(pos.state.epSquare, 43);
    EXPECT_EQ(pos.state.material[Black], blackMaterial);
}

TEST_F(MakeMoveTest, CastlingMovesTheRookAndDropsTheRights) {
    ASSERT_TRUE(setFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
    Move castle = legalMove("e1g1");
    EXPECT_EQ(castle, WhiteKingSideCastle);
    // One move shifts two pieces: both arrive with a move count of 1, and the squares they left go
    // back to 0.
    makeMove(White, castle);
    EXPECT_EQ(consistencyReport(), "");
    EXPECT_EQ(pos.board[at("f1")], Rook);
    EXPECT_EQ(pos.board[at("h1")], NoPiece);
    EXPECT_EQ(pos.state.castled[White], 1);
    EXPECT_EQ(pos.state.castleRights, BlackKingSide | BlackQueenSide);
    EXPECT_EQ(pos.moveCount[at("g1")], 1);
    EXPECT_EQ(pos.moveCount[at("f1")], 1);
    EXPECT_EQ(pos.moveCount[at("e1")], 0);
    EXPECT_EQ(pos.moveCount[at("h1")], 0);
    // Castling counts as irreversible although no pawn moves and nothing is captured.
    EXPECT_EQ(lastIrreversible, pos.stackTop);
    // The rook now on f1 covers f8, so Black can castle only on the queen's side.
    Move long_ = legalMove("e8c8");
    EXPECT_EQ(long_, BlackQueenSideCastle);
    makeMove(Black, long_);
    EXPECT_EQ(consistencyReport(), "");
    EXPECT_EQ(pos.board[at("d8")], Rook);
    EXPECT_EQ(pos.board[at("a8")], NoPiece);
    EXPECT_EQ(pos.board[at("c8")], King);
    EXPECT_EQ(pos.state.kingSquare[Black], at("c8"));
    EXPECT_EQ(pos.state.castleRights, 0);
    takeBack(long_);
    EXPECT_EQ(pos.board[at("a8")], Rook);
    EXPECT_EQ(pos.state.castled[Black], 0);
    takeBack(castle);
    EXPECT_EQ(pos.board[at("h1")], Rook);
    // The value 15 has all four rights set; the unmake restores the rights as well as the pieces.
    EXPECT_EQ(pos.state.castleRights, 15);
    EXPECT_EQ(pos.state.castled[White], 0);
}

TEST_F(MakeMoveTest, RightsOnceLostStayLost) {
    ASSERT_TRUE(setFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
    play("h1h2");
    EXPECT_EQ(pos.state.castleRights, 15 & ~WhiteKingSide);
    play("a8a7");
    EXPECT_EQ(pos.state.castleRights, WhiteQueenSide | BlackKingSide);
    // Both rooks return to their corners, and the rights must still be missing.
    play("h2h1");
    play("a7a8");
    EXPECT_EQ(pos.state.castleRights, WhiteQueenSide | BlackKingSide);
}

// A rook capturing a rook from corner to corner ends one right on each side in a single move. The
// second half repeats this on the h-file with Black to move.
TEST_F(MakeMoveTest, CapturingARookAtHomeDropsItsRight) {
    ASSERT_TRUE(setFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
    const Move takesA8 = play("a1a8");
    EXPECT_EQ(moveCaptured(takesA8), Rook);
    EXPECT_EQ(pos.state.castleRights, WhiteKingSide | BlackKingSide);  // a1 left, a8 taken
    ASSERT_TRUE(setFen("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1"));
    const Move takesH1 = play("h8h1");
    EXPECT_EQ(moveCaptured(takesH1), Rook);
    EXPECT_EQ(pos.state.castleRights, WhiteQueenSide | BlackQueenSide);  // h8 left, h1 taken
}

TEST_F(MakeMoveTest, PromotionWithCaptureOfARook) {
    ASSERT_TRUE(setFen("r3k2r/6P1/8/8/8/8/8/4K3 w kq - 0 1"));
    const int whiteMaterial = pos.state.material[White], whitePieces = pos.state.pieceMaterial[White];
    const int blackMaterial = pos.state.material[Black], blackPieces = pos.state.pieceMaterial[Black];
    Move m = legalMove("g7h8q");
    EXPECT_EQ(movePromotion(m), Queen);
    makeMove(White, m);
    EXPECT_EQ(consistencyReport(), "");
    EXPECT_EQ(moveCaptured(m), Rook);
    EXPECT_NE(m & TacticalMask, 0u);
    // The total rises by the queen's 1100 less the pawn's 100. The piece total leaves pawns out,
    // so it rises by the full 1100, while the captured rook takes 550 from both black totals.
    EXPECT_EQ(pos.state.material[White], whiteMaterial + 1000);
    EXPECT_EQ(pos.state.pieceMaterial[White], whitePieces + 1100);
    EXPECT_EQ(pos.state.material[Black], blackMaterial - 550);
    EXPECT_EQ(pos.state.pieceMaterial[Black], blackPieces - 550);
    // Black's king-side right goes with the rook on h8, although neither the king nor that rook
    // has moved.
    EXPECT_EQ(pos.state.castleRights, BlackQueenSide);
    EXPECT_EQ(pos.board[at("h8")], Queen);
    takeBack(m);
    EXPECT_EQ(pos.board[at("g7")], Pawn);
    EXPECT_EQ(pos.board[at("h8")], Rook);
    EXPECT_EQ(pos.state.material[White], whiteMaterial);
    EXPECT_EQ(pos.state.castleRights, BlackKingSide | BlackQueenSide);
}

// The knight's count goes from 1 on f3 to 2 on g5 and 3 on f7, and each square it leaves drops to
// 0.
TEST_F(MakeMoveTest, MoveCountsFollowThePiece) {
    play("g1f3");
    play("b8c6");
    play("f3g5");
    EXPECT_EQ(pos.moveCount[at("g5")], 2);
    EXPECT_EQ(pos.moveCount[at("c6")], 1);
    EXPECT_EQ(pos.moveCount[at("g1")], 0);
    play("c6d4");
    const Move takesPawn = play("g5f7");
    EXPECT_EQ(moveCaptured(takesPawn), Pawn);
    EXPECT_EQ(pos.moveCount[at("f7")], 3);
    Move takesKnight = legalMove("e8f7");
    makeMove(Black, takesKnight);
    EXPECT_EQ(moveCaptured(takesKnight), Knight);
    // The king arrives with its own count of 1, replacing the knight's 3. That 3 is kept in the
    // game stack entry, and after the unmake it is back on f7.
    EXPECT_EQ(pos.moveCount[at("f7")], 1);
    EXPECT_EQ(pos.gameStack[pos.stackTop].targetMoveCount, 3);
    takeBack(takesKnight);
    EXPECT_EQ(pos.moveCount[at("f7")], 3);
    EXPECT_EQ(pos.moveCount[at("e8")], 0);
    EXPECT_EQ(pos.board[at("f7")], Knight);
}

TEST_F(MakeMoveTest, MoveWordLayout) {
    EXPECT_EQ(makeMoveWord(at("e2"), at("e4")), 796u);
    // The promotion piece sits in bits 12 to 14: 5 * 4096 + 52 * 64 + 60 = 23868, with 5 for the
    // queen.
    EXPECT_EQ(makeMoveWord(at("e7"), at("e8"), Queen), 23868u);
    EXPECT_EQ(WhiteKingSideCastle, CastleFlag | makeMoveWord(at("e1"), at("g1")));
    EXPECT_EQ(WhiteQueenSideCastle, CastleFlag | makeMoveWord(at("e1"), at("c1")));
    EXPECT_EQ(BlackKingSideCastle, CastleFlag | makeMoveWord(at("e8"), at("g8")));
    EXPECT_EQ(BlackQueenSideCastle, CastleFlag | makeMoveWord(at("e8"), at("c8")));
    // The identity covers the squares, the promotion and the two flags but not the captured piece,
    // so a word compares equal under it before and after make.
    EXPECT_EQ(MoveIdentityMask, 0x7FFFu | CastleFlag | EnPassantFlag);
    // The tactical mask joins the promotion and captured fields, so it is nonzero for either kind
    // of move.
    EXPECT_EQ(TacticalMask, (7u << 12) | (7u << 15));
    // A capture of a knight: make writes 2 into bits 15-17; the identity is the generated word.
    ASSERT_TRUE(setFen("4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1"));
    const Move generated = legalMove("e4d5");
    // A copy is made because makeMove writes into the word it is given, and the generated word is
    // needed for the comparison.
    Move made = generated;
    makeMove(White, made);
    EXPECT_EQ((made >> 15) & 7, 2u);
    EXPECT_EQ(made & MoveIdentityMask, generated);
    EXPECT_NE(made & TacticalMask, 0u);
}

TEST_F(MakeMoveTest, CoordinateText) {
    char text[8];
    EXPECT_STREQ(moveToCoordinates(796, text), "e2e4");
    EXPECT_STREQ(moveToCoordinates(23868, text), "e7e8q");
    EXPECT_STREQ(moveToCoordinates(WhiteKingSideCastle, text), "e1g1");
    EXPECT_STREQ(moveToCoordinates(BlackQueenSideCastle, text), "e8c8");
    // The rook in the captured field does not show in the text; only the squares and the promotion
    // letter do. The en-passant flag below is left out in the same way.
    EXPECT_STREQ(moveToCoordinates(makeMoveWord(at("b2"), at("a1"), Knight) | (Rook << 15), text), "b2a1n");
    EXPECT_STREQ(moveToCoordinates(makeMoveWord(at("h7"), at("h8"), Rook), text), "h7h8r");
    EXPECT_STREQ(moveToCoordinates(makeMoveWord(at("a2"), at("a1"), Bishop), text), "a2a1b");
    EXPECT_STREQ(moveToCoordinates(makeMoveWord(at("e5"), at("d6")) | EnPassantFlag, text), "e5d6");
}

}  // namespace
