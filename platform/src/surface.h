// Pixel storage for bitmaps and window surfaces: 1-bit (black/white), 4-bit (the standard
// 16-colour palette) or 24-bit colour. Pixels are kept one per 32-bit word: an index for the
// palette depths, 0x00RRGGBB for colour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hh {

constexpr uint32_t Black = 0x000000;
constexpr uint32_t White = 0xFFFFFF;

uint32_t paletteColour(uint32_t index);  // standard 16-colour palette
uint32_t nearestPaletteIndex(uint32_t rgb);
uint32_t nearestMono(uint32_t rgb);  // 0 black, 1 white
inline uint32_t colorrefToRgb(uint32_t c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline uint32_t rgbToColorref(uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

struct Surface {
    int width = 0;
    int height = 0;
    int bpp = 24;  // 1, 4 or 24
    std::vector<uint32_t> px;

    Surface() = default;
    Surface(int w, int h, int bitsPerPixel, uint32_t raw = 0)
        : width(w), height(h), bpp(bitsPerPixel), px(std::size_t(w) * std::size_t(h), raw) {}
    uint32_t raw(int x, int y) const { return px[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    void setRaw(int x, int y, uint32_t v) { px[std::size_t(y) * std::size_t(width) + std::size_t(x)] = v; }
    uint32_t decode(uint32_t raw) const {
        return bpp == 24 ? raw : bpp == 4 ? paletteColour(raw) : (raw ? White : Black);
    }
    uint32_t encode(uint32_t rgb) const {
        return bpp == 24 ? rgb : bpp == 4 ? nearestPaletteIndex(rgb) : nearestMono(rgb);
    }
    uint32_t rgbAt(int x, int y) const { return decode(raw(x, y)); }
    void setRgb(int x, int y, uint32_t rgb) { setRaw(x, y, encode(rgb)); }
    uint32_t* row(int y) { return px.data() + std::size_t(y) * std::size_t(width); }
    const uint32_t* row(int y) const { return px.data() + std::size_t(y) * std::size_t(width); }
};

// Surface::encode for a run of pixels: remembers the last colour matched, since drawing mostly
// repeats one colour and the nearest-colour search of the palette depths is not cheap.
class Encoder {
  public:
    explicit Encoder(int bpp) : bpp_(bpp) {}
    uint32_t operator()(uint32_t rgb) {
        if (bpp_ == 24) return rgb;
        if (rgb != lastRgb_) {
            lastRgb_ = rgb;
            lastRaw_ = bpp_ == 4 ? nearestPaletteIndex(rgb) : nearestMono(rgb);
        }
        return lastRaw_;
    }

  private:
    int bpp_;
    uint32_t lastRgb_ = Black;
    uint32_t lastRaw_ = 0;  // black is index 0 at both palette depths
};

}  // namespace hh
