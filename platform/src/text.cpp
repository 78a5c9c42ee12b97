// Fonts and text: DejaVu Sans through SDL_ttf, fitted to a LOGFONTW's cell height, average width,
// weight and slant, drawn anti-aliased and deterministically into the frame buffer.
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "gdi_internal.h"

namespace hh {

// A line of text as rendered: the coverage of each pixel, in the colour it was rendered with.
struct TextImage {
    // Part of the cache check: imageOf reuses an image only while this equals the wanted colour.
    uint32_t colour = 0;
    int width = 0;
    int height = 0;
    // Row by row without padding, so pixel (i, j) is at j * width + i; 0 leaves the background as
    // it is, 255 replaces it.
    std::vector<uint8_t> alpha;
};

// The same texts are measured and drawn at every repaint; shaping and rendering them is the
// expensive part, so each face keeps its recent results.
struct TextFace {
    // Borrowed from openFonts, which closes it; null records a failed opening, so that faceFor
    // does not try again.
    TTF_Font* font = nullptr;
    int height = 0;
    std::unordered_map<std::u16string, int> widths;
    std::unordered_map<std::u16string, TextImage> images;
};

namespace {
constexpr int DefaultCellHeight = 12;
// Set once TTF_Init has succeeded; after a failure it stays false and the next openFont tries
// again.
bool ttfReady = false;
bool warned = false;
using FaceKey = std::tuple<std::string, int, int, int>;  // file, point size, horizontal dpi, style
// Owns the fonts. Faces with the same file, size, dpi and style share one; failed openings are not
// stored.
std::map<FaceKey, TTF_Font*> openFonts;
// Keyed by the LOGFONTW values as given: height, width, weight, italic, then underline and
// strikeout. Map nodes do not move, so the pointers faceFor hands out hold until shutdownText.
std::map<std::tuple<LONG, LONG, LONG, int, int, int>, TextFace> faces;

std::string fontDirectory() {
    const char* dir = std::getenv("TAVRIN_FONT_DIR");
#if defined(_WIN32)
    // On Windows the faces ship with the program, in the folder "fonts" beside it.
    if (!(dir && *dir)) {
        // SDL ends this path with a separator, so "fonts" is appended directly. The string is
        // copied before SDL_free releases it.
        char* base = SDL_GetBasePath();
        const std::string folder = base ? std::string(base) + "fonts" : "fonts";
        SDL_free(base);
        return folder;
    }
#endif
    return dir && *dir ? dir : "/usr/share/fonts/truetype/dejavu";
}

TTF_Font* openFont(const std::string& file, int points, int hdpi, int style) {
    FaceKey key{file, points, hdpi, style};
    auto it = openFonts.find(key);
    if (it != openFonts.end()) return it->second;
    if (!ttfReady) {
        if (TTF_Init() != 0) return nullptr;
        ttfReady = true;
    }
    // 72 dpi vertically makes one point one pixel high; a different horizontal dpi stretches the
    // glyphs in width alone.
    TTF_Font* font = TTF_OpenFontDPI((fontDirectory() + "/" + file).c_str(), points, unsigned(hdpi), 72);
    if (!font) {
        if (!warned)
            std::fprintf(stderr, "handheld: cannot open font %s: %s\n", file.c_str(), TTF_GetError());
        warned = true;
        return nullptr;
    }
    // The style is stored in the font itself, which is why it belongs to the key: changing it
    // later would alter the other faces sharing this font.
    TTF_SetFontStyle(font, style);
    openFonts[key] = font;
    return font;
}

// The face file and synthetic style for a weight and slant.
std::pair<std::string, int> faceFile(LONG weight, bool italic) {
    if (weight == 0) weight = FW_NORMAL;
    // From 800 on, synthetic emboldening is added to the bold file: 700 gives plain
    // DejaVuSans-Bold, 800 the same file made heavier.
    int style = weight >= FW_EXTRABOLD ? TTF_STYLE_BOLD : 0;
    // The light weights use a single upright file, so their slant is synthetic; the heavier ones
    // below have slanted files of their own.
    if (weight < 350) return {"DejaVuSans-ExtraLight.ttf", style | (italic ? TTF_STYLE_ITALIC : 0)};
    if (weight < 600) return {italic ? "DejaVuSans-Oblique.ttf" : "DejaVuSans.ttf", style};
    return {italic ? "DejaVuSans-BoldOblique.ttf" : "DejaVuSans-Bold.ttf", style};
}

// The largest point size whose cell (ascent + descent) is at most the wanted height.
int pointsForCell(const std::string& file, int style, int cell) {
    // A first guess near the answer keeps the search short: a cell of 20 starts at 20 * 86 / 100 =
    // 17 points. The loops then step down while the font is too tall and up while the next size
    // still fits.
    int points = std::max(1, cell * 86 / 100);
    // Sizes tried here stay in openFonts, so later searches for the same file and style reuse
    // them.
    auto heightAt = [&](int p) {
        TTF_Font* f = openFont(file, p, 72, style);
        return f ? TTF_FontHeight(f) : cell;
    };
    while (points > 1 && heightAt(points) > cell) --points;
    while (heightAt(points + 1) <= cell && points < 400) ++points;
    return points;
}

int averageWidth(TTF_Font* font) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", &w, &h) != 0) return 0;
    // Rounded to the nearest pixel over the 52 letters: a total of 390 gives 416 / 52 = 8.
    return std::max(1, (w + 26) / 52);
}
}  // namespace

