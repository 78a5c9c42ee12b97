// Text to move. The text is reduced to a working copy without capture, check and promotion
// marks and without white space; then the forms below are tried in a fixed order and the
// first whose pattern fits decides (a later form is never tried). Every form ends in a
// lookup in the freshly generated list of legal moves, so whatever the text says, only a
// legal move can come out.
#include "engine/notation/notation.h"

#include "engine/board/chess_engine.h"
#include "engine/board/colour.h"
#include "engine/board/makemove.h"
#include "engine/board/tables.h"

namespace {

constexpr const char* PromotionLetters = " PNBRQK";
constexpr const char* PieceMoveLetters = "NBRQK";

struct WorkingCopy {
    char text[MoveTextCapacity + 1];
    size_t length;
    // Characters past the end read as 0, which is neither a file, a rank nor a letter.
    char at(size_t i) const { return i < length ? text[i] : '\0'; }
};

bool isFile(char c) {
    return c >= 'a' && c <= 'h';
}
bool isRank(char c) {
    return c >= '1' && c <= '8';
}
bool isLeftOut(char c) {
    return c == 'x' || c == '+' || c == '=' || c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
           c == '\r';
}
char upperCase(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
Square squareOf(char file, char rank) {
    return makeSquare(rank - '1', file - 'a');
}
bool ownPieceOn(Square s, Side side, PieceType type) {
    return pos.board[s] == type && (pos.state.occupied[side] & setMask[s]) != 0;
}

// Fills the working copy; false when the text does not fit it.
bool makeWorkingCopy(const char* text, WorkingCopy& copy) {
    copy.length = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (isLeftOut(*p)) continue;
        if (copy.length == MoveTextCapacity) return false;
        copy.text[copy.length++] = *p;
    }
    copy.text[copy.length] = '\0';
    if (copy.length > 0) {
        const char last = copy.text[copy.length - 1];
        if (last == '+' || last == '#' || last == '=') copy.text[--copy.length] = '\0';
    }
    return true;
}

bool copyIs(const WorkingCopy& copy, const char* a, const char* b, const char* c) {
    auto same = [&copy](const char* word) {
        size_t i = 0;
        while (word[i] != '\0' && i < copy.length && word[i] == copy.text[i]) ++i;
        return word[i] == '\0' && i == copy.length;
    };
    return same(a) || same(b) || same(c);
}

// The king's castling move. Only a move that really castles is taken: the king-side text
// must not turn into, say, a rook standing on e1 that can go to g1.
const ScoredMove* castlingMove(bool kingSide) {
    const Square from = castlingRules[pos.state.sideToMove][KingSideWing].kingFrom;
    const ScoredMove* entry = findMove(1, from, from + (kingSide ? 2 : -2), ' ');
    return entry != nullptr && isCastling(entry->move) ? entry : nullptr;
}

const ScoredMove* coordinateMove(const WorkingCopy& copy) {
    const char promotion = copy.length == 5 ? copy.at(4) : ' ';
    return findMove(1, squareOf(copy.at(0), copy.at(1)), squareOf(copy.at(2), copy.at(3)), promotion);
}

const ScoredMove* pawnPush(const WorkingCopy& copy) {
    const Side us = pos.state.sideToMove;
    const Square to = squareOf(copy.at(0), copy.at(1));
    const Square oneBehind = to - forwardStep(us);
    if (oneBehind < 0 || oneBehind > 63) return nullptr;
    if (ownPieceOn(oneBehind, us, Pawn))
        return findMove(1, oneBehind, to, copy.length == 2 ? ' ' : copy.at(2));
    const Square twoBehind = oneBehind - forwardStep(us);
    if (twoBehind < 0 || twoBehind > 63 || !ownPieceOn(twoBehind, us, Pawn)) return nullptr;
    return findMove(1, twoBehind, to, ' ');
}

// A pawn capture names two neighbouring files; anything else (ee5, ah) is no capture.
bool neighbourFilesNamed(const WorkingCopy& copy) {
    const int step = copy.at(1) - copy.at(0);
    return step == 1 || step == -1;
}

// ed5: the pawn on file e one rank behind d5 takes there.
const ScoredMove* pawnCapture(const WorkingCopy& copy) {
    if (!neighbourFilesNamed(copy)) return nullptr;
    const Side us = pos.state.sideToMove;
    const Square to = squareOf(copy.at(1), copy.at(2));
    const Square from = to - forwardStep(us) + (copy.at(0) - copy.at(1));
    if (from < 0 || from > 63 || !ownPieceOn(from, us, Pawn)) return nullptr;
    return findMove(1, from, to, copy.length == 4 ? copy.at(3) : ' ');
}

// ed: the pawns on file e that can take toward file d; exactly one target must be left.
const ScoredMove* pawnCaptureByFiles(const WorkingCopy& copy) {
    if (!neighbourFilesNamed(copy)) return nullptr;
    const Side us = pos.state.sideToMove;
    const int sideways = copy.at(1) > copy.at(0) ? 1 : -1;
    const int fromColumn = copy.at(0) - 'a';
    Bitboard pawns = pos.pieces[us][Pawn] & fileMask[fromColumn];
    int targets = 0;
    Square target = NoSquare;
    while (pawns != 0) {
        const Square s = firstOne(pawns);
        pawns &= clearMask[s];
        const Square reached = s + forwardStep(us) + sideways;
        if (reached < 0 || reached > 63) continue;
        if ((pos.state.occupied[us ^ 1] & setMask[reached]) != 0 || reached == pos.state.epSquare) {
            ++targets;
            target = reached;
        }
    }
    if (targets != 1) return nullptr;
    return findMove(1, target - forwardStep(us) - sideways, target, copy.length == 3 ? copy.at(2) : ' ');
}

// Nf3, Nbd2, N1d2, Qh4e1: the piece letter, an optional origin file, rank or square, and
// the target. Exactly one piece of that type may be able to go there.
const ScoredMove* pieceMove(const WorkingCopy& copy, PieceType type) {
    const char c1 = copy.at(1), c2 = copy.at(2), c3 = copy.at(3), c4 = copy.at(4);
    Bitboard candidates = pos.pieces[pos.state.sideToMove][type];
    Square to = NoSquare;
    if (isRank(c1)) {
        if (!isFile(c2) || !isRank(c3)) return nullptr;
        candidates &= rankMask[c1 - '1'];
        to = squareOf(c2, c3);
    } else if (isFile(c1) && isRank(c2) && isFile(c3) && isRank(c4)) {
        candidates &= setMask[squareOf(c1, c2)];  // origin given as a whole square
        to = squareOf(c3, c4);
    } else if (isFile(c1) && isFile(c2)) {
        if (!isRank(c3)) return nullptr;
        candidates &= fileMask[c1 - 'a'];
        to = squareOf(c2, c3);
    } else if (isFile(c1) && isRank(c2)) {
        if (c3 == '-') return nullptr;  // Ng1-f3: the coordinate form with a dash is refused
        to = squareOf(c1, c2);
    } else {
        return nullptr;
    }
    const ScoredMove* found = nullptr;
    int matches = 0;
    while (candidates != 0) {
        const Square from = firstOne(candidates);
        candidates &= clearMask[from];
        if (const ScoredMove* entry = findMove(1, from, to, ' ')) {
            found = entry;
            ++matches;
        }
    }
    return matches == 1 ? found : nullptr;
}

int pieceMoveType(char c) {
    for (int i = 0; PieceMoveLetters[i] != '\0'; ++i) {
        if (PieceMoveLetters[i] == c) return Knight + i;
    }
    return NoPiece;
}

const ScoredMove* matchForms(const WorkingCopy& copy) {
    if (copyIs(copy, "O-O", "o-o", "0-0")) return castlingMove(true);
    if (copyIs(copy, "O-O-O", "o-o-o", "0-0-0")) return castlingMove(false);
    const char c0 = copy.at(0), c1 = copy.at(1), c2 = copy.at(2), c3 = copy.at(3);
    if (isFile(c0)) {
        if (isRank(c1) && isFile(c2) && isRank(c3)) return coordinateMove(copy);
        if (isRank(c1)) return pawnPush(copy);
        if (isFile(c1) && isRank(c2)) return pawnCapture(copy);
        if (isFile(c1)) return pawnCaptureByFiles(copy);
        return nullptr;
    }
    const PieceType type = pieceMoveType(c0);
    return type != NoPiece ? pieceMove(copy, type) : nullptr;
}

}  // namespace

