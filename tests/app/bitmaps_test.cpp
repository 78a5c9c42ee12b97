// The bitmap files: written by the drawing program (run here, compared byte for byte), with
// the sizes, depths and colours of their sets, and pieces that stand out on every background.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "resources/bitmap_list.h"
#include "tests/app/bmp_file.h"

namespace {

constexpr uint32_t Black = 0x000000, White = 0xFFFFFF, Navy = 0x000080, Silver = 0xC0C0C0, Yellow = 0xFFFF00;

std::string folder() {
    return TAVRIN_BITMAP_FOLDER;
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
            // Dotted: black and white alternate.
            EXPECT_NE(image.at(0, 0), image.at(1, 0)) << e.file;
            EXPECT_NE(image.at(0, 0), image.at(0, 1)) << e.file;
            EXPECT_EQ(image.at(0, 0), image.at(1, 1)) << e.file;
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

}  // namespace
