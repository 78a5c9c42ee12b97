#include "engine/search/think.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#include "engine/board/attacks.h"
#include "engine/board/makemove.h"
#include "engine/eval/eval.h"
#include "engine/movegen/movegen.h"
#include "engine/search/ordering.h"
#include "engine/search/search.h"
#include "engine/search/search_state.h"
#include "engine/search/transposition.h"

int32_t depthLimit = 8;
int32_t previousScore = 0;
Move bestRootMove = 0;
int32_t multiPvLines = 1;
Move allowedRootMoves[MaxMultiPvLines];
int32_t allowedRootMoveCount = 0;
int32_t mateSearchMoves = 0;

namespace {

constexpr int32_t AspirationWindow = 75;

IterationReporter iterationReporter = nullptr;
RootMoveReporter rootMoveReporter = nullptr;
IterationReport iterationReport;
std::chrono::steady_clock::time_point thinkStart;

inline bool stopRequested() {
    return searchFlagSet(StopSearch);
}

// Walks the principal variation through the moves the table holds, from `first` on,
// testing each move before it is made. The position is restored afterwards, and so are the
// game-stack records above the top: the search reads the record its last child left there,
// so a host that watches must not change what the next iteration finds.
int collectPrincipalVariation(Move first, Move* pv, int maxLength) {
    UndoRecord* const above = &pos.gameStack[pos.stackTop + 1];
    UndoRecord saved[MaxPvLength];
    std::memcpy(saved, above, sizeof(UndoRecord) * size_t(maxLength));
    int length = 0;
    Move next = first & MoveIdentityMask;
    while (length < maxLength && next && isPseudoLegal(next)) {
        Side mover = pos.state.sideToMove;
        Move m = next;
        makeMove(mover, m);
        if (kingAttacked(mover)) {
            unmakeMove(mover ^ 1, m);
            break;
        }
        pv[length++] = m;
        if (repetitionCount() != 0 || isDrawByRule()) break;
        next = hashMoveOf(pos.state.sideToMove) & MoveIdentityMask;
    }
    for (int i = length - 1; i >= 0; --i) unmakeMove(pos.state.sideToMove, pv[i]);
    std::memcpy(above, saved, sizeof(UndoRecord) * size_t(maxLength));
    return length;
}

void reportIteration(Move first, int32_t score, ScoreBound bound, int line) {
    if (!iterationReporter) return;
    IterationReport& r = iterationReport;
    r.depth = iterationDepth / OnePly;
    r.selectiveDepth = deepestPly - 1;
    r.line = line;
    r.score = score;
    r.bound = bound;
    r.nodes = searchNodes;
    r.milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - thinkStart)
            .count();
    int maxLength = r.depth < MaxPvLength ? r.depth : MaxPvLength;
    r.pvLength = collectPrincipalVariation(first, r.pv, maxLength);
    iterationReporter(r);
}

// The bound a score is when it lies on or outside the window it was searched with. A mate
// in one (ScoreMax) is exact whatever the window: no score lies above it, and the root
// returns it as soon as it is found, without the re-search that would open the window.
ScoreBound boundOf(int32_t score, int32_t alpha, int32_t beta) {
    if (score <= alpha && alpha > -ScoreMax) return UpperBoundScore;
    if (score >= beta && beta < ScoreMax && score < ScoreMax) return LowerBoundScore;
    return ExactScore;
}

struct PvLine {
    Move move;
    int32_t score;
    ScoreBound bound;
};

// Lines 2 and on of a MultiPV iteration whose first line, the normal search, is done. The
// moves of the lines found are gathered at the front of the root list and the next search
// starts after them, with the full window, so its best move and exact score are the next
// line. The lines are reported best first; the best of them is the move to play. A stop
// before every line is found leaves the first line's result and reports nothing.
void searchFurtherLines(PvLine first) {
    static PvLine lines[MaxMultiPvLines];
    ScoredMove* const list = plyMoves[1];
    const int available = int(plyMoves[2] - list);
    const int wanted = std::min(multiPvLines, available);
    lines[0] = first;
    for (int n = 1; n < wanted; ++n) {
        ScoredMove* found = list + (n - 1);
        for (ScoredMove* e = found; e < plyMoves[2]; ++e)
            if ((e->move & MoveIdentityMask) == (lines[n - 1].move & MoveIdentityMask)) std::swap(*e, *found);
        plyMoves[1] = list + n;
        rootBestScore = NoRootScore;
        const int32_t v = searchRoot(iterationDepth, -ScoreMax, ScoreMax);
        plyMoves[1] = list;
        if (stopRequested()) {
            bestRootMove = first.move;
            rootBestScore = first.score;
            return;
        }
        lines[n] = {bestRootMove, v, ExactScore};
    }
    // Best first, equal scores in the order found (an insertion sort: nothing is allocated).
    for (int n = 1; n < wanted; ++n)
        for (int i = n; i > 0 && lines[i - 1].score < lines[i].score; --i) std::swap(lines[i - 1], lines[i]);
    bestRootMove = lines[0].move;
    rootBestScore = previousScore = lines[0].score;
    for (int n = 0; n < wanted; ++n) reportIteration(lines[n].move, lines[n].score, lines[n].bound, n + 1);
}

