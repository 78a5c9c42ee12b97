/*
 * Scores one move's exchange exactly, as the INT32_MIN floor passed to exchangeGain raises
 * nothing.
 */
#include "engine/eval/exchange.h"

#include <cstdint>

int32_t staticExchange(Move m) {
    Side s = (pos.state.occupied[White] & setMask[moveFrom(m)]) ? White : Black;
    return exchangeGain(m, s, exchangeSliders(), INT32_MIN);
}
