// Draws every bitmap of the game and writes them as BMP files:
//   draw_bitmaps <output folder>
// The colour set (16 x 16, 4 bits per pixel: blue dark squares, grey light squares, yellow
// selected), the two-tone set (16 x 16, 1 bit per pixel: black, white, dotted selected), the
// twelve 12 x 12 history icons, the 102 x 126 About picture and the program icon. The files
// are committed in resources/bitmaps; a test runs this program and compares its output with
// them byte for byte, so drawing and files never drift apart.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "resources/bitmap_list.h"
#include "resources/tools/piece_art.h"

namespace {

// The standard 16-colour palette: the one the composing bitmap of the board view and the
// two-tone display use, so an index means the same colour everywhere.
constexpr uint8_t Palette16[16][3] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};
enum Colour : uint8_t {
    Black = 0,
    Maroon = 1,
    Olive = 3,
    Navy = 4,
    Silver = 7,
    Grey = 8,
    Yellow = 11,
    Blue = 12,
    White = 15,
};

struct Image {
    int width, height;
    std::vector<uint8_t> pixels;  // palette indices, top row first
    Image(int w, int h, uint8_t fill) : width(w), height(h), pixels(size_t(w) * h, fill) {}
    uint8_t& at(int x, int y) { return pixels[size_t(y) * width + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A bottom-up BMP with a BITMAPINFOHEADER and a full palette. bits is 1 or 4; for 1 bit
// the indices are 0 (black) and 1 (white).
std::vector<uint8_t> encodeBmp(const Image& image, int bits) {
    const int colours = 1 << bits;
    const int rowBytes = ((image.width * bits + 31) / 32) * 4;
    const uint32_t offset = 14 + 40 + colours * 4;
    const uint32_t size = offset + rowBytes * image.height;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, size);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, image.width);
    put32(out, image.height);
    put16(out, 1);
    put16(out, bits);
    put32(out, 0);  // no compression
    put32(out, rowBytes * image.height);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, colours);
    put32(out, colours);
    for (int i = 0; i < colours; ++i) {
        const uint8_t* rgb = bits == 1 ? Palette16[i ? White : Black] : Palette16[i];
        out.push_back(rgb[2]);
        out.push_back(rgb[1]);
        out.push_back(rgb[0]);
        out.push_back(0);
    }
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < image.width; ++x) {
            uint8_t v = image.pixels[size_t(y) * image.width + x];
            if (bits == 1) {
                if (v == White) row[x / 8] |= uint8_t(0x80 >> (x % 8));
            } else {
                row[x / 2] |= x % 2 ? v : uint8_t(v << 4);
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// ---- squares and pieces -------------------------------------------------------------

struct SquareStyle {
    bool twoTone;
    bool dark;
    bool selected;
};

uint8_t squareColour(const SquareStyle& style) {
    if (style.twoTone) return style.dark ? Black : White;
    if (style.selected) return Yellow;
    return style.dark ? Navy : Silver;
}

// The two-tone selection: dots of the other colour on every other pixel of every other row,
// mirrored at the middle of the square so that no dot lies beside the cursor frame (drawn one
// pixel in from the edge): the frame keeps a plain background on both of its sides.
bool selectionDotAt(int x, int y) {
    const int fromEdgeX = x < 8 ? x : 15 - x, fromEdgeY = y < 8 ? y : 15 - y;
    return fromEdgeX % 2 == 1 && fromEdgeY % 2 == 1;
}

uint8_t backgroundAt(const SquareStyle& style, int x, int y) {
    if (style.twoTone && style.selected && selectionDotAt(x, y)) return style.dark ? White : Black;
    return squareColour(style);
}

bool isPiecePixel(const char* const* art, int size, int x, int y) {
    if (x < 0 || y < 0 || x >= size || y >= size) return false;
    return art[y][x] != '.';
}

// Around a piece the selection's pattern would fray the silhouette: a ring of the square's own
// colour keeps it clear. A black piece on the yellow square keeps its white ring.
bool needsHalo(const SquareStyle& style, bool blackPiece) {
    if (style.twoTone) return style.selected;
    return style.selected && style.dark && blackPiece;
}

// The colours of a piece on a square. Every part of the shape must stand out from the square
// itself, its thin parts too (a cross, a crown's points, the base line): on the dark blue
// square the outline is grey, as black would vanish there; on a black square the outline is
// white, and Black's body is hatched, so the piece shows as a dark grey shape, not as a ring.
struct PieceColours {
    uint8_t outline, detail;
    bool hatchedBody;  // thin white diagonals, one pixel in four
};
PieceColours coloursOf(const SquareStyle& style, bool blackPiece) {
    if (style.twoTone && style.dark)
        return {White, blackPiece ? White : Black, blackPiece};  // White: a silhouette
    if (!style.twoTone && style.dark && !style.selected) return {Grey, blackPiece ? White : Black, false};
    return {Black, blackPiece ? White : Black, false};
}

// The body of a piece: white for White, black for Black, hatched on a black square. Selected in
// the two-tone set it carries the selection's dots of the other colour instead: a large piece
// leaves the dotted background no room but the cursor frame's line, and the frame covers that
// line, so without them a selected piece under the cursor looked unselected.
uint8_t bodyColour(const SquareStyle& style, const PieceColours& colours, bool blackPiece, int x, int y) {
    const uint8_t own = blackPiece ? Black : White, other = blackPiece ? White : Black;
    if (style.twoTone && style.selected) return selectionDotAt(x, y) ? other : own;
    return !blackPiece || (colours.hatchedBody && (x + y) % 4 == 0) ? White : Black;
}

Image drawSquare(int type, bool blackPiece, const SquareStyle& style) {
    Image image(art::BoardSize, art::BoardSize, White);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) image.at(x, y) = backgroundAt(style, x, y);
    if (type == 0) return image;
    const char* const* piece = art::boardPieces[type];
    const PieceColours colours = coloursOf(style, blackPiece);
    const uint8_t halo = style.twoTone ? squareColour(style) : uint8_t(White);
    if (needsHalo(style, blackPiece)) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                if (isPiecePixel(piece, art::BoardSize, x, y)) continue;
                bool near = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        near |= isPiecePixel(piece, art::BoardSize, x + dx, y + dy);
                if (near) image.at(x, y) = halo;
            }
    }
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            switch (piece[y][x]) {
                case 'o':
                    image.at(x, y) = colours.outline;
                    break;
                case '#':
                    image.at(x, y) = bodyColour(style, colours, blackPiece, x, y);
                    break;
                case 'x':
                    image.at(x, y) = colours.detail;
                    break;
                default:
                    break;
            }
        }
    return image;
}

