#include "engine/search/ordering.h"
#include "engine/board/colour.h"

#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/board/attacks.h"
#include "engine/board/castling.h"
#include "engine/board/squares.h"
#include "engine/board/tables.h"
#include "engine/eval/exchange.h"
#include "engine/search/search_state.h"

int32_t history[2][4096];
Move killer1[MaxPly + 1];
Move killer2[MaxPly + 1];
Move hashMoveAt[MaxPly + 1];
int16_t pickStage[MaxPly + 1];
ScoredMove* pickCursor[MaxPly + 2];
ScoredMove* evasionCursor[MaxPly + 2];

namespace {

// Evasion scores below the hash move's 0: captures and promotions from 2000 above the lowest
// score up by their material gain, killers at 1000 above it, every other move at the lowest.
constexpr int32_t EvasionCaptureBase = 2000 - ScoreMax;
constexpr int32_t EvasionKillerScore = 1000 - ScoreMax;

// A quiet castling move is ordered this much above its history and centre terms.
constexpr int32_t CastlingOrderBonus = 500;
// Root moves: captures and promotions from this below their gain, other moves further below.
constexpr int32_t RootCaptureOffset = 1000;
constexpr int32_t RootQuietOffset = 3000;
// The capture stage's scores count the exchange value this many times, plus the victim.
constexpr int32_t CaptureExchangeWeight = 12;

// The order in which pickMove draws its moves, top to bottom. Each stage hands over to the
// next one when it has nothing (more) to give.
constexpr PickStageCode pickSequence[] = {
    PickStart,  // the hash move
    PickGenerateCaptures,
    PickCaptures,  // good and bad captures alike, best exchange first
    PickKiller1,
    PickKiller2,
    PickGenerateQuiet,
    PickQuiet,
    PickDone,
};

struct StageSuccessors {
    PickStageCode next[PickQuiet + 1] = {};
    constexpr StageSuccessors() {
        for (unsigned i = 0; i + 1 < sizeof(pickSequence) / sizeof(pickSequence[0]); ++i)
            next[pickSequence[i]] = pickSequence[i + 1];
    }
};
constexpr StageSuccessors stageSuccessors;

inline void advanceStage(int ply) {
    pickStage[ply] = stageSuccessors.next[pickStage[ply]];
}

// Far enough below the int32 limit that adding any score term cannot overflow.
constexpr int32_t HistoryLimit = 1 << 28;

// Moves toward the centre score higher: distance of the origin from d5 minus the distance of
// the target from e4 (as manhattanDistance counts them), by from * 64 + to.
constexpr int manhattan(Square a, Square b) {
    int rows = rowOf(a) - rowOf(b), columns = columnOf(a) - columnOf(b);
    return (rows < 0 ? -rows : rows) + (columns < 0 ? -columns : columns);
}
struct CentreTable {
    int16_t term[4096] = {};
    constexpr CentreTable() {
        for (Square from = 0; from < 64; ++from)
            for (Square to = 0; to < 64; ++to)
                term[from * 64 + to] = int16_t(manhattan(from, sq::D5) - manhattan(to, sq::E4));
    }
};
constexpr CentreTable centreTable;

inline int centreTerm(Move m) {
    return centreTable.term[m & FromToMask];
}

// 50 for a pawn move after which no enemy pawn stands in front of the pawn or beside its path.
inline int passedPawnTerm(Move m, Side us) {
    if (pos.board[moveFrom(m)] != Pawn) return 0;
    return (passedMask[us][moveTo(m)] & pos.pieces[us ^ 1][Pawn]) ? 0 : 50;
}

inline ScoredMove* appendEntry(int ply, Move m) {
    ScoredMove* entry = plyMoves[ply + 1]++;
    entry->move = m;
    entry->score = 0;
    return entry;
}

inline Move identity(Move m) {
    return m & MoveIdentityMask;
}

// A killer is a quiet move; where the same word would capture here, the capture stages
// produce it, so it is not offered a second time.
inline bool killerPlayableHere(Move killer) {
    return !isEnPassant(killer) && !movePromotion(killer) && pos.board[moveTo(killer)] == NoPiece &&
           isPseudoLegal(killer);
}

bool tryKiller(Move killer, int ply, ScoredMove*& out) {
    if (!killer || killer == hashMoveAt[ply] || !killerPlayableHere(killer)) return false;
    out = appendEntry(ply, killer);
    return true;
}

int pawnMoveIsPseudoLegal(Move m, Side us, Square from, Square to) {
    bool lastRank = relativeRow(us, to) == Rank8;
    // A pawn that reaches the last rank promotes, and only then.
    if (lastRank != (movePromotion(m) != NoPiece)) return 0;
    Bitboard enemies = pos.state.occupied[us ^ 1];
    if (isEnPassant(m) && pos.state.epSquare >= 0) enemies |= setMask[pos.state.epSquare];
    if (stepAttacks[pawnAttackKind[us]][from] & enemies & setMask[to]) return 1;
    if (isEnPassant(m)) return 0;
    int forward = forwardStep(us);
    if (to == from + forward) return (pos.state.occupiedAll & setMask[to]) ? 0 : 1;
    if (to == from + 2 * forward && relativeRow(us, from) == Rank2)
        return (pathTo[from][to] & pos.state.occupiedAll) ? 0 : 1;
    return 0;
}

// Castling from e1 or e8 as the fixed castling words, with its path open.
int castlingIsPseudoLegal(Move m, Side us) {
    for (const CastlingRule& rule : castlingRules[us])
        if (m == rule.move) return castlingPathOpen(us, rule) ? 1 : 0;
    return 0;
}

// selectBest for the list that ends at `end`.
inline void selectBestBefore(ScoredMove* entry, ScoredMove* end) {
    ScoredMove* best = entry;
    int32_t bestScore = entry->score;
    // Written without branches: the comparisons are as good as random.
    for (ScoredMove* e = entry + 1; e < end; ++e) {
        int32_t score = e->score;
        bool better = score > bestScore;
        bestScore = better ? score : bestScore;
        best = better ? e : best;
    }
    if (best != entry) std::swap(*best, *entry);
}

// The quiet stage hands its list out in the order of repeated selectBest calls, and nearly
// every list is handed out to its end, so the whole order is made when the list is: each
// place in turn receives the first entry of the greatest score among those left, by an
// exchange with the entry standing there. The scan for it runs over keys, the score times 64
// plus 63 minus the entry's place: all different, and the greatest is the first entry of the
// greatest score, so the scan is a plain maximum that reads several at a time and tells the
// place by itself. Floats hold the keys exactly while the history counters stay below 2^17,
// doubles always; a list of more than 64 entries is ordered by its scores.
constexpr int QuietKeyPlaces = 64;
constexpr uint32_t FloatKeyHistoryLimit = 1u << 17;

#if defined(__SSE2__)
// The greatest of keys[0 .. n), n > 0, where keys[n .. n + 3) lie below every key.
inline int greatestKey(const float* keys, int n) {
    __m128 top = _mm_loadu_ps(keys);
    for (const float* p = keys + 4; p < keys + n; p += 4) top = _mm_max_ps(top, _mm_loadu_ps(p));
    top = _mm_max_ps(top, _mm_shuffle_ps(top, top, 0x4E));
    top = _mm_max_ps(top, _mm_shuffle_ps(top, top, 0xB1));
    return _mm_cvttss_si32(top);
}

inline int greatestKey(const double* keys, int n) {
    __m128d top = _mm_max_pd(_mm_loadu_pd(keys), _mm_loadu_pd(keys + 2));
    for (const double* p = keys + 4; p < keys + n; p += 4)
        top = _mm_max_pd(top, _mm_max_pd(_mm_loadu_pd(p), _mm_loadu_pd(p + 2)));
    top = _mm_max_pd(top, _mm_shuffle_pd(top, top, 1));
    return int(int64_t(_mm_cvtsd_f64(top)));
}

// The selection order of the scored list first .. first + n, n <= QuietKeyPlaces.
template <typename Key>
void orderByKeys(ScoredMove* first, int n) {
    alignas(16) Key keys[QuietKeyPlaces + 4];
    for (int i = 0; i < n; ++i)
        keys[i] = Key(int64_t(first[i].score) * QuietKeyPlaces + (QuietKeyPlaces - 1 - i));
    for (int i = n; i < n + 3; ++i) keys[i] = Key(-1e30);  // the chunks may run past the end
    for (int i = 0; i + 1 < n; ++i) {
        const int best = QuietKeyPlaces - 1 - (greatestKey(keys + i, n - i) & (QuietKeyPlaces - 1));
        if (best != i) {
            std::swap(first[best], first[i]);
            keys[best] = keys[i] - Key(best - i);  // the entry from place i now stands at best
        }
    }
}
#endif

// Scores the quiet moves first .. end and puts them in the order of the picks.
void orderQuietMoves(ScoredMove* first, ScoredMove* end, Side us) {
    uint32_t historyBits = 0;  // history counters are never negative
    for (ScoredMove* e = first; e < end; ++e) {
        const Move m = e->move;
        const int32_t counter = history[us][m & FromToMask];
        historyBits |= uint32_t(counter);
        e->score = counter + centreTerm(m) + (isCastling(m) ? CastlingOrderBonus : 0);
    }
    const int n = int(end - first);
#if defined(__SSE2__)
    if (n <= QuietKeyPlaces) {
        if (historyBits < FloatKeyHistoryLimit)
            orderByKeys<float>(first, n);
        else
            orderByKeys<double>(first, n);
        return;
    }
#endif
    (void)historyBits;
    (void)n;
    for (ScoredMove* e = first; e + 1 < end; ++e) selectBestBefore(e, end);
}

}  // namespace

