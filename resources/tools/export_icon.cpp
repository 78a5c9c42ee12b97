// Writes the program icon as the PNG files of a desktop icon theme:
//   export_icon <icon.bmp> <output folder> <size>...
// The icon resource is the BMP that draw_bitmaps draws (32 x 32, drawn on a grid of 2 x 2
// pixel cells), so every size that is a whole multiple of 16 pixels is an exact enlargement
// or reduction of that picture: each output pixel takes the colour of the icon pixel under it.
// The files are named <size>.png.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

constexpr int CellPixels = 2;  // the icon resource is drawn in 2 x 2 blocks

struct Rgb {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // three bytes a pixel, top row first
};

uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

uint16_t get16(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

bool readFile(const char* path, std::vector<uint8_t>& out) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    uint8_t chunk[4096];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Reads an uncompressed bottom-up BMP with a palette (1, 4 or 8 bits a pixel); false for
// anything else or a file shorter than its header says.
bool decodeBmp(const std::vector<uint8_t>& b, Rgb& image) {
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || get32(b, 14) < 40 || get32(b, 30) != 0) return false;
    const uint32_t offset = get32(b, 10);
    const int32_t width = int32_t(get32(b, 18));
    const int32_t height = int32_t(get32(b, 22));
    const int bits = get16(b, 28);
    if (width <= 0 || height <= 0 || width > 1024 || height > 1024 || (bits != 1 && bits != 4 && bits != 8))
        return false;
    const size_t paletteAt = 14 + get32(b, 14);
    const uint32_t colours = get32(b, 46) ? get32(b, 46) : 1u << bits;
    const size_t rowBytes = ((size_t(width) * bits + 31) / 32) * 4;
    if (colours > (1u << bits) || paletteAt + colours * 4 > offset || offset + rowBytes * height > b.size())
        return false;
    image.width = width;
    image.height = height;
    image.pixels.assign(size_t(width) * height * 3, 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = b.data() + offset + rowBytes * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const int bit = x * bits;
            const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
            if (index >= colours) return false;
            const uint8_t* bgr = b.data() + paletteAt + index * 4;
            uint8_t* out = image.pixels.data() + (size_t(y) * width + x) * 3;
            out[0] = bgr[2];
            out[1] = bgr[1];
            out[2] = bgr[0];
        }
    }
    return true;
}

Rgb resize(const Rgb& source, int size) {
    Rgb out;
    out.width = out.height = size;
    out.pixels.resize(size_t(size) * size * 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int sx = x * source.width / size;
            const int sy = y * source.height / size;
            for (int c = 0; c < 3; ++c)
                out.pixels[(size_t(y) * size + x) * 3 + c] =
                    source.pixels[(size_t(sy) * source.width + sx) * 3 + c];
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: export_icon <icon.bmp> <output folder> <size>...\n");
        return 2;
    }
    std::vector<uint8_t> bytes;
    Rgb icon;
    if (!readFile(argv[1], bytes) || !decodeBmp(bytes, icon) || icon.width != icon.height ||
        icon.width % CellPixels != 0) {
        std::fprintf(stderr, "export_icon: %s is not a square palette BMP\n", argv[1]);
        return 1;
    }
    const int cellSize = icon.width / CellPixels;
    for (int i = 3; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (*end || size < cellSize || size > 1024 || size % cellSize != 0) {
            std::fprintf(stderr, "export_icon: size %s is not a multiple of %d up to 1024\n", argv[i],
                         cellSize);
            return 2;
        }
        const Rgb out = resize(icon, int(size));
        const std::string path = std::string(argv[2]) + "/" + argv[i] + ".png";
        if (!stbi_write_png(path.c_str(), out.width, out.height, 3, out.pixels.data(), out.width * 3)) {
            std::fprintf(stderr, "export_icon: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