// History icons: one bit per pixel, on white; White's pieces hollow, Black's filled.
Image drawIcon(int type, bool blackPiece) {
    Image image(art::IconSize, art::IconSize, White);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const char c = art::iconPieces[type][y][x];
            if (c == 'o') image.at(x, y) = Black;
            if (c == '#') image.at(x, y) = blackPiece ? Black : White;
            if (c == 'x') image.at(x, y) = blackPiece ? White : Black;
        }
    return image;
}

// ---- the About picture ------------------------------------------------------------------

// A point-in-polygon test for the vector drawings of the About picture.
bool insidePolygon(const std::vector<std::pair<double, double>>& poly, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const double xi = poly[i].first, yi = poly[i].second, xj = poly[j].first, yj = poly[j].second;
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

// The outline of a large knight's head, in picture pixels, facing left.
const std::vector<std::pair<double, double>> knightOutline = {
    {60, 8},  {64, 2},  {68, 10}, {80, 22}, {88, 40}, {90, 58}, {86, 74}, {80, 86},
    {82, 92}, {22, 92}, {26, 84}, {40, 70}, {46, 60}, {44, 54}, {34, 58}, {22, 60},
    {14, 56}, {12, 48}, {22, 38}, {34, 26}, {44, 18}, {50, 10}, {54, 16},
};

Image drawAboutPicture() {
    Image image(102, 126, White);
    // A strip of board below the knight, in the colours of the colour set.
    for (int y = 96; y < 126; ++y)
        for (int x = 0; x < 102; ++x) {
            const int column = (x + 2) / 13, row = (y - 96) / 10;
            image.at(x, y) = (column + row) % 2 ? Navy : Silver;
        }
    // The knight: black body, a white rim, a few white details.
    Image mask(102, 126, 0);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 102; ++x) mask.at(x, y) = insidePolygon(knightOutline, x + 0.5, y + 0.5);
    // The plinth under the head.
    for (int y = 92; y < 100; ++y)
        for (int x = 16; x < 88; ++x) mask.at(x, y) = 1;
    for (int y = 0; y < 126; ++y)
        for (int x = 0; x < 102; ++x) {
            if (!mask.at(x, y)) continue;
            bool edge = false;
            for (int d = 0; d < 4; ++d) {
                const int nx = x + (d == 0) - (d == 1), ny = y + (d == 2) - (d == 3);
                edge |= !mask.inside(nx, ny) || !mask.at(nx, ny);
            }
            image.at(x, y) = edge ? Grey : Black;
        }
    // Eye, nostril, mane lines and the plinth's band.
    auto disc = [&](double cx, double cy, double r, uint8_t colour) {
        for (int y = 0; y < 126; ++y)
            for (int x = 0; x < 102; ++x)
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) image.at(x, y) = colour;
    };
    disc(48, 30, 3.2, White);
    disc(20, 50, 1.8, White);
    // The mane: short strokes along the back of the neck.
    for (int i = 0; i < 7; ++i)
        for (int t = 0; t < 5; ++t) {
            const int x = 74 + i * 2 - t, y = 24 + i * 8 + t;
            if (image.inside(x, y) && mask.at(x, y) && image.at(x, y) == Black) image.at(x, y) = Silver;
        }
    // The mouth: a short line back from the muzzle.
    for (int t = 0; t < 8; ++t)
        if (mask.at(16 + t, 55 - t / 3)) image.at(16 + t, 55 - t / 3) = Grey;
    for (int x = 18; x < 86; ++x) image.at(x, 95) = Yellow;
    return image;
}

// The program icon: a 32 x 32 White knight on a dark square.
Image drawProgramIcon() {
    Image image(32, 32, Navy);
    const char* const* knight = art::boardPieces[2];
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const char c = knight[y / 2][x / 2];
            if (c == 'o') image.at(x, y) = Black;
            if (c == '#') image.at(x, y) = White;
            if (c == 'x') image.at(x, y) = Black;
        }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_bitmaps <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    int failures = 0;
    auto write = [&](const char* name, const Image& image, int bits) {
        if (!writeFile(folder + "/" + name, encodeBmp(image, bits))) {
            std::fprintf(stderr, "draw_bitmaps: cannot write %s/%s\n", folder.c_str(), name);
            ++failures;
        }
    };
    for (const BitmapEntry& e : boardBitmapList) {
        const SquareStyle style{e.twoTone, e.dark, e.selected};
        write(e.file, drawSquare(e.pieceType, e.blackPiece, style), e.twoTone ? 1 : 4);
    }
    for (const BitmapEntry& e : iconBitmapList) write(e.file, drawIcon(e.pieceType, e.blackPiece), 1);
    write(AboutPictureFile, drawAboutPicture(), 4);
    write(ProgramIconFile, drawProgramIcon(), 4);
    return failures ? 1 : 0;
}
