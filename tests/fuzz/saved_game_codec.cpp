/*
 * Turns a stored game into a slightly altered one for fuzzing and writes its fields back into the
 * stored byte form. The piece sets in the head are the reference: mutateSavedGame applies one to
 * three random changes, then recompute derives the fields that repeat those sets. Each change
 * reports, as a bit mask, the repeated fields it aimed at, and these are left out of the
 * recomputation so that the mismatch survives. All randomness comes from the caller's generator,
 * so the same game and generator state give the same result.
 */
#include "tests/fuzz/saved_game_codec.h"

#include <cstring>

#include "engine/board/bits.h"
#include "engine/board/tables.h"

namespace {

// The fields that repeat the piece sets, each recomputed unless a change made it the target.
constexpr unsigned Occupancy = 1, Rotated = 2, Material = 4, Kings = 8, Board = 16, Everything = 31;

// Low byte first whatever the host's order; the unsigned cast lets negative values through, so -2
// becomes FE FF FF FF.
void put32(BYTE* out, int32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = BYTE(uint32_t(value) >> (8 * i));
}

// Gives 0 to count - 1; count must be above zero, as it is the divisor.
int pick(std::minstd_rand& random, int count) {
    return int(random() % unsigned(count));
}

void clearSquare(PositionHead& h, Square s) {
    for (Side side = White; side <= Black; ++side)
        for (PieceType type = NoPiece; type <= King; ++type) h.pieces[side][type] &= clearMask[s];
}

Bitboard allMen(const PositionHead& h) {
    Bitboard all = 0;
    for (Side side = White; side <= Black; ++side)
        for (PieceType type = NoPiece; type <= King; ++type) all |= h.pieces[side][type];
    return all;
}

// A random occupied square, or a random square when the board is empty.
Square someMan(const PositionHead& h, std::minstd_rand& random) {
    Bitboard all = allMen(h);
    const int count = popCount(all);
    if (count == 0) return pick(random, 64);
    // Drops up to count - 1 men, so one is left for the final firstOne: with three men, draws of
    // 0, 1 and 2 choose the first, second and third.
    for (int skip = pick(random, count); skip > 0; --skip) all &= clearMask[firstOne(all)];
    return firstOne(all);
}

// The loop variables are the results. When nothing stands on s they end up past Black and King, so
// callers must not use them after false.
bool manOn(const PositionHead& h, Square s, Side& side, PieceType& type) {
    for (side = White; side <= Black; ++side)
        for (type = NoPiece; type <= King; ++type)
            if (h.pieces[side][type] & setMask[s]) return true;
    return false;
}

int16_t squareValue(std::minstd_rand& random) {
    switch (pick(random, 4)) {
        case 0:
            return -1;
        case 1:
            return int16_t(pick(random, 64));
        case 2:
            return int16_t((pick(random, 2) ? 40 : 16) + pick(random, 8));  // en-passant ranks
        default:
            return int16_t(random());
    }
}

// Small counts, -1 to -10, the three largest values, or anything. The generator yields less than
// 31 full bits, so the shift is what lets the sign bit be set: 0x40000000 becomes INT32_MIN.
int32_t counterValue(std::minstd_rand& random) {
    switch (pick(random, 4)) {
        case 0:
            return pick(random, 1000);
        case 1:
            return -1 - pick(random, 10);
        case 2:
            return INT32_MAX - pick(random, 3);
        default:
            return int32_t(random() << 1);
    }
}

// Returns the repeated fields the change targets (left as changed).
unsigned changeOne(SavedGame& g, std::minstd_rand& random) {
    PositionHead& h = g.head;
    switch (pick(random, 12)) {
        case 0: {  // a man moves anywhere
            const Square from = someMan(h, random), to = pick(random, 64);
            Side side;
            PieceType type;
            // Only an empty board gets here, since someMan then returns a square without a man.
            if (!manOn(h, from, side, type)) return 0;
            clearSquare(h, from);
            // Emptying the target makes the move a capture and keeps two men from sharing a
            // square.
            clearSquare(h, to);
            h.pieces[side][type] |= setMask[to];
            return 0;
        }
        case 1: {  // a man appears
            const Square s = pick(random, 64);
            clearSquare(h, s);
            h.pieces[pick(random, 2)][1 + pick(random, 6)] |= setMask[s];
            return 0;
        }
        case 2:
            clearSquare(h, someMan(h, random));
            return 0;
        case 3:
            h.state.castleRights ^= uint16_t(1u << pick(random, 4));
            return 0;
        case 4:
            h.state.castleRights = uint16_t(pick(random, 2) ? pick(random, 16) : int(random()));
            return 0;
        case 5:
            h.state.epSquare = squareValue(random);
            return 0;
        case 6:
            // Two times in three a plain 0 or 1, otherwise any 16-bit value.
            h.state.castled[pick(random, 2)] = int16_t(pick(random, 3) ? pick(random, 2) : int(random()));
            return 0;
        case 7:
            if (pick(random, 4))
                h.state.sideToMove = int16_t(pick(random, 2));
            else
                h.state.spare = int16_t(random());
            return 0;
        case 8: {
            int32_t* counters[] = {&g.computerSeconds, &g.userSeconds, &g.plyCount};
            *counters[pick(random, 3)] = counterValue(random);
            return 0;
        }
        case 9:
            g.board[pick(random, 64)] = pick(random, 2) ? pick(random, 8) : int32_t(random());
            // Without this mask recompute would overwrite the altered entry from the piece sets.
            return Board;
        case 10:
            h.state.kingSquare[pick(random, 2)] = squareValue(random);
            return Kings;
        default: {  // a byte of the head, with nothing recomputed
            BYTE* bytes = reinterpret_cast<BYTE*>(&h);
            bytes[pick(random, int(sizeof h))] = BYTE(random());
            // Keeps all five groups, even those made stale by other changes of the same round.
            return Everything;
        }
    }
}

void recompute(SavedGame& g, unsigned parts) {
    PositionHead& h = g.head;
    if (parts & Occupancy) {
        for (Side side = White; side <= Black; ++side) {
            h.state.occupied[side] = 0;
            for (PieceType type = Pawn; type <= King; ++type) h.state.occupied[side] |= h.pieces[side][type];
        }
        h.state.occupiedAll = h.state.occupied[White] | h.state.occupied[Black];
    }
    if (parts & Rotated) {
        h.state.occupied90 = h.state.occupiedA1H8 = h.state.occupiedA8H1 = 0;
        for (Bitboard b = allMen(h); b; b &= clearMask[firstOne(b)]) {
            const Square s = firstOne(b);
            h.state.occupied90 |= setMask90[s];
            h.state.occupiedA1H8 |= setMaskA1H8[s];
            h.state.occupiedA8H1 |= setMaskA8H1[s];
        }
    }
    for (Side side = White; side <= Black; ++side) {
        if ((parts & Material) != 0) {
            // Kings count in neither sum, and pawns only in material.
            h.state.material[side] = h.state.pieceMaterial[side] = 0;
            for (PieceType type = Pawn; type <= Queen; ++type) {
                const int value = popCount(h.pieces[side][type]) * pieceValue[type];
                h.state.material[side] = int16_t(h.state.material[side] + value);
                if (type != Pawn) h.state.pieceMaterial[side] = int16_t(h.state.pieceMaterial[side] + value);
            }
        }
        // A side without a king keeps its old square, as there is no bit to find.
        if ((parts & Kings) != 0 && h.pieces[side][King] != 0)
            h.state.kingSquare[side] = int16_t(firstOne(h.pieces[side][King]));
    }
    if (parts & Board) {
        for (Square s = 0; s < 64; ++s) {
            Side side;
            PieceType type;
            // The board holds the type without its side; the test is needed because manOn leaves
            // type past King on an empty square.
            g.board[s] = manOn(h, s, side, type) ? type : NoPiece;
        }
    }
}

}  // namespace

void joinSavedGame(const SavedGame& g, BYTE (&bytes)[SavedGameSize]) {
    put32(bytes + SavedComputerClockAt, g.computerSeconds);
    put32(bytes + SavedUserClockAt, g.userSeconds);
    put32(bytes + SavedPlyCountAt, g.plyCount);
    // Four bytes a square, so square 10 starts 40 bytes into the board.
    for (Square s = 0; s < 64; ++s) put32(bytes + SavedBoardAt + 4 * s, g.board[s]);
    std::memcpy(bytes + SavedHeadAt, &g.head, PositionHeadSize);
}

void mutateSavedGame(SavedGame& game, std::minstd_rand& random) {
    unsigned keep = 0;
    for (int changes = 1 + pick(random, 3); changes > 0; --changes) keep |= changeOne(game, random);
    // Now and then one repeated field stays as the changes left it.
    if (pick(random, 8) == 0) keep |= 1u << pick(random, 5);
    // With Kings and Board kept, keep is 24 and 31 & ~24 = 7 recomputes occupancy, rotated sets
    // and material.
    recompute(game, Everything & ~keep);
}
