// The allocation function shared by the transposition and pawn-hash tables.
#include "engine/board/table_memory.h"

#include <cstdlib>

namespace {

void* allocateWithMalloc(size_t bytes) {
    return std::malloc(bytes);
}

SearchTableAllocator tableAllocator = allocateWithMalloc;

}  // namespace

void setSearchTableAllocator(SearchTableAllocator allocator) {
    tableAllocator = allocator ? allocator : allocateWithMalloc;
}

void* allocateTableMemory(size_t bytes) {
    return tableAllocator(bytes);
}
