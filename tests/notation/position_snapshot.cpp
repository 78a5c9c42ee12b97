/*
 * Captures the engine's global position state by value and names the parts in which two captures
 * differ, so a test can take one before and one after an operation and compare them.
 */
#include "position_snapshot.h"

#include <cstring>

PositionSnapshot PositionSnapshot::take() {
    PositionSnapshot s;
    std::memcpy(s.head, &pos, PositionHeadSize);
    std::memcpy(s.board, pos.board, sizeof s.board);
    std::memcpy(s.moveCount, pos.moveCount, sizeof s.moveCount);
    // The :: reaches the engine's global; inside this class the bare name would mean the member.
    s.hashKey = ::hashKey;
    s.pawnKey = ::pawnKey;
    s.lastIrreversible = ::lastIrreversible;
    s.stackTop = pos.stackTop;
    // stackTop is the index of the last record, not a count, hence the + 1: a stackTop of 0 still
    // copies one record.
    s.gameMoves.assign(pos.gameStack, pos.gameStack + (pos.stackTop + 1));
    return s;
}

std::string PositionSnapshot::differences(const PositionSnapshot& o) const {
    std::string text;
    auto note = [&text](bool differs, const char* name) {
        if (differs) text += std::string(text.empty() ? "" : ", ") + name;
    };
    note(std::memcmp(head, o.head, sizeof head) != 0, "head");
    note(std::memcmp(board, o.board, sizeof board) != 0, "board");
    note(std::memcmp(moveCount, o.moveCount, sizeof moveCount) != 0, "moveCount");
    note(hashKey != o.hashKey, "hashKey");
    note(pawnKey != o.pawnKey, "pawnKey");
    note(lastIrreversible != o.lastIrreversible, "lastIrreversible");
    note(stackTop != o.stackTop, "stackTop");
    // Unequal sizes skip the loop, which keeps o.gameMoves[i] in range. Stack tops 3 and 4 give 4
    // and 5 records, reported as "stackTop, game stack".
    bool stackDiffers = gameMoves.size() != o.gameMoves.size();
    for (size_t i = 0; !stackDiffers && i < gameMoves.size(); ++i) {
        const UndoRecord &a = gameMoves[i], &b = o.gameMoves[i];
        stackDiffers = a.move != b.move || a.state.epSquare != b.state.epSquare ||
                       a.state.castleRights != b.state.castleRights ||
                       a.lastIrreversible != b.lastIrreversible || a.targetMoveCount != b.targetMoveCount ||
                       a.hashKey != b.hashKey || a.pawnKey != b.pawnKey;
    }
    note(stackDiffers, "game stack");
    return text;
}
