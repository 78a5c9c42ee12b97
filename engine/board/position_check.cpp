// The consistency check of the global position: everything redundant is recomputed from the
// piece sets and compared with what the record holds.
#include "engine/board/position_check.h"

#include <cstdarg>
#include <cstdio>

#include "engine/board/castling.h"
#include "engine/board/placement_check.h"
#include "engine/board/position.h"
#include "engine/board/tables.h"

namespace {

// Rebuilds the redundant parts of the global position from the piece sets and notes each
// difference found. positionIsOk passes one Report through the checks in turn; it holds the
// verdict and appends the messages to the caller's buffer. A failure does not end the run, but
// checkStateAndKeys leaves out its last part once something has failed. The two global keys are
// overwritten and put back during the check, so nothing else may use them meanwhile.
struct Report {
    char* out;
    size_t size;
    size_t used = 0;
    bool ok = true;

    void fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        ok = false;
        // The verdict is already recorded here; without a buffer, or with a full one, just the
        // text is dropped.
        if (!out || size == 0 || used + 1 >= size) return;
        va_list args;
        va_start(args, format);
        const int written = std::vsnprintf(out + used, size - used, format, args);
        va_end(args);
        // vsnprintf returns the length the text needed, not what it stored, so the sum is held at
        // size - 1, the place of the terminator. With size 100, used 90 and a message of 30, used
        // becomes 99 and later messages are skipped.
        if (written > 0) used = used + size_t(written) < size ? used + size_t(written) : size - 1;
    }
};

void checkPieceSets(Report& r) {
    // Runs across both sides, so it catches a square shared by two piece types as well as one
    // shared by White and Black.
    Bitboard seen = 0;
    for (Side side = White; side <= Black; ++side) {
        if (pos.pieces[side][NoPiece]) r.fail("pieces[%d][0] not empty; ", side);
        Bitboard all = 0;
        for (PieceType type = Pawn; type <= King; ++type) {
            const Bitboard b = pos.pieces[side][type];
            if (b & seen)
                r.fail("pieces[%d][%d] overlaps another set (%016llx); ", side, type,
                       (unsigned long long)(b & seen));
            seen |= b;
            all |= b;
        }
        if (all != pos.state.occupied[side])
            r.fail("occupied[%d] %016llx, pieces give %016llx; ", side,
                   (unsigned long long)pos.state.occupied[side], (unsigned long long)all);
        // The king square is compared only when there is exactly one king, since otherwise no
        // single square could be expected.
        if (popCount(pos.pieces[side][King]) != 1)
            r.fail("side %d has %d kings; ", side, popCount(pos.pieces[side][King]));
        else if (firstOne(pos.pieces[side][King]) != pos.state.kingSquare[side])
            r.fail("kingSquare[%d] %d, king on %d; ", side, pos.state.kingSquare[side],
                   firstOne(pos.pieces[side][King]));
    }
    if (seen != pos.state.occupiedAll)
        r.fail("occupiedAll %016llx, pieces give %016llx; ", (unsigned long long)pos.state.occupiedAll,
               (unsigned long long)seen);
}

void checkRotatedSets(Report& r) {
    Bitboard r90 = 0, a1h8 = 0, a8h1 = 0;
    // Each pass removes the square just handled. The rotated sets are measured against
    // occupiedAll, which checkPieceSets has itself compared with the pieces.
    for (Bitboard b = pos.state.occupiedAll; b; b &= clearMask[firstOne(b)]) {
        const Square s = firstOne(b);
        r90 |= setMask90[s];
        a1h8 |= setMaskA1H8[s];
        a8h1 |= setMaskA8H1[s];
    }
    if (r90 != pos.state.occupied90)
        r.fail("occupied90 %016llx, expected %016llx; ", (unsigned long long)pos.state.occupied90,
               (unsigned long long)r90);
    if (a1h8 != pos.state.occupiedA1H8)
        r.fail("occupiedA1H8 %016llx, expected %016llx; ", (unsigned long long)pos.state.occupiedA1H8,
               (unsigned long long)a1h8);
    if (a8h1 != pos.state.occupiedA8H1)
        r.fail("occupiedA8H1 %016llx, expected %016llx; ", (unsigned long long)pos.state.occupiedA8H1,
               (unsigned long long)a8h1);
}

