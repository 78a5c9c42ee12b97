// A probe of the transposition table lands on a random line of a table of several megabytes;
// on 4 KB pages it also misses the address translation cache almost every time, and 2 MB
// pages remove most of those misses.
#include "uci/large_pages.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

void* allocateOnLargePages(size_t bytes) {
    if (bytes < LargePageBytes) return std::malloc(bytes);
#if defined(_WIN32)
    // Windows gives large pages only through VirtualAlloc, to a program holding the lock-pages
    // privilege, and its aligned memory cannot be released with free(): malloc's memory serves.
    return std::malloc(bytes);
#else
    // Whole pages: the last page of the table is a large one too, not 4 KB pages after a cut.
    const size_t rounded = (bytes + LargePageBytes - 1) / LargePageBytes * LargePageBytes;
    if (rounded < bytes) return nullptr;  // the request was within 2 MB of the address space
    void* memory = nullptr;
    if (posix_memalign(&memory, LargePageBytes, rounded) != 0) return nullptr;
#if defined(MADV_HUGEPAGE)
    madvise(memory, rounded, MADV_HUGEPAGE);  // only advice: refused, the table works the same
#endif
    return memory;
#endif
}
