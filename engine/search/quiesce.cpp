#include <cassert>

#include "engine/board/attacks.h"
#include "engine/board/makemove.h"
#include "engine/eval/eval.h"
#include "engine/eval/exchange.h"
#include "engine/movegen/movegen.h"
#include "engine/search/ordering.h"
#include "engine/search/quiesce.h"
#include "engine/search/search.h"
#include "engine/search/search_state.h"
#include "engine/search/transposition.h"

namespace {

// A capture is tried when its exchange can bring the score to within this of alpha.
constexpr int32_t DeltaMargin = 150;

// staticExchange(entry.move) < delta, using what the capture's score already tells: a capture
// scored by its exchange value (a losing one by -ScoreMax) needs no second look, and one scored
// victim minus attacker is worth at least that. A capture that promotes is scored without its
// exchange value, which leaves out the victim: it is always looked at.
inline bool belowDelta(const ScoredMove& entry, int32_t delta) {
    Move m = entry.move;
    int attacker = pieceValue[pos.board[moveFrom(m)]];
    int victim = pieceValue[pos.board[moveTo(m)]];
    if (attacker >= victim) return entry.score < delta;
    if (!movePromotion(m) && entry.score >= delta) return false;
    return staticExchange(m) < delta;
}

// Steps 5 to 9, for a node that the stand-pat value has not ended. Out of line, so that the
// many nodes which stand pat pay neither its call nor its register saves.
[[gnu::noinline]] int32_t quiesceMoves(int ply, int32_t alpha, int32_t beta, int32_t stand, bool inCheck,
                                       bool evasionsListed) {
    Side us = pos.state.sideToMove;
    Side them = us ^ 1;

    // Steps 5-6: evasions in check, otherwise captures and promotions.
    if (inCheck) {
        if (!evasionsListed) {
            startPly(ply);
            generateEvasions(ply);
        }
        if (plyMoves[ply + 1] == plyMoves[ply]) return matedAt(ply);
        if (stand >= beta) return stand;
        scoreEvasions(ply);
    }

    // Step 7: the captures that cannot bring the score within DeltaMargin of alpha are not tried.
    int32_t alpha0 = alpha;
    if (stand > alpha) alpha = stand;
    int32_t delta = alpha - stand - DeltaMargin;
    if (delta < 0) delta = 0;
    int32_t best = stand;
    const ScoredMove* bestEntry = nullptr;

    // Out of check, the captures whose first capture already falls short of delta are passed
    // over below whatever their exchange: once only these are left, the loop can end.
    int reaching = 0;
    if (!inCheck) {
        startPly(ply);
        generateCaptures(ply);
        if (plyMoves[ply + 1] == plyMoves[ply]) return stand;
        reaching = boundQuiescenceCaptures(ply, delta);
    }

    prefetchHash(us);  // the node stores its best capture when it is done

    // Step 8: the move loop. The squares that may expose the king are found at the first move made.
    Bitboard exposing = AllSquares;
    bool exposingKnown = inCheck;
    for (ScoredMove* e = plyMoves[ply]; e < plyMoves[ply + 1]; ++e) {
        if (inCheck) {
            selectBest(e, ply);
        } else {
            if (reaching == 0) break;
            selectBestQuiescenceCapture(e, ply);
            reaching -= firstCaptureGain(e->move) >= delta;
            if (belowDelta(*e, delta)) continue;
        }
        // -ScoreMax marks a capture that loses material by the exchange. In check it is also
        // the score of a quiet evasion whose terms (centre, history, killer, hash move) sum to
        // nothing: such evasions are passed over as well, on purpose. The quiescence search
        // tries the evasions with something for them, and when none is tried the stand-pat
        // score stands.
        if (e->score == -ScoreMax) continue;
        if (!exposingKnown) {
            exposing = exposingSquares(us);
            exposingKnown = true;
        }
        makeMove(us, e->move);
        if (leftKingAttacked(us, e->move, exposing)) {
            unmakeMove(them, e->move);
            continue;
        }
        int32_t v = -quiesce(ply + 1, -beta, -alpha);
        unmakeMove(them, e->move);
        if (v > best) {
            best = v;
            bestEntry = e;
            if (v >= beta) break;
            if (v > alpha) alpha = v;
        }
    }

    // Step 9: remember the best capture (depth 0: its score is never used).
    if (bestEntry && searchFlagSet(UseHashTable)) storeHash(us, 0, ply, alpha0, beta, best, bestEntry->move);
    return best;
}

// Steps 2 to 9, for a node whose draw test and ply bound are done. In check, the evasions
// may already be in the ply's list (`evasionsListed`).
[[gnu::always_inline]] inline int32_t quiesceNode(int ply, int32_t alpha, int32_t beta, bool inCheck,
                                                  bool evasionsListed) {
    noteDepthReached(ply);

    // Steps 2-4: stand pat unless in check.
    inCheckAt[ply] = inCheck;
    int32_t stand = evaluate(alpha, beta);
    if (stand >= beta && !inCheck) return stand;
    return quiesceMoves(ply, alpha, beta, stand, inCheck, evasionsListed);
}

}  // namespace

int32_t quiesce(int ply, int32_t alpha, int32_t beta) {
    ++searchNodes;
    // Step 1: drawn by rule (repetitions are not looked at here).
    if (isDrawByRule()) return 0;
    // The per-ply arrays and move lists end here; a longer line is scored statically.
    if (ply >= MaxPly) return evaluate(alpha, beta);
    return quiesceNode(ply, alpha, beta,
                       isAttacked(pos.state.kingSquare[pos.state.sideToMove], pos.state.sideToMove ^ 1),
                       false);
}

int32_t quiesceAtHorizon(int ply, int32_t alpha, int32_t beta, bool inCheck) {
    return quiesceNode(ply, alpha, beta, inCheck, inCheck);
}