TextFace* faceFor(const LOGFONTW& lf) {
    int extra = (lf.lfUnderline ? TTF_STYLE_UNDERLINE : 0) | (lf.lfStrikeOut ? TTF_STYLE_STRIKETHROUGH : 0);
    auto key = std::make_tuple(lf.lfHeight, lf.lfWidth, lf.lfWeight, int(lf.lfItalic != 0), extra, 0);
    auto it = faces.find(key);
    // A face whose font could not be opened is remembered too and yields null at once.
    if (it != faces.end()) return it->second.font ? &it->second : nullptr;
    auto [file, style] = faceFile(std::clamp<LONG>(lf.lfWeight, 0, 1000), lf.lfItalic != 0);
    style |= extra;
    LONG h = std::clamp<LONG>(lf.lfHeight, -400, 400);
    // A negative height is the character size without the extra cell space and serves as the point
    // size directly: -16 gives 16 points. A positive one is a cell height to search for, and 0
    // means the default cell.
    int points = h < 0 ? int(-h) : pointsForCell(file, style, h == 0 ? DefaultCellHeight : int(h));
    int hdpi = 72;
    if (lf.lfWidth > 0) {
        if (TTF_Font* natural = openFont(file, points, 72, style)) {
            int average = averageWidth(natural);
            // Scales the dpi by wanted over natural width, rounded: a natural average of 8 and a
            // wanted 12 give (864 + 4) / 8 = 108 dpi, one and a half times as wide. A width of 0
            // or less keeps 72.
            hdpi = std::clamp(int((72L * std::min<LONG>(lf.lfWidth, 400) + average / 2) / average), 4, 2000);
        }
    }
    TextFace face;
    face.font = openFont(file, points, hdpi, style);
    face.height = face.font ? TTF_FontHeight(face.font) : 0;
    faces[key] = face;
    return face.font ? &faces[key] : nullptr;
}

int faceHeight(TextFace* face) {
    return face ? face->height : 0;
}

