// The one global position, the engine values kept beside it, and the new-game set-up.
#pragma once

#include <atomic>
#include <cstddef>

#include "engine/board/position_check.h"  // every user of the record can check it
#include "engine/board/types.h"

// Bits of the flags word that the engine shares with the application during a search.
constexpr uint32_t StopSearch = 0x10;
constexpr uint32_t GameOver = 0x40;
constexpr uint32_t UseHashTable = 0x80;
constexpr uint32_t UseNullMove = 0x200;

// The part of the position that make saves in the game stack and unmake restores as a whole:
// the occupancy sets and the small fields of the position's head. (The piece sets and the board
// are updated move by move, in both directions.)
struct BoardState {
    Bitboard occupied[2];
    Bitboard occupiedAll;
    Bitboard occupied90;
    Bitboard occupiedA1H8;
    Bitboard occupiedA8H1;
    int16_t epSquare;
    uint16_t castleRights;
    int16_t sideToMove;
    int16_t material[2];
    int16_t pieceMaterial[2];
    int16_t castled[2];
    int16_t kingSquare[2];
    int16_t spare;
};

// One record of the game stack, pushed by make and popped by unmake: the state as make found it,
// the move, and what the draw rules and the repetition test read back.
struct alignas(16) UndoRecord {
    BoardState state;
    Move move;
    int16_t lastIrreversible;
    int16_t targetMoveCount;
    uint64_t hashKey;
    uint64_t pawnKey;
};

// The game stack holds the moves of the game and, above them, those of the search path.
// Game moves are refused (canMakeGameMove) once fewer than MaxPly + 2 records would remain
// for a search, so nothing is ever written past the end of the stack.
constexpr int MaxPly = 64;  // deepest ply of a search path; per-ply arrays have MaxPly + 1 entries
constexpr int GameStackSize = 1200;
constexpr int MaxGameMoves = GameStackSize - (MaxPly + 2);

struct alignas(16) Position {
    // The head: 184 bytes stored byte for byte in the saved game.
    Bitboard pieces[2][PieceSlots];  // [side][PieceType], slot 0 always empty
    BoardState state;

    // Kept only in memory.
    int32_t moveCount[64];
    int32_t board[64];
    std::atomic<uint32_t> flags;  // SearchFlags: every update is an atomic read-modify-write
    int32_t computerSide;
    int32_t stackTop;
    UndoRecord gameStack[GameStackSize];
};

// The saved game stores the head as it lies in memory, so its layout is fixed.
constexpr size_t PositionHeadSize = 184;
static_assert(offsetof(Position, pieces) == 0);
static_assert(offsetof(Position, state) == 112);
static_assert(offsetof(BoardState, occupiedAll) == 16);
static_assert(offsetof(BoardState, epSquare) == 48);
static_assert(offsetof(BoardState, castleRights) == 50);
static_assert(offsetof(BoardState, sideToMove) == 52);
static_assert(offsetof(BoardState, material) == 54);
static_assert(offsetof(BoardState, pieceMaterial) == 58);
static_assert(offsetof(BoardState, castled) == 62);
static_assert(offsetof(BoardState, kingSquare) == 66);
static_assert(offsetof(BoardState, spare) == 70);
static_assert(sizeof(BoardState) == 72);
static_assert(offsetof(Position, moveCount) == PositionHeadSize);

extern Position pos;
extern uint64_t hashKey;
extern uint64_t pawnKey;
// stackTop right after the last capture, castling or pawn move; 0 in a new game, and
// -1 - the half-move clock after a FEN set-up (never read as a record index below 0).
extern int32_t lastIrreversible;

// Game phase: 8 - total material / 1150, never below 0 (many promoted pieces would take the
// formula there; the phase-indexed tables start at 0). Owned by the evaluation; the set-up
// initialises it.
extern int32_t gamePhase;
inline int32_t gamePhaseOfMaterial() {
    const int32_t phase = 8 - (pos.state.material[White] + pos.state.material[Black]) / 1150;
    return phase < 0 ? 0 : phase;
}

void newGameSetup();
// Starts the game history afresh and empties the tables that remember earlier positions: the
// search's transposition tables and the evaluation's pawn-hash tables. Those belong to the
// layers above the board, so the engine's start-up (engine/game/engine_init.h) installs the
// function that clears them; before it there is nothing to clear.
void resetGameState();
using GameTablesClearer = void (*)();
void setGameTablesClearer(GameTablesClearer clear);  // nullptr: clear nothing
// The game-history part of resetGameState alone: the hash tables keep their contents.
void resetGameHistory();
void computeKeys();
// Derives what a placed position does not carry, once its head and board have been set from
// outside (a FEN, a saved game): both keys from scratch and game-stack record 0, the move
// counts as the new-game set-up derives them, and the game phase.
void deriveFromPlacement();
void updateOccupancy();
// Adds the men of occupiedAll to the three rotated sets (cleared by the caller).
void fillRotatedOccupancy();

// Room for one more game move with a full search above it.
inline bool canMakeGameMove() {
    return pos.stackTop + 1 < MaxGameMoves;
}

// Sets / clears / tests bits of the flags word atomically.
inline void setSearchFlags(uint32_t bits) {
    pos.flags.fetch_or(bits);
}
inline void clearSearchFlags(uint32_t bits) {
    pos.flags.fetch_and(~bits);
}
inline bool searchFlagSet(uint32_t bits) {
    return (pos.flags.load(std::memory_order_relaxed) & bits) != 0;
}
