// Reading BMP files (uncompressed, 1, 4, 8, 24 or 32 bits per pixel). Every size and offset is
// checked against the file's length before it is used.
#include <cstring>
#include <optional>

#include "bmp.h"

namespace hh {

namespace {
// The value is assembled byte by byte, lowest first, so neither the host's byte order nor the
// alignment of p matters. Each byte is widened before shifting to keep the top one out of a signed
// int's sign bit.
uint32_t read32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t read16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
}  // namespace

std::optional<Surface> decodeBmp(const uint8_t* data, size_t size) {
    // 54 bytes cover the 14-byte file header and a 40-byte info header, so the fixed-offset reads
    // below stay inside the data.
    if (!data || size < 54 || data[0] != 'B' || data[1] != 'M') return std::nullopt;
    uint32_t pixelOffset = read32(data + 10);
    uint32_t headerSize = read32(data + 14);
    if (headerSize < 40 || 14 + size_t(headerSize) > size) return std::nullopt;
    int32_t width = int32_t(read32(data + 18));
    int32_t rawHeight = int32_t(read32(data + 22));
    uint16_t planes = read16(data + 26);
    uint16_t bpp = read16(data + 28);
    uint32_t compression = read32(data + 30);
    uint32_t colours = read32(data + 46);
    bool topDown = rawHeight < 0;
    // Widened before negating, because the most negative 32-bit height has no positive counterpart
    // in 32 bits.
    int64_t height = topDown ? -int64_t(rawHeight) : rawHeight;
    if (planes != 1 || compression != 0 || width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return std::nullopt;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return std::nullopt;
    // A colour count of zero means the full palette for the depth, such as 16 entries at 4 bits.
    uint32_t paletteSize = bpp <= 8 ? (colours ? colours : (1u << bpp)) : 0;
    if (paletteSize > 256) return std::nullopt;
    size_t paletteStart = 14 + size_t(headerSize);
    if (paletteStart + size_t(paletteSize) * 4 > size) return std::nullopt;
    // Zero-filled, so a pixel index beyond a short palette gives black.
    uint32_t palette[256] = {};
    for (uint32_t i = 0; i < paletteSize; ++i) {
        const uint8_t* p = data + paletteStart + 4 * i;
        palette[i] = (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits make 120 bits, hence 4 words or
    // 16 bytes.
    size_t stride = ((size_t(width) * bpp + 31) / 32) * 4;
    // The offset is tested first so that the subtraction cannot wrap around.
    if (pixelOffset > size || stride * size_t(height) > size - pixelOffset) return std::nullopt;
    Surface s(width, int(height), bpp == 1 ? 1 : 24, 0);
    for (int64_t row = 0; row < height; ++row) {
        const uint8_t* line = data + pixelOffset + stride * size_t(row);
        // Files with a positive height store the bottom row first: with 10 rows, row 0 lands at y
        // 9.
        int y = int(topDown ? row : height - 1 - row);
        for (int x = 0; x < width; ++x) {
            uint32_t rgb = 0;
            switch (bpp) {
                case 1:
                    // The leftmost pixel sits in the highest bit: x 10 is read from byte 1 after a
                    // shift by 5.
                    rgb = palette[(line[x / 8] >> (7 - x % 8)) & 1];
                    break;
                case 4:
                    rgb = palette[(line[x / 2] >> (x % 2 ? 0 : 4)) & 15];
                    break;
                case 8:
                    rgb = palette[line[x]];
                    break;
                case 24:
                    rgb = (uint32_t(line[3 * x + 2]) << 16) | (uint32_t(line[3 * x + 1]) << 8) | line[3 * x];
                    break;
                case 32:
                    rgb = (uint32_t(line[4 * x + 2]) << 16) | (uint32_t(line[4 * x + 1]) << 8) | line[4 * x];
                    break;
            }
            s.setRgb(x, y, rgb);
        }
    }
    return s;
}

}  // namespace hh
