/*
 * Puts the engine's global position into a known state and reads it back in forms that tests can
 * compare. Set-up goes through startNewGame or setFen; move lists, perft and random play then work
 * on that same global position. Snapshots and consistencyReport let a test show that a series of
 * makes and unmakes left nothing behind.
 */
#include "engine_test_support.h"

#include <algorithm>
#include <cstring>

#include "engine/board/makemove.h"
#include "engine/game/engine_init.h"
#include "engine/notation/fen.h"

const char* const KiwipeteFen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
const char* const EndgameFen = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
const char* const PromotionsFen = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
const char* const MidgameFen = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8";
const char* const SymmetricFen = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";

// ASSERT_TRUE returns from this function when the engine cannot be built, so the set-up calls
// after it are skipped.
void startNewGame() {
    ASSERT_TRUE(initEngine());
    newGameSetup();
    resetGameState();
}

void EngineTest::SetUp() {
    startNewGame();
}

// A failure here does not stop the caller, which is why tests wrap the call in ASSERT_TRUE. The
// reason is read only on failure.
bool setFen(const std::string& fen) {
    char reason[200];
    const bool ok = setPositionFromFen(fen.c_str(), reason, sizeof reason);
    EXPECT_TRUE(ok) << fen << ": " << reason;
    return ok;
}

std::string currentFen() {
    char text[FenBufferSize];
    positionToFen(text);
    return text;
}

// The root list is copied and perft starts its own lists at ply 2. A depth of 1 counts each move
// as one without calling perft.
std::vector<std::pair<std::string, uint64_t>> perftDivide(int depth) {
    std::vector<std::pair<std::string, uint64_t>> result;
    const std::vector<Move> moves = legalMoves(1);
    const Side us = pos.state.sideToMove;
    for (Move m : moves) {
        char text[8];
        makeMove(us, m);
        result.emplace_back(moveToCoordinates(m, text), depth > 1 ? perft(depth - 1, 2) : 1);
        // After the make the other side is to move, and unmakeMove is given that side together
        // with the word that makeMove updated.
        unmakeMove(us ^ 1, m);
    }
    return result;
}

std::vector<Move> legalMoves(int ply) {
    startPly(ply);
    generateAllMoves(ply);
    removeIllegalMoves(ply);
    std::vector<Move> moves;
    // The start of the next ply's list marks the end of this one; an empty result means mate or
    // stalemate.
    for (ScoredMove* entry = plyMoves[ply]; entry < plyMoves[ply + 1]; ++entry) moves.push_back(entry->move);
    return moves;
}

// Duplicates are kept, so a move generated twice shows up as a difference.
std::vector<Move> identities(const ScoredMove* first, const ScoredMove* last) {
    std::vector<Move> moves;
    for (const ScoredMove* entry = first; entry < last; ++entry)
        moves.push_back(entry->move & MoveIdentityMask);
    std::sort(moves.begin(), moves.end());
    return moves;
}

int playRandomMoves(std::mt19937& random, int plies) {
    for (int played = 0; played < plies; ++played) {
        std::vector<Move> moves = legalMoves(1);
        // The test for an empty list must come before the modulo below, which would otherwise
        // divide by zero.
        if (moves.empty() || !canMakeGameMove()) return played;
        Move m = moves[random() % moves.size()];
        makeMove(pos.state.sideToMove, m);
    }
    return plies;
}

// The keys and lastIrreversible live outside pos and are copied separately. Of the game stack only
// the top index is kept, not the entries.
PositionSnapshot takeSnapshot() {
    PositionSnapshot s;
    std::memcpy(s.head, static_cast<const void*>(&pos), PositionHeadSize);
    std::memcpy(s.board, pos.board, sizeof s.board);
    std::memcpy(s.moveCount, pos.moveCount, sizeof s.moveCount);
    s.hashKey = hashKey;
    s.pawnKey = pawnKey;
    s.stackTop = pos.stackTop;
    s.lastIrreversible = lastIrreversible;
    return s;
}

std::string compareSnapshots(const PositionSnapshot& a, const PositionSnapshot& b) {
    std::string out;
    for (size_t i = 0; i < PositionHeadSize; ++i)
        if (a.head[i] != b.head[i]) out += "head byte " + std::to_string(i) + "; ";
    for (int s = 0; s < 64; ++s) {
        if (a.board[s] != b.board[s]) out += "board[" + std::to_string(s) + "]; ";
        if (a.board[s] != NoPiece && a.moveCount[s] != b.moveCount[s])
            out += "moveCount[" + std::to_string(s) + "]; ";
    }
    if (a.hashKey != b.hashKey) out += "hashKey; ";
    if (a.pawnKey != b.pawnKey) out += "pawnKey; ";
    if (a.stackTop != b.stackTop) out += "stackTop; ";
    if (a.lastIrreversible != b.lastIrreversible) out += "lastIrreversible; ";
    return out;
}

std::string consistencyReport() {
    char text[1000];
    // The buffer is read only when the check fails.
    return positionIsOk(text, sizeof text) ? std::string() : std::string(text);
}

// Only the first two characters are read, a lower-case file and a digit: "e4" gives 3 * 8 + 4 =
// 28.
Square squareOf(const char* name) {
    return (name[1] - '1') * 8 + (name[0] - 'a');
}