namespace {
constexpr size_t TextCacheLimit = 256;  // entries per face; the clock's texts keep changing

template <class Map>
void makeRoom(Map& cache) {
    // Empties the whole cache instead of picking out old entries. Run before an insertion, it
    // keeps the size within the limit, but it ends the life of image pointers obtained earlier.
    if (cache.size() >= TextCacheLimit) cache.clear();
}

// The coverage of the text's pixels, rendered on first use and again when the colour changes.
const TextImage* imageOf(TextFace* face, const std::u16string& text, uint32_t fg) {
    auto it = face->images.find(text);
    if (it != face->images.end() && it->second.colour == fg) return &it->second;
    SDL_Color colour{Uint8(fg >> 16), Uint8(fg >> 8), Uint8(fg), 255};
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(face->font, toUtf8(text).c_str(), colour);
    if (!glyphs) return nullptr;
    // Converted to a known layout so that the coverage can be read from the top byte of each
    // pixel.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyphs);
    if (!argb) return nullptr;
    TextImage image{fg, argb->w, argb->h, std::vector<uint8_t>(size_t(argb->w) * size_t(argb->h))};
    SDL_LockSurface(argb);
    for (int j = 0; j < argb->h; ++j) {
        // Rows are pitch bytes apart, which may be more than four times the width, so the step is
        // taken in bytes.
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + j * argb->pitch);
        for (int i = 0; i < argb->w; ++i)
            image.alpha[size_t(j) * size_t(argb->w) + size_t(i)] = uint8_t(row[i] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    // A known text in a new colour replaces its entry in place. The cache does not grow, and
    // clearing it here would invalidate the iterator.
    if (it != face->images.end()) {
        it->second = std::move(image);
        return &it->second;
    }
    // Room is made before inserting; clearing afterwards would destroy the image whose address is
    // returned.
    makeRoom(face->images);
    return &face->images.emplace(text, std::move(image)).first->second;
}

uint32_t blend(uint32_t fg, uint32_t under, uint32_t a) {
    if (a == 255) return fg;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t f = (fg >> shift) & 0xFF, b = (under >> shift) & 0xFF;
        // Weighted mean per component, with 127 added for rounding: 200 over 100 at coverage 64
        // gives (12800 + 19100 + 127) / 255 = 125.
        out |= ((f * a + b * (255 - a) + 127) / 255) << shift;
    }
    return out;
}
}  // namespace

int textWidth(TextFace* face, const std::u16string& text) {
    if (!face || text.empty()) return 0;
    auto it = face->widths.find(text);
    if (it != face->widths.end()) return it->second;
    int w = 0, h = 0;
    // A text that cannot be measured counts as 0 wide, and that result is cached as well.
    int width = TTF_SizeUTF8(face->font, toUtf8(text).c_str(), &w, &h) == 0 ? w : 0;
    makeRoom(face->widths);
    face->widths.emplace(text, width);
    return width;
}

void drawTextLine(Canvas& c, TextFace* face, int x, int y, const std::u16string& text, uint32_t fg,
                  uint32_t bk, bool opaque) {
    if (!face || text.empty() || !c.valid()) return;
    int width = textWidth(face, text);
    // The background goes first, because the glyph edges below are blended with whatever the
    // surface holds by then.
    if (opaque) fillRect(c, RECT{x, y, x + width, y + face->height}, bk);
    const TextImage* image = imageOf(face, text, fg);
    if (!image) return;
    Encoder encode(c.surface->bpp);
    for (int j = 0; j < image->height; ++j) {
        const uint8_t* alpha = image->alpha.data() + size_t(j) * size_t(image->width);
        for (int i = 0; i < image->width; ++i) {
            if (alpha[i] == 0 || !c.visible(x + i, y + j)) continue;
            uint32_t out = blend(fg, c.rgbAt(x + i, y + j), alpha[i]);
            // Visibility and reading use the canvas's own coordinates; the surface needs the
            // canvas offset added.
            c.surface->setRaw(x + i + c.ox, y + j + c.oy, encode(out));
        }
    }
}

// Fonts must be closed before TTF_Quit, and the faces go too because they point at those fonts.
// TextFace pointers are invalid afterwards; a later openFont initialises the library again.
void shutdownText() {
    for (auto& [key, font] : openFonts) TTF_CloseFont(font);
    openFonts.clear();
    faces.clear();
    if (ttfReady) TTF_Quit();
    ttfReady = false;
}

