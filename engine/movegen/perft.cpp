#include "engine/movegen/perft.h"

#include "engine/board/makemove.h"
#include "engine/movegen/movegen.h"

uint64_t perft(int depth, int ply) {
    if (depth <= 0) return 1;
    startPly(ply);
    generateAllMoves(ply);
    removeIllegalMoves(ply);
    if (depth == 1) return uint64_t(plyMoves[ply + 1] - plyMoves[ply]);
    const Side us = pos.sideToMove;
    uint64_t nodes = 0;
    for (ScoredMove* entry = plyMoves[ply]; entry < plyMoves[ply + 1]; ++entry) {
        if (depth > 2 && searchFlagSet(StopSearch)) break;
        makeMove(us, entry->move);
        nodes += perft(depth - 1, ply + 1);
        unmakeMove(us ^ 1, entry->move);
    }
    return nodes;
}
