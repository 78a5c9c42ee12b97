/*
 * Saves and restores the parts of the global position that the evaluation reads, and plays seeded
 * random games to supply positions. Moves advance one shared position, so randomPositions copies
 * it at each visit, before the next move overwrites it.
 */
#include "tests/eval/eval_positions.h"

#include <cstring>

#include "engine/board/makemove.h"
#include "engine/game/engine_init.h"
#include "engine/movegen/movegen.h"

EvalSnapshot takeEvalSnapshot() {
    EvalSnapshot s;
    std::memcpy(s.head, reinterpret_cast<const unsigned char*>(&pos), PositionHeadSize);
    std::memcpy(s.moveCount, pos.moveCount, sizeof s.moveCount);
    std::memcpy(s.board, pos.board, sizeof s.board);
    s.stackTop = pos.stackTop;
    s.hashKey = hashKey;
    s.pawnKey = pawnKey;
    return s;
}

// Whatever else pos holds keeps the state left by later play, so a restored position serves for
// evaluating, not for taking moves back.
void restoreEvalSnapshot(const EvalSnapshot& s) {
    std::memcpy(reinterpret_cast<unsigned char*>(&pos), s.head, PositionHeadSize);
    std::memcpy(pos.moveCount, s.moveCount, sizeof s.moveCount);
    std::memcpy(pos.board, s.board, sizeof s.board);
    pos.stackTop = s.stackTop;
    hashKey = s.hashKey;
    pawnKey = s.pawnKey;
}

void initEngineOnce() {
    static const bool ready = initEngine();
    (void)ready;
}

uint32_t PositionRandom::next(uint32_t bound) {
    // A zero state would stay zero through all three shifts; seed 0 starts from 1.
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return uint32_t((state >> 32) % bound);
}

void startRandomGame() {
    newGameSetup();
    resetGameState();
}

bool playRandomLegalMove(PositionRandom& random) {
    if (!canMakeGameMove()) return false;
    startPly(1);
    generateAllMoves(1);
    removeIllegalMoves(1);
    // The list for ply 1 ends where that of ply 2 begins. An empty list must return before the
    // draw, since next(0) would divide by zero.
    const int count = int(plyMoves[2] - plyMoves[1]);
    if (count == 0) return false;
    Move m = plyMoves[1][random.next(uint32_t(count))].move;
    makeMove(pos.state.sideToMove, m);
    return true;
}

std::vector<EvalSnapshot> randomPositions(uint64_t seed, int games, int maxPlies) {
    std::vector<EvalSnapshot> out;
    forEachRandomPosition(seed, games, maxPlies, [&] { out.push_back(takeEvalSnapshot()); });
    return out;
}
