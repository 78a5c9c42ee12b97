// Move ordering: the history table, the killer moves, the hash move of each ply, the staged
// move picker of the alpha-beta search, the picker for positions in check, and the scorers of
// the root list, the quiescence captures and the check evasions.
#pragma once

#include <cstdint>

#include "engine/board/position.h"
#include "engine/movegen/movegen.h"

// history[side to move][from * 64 + to]: how often the move raised alpha; cleared by think.
extern int32_t history[2][4096];
// Two quiet moves per ply (identity form) that recently raised alpha there; 0 = none.
extern Move killer1[MaxPly + 1];
extern Move killer2[MaxPly + 1];
// The transposition-table move of the node at each ply (identity form), 0 = none.
extern Move hashMoveAt[MaxPly + 1];

// Stages of pickMove; pickEvasion uses only PickStart and PickQuiet.
enum PickStageCode : int16_t {
    PickDone = 0,
    PickStart = 1,             // the hash move, when it can be played here
    PickGenerateCaptures = 2,  // generate and score captures and promotions
    PickCaptures = 3,          // captures, best exchange first, the hash move skipped
    PickKiller1 = 4,
    PickKiller2 = 5,
    PickGenerateQuiet = 6,  // generate and score the quiet moves
    PickQuiet = 8,          // quiet moves by history, hash move and killers skipped
};
extern int16_t pickStage[MaxPly + 1];
extern ScoredMove* pickCursor[MaxPly + 2];
extern ScoredMove* evasionCursor[MaxPly + 2];

// Clears history and killers, as every think does at its start.
void clearMoveOrdering();

// Adds to a history counter, saturating so that a very long search cannot overflow it.
void addHistory(Side side, Move move, int depth);
// The history and killer rules at the end of a node whose best move raised alpha.
void rewardBestMove(Side side, int ply, Move best, int depth);

// 1 if the move can be played in the current position as far as this tests: used for hash
// moves and killers, which may come from another position.
int isPseudoLegal(Move move);

// Moves the entry with the greatest score among entry .. end of the ply's list to entry;
// of equal ones the first in list order.
void selectBest(ScoredMove* entry, int ply);

void orderRootMoves();
void scoreEvasions(int ply);

// The quiescence's capture scores: victim minus attacker where the attacker is worth less,
// otherwise the exchange value, -ScoreMax for a losing one. The exchange values are found
// only as the picks need them: the list first holds their upper bounds, in a form that only
// selectBestQuiescenceCapture reads. Returns how many of the captures gain `delta` or more
// with their first capture (firstCaptureGain): the others are worth less than delta whatever
// follows.
int boundQuiescenceCaptures(int ply, int32_t delta);
// selectBest(entry, ply) for such a list: the same entry comes first, with its exact score.
void selectBestQuiescenceCapture(ScoredMove* entry, int ply);

// Each returns 1 with the next entry in `out`, or 0 when no move is left. The caller sets
// pickStage[ply] = PickStart before the first pick.
int pickMove(ScoredMove*& out, int ply);
int pickEvasion(ScoredMove*& out, int ply);
