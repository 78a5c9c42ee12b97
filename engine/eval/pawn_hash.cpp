// The pawn-hash tables: allocated at start-up, never again during play.
#include "engine/eval/pawn_hash.h"

#include <cstring>

#include "engine/board/table_memory.h"

// Indexed by side; both stay null until allocatePawnHashTables fills them.
PawnHashEntry* pawnHashTable[2];

bool allocatePawnHashTables() {
    for (PawnHashEntry*& table : pawnHashTable) {
        // A table that exists is kept with its entries, so calling again after a failure tries
        // only for the missing ones.
        if (!table)
            table =
                static_cast<PawnHashEntry*>(allocateTableMemory(PawnHashTableSize * sizeof(PawnHashEntry)));
        if (!table) return false;
    }
    return true;
}

void clearPawnHashTables() {
    // Skipping null tables lets this run before allocation or after a partly failed one.
    for (PawnHashEntry* table : pawnHashTable)
        if (table) std::memset(table, 0, PawnHashTableSize * sizeof(PawnHashEntry));
}
