// The standard 16-colour palette and nearest-colour matching.
#include "surface.h"

namespace hh {

namespace {
constexpr uint32_t palette16[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                    0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                    0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

int distance(uint32_t a, uint32_t b) {
    int dr = int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF);
    int dg = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF);
    int db = int(a & 0xFF) - int(b & 0xFF);
    return dr * dr + dg * dg + db * db;
}
}  // namespace

uint32_t paletteColour(uint32_t index) {
    return palette16[index & 15];
}

uint32_t nearestPaletteIndex(uint32_t rgb) {
    uint32_t best = 0;
    int bestDistance = distance(rgb, palette16[0]);
    for (uint32_t i = 1; i < 16 && bestDistance > 0; ++i) {
        int d = distance(rgb, palette16[i]);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

uint32_t nearestMono(uint32_t rgb) {
    return distance(rgb, White) < distance(rgb, Black) ? 1 : 0;
}

}  // namespace hh
