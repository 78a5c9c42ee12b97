// The eval command: the evaluation of the current position for the side to move, as the
// start of a search computes it, with what every term gives each side.
#include <cstdio>

#include "engine/board/position.h"
#include "engine/board/score.h"
#include "engine/eval/eval.h"
#include "engine/eval/eval_trace.h"
#include "engine/search/search_state.h"
#include "uci/uci.h"

namespace {

const char* pathText(EvalPath path) {
    switch (path) {
        case EvalPath::MateWindow:
            return "material only (mate window)";
        case EvalPath::KingPawnKing:
            return "king and pawn against king";
        case EvalPath::LoneKing:
            return "bare king";
        case EvalPath::MaterialOnly:
            return "material only (lazy)";
        case EvalPath::StageOne:
            return "stage one only (lazy)";
        // Full leaves the switch for the return below it, which also gives the function a result
        // for a value outside the listed cases.
        case EvalPath::Full:
            break;
    }
    return "both stages";
}

// One row: the White and Black values and their difference for the side to move.
void row(UciOutput& out, const char* name, int32_t white, int32_t black, Side us) {
    char text[96];
    // With White 120 and Black 150 the net is -30 when White is to move and 30 when Black is.
    const int32_t net = us == White ? white - black : black - white;
    std::snprintf(text, sizeof text, "%-18s %7d %7d %7d", name, white, black, net);
    out.line(text);
}

// A correction has one value rather than one per side. The width 23 is three columns of 7 plus the
// two spaces between them, so the number ends under Net.
void correction(UciOutput& out, const char* name, int32_t value) {
    char text[96];
    std::snprintf(text, sizeof text, "%-18s %23d", name, value);
    out.line(text);
}

}  // namespace

// Works on the global position, so the caller settles the worker thread first.
void printEvaluation(UciOutput& out) {
    startEvaluationRoot();
    EvalTrace trace;
    const int32_t total = evaluateWithTrace(-ScoreMax, ScoreMax, trace);
    const Side us = trace.us;
    char text[96];
    const char* mover = us == White ? "White" : "Black";
    const char* other = us == White ? "Black" : "White";
    // The longest result, for the mate window, is 84 characters and fits the buffer.
    std::snprintf(text, sizeof text, "Evaluation for %s to move: %s (Net is %s minus %s)", mover,
                  pathText(trace.path), mover, other);
    out.line(text);

    // These two paths print only the heading and the total, with no table between.
    const bool specialist = trace.path == EvalPath::KingPawnKing || trace.path == EvalPath::LoneKing;
    if (!specialist) {
        std::snprintf(text, sizeof text, "%-18s %7s %7s %7s", "Term", "White", "Black", "Net");
        out.line(text);
        row(out, "Material", trace.material[White], trace.material[Black], us);
        const bool stageOneRan = trace.path == EvalPath::StageOne || trace.path == EvalPath::Full;
        // A stage-one result shows only the first StageOneTermCount entries, so that stage's terms
        // must come first in the term order; the material-only paths show none.
        const int shown = trace.path == EvalPath::Full ? TermCount : stageOneRan ? StageOneTermCount : 0;
        for (int t = 0; t < shown; ++t) {
            if (t == TermThreats) {
                // Counts of 3 and 1 give "Threats (3/1)". The name column pads to 18 characters
                // but does not cut, so a longer name would shift the numbers.
                char name[32];
                std::snprintf(name, sizeof name, "Threats (%d/%d)", trace.threatCount[White],
                              trace.threatCount[Black]);
                row(out, name, trace.term[t][White], trace.term[t][Black], us);
            } else {
                row(out, evalTermNames[t], trace.term[t][White], trace.term[t][Black], us);
            }
        }
        if (trace.path != EvalPath::MateWindow) {
            std::snprintf(text, sizeof text, "Game phase %d", gamePhase);
            out.line(text);
            correction(out, "Trading down", trace.tradingDown);
            correction(out, "Opposite bishops", trace.oppositeBishops);
            correction(out, "Cannot win", trace.cannotWin);
        }
    }
    // This is the value the evaluation returned, not a sum of the rows above, and it is printed on
    // every path.
    std::snprintf(text, sizeof text, "Total: %d", total);
    out.line(text);
}
