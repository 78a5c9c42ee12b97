// The check of a stored game. A damaged or hostile value must never reach the engine, whose
// generators and make/unmake trust the position completely (a pawn on the last rank or a
// castling right without its rook would make them write outside their tables).
#include <cstring>

#include "app/saved_game.h"
#include "engine/board/bits.h"
#include "engine/board/tables.h"

namespace {

constexpr int RookFromKingSide[2] = {7, 63};
constexpr int RookFromQueenSide[2] = {0, 56};
constexpr int KingHome[2] = {4, 60};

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

// Whether `side` attacks square s, walked out square by square on the stored sets alone.
bool attackedBy(const PositionHead& h, Square s, Side side) {
    const Bitboard* p = h.pieces[side];
    const Bitboard all = h.occupied[White] | h.occupied[Black];
    const int row = rowOf(s), column = columnOf(s);
    const int pawnRow = side == White ? row - 1 : row + 1;  // where an attacking pawn stands
    for (int dc : {-1, 1}) {
        const int c = column + dc;
        if (pawnRow >= 0 && pawnRow < 8 && c >= 0 && c < 8 && holds(p[Pawn], makeSquare(pawnRow, c)))
            return true;
    }
    static constexpr int knightSteps[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                              {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    for (const auto& step : knightSteps) {
        const int r = row + step[0], c = column + step[1];
        if (r >= 0 && r < 8 && c >= 0 && c < 8 && holds(p[Knight], makeSquare(r, c))) return true;
    }
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            if (dr == 0 && dc == 0) continue;
            const bool diagonal = dr != 0 && dc != 0;
            const Bitboard sliders = p[Queen] | (diagonal ? p[Bishop] : p[Rook]);
            for (int r = row + dr, c = column + dc, distance = 1; r >= 0 && r < 8 && c >= 0 && c < 8;
                 r += dr, c += dc, ++distance) {
                const Square t = makeSquare(r, c);
                if (distance == 1 && holds(p[King], t)) return true;
                if (holds(sliders, t)) return true;
                if (holds(all, t)) break;
            }
        }
    return false;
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
        if (all != h.occupied[side]) return "a side's occupancy does not match its pieces";
    }
    if (seen != h.occupiedAll) return "the occupancy does not match the pieces";
    Bitboard r90 = 0, a1h8 = 0, a8h1 = 0;
    for (Bitboard b = seen; b; b &= clearMask[firstOne(b)]) {
        const Square s = firstOne(b);
        r90 |= setMask90[s];
        a1h8 |= setMaskA1H8[s];
        a8h1 |= setMaskA8H1[s];
    }
    if (r90 != h.occupied90 || a1h8 != h.occupiedA1H8 || a8h1 != h.occupiedA8H1)
        return "a rotated occupancy does not match the pieces";
    return nullptr;
}

const char* checkMen(const PositionHead& h) {
    const Bitboard lastRanks = rankMask[0] | rankMask[7];
    for (Side side = White; side <= Black; ++side) {
        const Bitboard* p = h.pieces[side];
        if (popCount(p[King]) != 1) return "a side has not exactly one king";
        if (firstOne(p[King]) != h.kingSquare[side]) return "a king square does not match the king";
        if (p[Pawn] & lastRanks) return "a pawn on the first or last rank";
        const int pawns = popCount(p[Pawn]);
        // Men beyond the initial set can only come from promoted pawns.
        auto extra = [&](PieceType type, int initial) {
            const int n = popCount(p[type]);
            return n > initial ? n - initial : 0;
        };
        const int promoted = extra(Knight, 2) + extra(Bishop, 2) + extra(Rook, 2) + extra(Queen, 1);
        if (pawns > 8 || promoted > 8 - pawns) return "more men than a game can have";
        int material = 0, pieceMaterial = 0;
        for (PieceType type = Pawn; type <= Queen; ++type) {
            const int value = popCount(p[type]) * pieceValue[type];
            material += value;
            if (type != Pawn) pieceMaterial += value;
        }
        if (h.material[side] != material || h.pieceMaterial[side] != pieceMaterial)
            return "the material does not match the pieces";
        if (h.castled[side] != 0 && h.castled[side] != 1) return "a castled flag out of range";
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
    if (h.sideToMove != White) return "not White to move";
    if (h.spare != 0) return "the spare field is not zero";
    if (h.castleRights > 15) return "castling rights out of range";
    for (Side side = White; side <= Black; ++side) {
        const int kingSide = side == White ? WhiteKingSide : BlackKingSide;
        const int queenSide = side == White ? WhiteQueenSide : BlackQueenSide;
        if (!(h.castleRights & (kingSide | queenSide))) continue;
        if (h.kingSquare[side] != KingHome[side]) return "a castling right without the king at home";
        if ((h.castleRights & kingSide) && !holds(h.pieces[side][Rook], RookFromKingSide[side]))
            return "a castling right without its rook";
        if ((h.castleRights & queenSide) && !holds(h.pieces[side][Rook], RookFromQueenSide[side]))
            return "a castling right without its rook";
    }
    if (h.epSquare != NoSquare) {
        // Black's pawn has just passed over the square with a double step from rank 7 to 5.
        const Square ep = h.epSquare;
        if (ep < 40 || ep > 47) return "an en-passant square out of range";
        if (!holds(h.pieces[Black][Pawn], ep - 8) || holds(h.occupiedAll, ep) || holds(h.occupiedAll, ep + 8))
            return "an en-passant square without the pawn that made it";
    }
    if (attackedBy(h, h.kingSquare[Black], White)) return "the side not to move is in check";
    return nullptr;
}

}  // namespace

const char* savedGameProblem(const SavedGame& game) {
    if (game.computerSeconds < 0 || game.userSeconds < 0) return "a clock is negative";
    if (game.plyCount < 0) return "the ply count is negative";
    if (const char* problem = checkPieceSets(game.head)) return problem;
    if (const char* problem = checkMen(game.head)) return problem;
    if (const char* problem = checkBoardArray(game)) return problem;
    return checkGameState(game.head);
}
