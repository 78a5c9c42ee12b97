// A copy of everything a set-up or a move may change in the global position, for tests
// that check something was changed exactly as intended, or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/board/position.h"

struct PositionSnapshot {
    uint8_t head[PositionHeadSize];
    int32_t board[64];
    int32_t moveCount[64];
    uint64_t hashKey;
    uint64_t pawnKey;
    int32_t lastIrreversible;
    int32_t stackTop;
    std::vector<UndoRecord> gameMoves;  // records 0 to stackTop

    static PositionSnapshot take();
    // Empty when equal, else the names of the parts that differ.
    std::string differences(const PositionSnapshot& other) const;
};
