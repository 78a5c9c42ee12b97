// The bit-primitive tables and their table-driven forms. The engine itself uses the native
// instructions declared inline in bits.h; these define the results those must match.
#include "engine/board/bits.h"

uint8_t firstOneTable[65536];
uint8_t popCountTable[65536];
Bitboard setMask[64];
Bitboard clearMask[64];

Square firstOneByTable(Bitboard b) {
    const uint32_t hi = uint32_t(b >> 32);
    const uint32_t lo = uint32_t(b);
    if (hi >> 16) return firstOneTable[hi >> 16];
    if (hi) return firstOneTable[hi & 65535] + 16;
    if (lo >> 16) return firstOneTable[lo >> 16] + 32;
    return firstOneTable[lo & 65535] + 48;
}

int popCountByTable(Bitboard b) {
    const uint32_t hi = uint32_t(b >> 32);
    const uint32_t lo = uint32_t(b);
    return popCountTable[hi >> 16] + popCountTable[hi & 65535] + popCountTable[lo >> 16] +
           popCountTable[lo & 65535];
}
