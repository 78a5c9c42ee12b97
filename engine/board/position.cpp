// The global position, the values kept beside it, and the operations that start a game.
#include "engine/board/position.h"

#include <cstring>

#include "engine/board/move.h"
#include "engine/board/squares.h"
#include "engine/board/table_builders.h"
#include "engine/board/tables.h"

// Holds the live game and brings it to a consistent start. newGameSetup builds everything from the
// piece sets, while deriveFromPlacement refreshes the keys, move counts and phase once a placement
// has been written into the position. From then on make and unmake carry the same values forward
// by differences, so an error left here would persist through the game. The history is reset
// separately, with a hook for clearing tables owned elsewhere.
Position pos;
uint64_t hashKey;
// Covers the pawns of both sides alone, without side to move, castling or en-passant keys.
uint64_t pawnKey;
// Stack index of the latest capture, pawn move or castling.
int32_t lastIrreversible;
int32_t gamePhase;

namespace {

void clearNothing() {}
// Holds a callable function from the start, so resetGameState can call it without a null test.
GameTablesClearer clearGameTables = clearNothing;

void placeInitialPieces() {
    // Rank 1 and rank 8 hold the same piece types; the pawns stand on ranks 2 and 7.
    for (Square s = 0; s < 8; ++s) {
        // For s = 4 this places the kings on e1 and e8 (60) and pawns on e2 (12) and e7 (52). Bits
        // are only added, so the sets must be empty beforehand.
        const PieceType type = initialBoard[s];
        pos.pieces[White][type] |= setMask[s];
        pos.pieces[Black][type] |= setMask[s + 56];
        pos.pieces[White][Pawn] |= setMask[s + 8];
        pos.pieces[Black][Pawn] |= setMask[s + 48];
    }
}

void fillBoardFromPieces() {
    for (Square s = 0; s < 64; ++s) pos.board[s] = NoPiece;
    for (PieceType type = Pawn; type <= King; ++type)
        for (Bitboard b = pos.pieces[White][type] | pos.pieces[Black][type]; b; b &= clearMask[firstOne(b)])
            pos.board[firstOne(b)] = type;
}

// A piece that is not the type the initial position has on its square must have moved.
void fillMoveCountsFromBoard() {
    // The board stores types without colours, so a white rook on a8 also counts as unmoved.
    for (Square s = 0; s < 64; ++s)
        pos.moveCount[s] = pos.board[s] != NoPiece && pos.board[s] != initialBoard[s] ? 1 : 0;
}

}  // namespace

// Adds bits without clearing, so the three rotated sets must be zero and occupiedAll current
// before the call.
void fillRotatedOccupancy() {
    for (Bitboard b = pos.state.occupiedAll; b; b &= clearMask[firstOne(b)]) {
        const Square s = firstOne(b);
        pos.state.occupied90 |= setMask90[s];
        pos.state.occupiedA1H8 |= setMaskA1H8[s];
        pos.state.occupiedA8H1 |= setMaskA8H1[s];
    }
}

void newGameSetup() {
    std::memset(static_cast<void*>(&pos), 0, PositionHeadSize);
    placeInitialPieces();
    buildBoardRegions();
    pos.state.castleRights = WhiteKingSide | WhiteQueenSide | BlackKingSide | BlackQueenSide;
    pos.state.sideToMove = White;
    pos.state.epSquare = NoSquare;
    pos.state.kingSquare[White] = sq::E1;
    pos.state.kingSquare[Black] = sq::E8;
    // Make increments the index before storing, so the first record lands in slot 0.
    pos.stackTop = -1;
    lastIrreversible = 0;
    pos.computerSide = Black;
    // Rights, side to move and en-passant square all enter the key, so they are set before this
    // call.
    computeKeys();
    pos.gameStack[0].hashKey = hashKey;
    for (Side side = White; side <= Black; ++side) {
        pos.state.pieceMaterial[side] = 3600;
        // The difference of 800 is eight pawns at 100 each; pieceMaterial leaves pawns out.
        pos.state.material[side] = 4400;
    }
    // The order matters: the rotated sets are filled from occupiedAll, and the move counts from
    // the board.
    updateOccupancy();
    fillBoardFromPieces();
    fillMoveCountsFromBoard();
    fillRotatedOccupancy();
    plyMoves[0] = moveStore;
    plyMoves[1] = moveStore;
    setSearchFlags(UseHashTable | UseNullMove);
    pos.state.castled[White] = 0;
    pos.state.castled[Black] = 0;
    gamePhase = gamePhaseOfMaterial();
    // The table sizes are left alone: hashTableSize and hashTableMask always describe the
    // transposition tables actually allocated (DefaultHashTableSize unless memory was short),
    // and the pawn-hash tables have their fixed PawnHashTableMask.
}

// Expects the piece sets, the board and the state fields to be filled in already; occupancy and
// the stack index are left as they are.
void deriveFromPlacement() {
    computeKeys();
    pos.gameStack[0].hashKey = hashKey;
    fillMoveCountsFromBoard();
    gamePhase = gamePhaseOfMaterial();
}

void resetGameHistory() {
    clearSearchFlags(GameOver);
    lastIrreversible = 0;
    pos.stackTop = -1;
    // Slot 0 holds the key of the starting position even while the stack is empty; the first make
    // stores that same key there again. hashKey must therefore be current on entry.
    pos.gameStack[0].hashKey = hashKey;
}

void setGameTablesClearer(GameTablesClearer clear) {
    // Passing null restores the function that does nothing.
    clearGameTables = clear ? clear : clearNothing;
}

void resetGameState() {
    resetGameHistory();
    clearGameTables();
}

void computeKeys() {
    uint64_t key = 0, pawns = 0;
    for (Side side = White; side <= Black; ++side)
        for (PieceType type = Pawn; type <= King; ++type)
            for (Bitboard b = pos.pieces[side][type]; b; b &= clearMask[firstOne(b)]) {
                key ^= pieceKeys[side][type][firstOne(b)];
                if (type == Pawn) pawns ^= pieceKeys[side][type][firstOne(b)];
            }
    // The key goes in whether or not a capture is possible, matching what make does after a double
    // step.
    if (pos.state.epSquare >= 0) key ^= epKeys[pos.state.epSquare];
    // Bit i of the rights belongs to castleKeys[i], the same pairing dropCastleRights relies on.
    for (int i = 0; i < 4; ++i)
        if (pos.state.castleRights & (1 << i)) key ^= castleKeys[i];
    if (pos.state.sideToMove == Black) key ^= sideKey;
    hashKey = key;
    pawnKey = pawns;
}

// Rebuilds the plain sets from the pieces; the rotated sets need fillRotatedOccupancy afterwards.
void updateOccupancy() {
    for (Side side = White; side <= Black; ++side) {
        const Bitboard* p = pos.pieces[side];
        pos.state.occupied[side] = p[Pawn] | p[Knight] | p[Bishop] | p[Rook] | p[Queen] | p[King];
    }
    pos.state.occupiedAll = pos.state.occupied[White] | pos.state.occupied[Black];
}
