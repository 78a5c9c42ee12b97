// Random and mutated byte strings as move texts: nothing crashes or reads past a buffer
// (the sanitizer builds watch that), parseMove never changes the position, and
// enterMoveText changes it only when it accepts, and then by exactly the move parseMove
// names for the same text.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/board/chess_engine.h"
#include "engine/board/makemove.h"
#include "engine/game/engine_init.h"
#include "engine/notation/fen.h"
#include "engine/notation/notation.h"
#include "position_snapshot.h"

namespace {

const char* const fuzzPositions[] = {
    StartFen,
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1",
    "1r1nk3/2P5/8/8/8/8/8/4K3 w - - 0 1",
    "k7/8/8/2Q1Q3/8/2Q1Q3/8/4K3 w - - 0 1",
};

const char* const seedTexts[] = {
    "e4",     "e2e4", "Nf3",   "Nbd2", "N1d2",  "Qc5d4", "exd5",  "ed",   "ed5",    "e8=Q+",  "exd8=N#",
    "cxb8=R", "O-O",  "O-O-O", "0-0",  "o-o-o", "Keg1",  "e7e8q", "Kxe2", "axb1=Q", "bxa1=N", "gxh3",
};

class TextMaker {
  public:
    explicit TextMaker(uint32_t seed) : random_(seed) {}

    std::string randomBytes() {
        std::string text(size_t(below(260)), '\0');
        for (char& c : text) c = char(1 + below(255));  // any byte but the terminator
        return text;
    }

    // A valid-looking text with a few characters replaced, inserted or removed; the
    // replacements favour the characters the forms look at.
    std::string mutated() {
        std::string text = seedTexts[below(sizeof seedTexts / sizeof seedTexts[0])];
        const int edits = 1 + below(3);
        for (int i = 0; i < edits; ++i) {
            const size_t at = text.empty() ? 0 : size_t(below(int(text.size()) + 1));
            const char c =
                below(4) == 0 ? char(1 + below(255)) : "abcdefgh12345678NBRQKPO0o-x+=# \t"[below(32)];
            switch (below(3)) {
                case 0:
                    if (at < text.size()) text[at] = c;
                    break;
                case 1:
                    text.insert(text.begin() + long(at), c);
                    break;
                default:
                    if (at < text.size()) text.erase(at, 1);
            }
        }
        return text;
    }

    int below(int n) { return int(random_() % uint32_t(n)); }

  private:
    std::mt19937 random_;
};

TEST(MoveTextFuzz, NeverCrashesAndChangesThePositionOnlyOnAcceptance) {
    ASSERT_TRUE(initEngine());
    ChessEngine engine;
    TextMaker maker(20240611);
    int accepted = 0;
    for (const char* fen : fuzzPositions) {
        ASSERT_TRUE(setPositionFromFen(fen)) << fen;
        for (int i = 0; i < 2000; ++i) {
            const std::string text = i % 2 == 0 ? maker.randomBytes() : maker.mutated();
            const PositionSnapshot before = PositionSnapshot::take();
            const ScoredMove* entry = parseMove(text.c_str());
            ASSERT_EQ(PositionSnapshot::take().differences(before), "") << "parseMove changed it: " << text;
            const Move named = entry != nullptr ? entry->move : 0;

            const int result = enterMoveText(engine, text.c_str());
            ASSERT_EQ(result == MoveTextAccepted, entry != nullptr) << text;
            if (result != MoveTextAccepted) {
                ASSERT_EQ(result, MoveTextRefused);
                ASSERT_EQ(PositionSnapshot::take().differences(before), "")
                    << "refused text changed it: " << text;
                continue;
            }
            ++accepted;
            ASSERT_EQ(pos.stackTop, before.stackTop + 1);
            const Move made = pos.gameStack[pos.stackTop].move;
            ASSERT_EQ(made & MoveIdentityMask, named & MoveIdentityMask) << text;
            unmakeMove(pos.state.sideToMove, made);
            ASSERT_EQ(PositionSnapshot::take().differences(before), "") << text;
        }
    }
    EXPECT_GT(accepted, 100);  // the mutations must also reach real moves
}

}  // namespace
