// The bitmap files: written by the drawing program (run here, compared byte for byte), with
// the sizes, depths and colours of their sets, and pieces that stand out on every background.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "resources/bitmap_list.h"
#include "resources/tools/piece_art.h"
#include "tests/app/bmp_file.h"
#include "tests/support/posix_shims.h"

namespace {

constexpr uint32_t Black = 0x000000, White = 0xFFFFFF, Navy = 0x000080, Silver = 0xC0C0C0, Yellow = 0xFFFF00;

std::string folder() {
    return TAVRIN_BITMAP_FOLDER;
}

bool onArt(const char* const* art, int x, int y) {
    return x >= 0 && y >= 0 && x < art::BoardSize && y < art::BoardSize && art[y][x] != '.';
}
bool nearArt(const char* const* art, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (onArt(art, x + dx, y + dy)) return true;
    return false;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Bitmaps, TheCommittedFilesAreWhatTheDrawingProgramWrites) {
    char pattern[] = "/tmp/tavrin-bitmaps-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string out = pattern;
    ASSERT_EQ(std::system((std::string(TAVRIN_DRAW_BITMAPS) + " " + out).c_str()), 0);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        ++files;
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(readAll(entry.path().string()), readAll(folder() + "/" + name)) << name;
    }
    size_t committed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
        committed += entry.path().extension() == ".bmp";
    EXPECT_EQ(files, 50u + 50u + 12u + 2u);
    EXPECT_EQ(committed, files);
    std::filesystem::remove_all(out);
}

TEST(Bitmaps, EveryResourceNumberHasOneFileOfItsSet) {
    std::set<int> numbers;
    for (const BitmapEntry& e : boardBitmapList) {
        EXPECT_TRUE(numbers.insert(e.number).second) << e.number;
        EXPECT_EQ(std::string(e.file).substr(0, 3), std::to_string(e.number)) << e.file;
        const BmpImage image = readBmp(folder() + "/" + e.file);
        ASSERT_TRUE(image.ok()) << e.file;
        EXPECT_EQ(image.width, 16);
        EXPECT_EQ(image.height, 16);
        EXPECT_EQ(image.bitsPerPixel, e.twoTone ? 1 : 4) << e.file;
        if (e.twoTone)
            EXPECT_TRUE(e.number >= 180 && e.number <= 236) << e.number;
        else
            EXPECT_TRUE(e.number >= 104 && e.number <= 155 && e.number != 110) << e.number;
    }
    for (const BitmapEntry& e : iconBitmapList) {
        EXPECT_TRUE(numbers.insert(e.number).second) << e.number;
        EXPECT_TRUE(e.number >= 168 && e.number <= 179);
        const BmpImage image = readBmp(folder() + "/" + e.file);
        ASSERT_TRUE(image.ok()) << e.file;
        EXPECT_EQ(image.width, 12);
        EXPECT_EQ(image.height, 12);
        EXPECT_EQ(image.bitsPerPixel, 1);
    }
    EXPECT_EQ(numbers.size(), 112u);
    const BmpImage about = readBmp(folder() + "/" + AboutPictureFile);
    EXPECT_EQ(about.width, 102);
    EXPECT_EQ(about.height, 126);
    EXPECT_EQ(readBmp(folder() + "/" + ProgramIconFile).width, 32);
}

