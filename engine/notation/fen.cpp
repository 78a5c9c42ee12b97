// FEN in and out. A FEN is read into a staging record and checked completely; only a
// position that passes every check replaces the global one, which is then set up as a new
// game with that placement (so nothing of a refused text ever reaches the live position).
#include "engine/notation/fen.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/board/castling.h"
#include "engine/board/move.h"
#include "engine/board/placement_check.h"
#include "engine/board/position.h"
#include "engine/board/tables.h"

namespace {

constexpr const char* PieceLetters = " PNBRQK";
constexpr int MaxClockValue = 99999;  // keeps every written FEN inside FenBufferSize

// A position as read from the text, before it is allowed near the global one.
struct StagedPosition {
    Placement placement;
    int board[64] = {};
    int halfmove = 0;
    int fullmove = 1;
};

// The move clocks of the last FEN set-up. The engine itself keeps no clocks: its game
// stack starts empty after a set-up, so the FEN writer adds these to what the stack shows.
// They apply only while the current game is still the one that set-up started, which
// game-stack record 0 (the key of the game's first position) tells.
struct SetUpClocks {
    bool valid = false;
    uint64_t rootKey = 0;
    int halfmove = 0;
    int fullmove = 1;
    Side firstSide = White;
};
SetUpClocks setUpClocks;

bool refuse(char* reason, size_t reasonSize, const char* text) {
    if (reason != nullptr && reasonSize > 0) std::snprintf(reason, reasonSize, "%s", text);
    return false;
}

bool isFenSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Splits the text into at most maxFields fields; returns the number found, or -1 when there
// are more than maxFields.
int splitFields(const char* text, const char* fieldStart[], size_t fieldLength[], int maxFields) {
    int count = 0;
    const char* p = text;
    for (;;) {
        while (isFenSpace(*p)) ++p;
        if (*p == '\0') return count;
        if (count == maxFields) return -1;
        fieldStart[count] = p;
        while (*p != '\0' && !isFenSpace(*p)) ++p;
        fieldLength[count] = size_t(p - fieldStart[count]);
        ++count;
    }
}

int pieceTypeOfLetter(char c) {
    const char upper = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
    for (int type = Pawn; type <= King; ++type) {
        if (PieceLetters[type] == upper) return type;
    }
    return NoPiece;
}

const char* readPlacement(const char* field, size_t length, StagedPosition& staged) {
    int row = 7;
    int column = 0;
    for (size_t i = 0; i < length; ++i) {
        const char c = field[i];
        if (c == '/') {
            if (column < 8) return "a rank has fewer than 8 squares";
            if (row == 0) return "more than 8 ranks";
            --row;
            column = 0;
        } else if (c >= '1' && c <= '8') {
            column += c - '0';
            if (column > 8) return "a rank has more than 8 squares";
        } else {
            const int type = pieceTypeOfLetter(c);
            if (type == NoPiece) return "bad character in the piece placement";
            if (column >= 8) return "a rank has more than 8 squares";
            const Side side = (c >= 'a' && c <= 'z') ? Black : White;
            const Square s = makeSquare(row, column);
            staged.placement.pieces[side][type] |= setMask[s];
            staged.board[s] = type;
            ++column;
        }
    }
    if (row != 0) return "fewer than 8 ranks";
    if (column < 8) return "a rank has fewer than 8 squares";
    return nullptr;
}

const char* readSide(const char* field, size_t length, StagedPosition& staged) {
    if (length != 1 || (field[0] != 'w' && field[0] != 'b')) return "bad side to move";
    staged.placement.sideToMove = field[0] == 'w' ? White : Black;
    return nullptr;
}

const char* readCastling(const char* field, size_t length, StagedPosition& staged) {
    if (length == 1 && field[0] == '-') return nullptr;
    if (length > 4) return "bad castling rights";
    for (size_t i = 0; i < length; ++i) {
        const char* letter = std::strchr("KQkq", field[i]);
        if (field[i] == '\0' || letter == nullptr) return "bad castling rights";
        const int right = 1 << (letter - "KQkq");
        if ((staged.placement.castleRights & right) != 0) return "bad castling rights";
        staged.placement.castleRights |= right;
    }
    return nullptr;
}

const char* readEnPassant(const char* field, size_t length, StagedPosition& staged) {
    if (length == 1 && field[0] == '-') return nullptr;
    if (length != 2 || field[0] < 'a' || field[0] > 'h' || field[1] < '1' || field[1] > '8') {
        return "bad en-passant square";
    }
    staged.placement.epSquare = makeSquare(field[1] - '1', field[0] - 'a');
    return nullptr;
}

// Reads a clock of at most five digits.
bool readNumber(const char* field, size_t length, int& value) {
    if (length == 0 || length > 5) return false;
    value = 0;
    for (size_t i = 0; i < length; ++i) {
        if (field[i] < '0' || field[i] > '9') return false;
        value = value * 10 + (field[i] - '0');
    }
    return value <= MaxClockValue;
}

// A lenient read drops what the position cannot use instead of refusing the text for it.
void dropUnusable(Placement& placement, FenDrops& dropped) {
    dropped.castleRights = castleRightsWithoutPieces(placement);
    placement.castleRights &= ~dropped.castleRights;
    if (placement.epSquare != NoSquare && !enPassantUsable(placement)) {
        dropped.enPassant = placement.epSquare;
        placement.epSquare = NoSquare;
    }
}

// Reads and checks the text; with `dropped`, leniently (see setPositionFromLenientFen).
const char* readFen(const char* text, StagedPosition& staged, FenDrops* dropped) {
    const char* fieldStart[6];
    size_t fieldLength[6];
    const int count = splitFields(text, fieldStart, fieldLength, 6);
    if (count < 0) return "unexpected text after the fullmove number";
    static const char* const missing[4] = {"missing piece placement", "missing side to move",
                                           "missing castling rights", "missing en-passant square"};
    if (count < 4) return missing[count];
    if (const char* refusal = readPlacement(fieldStart[0], fieldLength[0], staged)) return refusal;
    if (const char* refusal = readSide(fieldStart[1], fieldLength[1], staged)) return refusal;
    if (const char* refusal = readCastling(fieldStart[2], fieldLength[2], staged)) return refusal;
    if (const char* refusal = readEnPassant(fieldStart[3], fieldLength[3], staged)) return refusal;
    if (count > 4 && !readNumber(fieldStart[4], fieldLength[4], staged.halfmove)) return "bad halfmove clock";
    if (count > 5 && !readNumber(fieldStart[5], fieldLength[5], staged.fullmove))
        return "bad fullmove number";
    if (staged.fullmove == 0) staged.fullmove = 1;  // some writers start counting at 0
    if (dropped != nullptr) dropUnusable(staged.placement, *dropped);
    return placementProblem(staged.placement);
}

// The draw rules give the same answer for every clock above 100 half-moves.
constexpr int HalfmovesCounted = 101;

// The derived move counts take a king and rooks on their home squares for unmoved; the
// castling rights say more: a king without either right, and a rook on a corner whose
// right is missing, have moved (so they earn no castling prospects).
void markPiecesWithoutRightsMoved() {
    for (Side side : {White, Black}) {
        const CastlingRule& kingSideRule = castlingRules[side][KingSideWing];
        const CastlingRule& queenSideRule = castlingRules[side][QueenSideWing];
        const int kingSide = kingSideRule.right, queenSide = queenSideRule.right;
        const int rights = pos.state.castleRights & (kingSide | queenSide);
        const Square king = kingSideRule.kingFrom;
        const Square kingRook = kingSideRule.rookFrom;
        const Square queenRook = queenSideRule.rookFrom;
        if (rights == 0 && pos.board[king] != NoPiece) pos.moveCount[king] = 1;
        if ((rights & kingSide) == 0 && pos.board[kingRook] != NoPiece) pos.moveCount[kingRook] = 1;
        if ((rights & queenSide) == 0 && pos.board[queenRook] != NoPiece) pos.moveCount[queenRook] = 1;
    }
}

// Replaces the global position with the staged one, as a new game with that placement.
void commitPosition(const StagedPosition& staged, bool keepHashTables) {
    newGameSetup();
    pos.state.occupied90 = pos.state.occupiedA1H8 = pos.state.occupiedA8H1 = 0;
    for (Side side : {White, Black}) {
        pos.state.material[side] = pos.state.pieceMaterial[side] = 0;
        for (int type = Pawn; type <= King; ++type) {
            pos.pieces[side][type] = staged.placement.pieces[side][type];
            if (type == King) continue;
            const int value = popCount(staged.placement.pieces[side][type]) * pieceValue[type];
            pos.state.material[side] = int16_t(pos.state.material[side] + value);
            if (type != Pawn) pos.state.pieceMaterial[side] = int16_t(pos.state.pieceMaterial[side] + value);
        }
        pos.state.kingSquare[side] = int16_t(firstOne(staged.placement.pieces[side][King]));
        pos.state.castled[side] = 0;
    }
    updateOccupancy();
    for (Square s = 0; s < 64; ++s) pos.board[s] = staged.board[s];
    fillRotatedOccupancy();
    pos.state.sideToMove = int16_t(staged.placement.sideToMove);
    pos.state.castleRights = uint16_t(staged.placement.castleRights);
    pos.state.epSquare = int16_t(staged.placement.epSquare);
    deriveFromPlacement();
    // A set-up is a new game: an empty stack and, unless kept, cleared hash tables.
    if (keepHashTables)
        resetGameHistory();
    else
        resetGameState();

    markPiecesWithoutRightsMoved();
    // The clock's half-moves were made before the first record: the draw rules count them
    // from a lastIrreversible below the stack, as if the last irreversible move had been
    // made that many plies before the set-up. Beyond HalfmovesCounted the rule's answer no
    // longer changes, so the value stays small enough for the records.
    lastIrreversible = -1 - std::min(staged.halfmove, HalfmovesCounted);

    setUpClocks = {true, hashKey, staged.halfmove, staged.fullmove, staged.placement.sideToMove};
    assert(positionIsOk());
}

// Whether the move of game-stack record i reset FEN's half-move clock: a capture or a pawn
// move (castling, which the engine's own lastIrreversible also counts, does not).
bool resetsHalfmoveClock(int i) {
    const UndoRecord& record = pos.gameStack[i];
    if ((record.move & (PieceTypeMask << CapturedShift)) != 0 || (record.move & EnPassantFlag) != 0)
        return true;
    const uint64_t pawnKeyAfter = i < pos.stackTop ? pos.gameStack[i + 1].pawnKey : pawnKey;
    return pawnKeyAfter != record.pawnKey;  // only pawn moves change the pawn key
}

// Half-moves since the last capture or pawn move, counting those before the set-up.
int halfmoveClock(const SetUpClocks& origin) {
    for (int i = pos.stackTop; i >= 0; --i)
        if (resetsHalfmoveClock(i)) return pos.stackTop - i;
    return origin.halfmove + pos.stackTop + 1;
}

void writePlacement(char*& out) {
    for (int row = 7; row >= 0; --row) {
        int empty = 0;
        for (int column = 0; column < 8; ++column) {
            const Square s = makeSquare(row, column);
            const int type = pos.board[s];
            if (type == NoPiece) {
                ++empty;
                continue;
            }
            if (empty > 0) *out++ = char('0' + empty);
            empty = 0;
            const bool black = (pos.state.occupied[Black] & setMask[s]) != 0;
            *out++ = black ? char(PieceLetters[type] + 32) : PieceLetters[type];
        }
        if (empty > 0) *out++ = char('0' + empty);
        if (row > 0) *out++ = '/';
    }
}

}  // namespace