namespace {
struct Line {
    std::u16string text;
    int width;
};

// Starts with one line, so empty text gives one empty line. CR, LF and the pair CR LF each count
// as one break; for a single line they are dropped, turning "a", CR LF, "b" into "ab".
std::vector<std::u16string> splitLines(const std::u16string& text, bool singleLine) {
    std::vector<std::u16string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t ch = text[i];
        if (ch == u'\r' || ch == u'\n') {
            if (singleLine) continue;
            if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += ch;
        }
    }
    return lines;
}

// Breaks a line at blanks so that each piece fits the width; a word wider than the width stays whole.
void wrapLine(TextFace* face, const std::u16string& line, int width, std::vector<Line>& out) {
    std::u16string current;
    size_t i = 0;
    // The end position itself is still visited, so an empty line runs once and a trailing blank is
    // kept as an empty last word.
    while (i <= line.size()) {
        size_t end = line.find(u' ', i);
        if (end == std::u16string::npos) end = line.size();
        std::u16string word = line.substr(i, end - i);
        std::u16string candidate = current.empty() ? word : current + u' ' + word;
        // With room for seven letters, "one two three" collects "one two", finds that adding
        // "three" is too wide, and puts "three" on the next line. The blank at the break belongs
        // to neither piece.
        if (!current.empty() && textWidth(face, candidate) > width) {
            out.push_back({current, textWidth(face, current)});
            current = word;
        } else {
            current = candidate;
        }
        i = end + 1;
    }
    out.push_back({current, textWidth(face, current)});
}
}  // namespace

}  // namespace hh

using namespace hh;

HFONT CreateFontIndirectW(const LOGFONTW* font) {
    if (!font) return nullptr;
    return static_cast<HFONT>(addGdiObject(std::make_unique<FontObject>(*font)));
}

int DrawTextW(HDC handle, LPCWSTR text, int count, LPRECT rect, UINT format) {
    Dc* dc = dcOf(handle);
    if (!dc || !text || !rect) return 0;
    TextFace* face = faceFor(fontOfDc(dc));
    if (!face) return 0;
    std::u16string all = toU16(text, count);
    bool single = (format & DT_SINGLELINE) != 0;
    std::vector<Line> lines;
    int boxWidth = rect->right - rect->left;
    for (auto& line : splitLines(all, single)) {
        if ((format & DT_WORDBREAK) && !single)
            wrapLine(face, line, boxWidth, lines);
        else
            lines.push_back({line, textWidth(face, line)});
    }
    int lineHeight = face->height;
    int total = lineHeight * int(lines.size());
    // Measuring only: nothing is drawn, and just the right and bottom edges change. Any wrapping
    // has already used the width the rectangle came with.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (auto& l : lines) widest = std::max(widest, l.width);
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    int y = rect->top;
    if (lines.size() == 1 && (format & DT_VCENTER))
        y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (lines.size() == 1 && (format & DT_BOTTOM))
        y = rect->bottom - lineHeight;
    Canvas c = canvasOf(dc);
    if (!c.valid()) return total;
    if (!(format & DT_NOCLIP)) c.restrict(*rect);
    // The device context holds colours as 0x00BBGGRR, while drawing expects 0x00RRGGBB.
    uint32_t fg = colorrefToRgb(dc->textColor), bk = colorrefToRgb(dc->bkColor);
    for (auto& l : lines) {
        int x = rect->left;
        // A line of 60 in a box of 100 starts 20 in; one wider than the box gets a negative offset
        // and overhangs on both sides.
        if (format & DT_CENTER)
            x = rect->left + (boxWidth - l.width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - l.width;
        drawTextLine(c, face, x, y, l.text, fg, bk, dc->bkMode == OPAQUE);
        y += lineHeight;
    }
    return total;
}

BOOL GetTextExtentPoint32W(HDC handle, LPCWSTR text, int count, LPSIZE size) {
    Dc* dc = dcOf(handle);
    if (!dc || !text || !size || count < 0) return FALSE;
    TextFace* face = faceFor(fontOfDc(dc));
    // Line breaks are not split here: the text is measured as one run. Without a usable face the
    // size is 0 x 0 and the call still succeeds.
    size->cx = textWidth(face, toU16(text, count));
    size->cy = faceHeight(face);
    return TRUE;
}