// The background colours, read at the corners (pieces never reach them), and pieces that
// differ clearly from their square and from each other.
TEST(Bitmaps, SquaresHaveTheColoursOfTheirSetAndPiecesStandOut) {
    for (const BitmapEntry& e : boardBitmapList) {
        const BmpImage image = readBmp(folder() + "/" + e.file);
        ASSERT_TRUE(image.ok());
        std::set<uint32_t> corners = {image.at(0, 0), image.at(15, 0), image.at(0, 15), image.at(15, 15)};
        if (e.twoTone && e.selected) {
            // Dotted: the square's own colour, with dots of the other one away from the piece.
            const uint32_t own = e.dark ? Black : White;
            EXPECT_EQ(corners, std::set<uint32_t>{own}) << e.file;
            int dots = 0, plain = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    if (!nearArt(art::boardPieces[e.pieceType], x, y))
                        (image.at(x, y) == own ? plain : dots)++;
            EXPECT_GT(dots, 4) << e.file;
            EXPECT_GT(plain, 2 * dots) << e.file;
        } else {
            const uint32_t expected = e.selected  ? Yellow
                                      : e.twoTone ? (e.dark ? Black : White)
                                                  : (e.dark ? Navy : Silver);
            EXPECT_EQ(corners, std::set<uint32_t>{expected}) << e.file;
        }
        int body = 0, differs = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                differs += image.at(x, y) != image.at(0, 0) && image.at(x, y) != image.at(1, 0);
                body += image.at(x, y) == (e.blackPiece ? Black : White);
            }
        if (e.pieceType == 0) {
            EXPECT_EQ(differs, 0) << e.file;
        } else if (!(e.twoTone && e.selected)) {
            EXPECT_GT(differs, 30) << e.file;  // the piece shows on its square
        }
        if (e.pieceType != 0 && !e.twoTone) {
            EXPECT_GT(body, 20) << e.file;
        }
    }
    // White and Black differ on every background: the same piece on the same square.
    for (const BitmapEntry& w : boardBitmapList) {
        if (w.pieceType == 0 || w.blackPiece) continue;
        for (const BitmapEntry& b : boardBitmapList) {
            if (!b.blackPiece || b.pieceType != w.pieceType || b.twoTone != w.twoTone || b.dark != w.dark ||
                b.selected != w.selected)
                continue;
            const BmpImage wi = readBmp(folder() + "/" + w.file), bi = readBmp(folder() + "/" + b.file);
            int different = 0;
            for (size_t i = 0; i < wi.pixels.size(); ++i) different += wi.pixels[i] != bi.pixels[i];
            EXPECT_GT(different, 25) << w.file << " and " << b.file;
        }
    }
    // The six pieces have six different shapes.
    std::set<std::vector<uint32_t>> shapes;
    for (const BitmapEntry& e : boardBitmapList)
        if (e.pieceType && !e.blackPiece && !e.twoTone && !e.dark && !e.selected)
            shapes.insert(readBmp(folder() + "/" + e.file).pixels);
    EXPECT_EQ(shapes.size(), 6u);
}

// ---- Contrast ------------------------------------------------------------------------------
//
// Two colours are told apart by their distance in RGB: from 150 on, a line one pixel wide
// stands out (black on the dark blue square, 128, does not: the White king's black cross
// vanished there; red on yellow, 255, does).
double distance(uint32_t a, uint32_t b) {
    const double dr = double(a >> 16) - double(b >> 16), dg = double(a >> 8 & 255) - double(b >> 8 & 255),
                 db = double(a & 255) - double(b & 255);
    return std::sqrt(dr * dr + dg * dg + db * db);
}
constexpr double LineContrast = 150;

// The colour of a square: the one most of its pixels away from the piece have (a dotted
// square's dots are the fewer).
uint32_t squareColourOf(const BmpImage& image, const char* const* art) {
    std::map<uint32_t, int> count;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (!nearArt(art, x, y)) ++count[image.at(x, y)];
    uint32_t most = 0;
    for (auto [colour, n] : count)
        if (n > count[most]) most = colour;
    return most;
}

// Every piece is recognisable on every kind of square: every row and every column of its
// shape holds a pixel of the piece itself that stands out from the square like a line. A piece
// that merges with its square (Black's piece on a black square, shown only by a ring around
// it) or a part of one that does (a black cross on dark blue) fails.
TEST(Bitmaps, EveryPieceContrastsWithEveryKindOfSquare) {
    for (const BitmapEntry& e : boardBitmapList) {
        if (e.pieceType == 0) continue;
        SCOPED_TRACE(e.file);
        const BmpImage image = readBmp(folder() + "/" + e.file);
        ASSERT_TRUE(image.ok());
        const char* const* art = art::boardPieces[e.pieceType];
        const uint32_t square = squareColourOf(image, art);
        bool rowSeen[16] = {}, columnSeen[16] = {}, rowUsed[16] = {}, columnUsed[16] = {};
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                if (!onArt(art, x, y)) continue;
                rowUsed[y] = columnUsed[x] = true;
                if (distance(image.at(x, y), square) >= LineContrast) rowSeen[y] = columnSeen[x] = true;
            }
        for (int i = 0; i < 16; ++i) {
            EXPECT_TRUE(!rowUsed[i] || rowSeen[i]) << "row " << i << " of the piece vanishes";
            EXPECT_TRUE(!columnUsed[i] || columnSeen[i]) << "column " << i << " of the piece vanishes";
        }
    }
}