namespace {

bool setUpFromText(const char* text, FenDrops* dropped, char* reason, size_t reasonSize,
                   bool keepHashTables) {
    if (text == nullptr) return refuse(reason, reasonSize, "missing piece placement");
    StagedPosition staged;
    if (const char* refusal = readFen(text, staged, dropped)) return refuse(reason, reasonSize, refusal);
    commitPosition(staged, keepHashTables);
    if (reason != nullptr && reasonSize > 0) reason[0] = '\0';
    return true;
}

}  // namespace

bool setPositionFromFen(const char* text, char* reason, size_t reasonSize, bool keepHashTables) {
    return setUpFromText(text, nullptr, reason, reasonSize, keepHashTables);
}

bool setPositionFromLenientFen(const char* text, FenDrops& dropped, char* reason, size_t reasonSize,
                               bool keepHashTables) {
    dropped = FenDrops{};
    const bool accepted = setUpFromText(text, &dropped, reason, reasonSize, keepHashTables);
    if (!accepted) dropped = FenDrops{};
    return accepted;
}

void positionToFen(char* out) {
    char* p = out;
    writePlacement(p);
    *p++ = ' ';
    *p++ = pos.state.sideToMove == White ? 'w' : 'b';
    *p++ = ' ';
    if (pos.state.castleRights == 0) *p++ = '-';
    for (int i = 0; i < 4; ++i) {
        if ((pos.state.castleRights & (1 << i)) != 0) *p++ = "KQkq"[i];
    }
    *p++ = ' ';
    if (pos.state.epSquare == NoSquare) {
        *p++ = '-';
    } else {
        *p++ = char('a' + columnOf(pos.state.epSquare));
        *p++ = char('1' + rowOf(pos.state.epSquare));
    }

    const bool sameGame = setUpClocks.valid && pos.gameStack[0].hashKey == setUpClocks.rootKey;
    const SetUpClocks origin = sameGame ? setUpClocks : SetUpClocks{};
    const int plies = pos.stackTop + 1;
    const int halfmove = halfmoveClock(origin);
    const int fullmove = origin.fullmove + (plies + (origin.firstSide == Black ? 1 : 0)) / 2;
    const size_t used = size_t(p - out);
    std::snprintf(p, FenBufferSize - used, " %d %d", halfmove, fullmove);
}
