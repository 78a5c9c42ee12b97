// The check of a stored game. A damaged or hostile value must never reach the engine, whose
// generators and make/unmake trust the position completely (a pawn on the last rank or a
// castling right without its rook would make them write outside their tables).
#include <cstring>

#include "app/saved_game.h"
#include "engine/board/bits.h"
#include "engine/board/placement_check.h"
#include "engine/board/tables.h"

namespace {

// The castling rights of each side; a side that has castled has none of them left.
constexpr int castleRightsOf[2] = {WhiteKingSide | WhiteQueenSide, BlackKingSide | BlackQueenSide};

bool holds(Bitboard set, Square s) {
    return (set & setMask[s]) != 0;
}

PieceType typeOn(const PositionHead& h, Square s, Side* owner) {
    for (Side side = White; side <= Black; ++side)
        for (PieceType type = Pawn; type <= King; ++type)
            if (holds(h.pieces[side][type], s)) {
                if (owner) *owner = side;
                return type;
            }
    return NoPiece;
}

const char* checkPieceSets(const PositionHead& h) {
    Bitboard seen = 0;
    for (Side side = White; side <= Black; ++side) {
        if (h.pieces[side][NoPiece] != 0) return "piece slot 0 is not empty";
        Bitboard all = 0;
        for (PieceType type = Pawn; type <= King; ++type) {
            if (h.pieces[side][type] & seen) return "two pieces on one square";
            seen |= h.pieces[side][type];
            all |= h.pieces[side][type];
        }
        if (all != h.state.occupied[side]) return "a side's occupancy does not match its pieces";
    }
    if (seen != h.state.occupiedAll) return "the occupancy does not match the pieces";
    Bitboard r90 = 0, a1h8 = 0, a8h1 = 0;
    for (Bitboard b = seen; b; b &= clearMask[firstOne(b)]) {
        const Square s = firstOne(b);
        r90 |= setMask90[s];
        a1h8 |= setMaskA1H8[s];
        a8h1 |= setMaskA8H1[s];
    }
    if (r90 != h.state.occupied90 || a1h8 != h.state.occupiedA1H8 || a8h1 != h.state.occupiedA8H1)
        return "a rotated occupancy does not match the pieces";
    return nullptr;
}

// The counters the head keeps beside its piece sets.
const char* checkCounters(const PositionHead& h) {
    for (Side side = White; side <= Black; ++side) {
        const Bitboard* p = h.pieces[side];
        int material = 0, pieceMaterial = 0;
        for (PieceType type = Pawn; type <= Queen; ++type) {
            const int value = popCount(p[type]) * pieceValue[type];
            material += value;
            if (type != Pawn) pieceMaterial += value;
        }
        if (h.state.material[side] != material || h.state.pieceMaterial[side] != pieceMaterial)
            return "the material does not match the pieces";
        if (h.state.castled[side] != 0 && h.state.castled[side] != 1) return "a castled flag out of range";
        if (h.state.castled[side] == 1 && (h.state.castleRights & castleRightsOf[side]) != 0)
            return "a side that has castled keeps a castling right";
    }
    return nullptr;
}

const char* checkBoardArray(const SavedGame& game) {
    for (Square s = 0; s < 64; ++s) {
        if (game.board[s] < NoPiece || game.board[s] > King) return "a board entry out of range";
        if (game.board[s] != typeOn(game.head, s, nullptr))
            return "the board array does not match the pieces";
    }
    return nullptr;
}

const char* checkGameState(const PositionHead& h) {
    // The program saves only after the computer's move: White is to move.
    if (h.state.sideToMove != White) return "not White to move";
    if (h.state.spare != 0) return "the spare field is not zero";
    return nullptr;
}

Placement placementOf(const PositionHead& h) {
    Placement placement;
    for (Side side = White; side <= Black; ++side)
        for (PieceType type = Pawn; type <= King; ++type) placement.pieces[side][type] = h.pieces[side][type];
    placement.sideToMove = h.state.sideToMove;
    placement.castleRights = h.state.castleRights;
    placement.epSquare = h.state.epSquare;
    return placement;
}

// Run once the placement is known to have one king per side.
const char* checkKingSquares(const PositionHead& h) {
    for (Side side = White; side <= Black; ++side)
        if (firstOne(h.pieces[side][King]) != h.state.kingSquare[side])
            return "a king square does not match the king";
    return nullptr;
}

// The men of Black that attack White's king: the king is the one White has, which the placement
// check has made sure of.
Bitboard checkersOfWhite(const PositionHead& h) {
    const Square king = firstOne(h.pieces[White][King]);
    const Bitboard* black = h.pieces[Black];
    Bitboard checkers = (stepAttacks[Knight][king] & black[Knight]) |
                        (stepAttacks[pawnAttackKind[White]][king] & black[Pawn]);
    for (int d = 0; d < 8; ++d) {
        const Bitboard blockers = rays[king][d] & h.state.occupiedAll;
        if (blockers == 0) continue;
        const bool towardHigher = d == NorthWest || d == NorthEast || d == East || d == North;
        const Square nearest = towardHigher ? firstOne(blockers) : lastOne(blockers);
        const Bitboard sliders = black[Queen] | (d <= NorthEast ? black[Bishop] : black[Rook]);
        checkers |= sliders & setMask[nearest];
    }
    return checkers;
}

// Whether Black's last move can have given White's king its checks. A move checks with the man
// it moves and with at most one line it opens, so three checkers never come from one move, and
// of two one is a bishop, rook or queen whose line was opened. After a double step (the
// en-passant square tells of one) every checker is the pawn that stepped or a line through the
// square it left. Run after the placement check.
const char* checkChecks(const PositionHead& h) {
    const Bitboard checkers = checkersOfWhite(h);
    const Bitboard* black = h.pieces[Black];
    const Bitboard sliders = black[Bishop] | black[Rook] | black[Queen];
    if (popCount(checkers) > 2) return "White in check from more than two men";
    if (popCount(checkers) == 2 && (checkers & sliders) == 0) return "a double check no move gives";
    if (h.state.epSquare == NoSquare || checkers == 0) return nullptr;
    const Square king = firstOne(h.pieces[White][King]);
    const Square left = h.state.epSquare + 8,
                 stepped = h.state.epSquare - 8;  // Black's pawn went from left to stepped
    for (Bitboard b = checkers; b; b &= clearMask[firstOne(b)]) {
        const Square checker = firstOne(b);
        if (checker == stepped) continue;
        bool opened = false;
        for (int d = 0; d < 8; ++d)
            opened |=
                holds(rays[king][d], checker) && holds(rays[king][d], left) && !holds(rays[checker][d], left);
        if (!opened) return "a check beside an en-passant square that the double step does not give";
    }
    return nullptr;
}

}  // namespace

const char* savedGameProblem(const SavedGame& game) {
    if (game.computerSeconds < 0 || game.userSeconds < 0) return "a clock is negative";
    if (game.plyCount < 0) return "the ply count is negative";
    // The game is saved after Black's reply only: an even count of at least one move each.
    if (game.plyCount < 2 || game.plyCount % 2 != 0) return "a ply count no saved game has";
    if (const char* problem = checkPieceSets(game.head)) return problem;
    if (const char* problem = checkCounters(game.head)) return problem;
    if (const char* problem = checkBoardArray(game)) return problem;
    if (const char* problem = checkGameState(game.head)) return problem;
    if (const char* problem = placementProblem(placementOf(game.head))) return problem;
    if (const char* problem = checkKingSquares(game.head)) return problem;
    return checkChecks(game.head);
}
