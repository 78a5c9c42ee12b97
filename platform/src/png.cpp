// Writing the screen as a PNG file.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <string>
#include <vector>

namespace hh {

// Packs each 32-bit pixel into three bytes, red from bits 16 to 23 first, then green and blue, so
// that 0x00FF8000 becomes FF 80 00, and returns whether stb_image_write could write the PNG.
bool savePngFile(const std::string& path, const uint32_t* pixels, int width, int height) {
    std::vector<unsigned char> rgb(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        rgb[3 * i] = static_cast<unsigned char>(pixels[i] >> 16);
        rgb[3 * i + 1] = static_cast<unsigned char>(pixels[i] >> 8);
        rgb[3 * i + 2] = static_cast<unsigned char>(pixels[i]);
    }
    return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

}  // namespace hh