void checkBoardAndMaterial(Report& r) {
    for (Square s = 0; s < 64; ++s) {
        PieceType type = NoPiece;
        // There is no early exit, so on overlapping sets the highest type wins; the overlap itself
        // is reported by checkPieceSets.
        for (PieceType t = Pawn; t <= King; ++t)
            if ((pos.pieces[White][t] | pos.pieces[Black][t]) & setMask[s]) type = t;
        if (pos.board[s] != type) r.fail("board[%d] %d, pieces give %d; ", s, pos.board[s], type);
    }
    for (Side side = White; side <= Black; ++side) {
        int material = 0, pieceMaterial = 0;
        // The loop stops at the queen, so kings count in neither total; pieceMaterial leaves out
        // the pawns too.
        for (PieceType type = Pawn; type <= Queen; ++type) {
            const int value = popCount(pos.pieces[side][type]) * pieceValue[type];
            material += value;
            if (type != Pawn) pieceMaterial += value;
        }
        if (pos.state.material[side] != material)
            r.fail("material[%d] %d, pieces give %d; ", side, pos.state.material[side], material);
        if (pos.state.pieceMaterial[side] != pieceMaterial)
            r.fail("pieceMaterial[%d] %d, pieces give %d; ", side, pos.state.pieceMaterial[side],
                   pieceMaterial);
    }
}

// The castling rights and the en-passant square follow the rules a placement from outside
// must follow as well.
void checkCastlingAndEnPassant(Report& r) {
    for (Side side = White; side <= Black; ++side)
        for (const CastlingRule& rule : castlingRules[side])
            if (!castlingRightFits(rule, pos.state.castleRights, pos.pieces[side]))
                r.fail("castling right %d without king and rook at home; ", rule.right);
    // A negative value means there is no en-passant square, and there is nothing more to check.
    if (pos.state.epSquare < 0) return;
    // The pawn that stepped twice belongs to the side that has just moved, the opponent of
    // sideToMove.
    const Side mover = pos.state.sideToMove ^ 1;
    if (!enPassantSquareFits(pos.state.epSquare, mover, pos.state.occupiedAll, pos.pieces[mover][Pawn]))
        r.fail("epSquare %d is not behind a pawn that has just stepped twice; ", pos.state.epSquare);
}

void checkStateAndKeys(Report& r) {
    if (pos.state.sideToMove != White && pos.state.sideToMove != Black)
        r.fail("sideToMove %d; ", pos.state.sideToMove);
    if (pos.state.epSquare < -1 || pos.state.epSquare > 63) r.fail("epSquare %d; ", pos.state.epSquare);
    if (pos.state.castleRights > 15) r.fail("castleRights %d; ", pos.state.castleRights);
    if (pos.stackTop < -1 || pos.stackTop >= GameStackSize) r.fail("stackTop %d; ", pos.stackTop);
    // ok covers the earlier checks as well, so even a material mismatch ends the work here.
    if (!r.ok) return;  // the checks below index tables with these fields
    checkCastlingAndEnPassant(r);
    // computeKeys leaves its results in the globals themselves, so the values under test are set
    // aside first.
    const uint64_t key = hashKey, pawns = pawnKey;
    computeKeys();
    if (hashKey != key)
        r.fail("hashKey %016llx, expected %016llx; ", (unsigned long long)key, (unsigned long long)hashKey);
    if (pawnKey != pawns)
        r.fail("pawnKey %016llx, expected %016llx; ", (unsigned long long)pawns, (unsigned long long)pawnKey);
    // Put back after a mismatch too, so that checking never changes the keys the engine goes on
    // with.
    hashKey = key;
    pawnKey = pawns;
}

}  // namespace

bool positionIsOk(char* whatDiffers, size_t size) {
    Report report{whatDiffers, size};
    // Ends the text at once, so a check that passes leaves an empty string and not the buffer's
    // old contents.
    if (whatDiffers && size) whatDiffers[0] = '\0';
    checkPieceSets(report);
    checkRotatedSets(report);
    checkBoardAndMaterial(report);
    checkStateAndKeys(report);
    return report.ok;
}
