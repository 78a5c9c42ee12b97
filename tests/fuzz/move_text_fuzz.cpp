// The move-text parser and its two wrappers on arbitrary text in a few positions (the first
// byte picks the position): a refusal never changes the position, an accepted text is a legal
// move that its own coordinate text names again, and the wrappers agree with the parser.
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/board/chess_engine.h"
#include "engine/board/makemove.h"
#include "engine/notation/fen.h"
#include "engine/notation/notation.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/notation/position_snapshot.h"

namespace {

// Castling both ways, en passant, promotions with and without capture, two knights that
// reach one square, and Black to move.
const char* const Positions[] = {
    StartFen,
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "1r2k3/2P5/8/8/8/8/5p2/R2K2NR b - - 0 1",
    "4k3/8/8/8/8/8/8/RN2K1NR w K - 0 1",
    "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
};
constexpr size_t PositionCount = sizeof Positions / sizeof Positions[0];

ChessEngine& engine() {
    static ChessEngine theEngine;
    return theEngine;
}

void setUp(const char* fen) {
    if (!setPositionFromFen(fen)) fuzzFailure("a fixed position was refused", fen);
}

void requireUnchanged(const PositionSnapshot& before, const char* what, const std::string& text) {
    const std::string differences = PositionSnapshot::take().differences(before);
    if (!differences.empty())
        fuzzFailure(std::string(what) + " changed the position", differences + "\ntext: " + text);
}

// The parser alone; returns the accepted move or 0.
Move checkParser(const PositionSnapshot& before, const std::string& text) {
    const ScoredMove* found = parseMove(text.c_str());
    const Move move = found ? found->move : 0;
    requireUnchanged(before, "parseMove", text);
    if (!found) return 0;

    const std::vector<Move> legal = legalMovesAt(2);
    if (std::find(legal.begin(), legal.end(), move) == legal.end())
        fuzzFailure("parseMove accepted a move that is not legal", text);
    char coordinates[8];
    moveToCoordinates(move, coordinates);
    const ScoredMove* again = parseMove(coordinates);
    if (!again || again->move != move)
        fuzzFailure("the coordinate text of an accepted move does not name it again",
                    text + " -> " + coordinates);
    return move;
}

void checkWrappers(const PositionSnapshot& before, const std::string& text, Move parsed) {
    ChessEngine& e = engine();
    constexpr int32_t Untouched = 0x7ABCDEF;
    e.lastMove = Untouched;
    const int checked = checkMoveText(e, text.c_str());
    requireUnchanged(before, "checkMoveText", text);
    if (checked == MoveTextAccepted ? e.lastMove != int32_t(parsed) || parsed == 0
                                    : checked != MoveTextRefused || e.lastMove != Untouched || parsed != 0)
        fuzzFailure("checkMoveText disagrees with parseMove", text);

    const int entered = enterMoveText(e, text.c_str());
    if (entered != MoveTextAccepted) {
        requireUnchanged(before, "a refused enterMoveText", text);
        if (entered != MoveTextRefused || parsed != 0)
            fuzzFailure("enterMoveText disagrees with parseMove", text);
        return;
    }
    if (parsed == 0 || pos.stackTop != before.stackTop + 1) fuzzFailure("enterMoveText made no move", text);
    const Move made = pos.gameStack[pos.stackTop].move;
    if ((made & MoveIdentityMask) != (parsed & MoveIdentityMask))
        fuzzFailure("enterMoveText made another move than parseMove names", text);
    requirePositionOk("enterMoveText " + text);
    unmakeMove(Side(pos.state.sideToMove), made);
    requireUnchanged(before, "taking back enterMoveText's move", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startEngine();
    engine();
    if (size == 0) return 0;
    setUp(Positions[data[0] % PositionCount]);
    const PositionSnapshot before = PositionSnapshot::take();
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);  // ends at the first NUL

    const Move parsed = checkParser(before, text);
    checkWrappers(before, text, parsed);
    return 0;
}
