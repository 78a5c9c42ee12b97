// Memory for the search's large tables on 2 MB pages where the system offers them.
#pragma once

#include <cstddef>

// Alignment of the memory given for tables of at least this size, where the system has
// large pages for every program (not Windows: there the tables get malloc's memory).
constexpr size_t LargePageBytes = size_t(2) << 20;
#if defined(_WIN32)
constexpr bool LargePagesAligned = false;
#else
constexpr bool LargePagesAligned = true;
#endif

// A search-table allocation function (see engine/board/table_memory.h): tables of at least
// LargePageBytes start on a 2 MB boundary and own whole 2 MB pages, which are marked for the
// system's transparent huge pages where it has them; smaller ones come from malloc. nullptr
// when the memory cannot be had. Always released with free().
void* allocateOnLargePages(size_t bytes);
