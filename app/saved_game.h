// The saved game: one 468-byte registry value holding the clocks, the ply count, the engine's
// board array and the 184-byte head of its position record.
#pragma once

#include <handheld.h>

#include "engine/board/position.h"

inline constexpr const WCHAR* SavedGameKey = u"Software\\Tavrin\\Chess\\1.0";
inline constexpr const WCHAR* SavedGameValue = u"LastPosition";

constexpr DWORD SavedGameSize = 468;
constexpr size_t SavedComputerClockAt = 0;
constexpr size_t SavedUserClockAt = 4;
constexpr size_t SavedPlyCountAt = 8;
constexpr size_t SavedBoardAt = 12;
constexpr size_t SavedHeadAt = 268;
constexpr size_t SavedReservedAt = 452;
constexpr size_t SavedReservedSize = 16;
static_assert(SavedHeadAt + PositionHeadSize == SavedReservedAt);
static_assert(SavedReservedAt + SavedReservedSize == SavedGameSize);

// The head of the position record, with the record's own layout, so a stored head can be
// read and checked without touching the live position.
struct PositionHead {
    Bitboard pieces[2][PieceSlots];
    BoardState state;
};
static_assert(sizeof(PositionHead) == PositionHeadSize);
static_assert(offsetof(PositionHead, state) == offsetof(Position, state));

struct SavedGame {
    int32_t computerSeconds;
    int32_t userSeconds;
    int32_t plyCount;
    int32_t board[64];
    PositionHead head;
};

// The value's bytes for the current game, and back. decode only splits the bytes into fields.
void encodeSavedGame(int32_t computerSeconds, int32_t userSeconds, int32_t plyCount,
                     BYTE (&out)[SavedGameSize]);
void decodeSavedGame(const BYTE (&bytes)[SavedGameSize], SavedGame& out);

// The registry value. writeSavedGame stores the bytes: ResultOk, ResultNoKey or
// ResultWriteFailed. readSavedGame fetches, decodes and checks a stored game: ResultOk only
// for a value that passes savedGameProblem, else ResultNoKey or ResultReadFailed.
int32_t writeSavedGame(const BYTE (&bytes)[SavedGameSize]);
int32_t readSavedGame(SavedGame& game);

// Checks a stored game completely before any of it reaches the engine: every field in range,
// the piece sets, occupancy sets, board array, material and king squares consistent, one king
// per side, a position the program can have saved (White to move, Black not in check, checks on
// White's king that Black's last move can have given, en passant and castling rights that match
// the men on the board, no castled flag beside a castling right of the same side, an even ply
// count of at least 2). Returns nullptr when sound, else what is wrong.
const char* savedGameProblem(const SavedGame& game);