// Keeps only the allowed root moves (in their order), unless none of them is in the list.
void restrictRootMoves() {
    if (allowedRootMoveCount == 0) return;
    ScoredMove* kept = plyMoves[1];
    for (ScoredMove* e = plyMoves[1]; e < plyMoves[2]; ++e)
        for (int i = 0; i < allowedRootMoveCount; ++i)
            if ((e->move & MoveIdentityMask) == (allowedRootMoves[i] & MoveIdentityMask)) {
                *kept++ = *e;
                break;
            }
    if (kept > plyMoves[1]) plyMoves[2] = kept;
}

// Whether the mate score s ends the deepening: always, unless a host searches for a mate in
// at most mateSearchMoves moves and s mates in more (a mate against the side to move ends it:
// the side to move has none).
bool mateEndsDeepening(int32_t s) {
    if (mateSearchMoves == 0 || s < 0) return true;
    const int32_t moves = (-matedAt(0) - s) / 2;  // mated at ply p scores -matedAt(p)
    return moves <= mateSearchMoves;
}

// One iteration of the deepening loop, with its aspiration window and at most one re-search.
void searchIteration() {
    // Step 1: the window around the previous score.
    int32_t s = previousScore;
    int32_t alpha, beta;
    if (s > MateThreshold) {
        alpha = s - 1;
        beta = ScoreMax;
    } else if (s < -MateThreshold) {
        alpha = -ScoreMax;
        beta = s + 1;
    } else {
        alpha = std::max(s - AspirationWindow, -ScoreMax);
        beta = std::min(s + AspirationWindow, ScoreMax);
    }

    // Steps 2-3: the search and the pause.
    iterationDepth += OnePly;
    rootBestScore = NoRootScore;
    s = searchRoot(iterationDepth, alpha, beta);
    pauseSearch();

    // Step 4: outside the window, one re-search with the open side.
    if (!stopRequested()) {
        if (s >= beta && s < ScoreMax) {
            rootBestScore = NoRootScore;
            alpha = beta;
            beta = ScoreMax;
            s = searchRoot(iterationDepth, alpha, beta);
        } else if (s <= alpha) {
            rootBestScore = NoRootScore;
            beta = alpha;
            alpha = -ScoreMax;
            s = searchRoot(iterationDepth, alpha, beta);
        }
    }

    // Steps 5-6: keep the score; a mate within the searched depth ends the deepening.
    previousScore = s;
    if (!stopRequested()) {
        if (multiPvLines > 1)
            searchFurtherLines({bestRootMove, s, boundOf(s, alpha, beta)});
        else
            reportIteration(bestRootMove, s, boundOf(s, alpha, beta), 1);
    }
    s = previousScore;
    int32_t magnitude = s < 0 ? -s : s;
    if (magnitude + iterationDepth > ScoreMax && mateEndsDeepening(s)) setSearchFlags(StopSearch);
}

// Regenerates the opponent's replies after the engine's move and judges the game.
int32_t judgeAfterMove(Side us, Side them) {
    startPly(1);
    generateAllMoves(1);
    removeIllegalMoves(1);
    if (plyMoves[2] == plyMoves[1]) {
        if (kingAttacked(them)) return us == Black ? EngineMatesAsBlack : EngineMatesAsWhite;
        return Stalemate;
    }
    if (isDrawByRule() || repetitionCount() >= 2) return DrawnGame;
    // No room is left for the opponent's reply and a search after it: the game ends drawn.
    if (!canMakeGameMove()) return DrawnGame;
    return GameGoesOn;
}

}  // namespace

void setIterationReporter(IterationReporter reporter) {
    iterationReporter = reporter;
}

void setRootMoveReporter(RootMoveReporter reporter) {
    rootMoveReporter = reporter;
}