// The cursor frame (one pixel in from the square's edge, red in the colour set; near-white on
// dark and black on light squares in the two-tone set) stands out on every kind of square, with
// or without a piece: nearly every pixel of the frame has a pixel beside it, off the frame, of
// a clearly different colour. On a square dotted pixel by pixel half of the frame merged.
TEST(Bitmaps, TheCursorFrameStandsOutOnEverySquare) {
    for (const BitmapEntry& e : boardBitmapList) {
        SCOPED_TRACE(e.file);
        const BmpImage image = readBmp(folder() + "/" + e.file);
        ASSERT_TRUE(image.ok());
        const uint32_t cursor = !e.twoTone ? 0xFA0000u : e.dark ? 0xFAFFFFu : 0x000000u;
        auto onFrame = [](int x, int y) {
            const bool inside = x >= 1 && x <= 14 && y >= 1 && y <= 14;
            return inside && (x == 1 || x == 14 || y == 1 || y == 14);
        };
        int frame = 0, standsOut = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                if (!onFrame(x, y)) continue;
                ++frame;
                bool apart = false;
                const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& d : steps) {
                    const int nx = x + d[0], ny = y + d[1];
                    if (nx < 0 || ny < 0 || nx > 15 || ny > 15 || onFrame(nx, ny)) continue;
                    apart |= distance(image.at(nx, ny), cursor) >= LineContrast;
                }
                standsOut += apart;
            }
        EXPECT_EQ(frame, 52);
        EXPECT_GE(standsOut * 10, frame * 9) << standsOut << " of " << frame << " frame pixels stand out";
    }
}

// In the two-tone set a selected piece differs from the same piece unselected away from the
// cursor frame's line too, so the selection shows while the cursor sits on it: the frame covers
// that line and leaves the rest. The difference lies in the piece itself, row by row: on a large
// piece the halo leaves the dotted background no room but the frame's line. Each selected
// two-tone bitmap is compared with its plain twin (same piece, side and square colour) inside the
// frame, where the frame leaves both as they are.
TEST(Bitmaps, ASelectedTwoTonePieceShowsBesideTheCursorFrame) {
    int pairs = 0;
    for (const BitmapEntry& selected : boardBitmapList) {
        if (!selected.twoTone || !selected.selected || selected.pieceType == 0) continue;
        for (const BitmapEntry& plain : boardBitmapList) {
            if (!plain.twoTone || plain.selected || plain.pieceType != selected.pieceType ||
                plain.blackPiece != selected.blackPiece || plain.dark != selected.dark)
                continue;
            SCOPED_TRACE(selected.file);
            ++pairs;
            const BmpImage a = readBmp(folder() + "/" + selected.file),
                           b = readBmp(folder() + "/" + plain.file);
            ASSERT_TRUE(a.ok() && b.ok());
            int differing = 0, rows = 0;
            for (int y = 2; y <= 13; ++y) {
                int inRow = 0;
                for (int x = 2; x <= 13; ++x) inRow += a.at(x, y) != b.at(x, y);
                differing += inRow;
                rows += inRow > 0;
            }
            // A texture across the piece, not a stray pixel (the slim king's body holds 8 dots).
            EXPECT_GE(differing, 8) << "pixels inside the frame that differ";
            EXPECT_GE(rows, 3) << "rows inside the frame that differ";
        }
    }
    EXPECT_EQ(pairs, 24);
}

}  // namespace