void clearMoveOrdering() {
    for (auto& side : history)
        for (auto& counter : side) counter = 0;
    for (int ply = 0; ply <= MaxPly; ++ply) killer1[ply] = killer2[ply] = 0;
}

void addHistory(Side side, Move move, int depth) {
    int plies = depth / OnePly;
    int32_t& counter = history[side][move & FromToMask];
    int32_t raised = counter + plies * plies;
    counter = raised < HistoryLimit ? raised : HistoryLimit;
}

void rewardBestMove(Side side, int ply, Move best, int depth) {
    addHistory(side, best, depth);
    if (best & TacticalMask) return;
    Move m = identity(best);
    if (!killer1[ply])
        killer1[ply] = m;
    else if (m != killer1[ply])
        killer2[ply] = m;
}

int isPseudoLegal(Move m) {
    // Only identity words can be made safely: make fills in the captured field itself.
    if (m & ~MoveIdentityMask) return 0;
    Side us = pos.state.sideToMove;
    Square from = moveFrom(m);
    Square to = moveTo(m);
    if (!(pos.state.occupied[us] & setMask[from]) || (pos.state.occupied[us] & setMask[to])) return 0;
    PieceType p = pos.board[from];
    if ((movePromotion(m) || isEnPassant(m)) && p != Pawn) return 0;
    if (isEnPassant(m) && to != pos.state.epSquare) return 0;
    if (isCastling(m) && p != King) return 0;
    switch (p) {
        case Pawn:
            return pawnMoveIsPseudoLegal(m, us, from, to);
        case King:
            if (stepAttacks[King][from] & setMask[to]) return isCastling(m) ? 0 : 1;
            return castlingIsPseudoLegal(m, us);
        default:
            if (!(stepAttacks[p][from] & setMask[to])) return 0;
            if (isSlider[p] && (pathTo[from][to] & clearMask[to] & pos.state.occupiedAll)) return 0;
            return 1;
    }
}

