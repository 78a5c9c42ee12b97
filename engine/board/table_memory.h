// The memory behind the search's transposition tables and the evaluation's pawn-hash tables,
// both allocated once at start-up. Each table and its allocation belong to its own subsystem
// (engine/search/transposition.h, engine/eval/pawn_hash.h); this is the allocation function
// they share.
#pragma once

#include <cstddef>

// The allocation function behind both (malloc unless replaced; nullptr restores malloc).
// Lets tests exercise the fall-back paths; memory is always released with free.
using SearchTableAllocator = void* (*)(size_t bytes);
void setSearchTableAllocator(SearchTableAllocator allocator);
// Memory from the current allocation function, nullptr when there is none to be had.
void* allocateTableMemory(size_t bytes);
