// The chess rules a placement from outside the engine (a FEN, a stored game) must satisfy
// before it may replace the live position: the generators and make/unmake trust the
// position completely, so a pawn on the last rank or a castling right without its rook
// would make them write outside their tables.
#pragma once

#include "engine/board/castling.h"
#include "engine/board/types.h"

// A placement as read from outside, apart from the live position. The piece sets must not
// overlap (the reader builds them so, or checks it first); slot NoPiece is ignored.
struct Placement {
    Bitboard pieces[2][PieceSlots] = {};
    Side sideToMove = White;
    int castleRights = 0;
    Square epSquare = NoSquare;
};

// nullptr when the placement is one the engine can play from: exactly one king per side, no
// pawn on the first or last rank, at most 16 men and 8 pawns per side and no more promoted
// pieces than missing pawns, castling rights only with king and rook at home, an en-passant
// square only behind a pawn that has just made a double step, and the side not to move not
// in check. Otherwise a short text saying what is wrong. Needs the engine's tables.
const char* placementProblem(const Placement& placement);

// The two rules a placement and the live position share. A castling right (rule.right, set in
// the rights) needs its king and its rook at home; `own` are the pieces of the rule's side.
bool castlingRightFits(const CastlingRule& rule, int castleRights, const Bitboard own[PieceSlots]);
// An en-passant square is the square a pawn of `mover` has just passed over with its double
// step: on mover's third rank, empty, with that pawn in front of it and its start square empty.
bool enPassantSquareFits(Square ep, Side mover, Bitboard occupiedAll, Bitboard moverPawns);
// What a lenient reader may drop from a placement whose meaning is clear without it:
// the castling rights whose king or rook is not on its home square (castleRights bits), and
// whether an en-passant capture on epSquare is possible at all (a square as placementProblem
// asks, and a pawn of the side to move that can take on it without leaving its king attacked).
int castleRightsWithoutPieces(const Placement& placement);
bool enPassantUsable(const Placement& placement);
