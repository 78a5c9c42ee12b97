// The position record, the new-game set-up, the game-state reset, the consistency check and
// the search-table allocation.
#include <cstring>

#include "engine/board/makemove.h"
#include "engine/board/table_memory.h"
#include "engine/board/tables.h"
#include "engine/eval/pawn_hash.h"
#include "engine/search/transposition.h"
#include "engine_test_support.h"

namespace {

class PositionTest : public EngineTest {};

// Views the global position as raw bytes, which C++ permits through unsigned char, so the layout
// tests can compare fixed offsets from the start of pos.
const unsigned char* headBytes() {
    return reinterpret_cast<const unsigned char*>(&pos);
}

// The body makes no set-up call, so these values are the state in which the fixture hands over
// each test.
TEST_F(PositionTest, NewGameSetsUpTheInitialPosition) {
    EXPECT_EQ(pos.state.epSquare, -1);
    EXPECT_EQ(pos.state.castleRights, 15);
    EXPECT_EQ(pos.state.sideToMove, White);
    // Material counts the pawns and pieceMaterial does not: 4400 - 3600 leaves 800, which fits
    // eight pawns at 100 each.
    EXPECT_EQ(pos.state.material[White], 4400);
    EXPECT_EQ(pos.state.material[Black], 4400);
    EXPECT_EQ(pos.state.pieceMaterial[White], 3600);
    EXPECT_EQ(pos.state.pieceMaterial[Black], 3600);
    // Squares count from a1 = 0 along the ranks, so e1 is 0 * 8 + 4 = 4 and e8 is 7 * 8 + 4 = 60.
    EXPECT_EQ(pos.state.kingSquare[White], 4);
    EXPECT_EQ(pos.state.kingSquare[Black], 60);
    EXPECT_EQ(pos.state.castled[White], 0);
    EXPECT_EQ(pos.state.castled[Black], 0);
    EXPECT_EQ(pos.state.spare, 0);
    EXPECT_EQ(pos.stackTop, -1);
    EXPECT_EQ(lastIrreversible, 0);
    EXPECT_EQ(pos.computerSide, Black);
    EXPECT_EQ(gamePhase, 1);
    for (Square s = 0; s < 64; ++s) {
        EXPECT_EQ(pos.moveCount[s], 0);
        EXPECT_EQ(pos.board[s], initialBoard[s]);
    }
    // Entry 0 already holds the key of the starting position although stackTop is -1.
    EXPECT_EQ(pos.gameStack[0].hashKey, hashKey);
    // The list of ply n runs from plyMoves[n] to plyMoves[n + 1], so equal pointers mean that ply
    // 0 is empty and ply 1 starts at the head of the store.
    EXPECT_EQ(plyMoves[0], moveStore);
    EXPECT_EQ(plyMoves[1], moveStore);
    EXPECT_TRUE(searchFlagSet(UseHashTable));
    EXPECT_TRUE(searchFlagSet(UseNullMove));
    EXPECT_FALSE(searchFlagSet(GameOver));
    EXPECT_EQ(consistencyReport(), "");
}

TEST_F(PositionTest, HeadBytesAreLaidOutLittleEndianWithA1InTheTopBit) {
    // With a1 in bit 63, rank 1 fills the most significant byte, which little-endian order stores
    // last. Rank 2 is therefore byte 6, and the set of all White pieces fills bytes 6 and 7.
    const unsigned char whitePawns[8] = {0, 0, 0, 0, 0, 0, 0xFF, 0};
    const unsigned char whitePieces[8] = {0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(headBytes() + 8, whitePawns, 8), 0);
    EXPECT_EQ(std::memcmp(headBytes() + 112, whitePieces, 8), 0);
    // The short fields at their offsets: castleRights 15 at 162, kings at 178 and 180.
    EXPECT_EQ(headBytes()[162], 15);
    // Only the low byte of each king field is compared; it holds the whole value because a square
    // is below 64.
    EXPECT_EQ(headBytes()[178], 4);
    EXPECT_EQ(headBytes()[180], 60);
    EXPECT_EQ(headBytes()[160], 0xFF);  // epSquare -1
    EXPECT_EQ(headBytes()[161], 0xFF);
}

TEST_F(PositionTest, InitialKeysAreMadeOfThePiecesAndRights) {
    uint64_t expected = 0;
    // Rebuilds the key independently from the occupied sets and the board. Nothing is added for
    // the side to move, since sideKey enters only when Black is to move, nor for en passant, since
    // epSquare is -1.
    for (Side side = White; side <= Black; ++side)
        for (Square s = 0; s < 64; ++s)
            if (pos.state.occupied[side] & setMask[s]) expected ^= pieceKeys[side][pos.board[s]][s];
    for (uint64_t k : castleKeys) expected ^= k;
    EXPECT_EQ(hashKey, expected);
    uint64_t pawns = 0;
    // White's pawns stand on 8 to 15 and Black's on 48 to 55, so adding 40 to a White pawn's
    // square gives the Black pawn on the same file, as a2 = 8 and a7 = 48.
    for (Square s = 8; s < 16; ++s) pawns ^= pieceKeys[White][Pawn][s] ^ pieceKeys[Black][Pawn][s + 40];
    EXPECT_EQ(pawnKey, pawns);
    // The same placement with Black to move differs by exactly the side key.
    const uint64_t whiteToMove = hashKey;
    pos.state.sideToMove = Black;
    // Recomputes both keys from the changed record. XOR with the earlier key cancels every shared
    // term and leaves the side key, while the pawn key must not depend on the side to move.
    computeKeys();
    EXPECT_EQ(hashKey ^ whiteToMove, sideKey);
    EXPECT_EQ(pawnKey, pawns);
}

TEST_F(PositionTest, ResetForgetsTheGameAndClearsTheHashTables) {
    std::mt19937 random(7);
    playRandomMoves(random, 10);
    setSearchFlags(GameOver);
    // The fills below write through these pointers, so a missing table has to end the test here.
    ASSERT_NE(hashTable[White], nullptr);
    ASSERT_NE(pawnHashTable[White], nullptr);
    for (int side = 0; side < 2; ++side) {
        // A non-zero pattern in every byte makes the clearing visible; tables that were already
        // zero would pass even if the reset skipped them.
        std::memset(hashTable[side], 0xAB, size_t(hashTableSize) * sizeof(HashEntry));
        std::memset(pawnHashTable[side], 0xCD, PawnHashTableSize * sizeof(PawnHashEntry));
    }
    // Taken after the random moves: the reset drops the history but keeps the position on the
    // board, so this key must become entry 0.
    const uint64_t key = hashKey;
    resetGameState();
    EXPECT_FALSE(searchFlagSet(GameOver));
    EXPECT_EQ(pos.stackTop, -1);
    EXPECT_EQ(lastIrreversible, 0);
    EXPECT_EQ(pos.gameStack[0].hashKey, key);
    for (int side = 0; side < 2; ++side) {
        const unsigned char* t = reinterpret_cast<const unsigned char*>(hashTable[side]);
        const unsigned char* p = reinterpret_cast<const unsigned char*>(pawnHashTable[side]);
        for (size_t i = 0; i < size_t(hashTableSize) * sizeof(HashEntry); ++i) ASSERT_EQ(t[i], 0) << i;
        for (size_t i = 0; i < PawnHashTableSize * sizeof(PawnHashEntry); ++i) ASSERT_EQ(p[i], 0) << i;
    }
}

TEST_F(PositionTest, SearchTablesAreAllocatedAtTheDefaultSize) {
    EXPECT_EQ(hashTableSize, DefaultHashTableSize);
    // Size minus one works as an index mask only while the size is a power of two, for example 128
    // gives 127, or seven set bits.
    EXPECT_EQ(hashTableMask, DefaultHashTableSize - 1);
    EXPECT_NE(hashTable[White], nullptr);
    EXPECT_NE(hashTable[Black], nullptr);
    EXPECT_NE(pawnHashTable[White], nullptr);
    EXPECT_NE(pawnHashTable[Black], nullptr);
}

// An allocator that refuses anything above a limit, to drive the fall-back paths.
size_t allocationLimit = 0;
// The limit applies to each request separately and not to the total, so the tables of both sides
// can be granted under the same limit.
void* limitedAllocator(size_t bytes) {
    return bytes <= allocationLimit ? std::malloc(bytes) : nullptr;
}

class SearchTableAllocationTest : public EngineTest {
  protected:
    // The allocator and the tables are global and outlive the test. The allocator is put back
    // first, because otherwise the full-size request would still meet the limit and fail.
    void TearDown() override {
        setSearchTableAllocator(nullptr);
        ASSERT_TRUE(allocateSearchTables(DefaultHashTableSize));
        newGameSetup();
        resetGameState();
    }
};

TEST_F(SearchTableAllocationTest, ShortMemoryHalvesTheSizeAndStillAllocates) {
    // Room for 200 entries refuses 256 and grants 128, the first size in the halving sequence that
    // fits.
    allocationLimit = 200 * sizeof(HashEntry);
    setSearchTableAllocator(limitedAllocator);
    ASSERT_TRUE(allocateSearchTables(DefaultHashTableSize));
    EXPECT_EQ(hashTableSize, 128);  // 1024, 512, 256 refused
    EXPECT_EQ(hashTableMask, 127);
    ASSERT_NE(hashTable[White], nullptr);
    ASSERT_NE(hashTable[Black], nullptr);
    // A new game keeps describing what is allocated, and the reset clears exactly that.
    newGameSetup();
    resetGameState();
    EXPECT_EQ(hashTableSize, 128);
    EXPECT_EQ(hashTableMask, 127);
    // Index 127 is the last entry of the shrunken table, so this shows that the clearing reaches
    // its end.
    EXPECT_EQ(hashTable[White][127].move, 0u);
}

TEST_F(SearchTableAllocationTest, NoMemoryAtAllIsReportedWithSizeZero) {
    allocationLimit = 0;
    setSearchTableAllocator(limitedAllocator);
    EXPECT_FALSE(allocateSearchTables(DefaultHashTableSize));
    // After a failure the size and both pointers must agree that there is no table, or later code
    // would index memory that does not exist.
    EXPECT_EQ(hashTableSize, 0);
    EXPECT_EQ(hashTable[White], nullptr);
    EXPECT_EQ(hashTable[Black], nullptr);
    resetGameState();  // nothing to clear, nothing written
}

TEST_F(PositionTest, ConsistencyCheckNamesWhatDiffers) {
    struct Case {
        const char* name;
        void (*spoil)();
        // Text that must occur somewhere in the report. It is searched for as a substring because
        // one spoiled field may upset several checks at once.
        const char* mentions;
    };
    const Case cases[] = {
        {"rotated bit", [] { pos.state.occupied90 ^= 1; }, "occupied90"},
        {"diagonal bit", [] { pos.state.occupiedA1H8 ^= Bitboard(1) << 40; }, "occupiedA1H8"},
        {"other diagonal", [] { pos.state.occupiedA8H1 ^= 2; }, "occupiedA8H1"},
        {"board entry", [] { pos.board[20] = Knight; }, "board[20]"},
        {"material", [] { pos.state.material[Black] -= 100; }, "material[1]"},
        {"piece material", [] { pos.state.pieceMaterial[White] += 1; }, "pieceMaterial[0]"},
        {"king square", [] { pos.state.kingSquare[White] = 5; }, "kingSquare[0]"},
        {"hash key", [] { hashKey ^= 1; }, "hashKey"},
        {"pawn key", [] { pawnKey ^= 1; }, "pawnKey"},
        {"occupied set", [] { pos.state.occupied[White] ^= setMask[30]; }, "occupied[0]"},
        {"overlapping sets", [] { pos.pieces[Black][Queen] |= setMask[8]; }, "overlaps"},
        {"slot zero", [] { pos.pieces[White][0] = 1; }, "pieces[0][0]"},
        {"two kings", [] { pos.pieces[Black][King] |= setMask[40]; }, "kings"},
        {"right without rook",
         [] {
             // Neither side has a rook here, so the king-side right has nothing to castle with.
             // The keys are recomputed afterwards so that the hash key does not differ as well.
             setFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
             pos.state.castleRights = WhiteKingSide;
             computeKeys();
         },
         "castling right 1"},
        {"stray en-passant square",
         [] {
             // A square on rank 3 can only follow a White double step, which leaves Black to move,
             // so it contradicts the side to move here.
             pos.state.epSquare = 20;  // e3 with White to move
             computeKeys();
         },
         "epSquare 20"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh game, so the damage of one case cannot satisfy the search
        // of the next.
        startNewGame();
        c.spoil();
        const std::string report = consistencyReport();
        EXPECT_NE(report.find(c.mentions), std::string::npos) << c.name << ": " << report;
    }
    startNewGame();
    // A small buffer is never overrun and still gets a terminated text.
    pos.state.occupied90 ^= 1;
    pos.board[3] = Rook;
    char tiny[8];
    std::memset(tiny, 'x', sizeof tiny);
    // The check is told of 5 bytes although the array has 8. Byte 5 must keep its 'x', and a
    // length below 5 proves that the terminator lies inside the permitted part.
    EXPECT_FALSE(positionIsOk(tiny, 5));
    EXPECT_EQ(tiny[5], 'x');
    EXPECT_LT(std::strlen(tiny), 5u);
    // Without a buffer the check still returns its verdict on the position, which is still
    // spoiled.
    EXPECT_FALSE(positionIsOk());
}

TEST_F(PositionTest, FenSetUpKeepsEveryInvariant) {
    for (const char* fen : {KiwipeteFen, EndgameFen, PromotionsFen, MidgameFen, SymmetricFen}) {
        ASSERT_TRUE(setFen(fen));
        EXPECT_EQ(consistencyReport(), "") << fen;
        EXPECT_EQ(pos.stackTop, -1);
        // Setting up a FEN also starts a new history, with the key of the new position in entry 0.
        EXPECT_EQ(pos.gameStack[0].hashKey, hashKey);
    }
}

TEST_F(PositionTest, GameMovesStopBeforeTheStackRunsOut) {
    // Knights shuffling back and forth: the refusal comes with room for a full search left.
    const Move shuffle[4] = {makeMoveWord(6, 21), makeMoveWord(62, 45), makeMoveWord(21, 6),
                             makeMoveWord(45, 62)};
    int played = 0;
    while (canMakeGameMove()) {
        // White moves at even counts and Black at odd ones, so the entry chosen always belongs to
        // the side to move.
        Move m = shuffle[played % 4];
        makeMove(pos.state.sideToMove, m);
        ++played;
    }
    EXPECT_EQ(played, MaxGameMoves);
    // stackTop is an index, so stackTop + 1 entries are in use; the remainder must still hold a
    // search of MaxPly plies and one more entry.
    EXPECT_GE(GameStackSize - (pos.stackTop + 1), MaxPly + 1);
    EXPECT_GE(MaxGameMoves, 1000);
    EXPECT_EQ(consistencyReport(), "");
}

}  // namespace
