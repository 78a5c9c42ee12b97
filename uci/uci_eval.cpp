// Placeholder until the evaluation lands: the eval command reports that it is missing.
#include "uci/uci.h"

void printEvaluation(UciOutput& out) { out.line("info string eval is not available yet"); }