void selectBest(ScoredMove* entry, int ply) {
    selectBestBefore(entry, plyMoves[ply + 1]);
}

void orderRootMoves() {
    Side us = pos.state.sideToMove;
    for (ScoredMove* e = plyMoves[1]; e < plyMoves[2]; ++e) {
        Move m = e->move;
        int attacker = pieceValue[pos.board[moveFrom(m)]];
        PieceType captured = pos.board[moveTo(m)];
        int score;
        if (captured || movePromotion(m)) {
            score = attacker < pieceValue[captured] ? pieceValue[captured] - attacker - RootCaptureOffset
                                                    : staticExchange(m) - RootCaptureOffset;
        } else {
            score = staticExchange(m) - RootQuietOffset;
        }
        e->score = score + centreTerm(m) + passedPawnTerm(m, us);
    }
}

namespace {

// Lists whose exchange values are found only as the picks need them hold, in place of a score
// s, 2s when it is exact and 2b + 1 for an upper bound b; the values compare without the low
// bit. selectBest for such a list: the first of the greatest values is the entry sought once
// its value is exact, as every entry before it is lower and every one after it at most as
// high, bounds included. A bound found there is replaced by `exactScore` of its move; unless
// that is lower, the entry stays the first of the greatest, else the scan is made again.
template <typename ExactScore>
inline void selectBestOfBounds(ScoredMove* entry, ScoredMove* end, ExactScore exactScore) {
    ScoredMove* best;
    for (;;) {
        best = entry;
        int32_t bestValue = entry->score | 1;
        for (ScoredMove* e = entry + 1; e < end; ++e) {
            int32_t value = e->score | 1;
            bool better = value > bestValue;
            bestValue = better ? value : bestValue;
            best = better ? e : best;
        }
        if (!(best->score & 1)) break;
        int32_t score = 2 * exactScore(best->move);
        best->score = score;
        if ((score | 1) == bestValue) break;
    }
    if (best != entry) std::swap(*best, *entry);
}

}  // namespace

