// The software renderer: bitmap layouts, BitBlt across depths, lines, rectangles and clipping,
// checked pixel by pixel in memory device contexts.
#include "fixture.h"

namespace platform_test {
namespace {

// Runs each test on a freshly started layer. Most tests draw into memory contexts and read the
// result back with GetPixel; the window tests read the screen instead.
class DrawingTest : public LayerTest {
  protected:
    // A memory device context holding a new bitmap of the given depth.
    HDC memory(int width, int height, int bpp, const void* bits, HBITMAP* bitmap) {
        // The caller owns both the context and the bitmap, and must delete the context first,
        // because a bitmap that is still selected cannot be deleted.
        HDC dc = CreateCompatibleDC(nullptr);
        *bitmap = CreateBitmap(width, height, 1, UINT(bpp), bits);
        // SelectObject returns the object it replaces, or null on failure, so a bitmap that could
        // not be created is reported here too. It is an EXPECT because gtest's ASSERT macros
        // cannot be used in a function that returns a value.
        EXPECT_NE(SelectObject(dc, *bitmap), nullptr);
        return dc;
    }
};

TEST_F(DrawingTest, CreateBitmapReadsRowsOnWordBoundariesMostSignificantBitFirst) {
    // 12 pixels of 1 bit: two bytes a row. Row 0 = 1000 0000 0001, row 1 = all 0.
    const BYTE mono[] = {0x80, 0x10, 0x00, 0x00};
    HBITMAP b1;
    HDC d1 = memory(12, 2, 1, mono, &b1);
    // A set bit is white. The second byte of the row, 0x10, has only its fourth bit from the left
    // set, which is pixel 8 + 3 = 11.
    EXPECT_EQ(GetPixel(d1, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(d1, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(d1, 11, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(d1, 0, 1), RGB(0, 0, 0));
    // 4 bits: 0xFF bytes give palette index 15, white; 0x9C gives red then blue.
    const BYTE nibbles[] = {0x9C, 0xFF};
    HBITMAP b4;
    // Three pixels need 12 bits, so the row takes two bytes and the low half of the second is
    // padding. The high half of a byte is the left pixel: 9 is red, then 12 is blue.
    HDC d4 = memory(3, 1, 4, nibbles, &b4);
    EXPECT_EQ(GetPixel(d4, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(d4, 1, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(d4, 2, 0), RGB(255, 255, 255));
    // 24 bits: blue, green, red; 2 pixels = 6 bytes, already on a word boundary.
    const BYTE colour[] = {0x10, 0x20, 0x30, 0x01, 0x02, 0x03};
    HBITMAP b24;
    HDC d24 = memory(2, 1, 24, colour, &b24);
    EXPECT_EQ(GetPixel(d24, 0, 0), RGB(0x30, 0x20, 0x10));
    EXPECT_EQ(GetPixel(d24, 1, 0), RGB(0x03, 0x02, 0x01));
    BITMAP info{};
    ASSERT_EQ(GetObjectW(b1, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 12);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmBitsPixel, 1);
    // 12 bits would fit in a byte and a half, and rounding up to a 16-bit word gives 2 bytes.
    EXPECT_EQ(info.bmWidthBytes, 2);
    for (HDC d : {d1, d4, d24}) DeleteDC(d);
    for (HBITMAP b : {b1, b4, b24}) EXPECT_TRUE(DeleteObject(b));
}

// Each call has one bad argument: a zero width, two planes, a depth of 3 bits, and a width beyond
// what the layer accepts. The null bits are not the cause, since other tests create bitmaps
// without bits.
TEST_F(DrawingTest, CreateBitmapRefusesBadArguments) {
    EXPECT_EQ(CreateBitmap(0, 5, 1, 4, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(5, 5, 2, 4, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(5, 5, 1, 3, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(100000, 5, 1, 1, nullptr), nullptr);
}

// One row of the depth conversion table, describing the copy of a single pixel. Colours that play
// no part in a conversion are left at 0 or at a default.
struct BlitCase {
    const char* name;
    int sourceBpp;
    // Room for one pixel at the largest depth used: 3 bytes of 24-bit colour, padded to 4 by the
    // word boundary.
    BYTE sourceBits[4];
    int destinationBpp;
    COLORREF destinationText;
    COLORREF destinationBackground;
    COLORREF sourceBackground;
    COLORREF expected;
};

TEST_F(DrawingTest, BitBltConvertsBetweenDepths) {
    // In the 4-bit rows the pixel is the high half of the byte, so 0xB0 is index 11, yellow, and
    // 0x40 is index 4. The 24-bit rows list blue first: {0x10, 0x10, 0xF0} is RGB(240, 16, 16),
    // whose squared distance to pure red is 225 + 256 + 256 = 737.
    const BlitCase cases[] = {
        {"mono 0 to colour takes the text colour",
         1,
         {0x00},
         24,
         RGB(200, 0, 0),
         RGB(0, 0, 200),
         0,
         RGB(200, 0, 0)},
        {"mono 1 to colour takes the background",
         1,
         {0x80},
         24,
         RGB(200, 0, 0),
         RGB(0, 0, 200),
         0,
         RGB(0, 0, 200)},
        {"mono 1 to 4-bit, default colours",
         1,
         {0x80},
         4,
         RGB(0, 0, 0),
         RGB(255, 255, 255),
         0,
         RGB(255, 255, 255)},
        {"4-bit yellow to colour", 4, {0xB0}, 24, 0, RGB(255, 255, 255), 0, RGB(255, 255, 0)},
        {"4-bit to 4-bit keeps the index", 4, {0x40}, 4, 0, RGB(255, 255, 255), 0, RGB(0, 0, 128)},
        {"colour to 4-bit takes the nearest entry",
         24,
         {0x10, 0x10, 0xF0},
         4,
         0,
         RGB(255, 255, 255),
         0,
         RGB(255, 0, 0)},
        {"colour equal to the source background becomes white in mono",
         24,
         {0x00, 0xFF, 0x00},
         1,
         0,
         0,
         RGB(0, 255, 0),
         RGB(255, 255, 255)},
        {"other colour becomes black in mono", 24, {0xFF, 0xFF, 0xFF}, 1, 0, 0, RGB(0, 255, 0), RGB(0, 0, 0)},
        {"4-bit white to mono with white background",
         4,
         {0xF0},
         1,
         0,
         0,
         RGB(255, 255, 255),
         RGB(255, 255, 255)},
    };
    for (const BlitCase& c : cases) {
        SCOPED_TRACE(c.name);
        HBITMAP sb, db;
        HDC s = memory(1, 1, c.sourceBpp, c.sourceBits, &sb);
        BYTE zero[4] = {};
        HDC d = memory(1, 1, c.destinationBpp, zero, &db);
        // From mono to colour, the destination's two colours decide the result. From colour to
        // mono, it is the source's background colour that decides which pixels become white. Both
        // contexts are therefore set up before the copy.
        SetTextColor(d, c.destinationText);
        SetBkColor(d, c.destinationBackground);
        SetBkColor(s, c.sourceBackground);
        EXPECT_TRUE(BitBlt(d, 0, 0, 1, 1, s, 0, 0, SRCCOPY));
        EXPECT_EQ(GetPixel(d, 0, 0), c.expected);
        DeleteDC(s);
        DeleteDC(d);
        DeleteObject(sb);
        DeleteObject(db);
    }
}

TEST_F(DrawingTest, BitBltCopiesABlockAtAnOffsetAndStaysInsideTheDestination) {
    // 8 pixels of 4 bits make 4 bytes a row, already a whole number of words, so 8 rows take 32
    // bytes.
    BYTE white[8 * 8 / 2];
    std::fill(std::begin(white), std::end(white), BYTE(0xFF));
    HBITMAP db, sb;
    HDC d = memory(8, 8, 4, white, &db);
    // A row of 4 one-bit pixels is padded to 2 bytes, so 4 rows need 8 bytes.
    BYTE black[8] = {};
    HDC s = memory(4, 4, 1, black, &sb);                   // all black
    EXPECT_TRUE(BitBlt(d, 6, 6, 4, 4, s, 0, 0, SRCCOPY));  // half of it falls outside
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(GetPixel(d, x, y), (x >= 6 && y >= 6) ? RGB(0, 0, 0) : RGB(255, 255, 255))
                << x << "," << y;
    EXPECT_FALSE(BitBlt(d, 0, 0, 1, 1, s, 0, 0, 0x00660046))
        << "raster operations other than copies are refused";
    DeleteDC(d);
    DeleteDC(s);
    DeleteObject(db);
    DeleteObject(sb);
}

// A colour for each pixel of a test pattern, all different.
COLORREF patternColour(int x, int y) {
    // Each component must stay within a byte for the colours to remain distinct: x or y may go up
    // to 12, which gives 250.
    return RGB(10 + 20 * x, 10 + 20 * y, 99);
}

// Source and destination overlap, so the order in which pixels are copied matters. Moving the
// block from (0,0) to (3,0) from left to right would overwrite column 3 before it is read for
// column 6.
TEST_F(DrawingTest, BitBltWithinOneBitmapCopiesTheBlockAsItWasBeforeTheCopy) {
    constexpr int N = 8;
    struct Move {
        int x, y, sourceX, sourceY;
    };
    // The moves go down and right, up and left, sideways both ways, straight down and onto the
    // same place. The last two put part of the block outside the bitmap, past the left edge and
    // past the bottom right corner.
    const Move moves[] = {{2, 3, 0, 0}, {0, 0, 2, 3}, {3, 0, 0, 0},  {0, 0, 3, 0},
                          {0, 2, 0, 0}, {1, 1, 1, 1}, {-2, 1, 0, 0}, {4, 4, 0, 0}};
    for (const Move& m : moves) {
        SCOPED_TRACE(testing::Message()
                     << "to " << m.x << "," << m.y << " from " << m.sourceX << "," << m.sourceY);
        HBITMAP b;
        HDC d = memory(N, N, 24, nullptr, &b);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) SetPixel(d, x, y, patternColour(x, y));
        EXPECT_TRUE(BitBlt(d, m.x, m.y, 6, 6, d, m.sourceX, m.sourceY, SRCCOPY));
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                int i = x - m.x, j = y - m.y;
                // A pixel changes only if it lies in the 6 by 6 target block and its source lies
                // on the bitmap. For the move to (0,0) from (2,3), row 5 would need source row 8,
                // which does not exist, so it keeps its old colour.
                bool copied = i >= 0 && i < 6 && j >= 0 && j < 6 && m.sourceX + i < N && m.sourceY + j < N;
                COLORREF want = copied ? patternColour(m.sourceX + i, m.sourceY + j) : patternColour(x, y);
                EXPECT_EQ(GetPixel(d, x, y), want) << x << "," << y;
            }
        DeleteDC(d);
        DeleteObject(b);
    }
}

// The standard 16-colour palette, and the nearest entry to a colour by squared distance (the
// first entry of the smallest distance).
constexpr COLORREF standardPalette[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

COLORREF nearestStandardColour(COLORREF c) {
    auto distance = [](COLORREF a, COLORREF b) {
        // The components are promoted to int before the subtraction, so a negative difference does
        // not wrap. The largest sum, 3 * 255 * 255 = 195075, fits easily.
        int dr = GetRValue(a) - GetRValue(b), dg = GetGValue(a) - GetGValue(b),
            db = GetBValue(a) - GetBValue(b);
        return dr * dr + dg * dg + db * db;
    };
    COLORREF best = standardPalette[0];
    for (COLORREF p : standardPalette)
        if (distance(c, p) < distance(c, best)) best = p;
    return best;
}

TEST_F(DrawingTest, BitBltLeavesPixelsWhoseSourceIsOffTheSourceBitmap) {
    constexpr int N = 6;
    HBITMAP sb, db;
    HDC s = memory(3, 3, 24, nullptr, &sb);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) SetPixel(s, x, y, patternColour(x, y));
    HDC d = memory(N, N, 4, nullptr, &db);
    // The source is 3 by 3 but the block is 5 by 5. The first start is off the top left, so source
    // pixel (0,0) lands at (3,2). The second runs past the bottom right. The third reaches only
    // source column 0, which lands at x = 5.
    const POINT sources[] = {{-2, -1}, {1, 2}, {-4, 0}};
    for (POINT from : sources) {
        SCOPED_TRACE(testing::Message() << "from " << from.x << "," << from.y);
        RECT all{0, 0, N, N};
        // White must be restored for each start point, or pixels from the previous copy would look
        // like pixels wrongly written by this one.
        FillRect(d, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        EXPECT_TRUE(BitBlt(d, 1, 1, 5, 5, s, from.x, from.y, SRCCOPY));
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                // The inverse of the copy: destination (1,1) takes the source pixel at the start
                // point, so the 1 is subtracted again.
                int sx = from.x + x - 1, sy = from.y + y - 1;
                bool copied = x >= 1 && y >= 1 && sx >= 0 && sx < 3 && sy >= 0 && sy < 3;
                COLORREF want = copied ? nearestStandardColour(patternColour(sx, sy)) : RGB(255, 255, 255);
                EXPECT_EQ(GetPixel(d, x, y), want) << x << "," << y;
            }
    }
    DeleteDC(s);
    DeleteDC(d);
    DeleteObject(sb);
    DeleteObject(db);
}

TEST_F(DrawingTest, ColourToSixteenColoursTakesTheNearestEntryForEveryPixel) {
    // Every palette colour, colours one step off them, ties, and a spread of others, in an order
    // where neighbours differ and repeat.
    std::vector<COLORREF> colours(std::begin(standardPalette), std::end(standardPalette));
    for (COLORREF p : standardPalette) {
        colours.push_back(RGB(GetRValue(p) ^ 1, GetGValue(p), GetBValue(p)));
        colours.push_back(p);
        // Flipping this bit turns 0 into 64, halfway to 128. For black this gives RGB(0, 0, 64),
        // equally far from black and from RGB(0, 0, 128), so the first entry, black, is expected.
        colours.push_back(RGB(GetRValue(p), GetGValue(p), GetBValue(p) ^ 0x40));
    }
    for (int v : {0x40, 0x60, 0xA0, 0xE0}) colours.push_back(RGB(v, v, v));
    // A fixed seed gives the same colours in every run, so a failure can be repeated. Unsigned
    // arithmetic makes the overflow in the multiplication well defined.
    uint32_t seed = 12345;
    for (int i = 0; i < 200; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The lowest byte of the seed is left out, because the low bits of such a generator repeat
        // after a short cycle.
        colours.push_back(RGB(seed >> 24, seed >> 16, seed >> 8));
    }
    // 16 palette colours, 48 variations, 4 greys and 200 generated colours make a single row of
    // 268 pixels.
    const int width = int(colours.size());
    HBITMAP sb, db;
    HDC s = memory(width, 1, 24, nullptr, &sb);
    for (int x = 0; x < width; ++x) SetPixel(s, x, 0, colours[size_t(x)]);
    HDC d = memory(width, 1, 4, nullptr, &db);
    EXPECT_TRUE(BitBlt(d, 0, 0, width, 1, s, 0, 0, SRCCOPY));
    for (int x = 0; x < width; ++x)
        EXPECT_EQ(GetPixel(d, x, 0), nearestStandardColour(colours[size_t(x)]))
            << "colour " << std::hex << colours[size_t(x)];
    DeleteDC(s);
    DeleteDC(d);
    DeleteObject(sb);
    DeleteObject(db);
}

TEST_F(DrawingTest, PolylineFramesTheCursorSquareAndLeavesTheLastPointOut) {
    HBITMAP b;
    BYTE white[16 * 16 * 3];
    std::fill(std::begin(white), std::end(white), BYTE(0xFF));
    HDC d = memory(16, 16, 24, white, &b);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(250, 0, 0));
    SelectObject(d, red);
    // The fifth point repeats the first to close the square. Leaving out the end point makes no
    // gap there, because the first segment has already drawn it.
    POINT frame[5] = {{1, 1}, {14, 1}, {14, 14}, {1, 14}, {1, 1}};
    EXPECT_TRUE(Polyline(d, frame, 5));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bool onFrame =
                (x >= 1 && x <= 14 && (y == 1 || y == 14)) || (y >= 1 && y <= 14 && (x == 1 || x == 14));
            EXPECT_EQ(GetPixel(d, x, y), onFrame ? RGB(250, 0, 0) : RGB(255, 255, 255)) << x << "," << y;
        }
    POINT open[2] = {{0, 0}, {5, 0}};
    SelectObject(d, GetStockObject(BLACK_PEN));
    Polyline(d, open, 2);
    EXPECT_EQ(GetPixel(d, 4, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(d, 5, 0), RGB(255, 255, 255)) << "the end point is not drawn";
    EXPECT_FALSE(DeleteObject(b)) << "a selected bitmap cannot be deleted";
    // Deleting the context ends the selection of b, so the DeleteObject call refused just above
    // succeeds afterwards.
    DeleteDC(d);
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_TRUE(DeleteObject(b));
}

TEST_F(DrawingTest, RectangleOutlinesWithThePenFillsWithTheBrushAndExcludesRightAndBottom) {
    HBITMAP b;
    BYTE black[10 * 10 * 3 + 20] = {};
    HDC d = memory(10, 10, 24, black, &b);
    HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    SelectObject(d, blue);
    SelectObject(d, green);
    EXPECT_TRUE(Rectangle(d, 2, 2, 7, 6));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            COLORREF want = RGB(0, 0, 0);
            // Right 7 and bottom 6 are outside, so the shape is 5 by 4 pixels: 14 of outline
            // around a 3 by 2 interior.
            if (x >= 2 && x <= 6 && y >= 2 && y <= 5)
                want = (x == 2 || x == 6 || y == 2 || y == 5) ? RGB(0, 0, 255) : RGB(0, 255, 0);
            EXPECT_EQ(GetPixel(d, x, y), want) << x << "," << y;
        }
    DeleteDC(d);
    DeleteObject(blue);
    DeleteObject(green);
    DeleteObject(b);
}

TEST_F(DrawingTest, PaintIsClippedToTheInvalidAreaAndTheWindow) {
    HWND w = makeWindow();
    HWND child = CreateWindowExW(0, u"Recorder", nullptr, WS_CHILD | WS_VISIBLE, 100, 100, 20, 20, w, nullptr,
                                 nullptr, nullptr);
    // The first paint must be finished before the small area is invalidated, or the whole window
    // would still be waiting for paint and the clip would be larger.
    ht::runUntilIdle();
    RECT part{0, 0, 10, 10};
    InvalidateRect(w, &part, FALSE);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT all{0, 0, 240, 268};
    // The fill asks for far more than the invalid 10 by 10 square, so any black beyond that square
    // would show that clipping failed.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(w, &ps);
    // Drawing in the child cannot leave the child.
    HDC cdc = GetDC(child);
    RECT big{-50, -50, 100, 100};
    FillRect(cdc, &big, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    ReleaseDC(child, cdc);
    // Client coordinates become screen coordinates by adding 26 to y. Client (5,5) is inside the
    // invalid square and (15,5) is outside it.
    EXPECT_EQ(ht::pixel(5, 26 + 5), ht::rgb(0, 0, 0));
    EXPECT_EQ(ht::pixel(15, 26 + 5), ht::rgb(255, 255, 255));
    EXPECT_EQ(ht::pixel(110, 26 + 110), ht::rgb(128, 128, 128));
    // The child covers client columns 100 to 119, and the fill reached past it on both sides.
    // Columns 99 and 121 belong to the parent and must stay white.
    EXPECT_EQ(ht::pixel(99, 26 + 110), ht::rgb(255, 255, 255));
    EXPECT_EQ(ht::pixel(121, 26 + 110), ht::rgb(255, 255, 255));
}

TEST_F(DrawingTest, AWindowAboveKeepsItsPixelsAndItsDepartureRepaintsTheOneBelow) {
    HWND below = makeWindow();
    ht::runUntilIdle();
    HWND above = CreateWindowExW(0, u"Recorder", u"above", WS_POPUP | WS_VISIBLE, 20, 60, 100, 50, below,
                                 nullptr, nullptr, nullptr);
    ht::runUntilIdle();
    HDC dc = GetDC(above);
    RECT r{0, 0, 100, 50};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(above, dc);
    InvalidateRect(below, nullptr, FALSE);
    ht::runUntilIdle();  // the window below repaints (white) but stays under the one above
    EXPECT_EQ(ht::pixel(30, 70), ht::rgb(0, 0, 0));
    // Messages from the earlier paints are dropped, so that what is counted below comes only from
    // the destruction of the upper window.
    paints().clear();
    seen().clear();
    DestroyWindow(above);
    ht::runUntilIdle();
    auto list = only(WM_PAINT);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].window, below);
    // Only the uncovered part is repainted. The popup was placed in screen coordinates, so its top
    // at 60 is 34 in the lower window's client area.
    EXPECT_EQ(paints()[0].left, 20);
    EXPECT_EQ(paints()[0].top, 60 - 26);
    EXPECT_EQ(ht::pixel(30, 70), ht::rgb(255, 255, 255));
}

// A deleted handle must be recognised by every call here, each reporting failure in its own way:
// FALSE, a null object or CLR_INVALID.
TEST_F(DrawingTest, StaleHandlesAreRefused) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_FALSE(Rectangle(dc, 0, 0, 5, 5));
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));
    // Deleting a stock object reports success but has no effect, so shared brushes remain usable.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH))) << "stock objects stay";
    EXPECT_NE(GetStockObject(WHITE_BRUSH), nullptr);
}

}  // namespace
}  // namespace platform_test
