// The platform layer's BMP reader on arbitrary bytes: it refuses or returns a surface whose
// size matches its pixel store and whose every pixel is a value of its depth.
#include <cstdint>
#include <string>

#include "bmp.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<hh::Surface> surface = hh::decodeBmp(data, size);
    if (!surface) return 0;
    const int w = surface->width, h = surface->height;
    if (w <= 0 || h <= 0 || surface->px.size() != size_t(w) * size_t(h))
        fuzzFailure("a decoded surface's size does not match its pixels",
                    std::to_string(w) + "x" + std::to_string(h) + ", " + std::to_string(surface->px.size()));
    const uint32_t largest = surface->bpp == 1    ? 1
                             : surface->bpp == 4  ? 15
                             : surface->bpp == 24 ? 0xFFFFFF
                                                  : 0;
    if (largest == 0) fuzzFailure("a decoded surface has an unknown depth", std::to_string(surface->bpp));
    for (uint32_t pixel : surface->px)
        if (pixel > largest)
            fuzzFailure("a decoded pixel is out of range for its depth", std::to_string(pixel));
    return 0;
}