int boundQuiescenceCaptures(int ply, int32_t delta) {
    int reaching = 0;
    for (ScoredMove* e = plyMoves[ply]; e < plyMoves[ply + 1]; ++e) {
        Move m = e->move;
        int attacker = pieceValue[pos.board[moveFrom(m)]];
        int victim = pieceValue[pos.board[moveTo(m)]];
        int32_t first = firstCaptureGain(m);
        e->score = attacker < victim ? 2 * (victim - attacker) : 2 * first + 1;
        reaching += first >= delta;
    }
    return reaching;
}

namespace {

// Out of line: the exchange loop keeps its values in registers of its own.
__attribute__((noinline)) int32_t quiescenceExchangeScore(Move m, Side us) {
    int exchange = exchangeGain(m, us, exchangeSliders(), -1);  // only its sign matters when it loses
    return exchange < 0 ? -ScoreMax : exchange;
}

}  // namespace

void selectBestQuiescenceCapture(ScoredMove* entry, int ply) {
    const Side us = pos.state.sideToMove;
    selectBestOfBounds(entry, plyMoves[ply + 1], [us](Move m) { return quiescenceExchangeScore(m, us); });
    entry->score /= 2;  // exact, and even
}

void scoreEvasions(int ply) {
    Side us = pos.state.sideToMove;
    for (ScoredMove* e = plyMoves[ply]; e < plyMoves[ply + 1]; ++e) {
        Move m = e->move;
        Move id = identity(m);
        int score = -ScoreMax;
        if (id == hashMoveAt[ply]) {
            score = 0;
        } else if (pos.board[moveTo(m)] || movePromotion(m)) {
            score = pieceValue[movePromotion(m)] + pieceValue[pos.board[moveTo(m)]] -
                    pieceValue[pos.board[moveFrom(m)]] + EvasionCaptureBase;
        } else if (id == killer1[ply] || id == killer2[ply] ||
                   (ply > 2 && (id == killer1[ply - 2] || id == killer2[ply - 2]))) {
            score = EvasionKillerScore;
        }
        e->score = score + centreTerm(m) + history[us][m & FromToMask] + passedPawnTerm(m, us);
    }
}

