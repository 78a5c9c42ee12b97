// The large-page allocation function tavrin-uci gives the search tables: aligned, usable
// memory of the size asked for, and a search that goes exactly as it does on malloc's memory.
#include "uci/large_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/board/chess_engine.h"
#include "engine/board/table_memory.h"
#include "engine/eval/pawn_hash.h"
#include "engine/search/bench_positions.h"
#include "engine/search/search_state.h"
#include "engine/search/think.h"
#include "engine/search/transposition.h"
#include "tests/search/search_test_support.h"

namespace {

// Entries per side behind tavrin-uci's default Hash of 16 MB.
constexpr int32_t UciDefaultEntries = 1 << 18;

TEST(LargePageAllocation, LargeTablesStartOnA2MBBoundaryAndSmallOnesComeFromMalloc) {
    const size_t sizes[] = {1,
                            4096,
                            LargePageBytes - 1,
                            LargePageBytes,
                            LargePageBytes + 1,
                            size_t(UciDefaultEntries) * sizeof(HashEntry),
                            3 * LargePageBytes};
    for (size_t bytes : sizes) {
        SCOPED_TRACE(bytes);
        void* memory = allocateOnLargePages(bytes);
        ASSERT_NE(memory, nullptr);
        if (LargePagesAligned && bytes >= LargePageBytes) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(memory) % LargePageBytes, 0u);
        }
        std::memset(memory, 0xA5, bytes);  // every byte asked for is there (the sanitizer checks the end)
        std::free(memory);                 // and free() takes it back
    }
}

TEST(LargePageAllocation, ASizeThatCannotBeRoundedUpIsRefused) {
    EXPECT_EQ(allocateOnLargePages(SIZE_MAX - 5), nullptr);
}

ChessEngine& engine() {
    static ChessEngine object;
    return object;
}

class LargePageSearchTest : public SearchTest {
  protected:
    void TearDown() override {
        setSearchTableAllocator(nullptr);
        ASSERT_TRUE(allocateSearchTables(DefaultHashTableSize));
        SearchTest::TearDown();
    }

    // Nodes of a fixed-depth search of the first bench positions, on tables from `allocator`.
    std::vector<uint64_t> benchNodes(SearchTableAllocator allocator) {
        setSearchTableAllocator(allocator);
        EXPECT_TRUE(allocateSearchTables(UciDefaultEntries));
        EXPECT_EQ(hashTableSize, UciDefaultEntries);
        std::vector<uint64_t> nodes;
        for (int i = 0; i < 4 && i < benchPositionCount; ++i) {
            EXPECT_TRUE(setUpFen(benchPositions[i]));  // also clears the tables
            depthLimit = 5;
            think(engine());
            nodes.push_back(searchNodes);
        }
        return nodes;
    }
};

TEST_F(LargePageSearchTest, SearchVisitsTheSameNodesAsOnMallocMemory) {
    const std::vector<uint64_t> onMalloc = benchNodes(nullptr);
    const std::vector<uint64_t> onLargePages = benchNodes(allocateOnLargePages);
    EXPECT_EQ(onLargePages, onMalloc);
    for (uint64_t n : onMalloc) EXPECT_GT(n, 1000u);  // real searches, not refused positions
    if (LargePagesAligned) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(hashTable[White]) % LargePageBytes, 0u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(hashTable[Black]) % LargePageBytes, 0u);
    }
}

}  // namespace
