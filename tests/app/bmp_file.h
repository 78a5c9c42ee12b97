// Reads the game's BMP files (uncompressed, 1 or 4 bits per pixel with a palette) into
// 0x00RRGGBB pixels, so tests can compare what is drawn with the files themselves.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Decodes a whole BMP file held in memory into a flat pixel array, so that a pixel is looked up by
// column and row from the top left. Reading fails softly: a file that is refused comes back with
// width 0, and ok() tells the two apart, so ask it before at(), which checks no range.
struct BmpImage {
    int width = 0, height = 0, bitsPerPixel = 0;
    std::vector<uint32_t> pixels;  // top row first
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
    bool ok() const { return width > 0; }
};

inline BmpImage readBmp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    BmpImage image;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return image;
    auto u32 = [&](size_t at) {
        return uint32_t(b[at]) | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
    };
    auto u16 = [&](size_t at) { return uint32_t(b[at] | b[at + 1] << 8); };
    const uint32_t offset = u32(10), headerSize = u32(14);
    const int width = int(u32(18)), height = int(u32(22)), bits = int(u16(28));
    if (u32(30) != 0 || (bits != 1 && bits != 4) || width <= 0 || height <= 0) return image;
    // A zero count in the header means a full palette: 2 colours at 1 bit, 16 at 4 bits.
    const uint32_t colours = u32(46) ? u32(46) : (1u << bits);
    std::vector<uint32_t> palette(colours);
    for (uint32_t i = 0; i < colours; ++i) {
        const size_t at = 14 + headerSize + 4 * i;
        palette[i] = uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 1]) << 8 | b[at];
    }
    // Rows are padded to whole 4-byte units: 10 pixels at 4 bits are 40 bits, so 8 bytes.
    const size_t rowBytes = size_t((width * bits + 31) / 32) * 4;
    if (b.size() < offset + rowBytes * height) return image;
    image.width = width;
    image.height = height;
    image.bitsPerPixel = bits;
    image.pixels.resize(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        // The file stores the bottom row first, so y = 0 reads the last one.
        const uint8_t* row = b.data() + offset + rowBytes * size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const unsigned index =
                bits == 1 ? (row[x / 8] >> (7 - x % 8)) & 1 : (row[x / 2] >> (x % 2 ? 0 : 4)) & 15;
            image.pixels[size_t(y) * width + x] = palette[index];
        }
    }
    return image;
}
