// The hash keys and the generator that draws them. The generator is seeded with fixed
// words, so every run of the program has the same keys.
#include "engine/board/keys.h"

uint64_t pieceKeys[2][PieceTableSize][64];
uint64_t epKeys[64];
uint64_t castleKeys[4];
uint64_t sideKey;

namespace {

constexpr int LagCount = 55;
constexpr uint32_t keySeed[LagCount] = {
    1410651636, 3012776752, 3497475623, 2892145026, 1571949714, 3253082284, 3489895018, 387949491,
    2597396737, 1981903553, 3160251843, 129444464,  1851443344, 4156445905, 224604922,  1455067070,
    3953493484, 1460937157, 2528362617, 317430674,  3229354360, 117491133,  832845075,  1961600170,
    1321557429, 747750121,  545747446,  810476036,  503334515,  4088144633, 2824216555, 3738252341,
    3493754131, 3672533954, 29494241,   1180928407, 4213624418, 33062851,   3221315737, 1145213552,
    2957984897, 4078668503, 2262661702, 65478801,   2527208841, 1960622036, 315685891,  1196037864,
    804614524,  1421733266, 2017105031, 3882325900, 810735053,  384606609,  2393861397,
};

struct LaggedFibonacci {
    uint32_t y[LagCount];
    int k;
    int j;
    bool seeded;
};
LaggedFibonacci generator;

}  // namespace

uint32_t nextRandom() {
    LaggedFibonacci& g = generator;
    if (!g.seeded) {
        for (int i = 0; i < LagCount; ++i) g.y[i] = keySeed[i];
        g.k = 23;
        g.j = 54;
        g.seeded = true;
    }
    const uint32_t v = g.y[g.k] + g.y[g.j];
    g.y[g.j] = v;
    g.k = g.k == 0 ? LagCount - 1 : g.k - 1;
    g.j = g.j == 0 ? LagCount - 1 : g.j - 1;
    return v;
}

uint64_t random64() {
    const uint64_t high = nextRandom();
    const uint64_t low = nextRandom();
    return high << 32 | low;
}

// 837 keys: the piece keys (White then Black, pawn to king, a1 to h8), the en-passant keys,
// the four castling keys and the side key.
void drawKeys() {
    for (int side = White; side <= Black; ++side)
        for (int type = Pawn; type <= King; ++type)
            for (int s = 0; s < 64; ++s) pieceKeys[side][type][s] = random64();
    for (int s = 0; s < 64; ++s) epKeys[s] = random64();
    for (int i = 0; i < 4; ++i) castleKeys[i] = random64();
    sideKey = random64();
}