namespace {

// The capture stage's scores: CaptureExchangeWeight times the exchange value plus the victim. They are
// found only as far as the picks need them (selectBestOfBounds). The list first holds an upper
// bound of each score: the exchange never gains more than its first capture.
inline int32_t captureScoreBound(Move m) {
    return CaptureExchangeWeight * firstCaptureGain(m) + pieceValue[pos.board[moveTo(m)]];
}

void boundCaptures(ScoredMove* first, ScoredMove* end) {
    for (ScoredMove* e = first; e < end; ++e) e->score = 2 * captureScoreBound(e->move) + 1;
}

// Out of line, so that the exchange loop keeps its values in registers of its own.
__attribute__((noinline)) int32_t captureScore(Move m, Side us) {
    return CaptureExchangeWeight * exchangeGain(m, us, exchangeSliders(), INT32_MIN) +
           pieceValue[pos.board[moveTo(m)]];
}

// selectBest for the capture stage. The last entry is the one left, whatever its score. A
// picked entry keeps its score in the listed form.
inline void selectBestCapture(ScoredMove* entry, ScoredMove* end, Side us) {
    if (end - entry == 1) return;
    selectBestOfBounds(entry, end, [us](Move m) { return captureScore(m, us); });
}

// Whether the order of the captures first .. end matters: the stage hands out all but the
// hash move, and one capture comes out the same whatever the scores say.
inline bool capturesNeedOrder(const ScoredMove* first, const ScoredMove* end, Move hashMove) {
    switch (end - first) {
        case 0:
        case 1:
            return false;
        case 2:
            return identity(first[0].move) != hashMove && identity(first[1].move) != hashMove;
        default:
            return true;
    }
}

// The quiet stage: the next quiet move of the ordered list, the hash move and killers skipped.
__attribute__((noinline)) int pickQuiet(ScoredMove*& out, int ply) {
    ScoredMove* end = plyMoves[ply + 1];
    for (ScoredMove* e = pickCursor[ply]; e < end; ++e) {
        Move id = identity(e->move);
        if (id != hashMoveAt[ply] && id != killer1[ply] && id != killer2[ply]) {
            pickCursor[ply] = e + 1;
            out = e;
            return 1;
        }
    }
    pickCursor[ply] = end;
    advanceStage(ply);
    return 0;
}

// The stages before the quiet moves, each handing over to the next; out of line, so that a
// quiet pick does not pay for their registers.
__attribute__((noinline)) int pickBeforeQuiet(ScoredMove*& out, int ply) {
    Side us = pos.state.sideToMove;
    for (;;) {
        switch (pickStage[ply]) {
            case PickStart:
                advanceStage(ply);
                startPly(ply);
                if (hashMoveAt[ply] && isPseudoLegal(hashMoveAt[ply])) {
                    out = appendEntry(ply, hashMoveAt[ply]);
                    return 1;
                }
                break;
            case PickGenerateCaptures:
                advanceStage(ply);
                pickCursor[ply] = plyMoves[ply + 1];
                generateCaptures(ply);
                if (capturesNeedOrder(pickCursor[ply], plyMoves[ply + 1], hashMoveAt[ply])) {
                    boundCaptures(pickCursor[ply], plyMoves[ply + 1]);
                } else {
                    // The order does not matter: equal exact scores keep the list as it is.
                    for (ScoredMove* e = pickCursor[ply]; e < plyMoves[ply + 1]; ++e) e->score = 0;
                }
                break;
            case PickCaptures:
                while (pickCursor[ply] < plyMoves[ply + 1]) {
                    ScoredMove* e = pickCursor[ply]++;
                    selectBestCapture(e, plyMoves[ply + 1], us);
                    if (identity(e->move) != hashMoveAt[ply]) {
                        out = e;
                        return 1;
                    }
                }
                advanceStage(ply);
                break;
            case PickKiller1:
                advanceStage(ply);
                if (tryKiller(killer1[ply], ply, out)) return 1;
                break;
            case PickKiller2:
                advanceStage(ply);
                if (tryKiller(killer2[ply], ply, out)) return 1;
                break;
            case PickGenerateQuiet:
                advanceStage(ply);
                pickCursor[ply] = plyMoves[ply + 1];
                generateQuietMoves(ply);
                orderQuietMoves(pickCursor[ply], plyMoves[ply + 1], us);
                break;
            case PickQuiet:
                return pickQuiet(out, ply);
            default:
                return 0;
        }
    }
}

}  // namespace

int pickMove(ScoredMove*& out, int ply) {
    if (pickStage[ply] == PickQuiet) return pickQuiet(out, ply);
    return pickBeforeQuiet(out, ply);
}

int pickEvasion(ScoredMove*& out, int ply) {
    if (pickStage[ply] == PickStart) {
        pickStage[ply] = PickQuiet;
        evasionCursor[ply] = plyMoves[ply];
    }
    if (pickStage[ply] != PickQuiet || evasionCursor[ply] >= plyMoves[ply + 1]) return 0;
    ScoredMove* e = evasionCursor[ply]++;
    selectBest(e, ply);
    out = e;
    return 1;
}
