// Whole games: the engine plays both sides from varied random openings. Every move must be
// legal, the position consistent, and every verdict what an independent referee in this
// file judges: mate, stalemate, fifty moves, bare material, third repetition, full stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/board/attacks.h"
#include "engine/board/bits.h"
#include "engine/board/chess_engine.h"
#include "engine/board/makemove.h"
#include "engine/board/position.h"
#include "engine/movegen/move.h"
#include "engine/search/think.h"
#include "tests/search/search_test_support.h"

namespace {

ChessEngine& engine() {
    static ChessEngine object;
    return object;
}

constexpr Bitboard squareBit(int s) {
    return 1ull << (63 - s);
}

// The referee keeps its own record of the game: the positions since the last capture, pawn
// move or castling, and the half-move count, read from the board and not from the engine's
// game stack or keys.
class Referee {
  public:
    void start() {
        history_.assign(1, positionText());
        clock_ = -1;  // the first move of a set-up counts as irreversible, as in the engine
    }

    // Called before `m` is made.
    void beforeMove(Move m) {
        irreversible_ = pos.board[moveTo(m)] != NoPiece || isEnPassant(m) || isCastling(m) ||
                        pos.board[moveFrom(m)] == Pawn || clock_ < 0;
    }
    void afterMove() {
        if (irreversible_) {
            history_.clear();
            clock_ = 0;
        } else {
            ++clock_;
        }
        std::string now = positionText();
        occurrences_ = 1 + int(std::count(history_.begin(), history_.end(), now));
        history_.push_back(now);
    }

    // The verdict for the engine's side `us` after its move.
    int32_t verdictAfterMove(Side us) const {
        Side them = us ^ 1;
        if (legalMoves().empty()) {
            if (inCheck(them)) return us == Black ? EngineMatesAsBlack : EngineMatesAsWhite;
            return Stalemate;
        }
        if (clock_ > 100) return DrawnGame;
        if (clock_ >= 5 && insufficientMaterial()) return DrawnGame;
        if (occurrences_ >= 3) return DrawnGame;
        if (!canMakeGameMove()) return DrawnGame;
        return GameGoesOn;
    }

    static bool inCheck(Side side) { return isAttacked(pos.state.kingSquare[side], side ^ 1) != 0; }

  private:
    static std::string positionText() {
        std::string text;
        for (int s = 0; s < 64; ++s) {
            char c = " PNBRQK"[pos.board[s]];
            if (pos.state.occupied[Black] & squareBit(s)) c = char(c | 0x20);
            text += c;
        }
        text += char('0' + pos.state.sideToMove);
        text += char('a' + pos.state.castleRights);
        text += std::to_string(pos.state.epSquare);
        return text;
    }

    static int count(Side side, PieceType type) {
        int n = 0;
        for (int s = 0; s < 64; ++s) n += pos.board[s] == type && (pos.state.occupied[side] & squareBit(s));
        return n;
    }

    // No pawns, and neither side can force mate: at most one minor piece or two knights on
    // both sides, or one minor piece against two bishops on squares of one colour.
    static bool insufficientMaterial() {
        if (count(White, Pawn) + count(Black, Pawn)) return false;
        auto majors = [](Side s) { return count(s, Rook) + count(s, Queen); };
        auto minors = [](Side s) { return count(s, Knight) + count(s, Bishop); };
        auto atMostOneMinor = [&](Side s) { return majors(s) == 0 && minors(s) <= 1; };
        auto weak = [&](Side s) {
            return atMostOneMinor(s) || (majors(s) == 0 && count(s, Knight) == 2 && count(s, Bishop) == 0);
        };
        auto sameColouredBishops = [&](Side s) {
            if (majors(s) || count(s, Knight) || count(s, Bishop) != 2) return false;
            int light = 0;
            for (int q = 0; q < 64; ++q)
                if (pos.board[q] == Bishop && (pos.state.occupied[s] & squareBit(q)))
                    light += ((q >> 3) + (q & 7)) & 1;
            return light != 1;
        };
        if (weak(White) && weak(Black)) return true;
        return (atMostOneMinor(White) && sameColouredBishops(Black)) ||
               (atMostOneMinor(Black) && sameColouredBishops(White));
    }

    std::vector<std::string> history_;
    int clock_ = 0;
    int occurrences_ = 1;
    bool irreversible_ = false;
};

struct MatchResult {
    int games = 0;
    int verdicts[7] = {};
    int plies = 0;
};

void playGame(uint32_t seed, int depth, MatchResult& result) {
    ASSERT_TRUE(setUpFen(StartFenText));
    Referee referee;
    referee.start();
    // A random opening of 2 to 9 plies.
    uint32_t state = seed * 2654435761u + 1;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    int openingPlies = 2 + int(next() % 8);
    for (int i = 0; i < openingPlies; ++i) {
        std::vector<Move> moves = legalMoves();
        ASSERT_FALSE(moves.empty());
        Move m = moves[next() % moves.size()];
        referee.beforeMove(m);
        makeMove(pos.state.sideToMove, m);
        referee.afterMove();
    }

    depthLimit = depth;
    for (;;) {
        Side us = pos.state.sideToMove;
        pos.computerSide = us;  // the engine plays whoever is to move
        std::vector<Move> legal = legalMoves();
        bool inCheck = Referee::inCheck(us);
        int32_t top = pos.stackTop;
        int32_t verdict = think(engine());
        ASSERT_TRUE(positionIsOk()) << "game " << seed;
        if (legal.empty()) {
            EXPECT_EQ(pos.stackTop, top);
            EXPECT_EQ(verdict, inCheck ? (us == Black ? EngineMatedAsBlack : EngineMatedAsWhite) : Stalemate);
            ++result.verdicts[verdict];
            break;
        }
        ASSERT_EQ(pos.stackTop, top + 1) << "game " << seed << ": no move played, verdict " << verdict;
        Move m = pos.gameStack[pos.stackTop].move;
        bool isLegal = std::any_of(legal.begin(), legal.end(),
                                   [m](Move l) { return (l & MoveIdentityMask) == (m & MoveIdentityMask); });
        ASSERT_TRUE(isLegal) << "game " << seed << ": " << coordinates(m);
        // The referee looks at the move as it was before it was made.
        unmakeMove(pos.state.sideToMove, m);
        referee.beforeMove(m);
        makeMove(us, m);
        referee.afterMove();
        ++result.plies;
        ASSERT_EQ(verdict, referee.verdictAfterMove(us)) << "game " << seed << " ply " << pos.stackTop;
        if (verdict != GameGoesOn) {
            ++result.verdicts[verdict];
            break;
        }
    }
    ++result.games;
}

class SelfPlay : public SearchTest {};

TEST_F(SelfPlay, ShortMatch) {
    MatchResult result;
    for (uint32_t game = 0; game < 4; ++game) {
        playGame(game, 2, result);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(result.games, 4);
    std::printf("4 games, %d plies\n", result.plies);
}

TEST_F(SelfPlay, HundredGames) {
    MatchResult result;
    for (uint32_t game = 100; game < 200; ++game) {
        playGame(game, 3, result);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(result.games, 100);
    std::printf("100 games, %d plies; verdicts:", result.plies);
    for (int v = 1; v <= 6; ++v) std::printf(" %d:%d", v, result.verdicts[v]);
    std::printf("\n");
    EXPECT_GT(result.verdicts[EngineMatesAsBlack] + result.verdicts[EngineMatesAsWhite], 0)
        << "some game is won";
}

}  // namespace
