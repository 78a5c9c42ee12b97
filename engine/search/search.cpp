#include "engine/search/search.h"
#include "engine/board/colour.h"

#include <algorithm>
#include <cassert>

#include "engine/board/attacks.h"
#include "engine/board/makemove.h"
#include "engine/board/tables.h"
#include "engine/eval/eval.h"
#include "engine/movegen/movegen.h"
#include "engine/search/futility.h"
#include "engine/search/ordering.h"
#include "engine/search/quiesce.h"
#include "engine/search/search_state.h"
#include "engine/search/transposition.h"

int queenThreat(Side side) {
    return quickQueenThreat(side);
}

void makeNullMove(Side side) {
    UndoRecord& record = pos.gameStack[++pos.stackTop];
    record.state.epSquare = pos.state.epSquare;
    record.state.castleRights = pos.state.castleRights;
    record.hashKey = hashKey;
    record.move = NullMove;
    if (pos.state.epSquare >= 0) hashKey ^= epKeys[pos.state.epSquare];
    hashKey ^= sideKey;
    pos.state.epSquare = NoSquare;
    pos.state.sideToMove = int16_t(side ^ 1);
    assert(positionIsOk());
}

void unmakeNullMove(Side side) {
    const UndoRecord& record = pos.gameStack[pos.stackTop--];
    pos.state.sideToMove = int16_t(side);
    pos.state.epSquare = record.state.epSquare;
    pos.state.castleRights = record.state.castleRights;
    hashKey = record.hashKey;
    assert(positionIsOk());
}

namespace {

// The pawn that `mover` has just moved stands on its 7th or 6th rank.
inline bool pawnNearPromotion(Square s, Side mover) {
    if (pos.board[s] != Pawn) return false;
    int rank = relativeRow(mover, s);
    return rank == Rank7 || rank == Rank6;
}

#ifndef NDEBUG
// What futile() says once m is made.
bool futileOnceMade(Side us, Move m, const CheckSquares& checks, int32_t margin, int32_t alpha, bool strict) {
    makeMove(us, m);
    bool answer = futile(us, m, checks, margin, alpha, strict);
    unmakeMove(us ^ 1, m);
    return answer;
}
#endif

// futileBeforeMake, which debug builds hold to what futile() says once the move is made.
inline bool droppedBeforeMake(Side us, Move m, const CheckSquares& checks, int32_t margin, int32_t alpha,
                              bool strict) {
    bool dropped = futileBeforeMake(us, m, checks, margin, alpha, strict);
    assert(!dropped || futileOnceMade(us, m, checks, margin, alpha, strict));
    return dropped;
}

// The null move: tried when the side to move leads beta by more than this much material less,
// and has more than a minor piece's worth of pieces; the reply is searched this much shallower.
constexpr int32_t NullMoveMaterialMargin = 100;
constexpr int32_t NullMoveMinPieceMaterial = 350;
constexpr int NullMoveReduction = 3 * OnePly;
// Near the leaves, the least margins for the positional terms: razoring at three plies left,
// futility at two and at one.
constexpr int32_t RazoringMargin = 1100;
constexpr int32_t FutilityMarginTwoPlies = 550;
constexpr int32_t FutilityMarginOnePly = 300;

// queenThreatAt holds this while the node at that ply has not needed the threat yet.
constexpr int16_t ThreatNotLookedAt = -1;

// Whether side (to move, at ply) faced the queen threat already before the last move, that is
// queenThreat(side) in the parent's position. The parent leaves it to its children to look:
// only a child that faces the threat now needs it, and few do. The first such child takes the
// last move back to look, plays it again, and keeps the answer for its siblings.
__attribute__((noinline)) bool threatBeforeLastMove(Side side, int ply) {
    int16_t& flag = queenThreatAt[side][ply - 1];
    if (flag == ThreatNotLookedAt) {
        assert(pos.stackTop >= 0);  // the parent that marked the flag made the last move
        Move last = pos.gameStack[pos.stackTop].move;
        if (last == NullMove) {
            unmakeNullMove(side ^ 1);
            flag = int16_t(quickQueenThreat(side));
            makeNullMove(side ^ 1);
        } else {
            unmakeMove(side, last);
            flag = int16_t(quickQueenThreat(side));
            makeMove(side ^ 1, last);
        }
    }
    return flag != 0;
}

// The move before the last one on the stack, 0 when there is none.
inline Move previousMove() {
    return pos.stackTop >= 1 ? pos.gameStack[pos.stackTop - 1].move : 0;
}

inline int32_t stoppedScore(int ply) {
    return (ply & 1) ? rootBestScore : -rootBestScore;
}

}  // namespace

