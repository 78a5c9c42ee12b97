// The transposition and pawn-hash tables: allocated at start-up, never again during play.
#include "engine/board/search_tables.h"

#include <cstdlib>
#include <cstring>

// Holds the transposition and pawn-hash arrays, a pair of each. The transposition pair is released
// and replaced together with its size and mask, while pawn tables are kept once obtained. Memory
// comes from a replaceable function but goes back through std::free, so a replacement must return
// memory that free accepts.
HashEntry* hashTable[2];
int32_t hashTableSize;
int32_t hashTableMask;
PawnHashEntry* pawnHashTable[2];

namespace {

void* allocateWithMalloc(size_t bytes) {
    return std::malloc(bytes);
}

SearchTableAllocator tableAllocator = allocateWithMalloc;

void releaseHashTables() {
    for (HashEntry*& table : hashTable) {
        std::free(table);
        table = nullptr;
    }
    hashTableSize = 0;
    hashTableMask = 0;
}

}  // namespace

void setSearchTableAllocator(SearchTableAllocator allocator) {
    tableAllocator = allocator ? allocator : allocateWithMalloc;
}

bool allocateSearchTables(int32_t entries) {
    releaseHashTables();
    // Both arrays must fit at the same size; otherwise both are freed and the size is halved, 1024
    // to 512 and on down to 1.
    for (int32_t size = entries; size > 0; size /= 2) {
        HashEntry* white = static_cast<HashEntry*>(tableAllocator(size_t(size) * sizeof(HashEntry)));
        HashEntry* black =
            white ? static_cast<HashEntry*>(tableAllocator(size_t(size) * sizeof(HashEntry))) : nullptr;
        if (white && black) {
            hashTable[White] = white;
            hashTable[Black] = black;
            hashTableSize = size;
            hashTableMask = size - 1;
            return true;
        }
        std::free(white);
        std::free(black);
    }
    return false;
}

bool allocatePawnHashTables() {
    for (PawnHashEntry*& table : pawnHashTable) {
        if (!table)
            table = static_cast<PawnHashEntry*>(tableAllocator(PawnHashTableSize * sizeof(PawnHashEntry)));
        // A table already obtained stays, so a later call asks just for the missing one.
        if (!table) return false;
    }
    return true;
}

void clearHashTables() {
    for (HashEntry* table : hashTable)
        if (table) std::memset(table, 0, size_t(hashTableSize) * sizeof(HashEntry));
}

void clearPawnHashTables() {
    for (PawnHashEntry* table : pawnHashTable)
        if (table) std::memset(table, 0, PawnHashTableSize * sizeof(PawnHashEntry));
}