int32_t searchRoot(int depth, int32_t alpha, int32_t beta) {
    Side us = pos.state.sideToMove;
    Side them = us ^ 1;

    // Steps 1-2: the root's per-ply flags; a check is searched one ply deeper.
    queenThreatAt[White][1] = int16_t(queenThreat(White));
    queenThreatAt[Black][1] = int16_t(queenThreat(Black));
    inCheckAt[1] = kingAttacked(us);
    if (inCheckAt[1]) depth += OnePly;

    // Steps 3-4: every root move, the best so far first; later moves with a null window
    // around the best score so far.
    int32_t best = -ScoreMax;
    ScoredMove* bestEntry = nullptr;
    for (ScoredMove* e = plyMoves[1]; e < plyMoves[2]; ++e) {
        selectBest(e, 1);
        if (rootMoveReporter) rootMoveReporter(e->move, int(e - plyMoves[1]) + 1);
        makeMove(us, e->move);
        prefetchHash(them);  // the child probes its bucket first thing
        int32_t v;
        if (e == plyMoves[1]) {
            v = -search(2, depth - OnePly, -beta, -alpha, PvNode);
            if (beta == ScoreMax && v <= alpha) {
                v = -search(2, depth - OnePly, -ScoreMax, ScoreMax, PvNode);
                alpha = -ScoreMax;
            }
        } else {
            if (best > alpha) alpha = best;
            v = -search(2, depth - OnePly, -alpha - 1, -alpha, NonPvNode);
            if (v > best && v > alpha && v < beta) v = -search(2, depth - OnePly, -beta, -v, PvNode);
        }
        unmakeMove(them, e->move);
        e->score = v;

        if (v > best) {
            best = v;
            bestEntry = e;
            if (v > alpha) {
                rootBestScore = v;
                bestRootMove = e->move;
                if (v >= beta) break;
            }
        }
        pauseSearch();
        if (stopRequested()) return rootBestScore;
        if (best == ScoreMax) return best;  // mate in one
    }

    // Step 5: the best score did not rise above alpha as the loop left it. That is so when every
    // move failed low, and also when a move beat alpha but later moves followed it, since each
    // later move raises alpha to the best score so far. The first entry then takes alpha as its
    // score and no move earns history.
    if (best <= alpha) {
        plyMoves[1]->score = alpha;
        rootBestScore = best;
        return best;
    }
    // Step 6: the best move (also after a cut-off) earns its history.
    addHistory(us, bestEntry->move, depth);
    rootBestScore = best;
    return best;
}

int32_t think(ChessEngine& engine) {
    Side us = pos.state.sideToMove;
    Side them = us ^ 1;
    thinkStart = std::chrono::steady_clock::now();

    // Steps 1-3: root statistics, margins, a clean ordering state, no stop request.
    startEvaluationRoot();
    generatedMoveCount = 0;
    rootMaterialBalance = int16_t(pos.state.material[us] - pos.state.material[them]);
    clearMoveOrdering();
    clearSearchFlags(StopSearch);
    iterationDepth = 0;
    searchNodes = 0;
    deepestPly = 1;

    // Step 4: the root list, ordered. Its first move is what a search stopped before any
    // root move has beaten alpha plays, never a move kept from another position.
    startPly(1);
    generateAllMoves(1);
    removeIllegalMoves(1);
    orderRootMoves();
    bool inCheck = kingAttacked(us);
    int legalMoves = int(plyMoves[2] - plyMoves[1]);
    restrictRootMoves();  // after the count: a single allowed move among several is searched

    // Step 5: no legal move: mated or stalemated, without a search and without a move.
    if (legalMoves == 0) {
        bool alreadyOver = searchFlagSet(GameOver);
        setSearchFlags(StopSearch | GameOver);
        if (alreadyOver || !inCheck) return Stalemate;
        return us == Black ? EngineMatedAsBlack : EngineMatedAsWhite;
    }
    // The game stack has no room for another game move and a search above it.
    if (!canMakeGameMove()) {
        setSearchFlags(StopSearch | GameOver);
        return DrawnGame;
    }
    selectBest(plyMoves[1], 1);
    bestRootMove = plyMoves[1]->move;

    // Step 6: a single legal move is played without a search.
    if (legalMoves == 1) setSearchFlags(StopSearch);

    // Steps 7-8: iterative deepening until the depth limit, a stop request or a mate.
    previousScore = evaluate(-ScoreMax, ScoreMax);
    if (!stopRequested()) {
        do {
            searchIteration();
        } while (!stopRequested() && iterationDepth != OnePly * depthLimit);
    }

    // Step 9: play the move.
    Move move = bestRootMove;
    engine.lastMove = int32_t(move);
    engine.movedPiece = pos.board[moveFrom(move)];
    makeMove(us, move);

    // Steps 10-11: judge the game.
    int32_t verdict = judgeAfterMove(us, them);
    if (verdict != GameGoesOn) setSearchFlags(GameOver);
    return verdict;
}
