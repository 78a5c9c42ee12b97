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

// The palette's colours have the components 00, 80, C0 and FF only, so the palette's own
// colours (what most drawing uses) are found from their three components without a search.
struct ExactMatch {
    static constexpr uint8_t Other = 4;  // a component no palette colour has
    static constexpr uint8_t None = 16;
    uint8_t component[256] = {};
    uint8_t index[125] = {};
    constexpr ExactMatch() {
        for (auto& c : component) c = Other;
        component[0x00] = 0, component[0x80] = 1, component[0xC0] = 2, component[0xFF] = 3;
        for (auto& i : index) i = None;
        for (uint8_t i = 0; i < 16; ++i) index[key(palette16[i])] = i;
    }
    constexpr int key(uint32_t rgb) const {
        return component[(rgb >> 16) & 0xFF] * 25 + component[(rgb >> 8) & 0xFF] * 5 + component[rgb & 0xFF];
    }
};
constexpr ExactMatch exactMatch;
}  // namespace

uint32_t paletteColour(uint32_t index) {
    return palette16[index & 15];
}

uint32_t nearestPaletteIndex(uint32_t rgb) {
    if (uint8_t exact = exactMatch.index[exactMatch.key(rgb)]; exact != ExactMatch::None) return exact;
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
