// The record of the games played: every finished game, and every game given up by a new game
// after at least one move, appended in PGN to games.pgn in the user's data folder
// ($XDG_DATA_HOME/tavrin, by default ~/.local/share/tavrin). The program never reads it back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ChessApp;

inline constexpr const char* RecordBlackName = "Tavrin Chess";

struct RecordTags {
    std::string white;                  // the player
    std::string date;                   // YYYY.MM.DD
    std::vector<int32_t> timesPerMove;  // the settings the computer's moves were made under, in order
    int32_t depth = 0;
};

// Marks the current position as the start of the record of a new or loaded game. pliesBefore
// is what the game had played before the engine's game stack began (a loaded game's ply count,
// 0 for a new game); the record counts its move numbers on from it.
void startGameRecord(int32_t pliesBefore = 0);

// The time per move in force while the computer thinks: noted when a search starts and at every
// tick of the computer's clock, so each setting a move of the record was made under is named.
void noteTimePerMove(int32_t seconds);

// The moves of the game since its start, without the newest `unseenPlies`, as a PGN game with
// the seven tag pairs (and SetUp and FEN, with the game's true move number, when it did not start
// from the initial position at move 1), the TimePerMove and Depth tags, the moves in standard algebraic
// notation with check and mate signs, and the result ("1-0", "0-1", "1/2-1/2" or "*"). The position is taken
// back to the record's start and played forward again, so it ends exactly as it was. Empty when the record
// holds no move.
std::string gameRecordText(const RecordTags& tags, const char* result, int unseenPlies = 0);

// Appends text to the record file with one write. A write that fails is cut off again, so the
// file keeps exactly its earlier records. Returns 0, or -5 when the text could not be written;
// then one line on standard error says so (the game goes on).
int32_t appendToRecordFile(const std::string& text);

// The hooks of the game flow. A finished game (verdict 1 to 6) is recorded with its result;
// a game given up by New is recorded with "*" when it holds a move the player has seen. Each
// starts the next record at the current position, so no move is recorded twice. Failures are
// not reported: the game and the saved game are never touched.
void recordFinishedGame(const ChessApp& app);
void recordAbandonedGame(const ChessApp& app);
