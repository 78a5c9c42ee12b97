// The static evaluation of the global position, in centipawns for the side to move.
#pragma once

#include "engine/board/types.h"

// The window only decides how much work is done; it never clips the result.
int32_t evaluate(int32_t alpha, int32_t beta);

// Lazy margins per side, reset to 150 at the start of every search; they only grow.
extern int32_t positionalMargin[2];
extern int32_t pieceMargin[2];

// Root statistics of the search in progress, read by the evaluation.
extern Side rootSide;
extern int16_t rootPawnCount;
extern int16_t rootPieceCount;

extern Bitboard pieceSet[2];  // knights, bishops, rooks and queens of each side

// Prepares the evaluation as the start of a search from the current position does:
// margins to 150, root statistics from this position.
void startEvaluationRoot();
