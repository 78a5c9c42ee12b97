// Draws the board the game should show, from the bitmap files alone, for the end-to-end test:
//   tavrin_expected_board <saved value | -> <cursor square> <out.ppm>
// The saved value is the registry file of the saved game (its last 468 bytes are the value);
// "-" stands for the initial position. The picture is the 128 x 128 board of the colour set
// with the red cursor frame, as a binary PPM.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/bitmap_list.h"
#include "tests/app/bmp_file.h"

namespace {

constexpr int InitialTypes[8] = {4, 2, 3, 5, 6, 3, 2, 4};

struct Board {
    int type[64] = {};
    bool black[64] = {};
};

bool readBoard(const std::string& path, Board& board) {
    if (path == "-") {
        for (int c = 0; c < 8; ++c) {
            board.type[c] = board.type[56 + c] = InitialTypes[c];
            board.type[8 + c] = board.type[48 + c] = 1;
            board.black[48 + c] = board.black[56 + c] = true;
        }
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < 468) return false;
    const uint8_t* v = file.data() + file.size() - 468;
    uint64_t blackMen = 0;
    for (int i = 7; i >= 0; --i) blackMen = blackMen << 8 | v[268 + 120 + i];
    for (int s = 0; s < 64; ++s) {
        board.type[s] = int(v[12 + 4 * s]);
        board.black[s] = (blackMen >> (63 - s)) & 1;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tavrin_expected_board <saved value | -> <cursor square> <out.ppm>\n");
        return 2;
    }
    Board board;
    if (!readBoard(argv[1], board)) {
        std::fprintf(stderr, "tavrin_expected_board: cannot read %s\n", argv[1]);
        return 1;
    }
    const int cursorColumn = argv[2][0] - 'a', cursorRow = '8' - argv[2][1];
    std::vector<uint32_t> image(128 * 128, 0);
    for (int s = 0; s < 64; ++s) {
        const int column = s % 8, row = 7 - s / 8;
        const bool dark = (column + row) % 2 != 0;
        std::string file;
        for (const BitmapEntry& e : boardBitmapList)
            if (!e.twoTone && e.dark == dark && !e.selected && e.pieceType == board.type[s] &&
                (board.type[s] == 0 || e.blackPiece == board.black[s]))
                file = e.file;
        const BmpImage square = readBmp(std::string(TAVRIN_BITMAP_FOLDER) + "/" + file);
        if (!square.ok()) return 1;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                image[size_t(16 * row + y) * 128 + 16 * column + x] = square.at(x, y);
    }
    const int left = 16 * cursorColumn + 1, right = 16 * cursorColumn + 14;
    const int top = 16 * cursorRow + 1, bottom = 16 * cursorRow + 14;
    for (int x = left; x <= right; ++x)
        image[size_t(top) * 128 + x] = image[size_t(bottom) * 128 + x] = 0xFA0000;
    for (int y = top; y <= bottom; ++y)
        image[size_t(y) * 128 + left] = image[size_t(y) * 128 + right] = 0xFA0000;
    FILE* out = std::fopen(argv[3], "wb");
    if (!out) return 1;
    std::fprintf(out, "P6\n128 128\n255\n");
    for (uint32_t p : image) {
        const unsigned char rgb[3] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
        std::fwrite(rgb, 1, 3, out);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
