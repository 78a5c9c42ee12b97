// A record of one evaluation: which way the driver went and what every term gave each side.
// Filled by evaluateWithTrace, which runs the very code of evaluate; the eval command and the
// tests read it.
#pragma once

#include <cstdint>

#include "engine/board/types.h"

// How the driver ended: an early return, a lazy exit, or both stages.
enum class EvalPath {
    MateWindow,    // the window lies beyond a mate score: the material difference
    KingPawnKing,  // one pawn on the board: evaluateKpk
    LoneKing,      // a bare king against no pawns: evaluateLoneKing
    MaterialOnly,  // stage one skipped by the lazy test
    StageOne,      // stage two skipped by the lazy test
    Full,          // both stages
};

enum EvalTerm {
    TermDevelopment,
    TermPawns,
    TermKing,
    TermTrappedBishops,
    TermSeventhRank,
    TermThreats,  // -20 for every threatened man
    TermKnights,
    TermBishops,
    TermRooks,
    TermQueens,
    TermCount,
};
constexpr int StageOneTermCount = TermThreats;  // the terms before TermThreats are stage one

// The name of each term in the eval command's table.
constexpr const char* evalTermNames[TermCount] = {
    "Development", "Pawns",   "King",    "Trapped bishops", "Seventh rank",
    "Threats",     "Knights", "Bishops", "Rooks",           "Queens",
};
constexpr bool everyTermNamed() {
    for (const char* name : evalTermNames)
        if (name == nullptr) return false;
    return true;
}
static_assert(everyTermNamed(), "a term was added without its name");

// The four piece terms of stage two, in the order of the piece kinds Knight to Queen and last
// in the list: the piece kind gives its term.
constexpr EvalTerm pieceTerm(PieceType type) {
    return EvalTerm(TermKnights + (type - Knight));
}
static_assert(pieceTerm(Knight) == TermKnights && pieceTerm(Bishop) == TermBishops &&
              pieceTerm(Rook) == TermRooks && pieceTerm(Queen) == TermQueens && TermQueens + 1 == TermCount);

struct EvalTrace {
    EvalPath path = EvalPath::MateWindow;
    Side us = White;                  // the side to move, whose point of view the scores take
    int32_t material[2] = {};         // material of White and Black
    int32_t term[TermCount][2] = {};  // by term and by side (White, Black); 0 where not run
    int32_t threatCount[2] = {};
    int32_t stageOne = 0;  // S1: the stage-one terms, us minus them
    int32_t stageTwo = 0;  // S2: the stage-two terms, us minus them
    int32_t beforeCorrections = 0;
    int32_t tradingDown = 0;  // what each correction added to the result
    int32_t oppositeBishops = 0;
    int32_t cannotWin = 0;
    int32_t result = 0;
};

// evaluate(alpha, beta), recording every step into trace.
int32_t evaluateWithTrace(int32_t alpha, int32_t beta, EvalTrace& trace);