const ScoredMove* findMove(int ply, Square from, Square to, char promotionChar) {
    if (from < 0 || from > 63 || to < 0 || to > 63) return nullptr;
    const Move fromTo = Move(from * 64 + to);
    const char promotion = upperCase(promotionChar);
    for (const ScoredMove* entry = plyMoves[ply]; entry < plyMoves[ply + 1]; ++entry) {
        if ((entry->move & FromToMask) == fromTo &&
            PromotionLetters[movePromotion(entry->move)] == promotion) {
            return entry;
        }
    }
    return nullptr;
}

const ScoredMove* parseMove(const char* text) {
    startPly(1);
    generateAllMoves(1);
    removeIllegalMoves(1);
    if (text == nullptr) return nullptr;
    WorkingCopy copy;
    if (!makeWorkingCopy(text, copy) || copy.length == 0) return nullptr;
    return matchForms(copy);
}

int checkMoveText(ChessEngine& engine, const char* text) {
    const ScoredMove* entry = parseMove(text);
    if (entry == nullptr) return MoveTextRefused;
    engine.lastMove = int32_t(entry->move);
    return MoveTextAccepted;
}

int enterMoveText(ChessEngine&, const char* text) {
    if (!canMakeGameMove()) return MoveTextRefused;
    const ScoredMove* entry = parseMove(text);
    if (entry == nullptr) return MoveTextRefused;
    Move move = entry->move;
    makeMove(pos.state.sideToMove, move);
    return MoveTextAccepted;
}