int32_t search(int ply, int depth, int32_t alpha, int32_t beta, NodeKind kind) {
    ++searchNodes;
    noteDepthReached(ply);
    Side us = pos.state.sideToMove;
    Side them = us ^ 1;
    // The caller has asked for this node's bucket (prefetchHash) right after its move.

    // Step 1: drawn by rule, or repeated once since the last irreversible move.
    if (isDrawByRule() || repetitionCount() != 0) return 0;
    // The per-ply arrays and move lists end here; a longer line is scored statically.
    if (ply >= MaxPly) return evaluate(alpha, beta);

    bool extended = false;
    bool nullAllowed = true;

    // Step 2: in check, the evasions are generated now; their number decides mate and the
    // single-reply extension.
    bool inCheck = kingAttacked(us);
    inCheckAt[ply] = inCheck;
    int evasionCount = 0;
    if (inCheck) {
        startPly(ply);
        generateEvasions(ply);
        evasionCount = int(plyMoves[ply + 1] - plyMoves[ply]);
        if (evasionCount == 0) return matedAt(ply);
        if (evasionCount == 1) {
            depth += OnePly;
            extended = true;
        }
    }

    // Step 3: the root already has a mate at least as short as anything found here.
    if (ply + rootBestScore >= ScoreMax) return materialBalance(us);

    // Step 4: what led here, and the extension horizon in plies. The queen threat is looked
    // at only within the horizon (step 6); before the null move the node marks its own
    // position's threat against the opponent as not looked at, for the children.
    Move last = pos.stackTop >= 0 ? pos.gameStack[pos.stackTop].move : 0;
    int horizon = int(uint32_t(iterationDepth) / (OnePly / 2));  // twice the iteration's plies

    // Steps 5-7: check, new mate threat, or by the last move; at most one of them.
    if (inCheck && ply <= horizon) {
        depth += OnePly;
        extended = true;
    } else if (ply <= horizon && quickQueenThreat(us) && !threatBeforeLastMove(us, ply)) {
        depth += OnePly;
        nullAllowed = false;
        extended = true;
    } else if (movePromotion(last)) {
        depth += OnePly;
        extended = true;
    } else if (moveCaptured(last) &&
               pos.state.material[pos.computerSide] - pos.state.material[pos.computerSide ^ 1] ==
                   rootMaterialBalance) {
        depth += OnePly;  // a recapture that restores the root's balance
        extended = true;
    } else if (depth <= OnePly && pawnNearPromotion(moveTo(last), them)) {
        depth += OnePly;
        extended = true;
    }

    // Step 8: an unprotected interposition answered the check of the previous ply.
    if (ply > 2 && inCheckAt[ply - 1] && pos.board[moveTo(last)] != King &&
        moveTo(last) != moveTo(previousMove()) && !isAttacked(moveTo(last), them)) {
        depth += OnePly;
        extended = true;
    }

    // Step 9: the horizon.
    if (depth < 1) return quiesceAtHorizon(ply, alpha, beta, inCheck);

    // Step 10: the transposition table.
    hashMoveAt[ply] = 0;
    if (searchFlagSet(UseHashTable)) {
        int32_t score;
        Move move;
        int answer = probeHash(us, depth, ply, score, move);
        if (answer != HashMiss) {
            hashMoveAt[ply] = move & MoveIdentityMask;
            switch (answer) {
                case HashExact:
                    return score;
                case HashLowerBound:
                    alpha = score;
                    break;
                case HashUpperBound:
                    nullAllowed = false;
                    if (score < beta) beta = score;
                    break;
                case HashQuiescence:
                    hashMoveAt[ply] = 0;
                    break;
                default:
                    break;
            }
            if (alpha >= beta) return score;
        }
    }

    // Step 11: no null move after two checks of ours in a row.
    if (ply > 4 && inCheckAt[ply - 2] && inCheckAt[ply - 4]) nullAllowed = false;

    // The opponent's queen threat, for the children's new-threat extension.
    if (ply + 1 <= horizon) queenThreatAt[them][ply] = ThreatNotLookedAt;

    // Step 12: the null move, with the threat extension when passing would be mated.
    if (searchFlagSet(UseNullMove) && last != NullMove && depth > OnePly && kind == NonPvNode && !inCheck &&
        materialBalance(us) + NullMoveMaterialMargin > beta && beta > ply - ScoreMax && nullAllowed &&
        pos.state.pieceMaterial[us] > NullMoveMinPieceMaterial) {
        startPly(ply);
        makeNullMove(us);
        prefetchHash(them);
        int32_t v = -search(ply + 1, depth - NullMoveReduction, -beta, 1 - beta, kind);
        unmakeNullMove(us);
        if (v >= beta) return v;
        // Passing is answered by a mate: the threat deserves a deeper look.
        if (depth - NullMoveReduction >= 1 && materialBalance(us) > beta && v <= 1 - MateThreshold) {
            depth += OnePly;
            extended = true;
        }
    }

    // Steps 13-14: the first pick.
    if (inCheck && evasionCount >= 2) scoreEvasions(ply);
    pickStage[ply] = PickStart;
    ScoredMove* entry;
    auto pick = [&]() { return inCheck ? pickEvasion(entry, ply) : pickMove(entry, ply); };
    if (!pick()) return 0;

    // Step 15: razoring and futility near the leaves.
    int32_t positional = positionalMargin[us];
    int32_t balance = materialBalance(us);
    bool futility = false;
    int32_t margin;
    if (!extended && kind == NonPvNode && depth == 3 * OnePly &&
        std::max(positional, RazoringMargin) + balance <= alpha)
        depth = 2 * OnePly;
    if (!extended && kind == NonPvNode && depth == 2 * OnePly &&
        std::max(positional, FutilityMarginTwoPlies) + balance <= alpha) {
        futility = true;
        margin = std::max(positional, FutilityMarginTwoPlies);
    } else {
        margin = std::max(positional, FutilityMarginOnePly);
        futility = kind == NonPvNode && depth == OnePly && margin + balance <= alpha;
    }

    // Step 16: the first move that is legal and not pruned.
    int prunedCount = 0;
    Bitboard exposing = inCheck ? AllSquares : exposingSquares(us);
    CheckSquares checks{};  // read only when futility is on; cleared for the compilers that cannot see that
    if (futility) findCheckSquares(us, checks);
    // Once a move has been pruned, the legality of the next futile one no longer matters, and
    // most of them are dropped before they are made.
    for (;;) {
        if (futility && prunedCount != 0 && droppedBeforeMake(us, entry->move, checks, margin, alpha, true)) {
            ++prunedCount;
        } else {
            makeMove(us, entry->move);
            prefetchHash(them);  // the child probes its bucket first thing
            if (leftKingAttacked(us, entry->move, exposing)) {
                unmakeMove(them, entry->move);
            } else if (futility && futile(us, entry->move, checks, margin, alpha, true)) {
                unmakeMove(them, entry->move);
                ++prunedCount;
            } else {
                break;
            }
        }
        if (!pick()) return prunedCount == 0 ? 0 : evaluate(alpha, beta);
    }

    // Steps 17-18: the first move with the full window.
    int32_t best = -ScoreMax;
    int32_t alpha0 = alpha;
    ScoredMove* bestEntry = entry;
    NodeKind childKind = kind == PvNode ? PvNode : NonPvNode;
    int32_t v = -search(ply + 1, depth - OnePly, -beta, -alpha, childKind);

    for (;;) {
        // Step 19: take the move back and keep the best.
        unmakeMove(them, entry->move);
        if (v > best) {
            best = v;
            bestEntry = entry;
            if (v >= beta) break;
        }

        // Step 20: pause, answer a stop request, stop after a mate in one.
        pauseSearch();
        if (searchFlagSet(StopSearch)) return stoppedScore(ply);
        if (best == -matedAt(ply + 1)) break;

        // Step 21: the next legal, unpruned move, with a null window around the best so far.
        bool found = false;
        while (pick()) {
            if (futility && droppedBeforeMake(us, entry->move, checks, margin, alpha, false)) continue;
            makeMove(us, entry->move);
            prefetchHash(them);
            if (leftKingAttacked(us, entry->move, exposing) ||
                (futility && futile(us, entry->move, checks, margin, alpha, false))) {
                unmakeMove(them, entry->move);
                continue;
            }
            found = true;
            break;
        }
        if (!found) break;
        childKind = NonPvNode;
        if (best > alpha) alpha = best;
        v = -search(ply + 1, depth - OnePly, -alpha - 1, -alpha, NonPvNode);
        if (v > best) {
            if (kind == PvNode) childKind = PvNode;
            if (alpha < v && v < beta) v = -search(ply + 1, depth - OnePly, -beta, -v, childKind);
            // The child's last act was a null-move cut-off: search it again with an open window.
            // The record just above the stack top tells: unmake leaves a record in place, so it
            // still holds the last move the child made, NullMove when that was its pass.
            if (childKind == PvNode && v <= alpha && pos.gameStack[pos.stackTop + 1].move == NullMove)
                v = -search(ply + 1, depth - OnePly, -alpha, ScoreMax, PvNode);
        }
    }

    // Step 22: remember the result, unless a stop made it meaningless.
    if (searchFlagSet(UseHashTable)) {
        pauseSearch();
        if (!searchFlagSet(StopSearch)) storeHash(us, depth, ply, alpha0, beta, best, bestEntry->move);
    }

    // Steps 23-24: history and killers, and the result.
    if (best > alpha0) rewardBestMove(us, ply, bestEntry->move, depth);
    return best;
}
