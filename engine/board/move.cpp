// The store of the per-ply move lists.
#include "engine/board/move.h"

ScoredMove moveStore[MoveStoreSize];
ScoredMove* plyMoves[PlyListCount + 1];
