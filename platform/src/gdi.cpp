// Device contexts, drawing objects, bitmaps and the raster operations of the software renderer.
#include <algorithm>
#include <cstring>
#include <utility>

#include "gdi_internal.h"

namespace hh {

namespace {
// Implements device contexts and drawing objects as entries in two maps that own them, keyed by
// the token inside each handle. A device context holds handles, not pointers, so its pen, brush,
// font and bitmap are looked up again whenever they are used. Drawing calls turn the context into
// a Canvas, which names the target surface, the offset and the clip, and then write pixels through
// it. The selection count on an object ties both maps together: creating a context, selecting into
// it and deleting it must keep the count exact, because DeleteObject relies on it.
std::unordered_map<uintptr_t, std::unique_ptr<GdiObject>> objects;
std::unordered_map<uintptr_t, std::unique_ptr<Dc>> dcs;
// Indexed by the stock constants. Slots that ensureStock leaves unfilled stay null, and
// GetStockObject hands that null on.
HGDIOBJ stockObjects[SYSTEM_FONT + 2] = {};
// A 1x1 monochrome bitmap that a new memory context holds until a real one is selected.
HGDIOBJ defaultBitmap = nullptr;

HGDIOBJ makeStock(std::unique_ptr<GdiObject> o) {
    o->stock = true;
    return addGdiObject(std::move(o));
}

// The WHITE_BRUSH slot doubles as the "already built" flag. shutdownGdi nulls it together with the
// others, so the next call builds a fresh set.
void ensureStock() {
    if (stockObjects[WHITE_BRUSH]) return;
    stockObjects[WHITE_BRUSH] = makeStock(std::make_unique<BrushObject>(false, RGB(255, 255, 255)));
    stockObjects[LTGRAY_BRUSH] = makeStock(std::make_unique<BrushObject>(false, RGB(192, 192, 192)));
    stockObjects[GRAY_BRUSH] = makeStock(std::make_unique<BrushObject>(false, RGB(128, 128, 128)));
    stockObjects[DKGRAY_BRUSH] = makeStock(std::make_unique<BrushObject>(false, RGB(64, 64, 64)));
    stockObjects[BLACK_BRUSH] = makeStock(std::make_unique<BrushObject>(false, RGB(0, 0, 0)));
    stockObjects[NULL_BRUSH] = makeStock(std::make_unique<BrushObject>(true, 0));
    stockObjects[WHITE_PEN] = makeStock(std::make_unique<PenObject>(PS_SOLID, 1, RGB(255, 255, 255)));
    stockObjects[BLACK_PEN] = makeStock(std::make_unique<PenObject>(PS_SOLID, 1, RGB(0, 0, 0)));
    stockObjects[NULL_PEN] = makeStock(std::make_unique<PenObject>(PS_NULL, 1, 0));
    stockObjects[SYSTEM_FONT] = makeStock(std::make_unique<FontObject>(LOGFONTW{}));
    defaultBitmap = makeStock(std::make_unique<BitmapObject>(Surface(1, 1, 1, 0)));
}

// Takes ownership of the context and gives it the default objects. These count as selections like
// any other, since DeleteDC later decrements whatever the four slots hold.
HDC addDc(std::unique_ptr<Dc> dc) {
    ensureStock();
    dc->pen = stockObjects[BLACK_PEN];
    dc->brush = stockObjects[WHITE_BRUSH];
    dc->font = stockObjects[SYSTEM_FONT];
    // A window context keeps a null bitmap, which the counting loop below skips because
    // gdiObjectOf returns null for it.
    if (dc->memory) dc->bitmap = defaultBitmap;
    for (HGDIOBJ o : {dc->pen, dc->brush, dc->font, dc->bitmap})
        if (GdiObject* g = gdiObjectOf(o)) ++g->selections;
    uintptr_t token = newToken();
    dcs[token] = std::move(dc);
    return toHandle<HDC>(token);
}

RECT intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Disjoint rectangles collapse to zero width or height instead of turning inside out: x ranges
    // 0..10 and 20..30 give left 20, right 10, corrected to 20. fillRect needs this, as its
    // std::fill would otherwise get an end before its start.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

// Reads width x height pixels of the platform's device-dependent layout (rows on 16-bit
// boundaries, most significant bit first, 24-bit pixels blue-green-red).
Surface surfaceFromBits(int width, int height, int bpp, const BYTE* bits) {
    // Eight-bit input is stored as 4-bit indices and 32-bit input as 24-bit colour, so the surface
    // depth can differ from the depth passed in.
    int stored = bpp == 1 ? 1 : bpp == 4 || bpp == 8 ? 4 : 24;
    Surface s(width, height, stored, stored == 1 ? 0 : stored == 4 ? 0 : Black);
    if (!bits) return s;
    // Rounds a row up to whole 16-bit words: 17 pixels at 1 bit give (17 + 15) / 16 = 2 words, or
    // 4 bytes. The caller's buffer must hold this many bytes for each of the height rows.
    size_t stride = size_t((width * bpp + 15) / 16) * 2;
    auto readRows = [&](auto pixelOf) {
        for (int y = 0; y < height; ++y) {
            const BYTE* row = bits + stride * size_t(y);
            uint32_t* out = s.row(y);
            for (int x = 0; x < width; ++x) out[x] = pixelOf(row, x);
        }
    };
    switch (bpp) {
        case 1:
            // Pixel 0 is bit 7 of the first byte and pixel 7 is bit 0.
            readRows([](const BYTE* row, int x) { return uint32_t(row[x / 8] >> (7 - x % 8)) & 1; });
            break;
        case 4:
            // The even pixel of a pair sits in the high four bits, the odd one in the low four.
            readRows([](const BYTE* row, int x) { return uint32_t(row[x / 2] >> (x % 2 ? 0 : 4)) & 15; });
            break;
        case 8:
            // Keeps the low four bits, so index 18 becomes 2.
            readRows([](const BYTE* row, int x) { return uint32_t(row[x]) & 15; });
            break;
        case 24:
            readRows([](const BYTE* row, int x) {
                return (uint32_t(row[3 * x + 2]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x];
            });
            break;
        case 32:
            // The fourth byte of a pixel is ignored.
            readRows([](const BYTE* row, int x) {
                return (uint32_t(row[4 * x + 2]) << 16) | (uint32_t(row[4 * x + 1]) << 8) | row[4 * x];
            });
            break;
    }
    return s;
}

// Stamps a width x width square around the point. Canvas::put clips pixel by pixel, so a stamp may
// hang over the edge of the clip.
void plotPen(Canvas& c, int x, int y, int width, uint32_t rgb) {
    if (width <= 1) {
        c.put(x, y, rgb);
        return;
    }
    // Width 3 covers offsets -1 to 1. Even widths reach one pixel further right and down: width 2
    // gives -1 / 2 = 0, so offsets 0 to 1.
    int lo = -(width - 1) / 2;
    for (int dy = lo; dy < lo + width; ++dy)
        for (int dx = lo; dx < lo + width; ++dx) c.put(x + dx, y + dy, rgb);
}

// Bresenham line from (x0, y0) to (x1, y1), the end point excluded as the platform does.
void drawLine(Canvas& c, int x0, int y0, int x1, int y1, int width, uint32_t rgb) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // dy is held negative, so one error term serves both axes. From (0, 0) to (4, 2) it starts at
    // 4 - 2 = 2 and the loop plots (0,0), (1,1), (2,1) and (3,2).
    int err = dx + dy;
    // Equal end points draw nothing at all.
    while (x0 != x1 || y0 != y1) {
        plotPen(c, x0, y0, width, rgb);
        // Both tests must use the error from before this step; the first one changes err.
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

PenObject* penOf(Dc* dc) {
    return gdiAs<PenObject>(dc->pen, ObjKind::Pen);
}
}  // namespace

// Returns null for a null or unknown handle. The pointer stays valid until the object is erased,
// since the map holds it through a unique_ptr and growth of the map does not move it.
GdiObject* gdiObjectOf(HGDIOBJ handle) {
    if (!handle) return nullptr;
    auto it = objects.find(tokenOf(handle));
    return it == objects.end() ? nullptr : it->second.get();
}

HGDIOBJ addGdiObject(std::unique_ptr<GdiObject> object) {
    uintptr_t token = newToken();
    objects[token] = std::move(object);
    return toHandle<HGDIOBJ>(token);
}

Dc* dcOf(HDC handle) {
    if (!handle) return nullptr;
    auto it = dcs.find(tokenOf(handle));
    return it == dcs.end() ? nullptr : it->second.get();
}

// Shifts the rectangle by the canvas offset first, because clip is kept in surface coordinates.
void Canvas::restrict(const RECT& logical) {
    RECT r{logical.left + ox, logical.top + oy, logical.right + ox, logical.bottom + oy};
    clip = intersect(clip, r);
}

// Returns an invalid canvas, with a null surface, for a null context, a missing bitmap or a window
// without a surface. Callers test valid() before drawing.
Canvas canvasOf(Dc* dc) {
    Canvas c;
    if (!dc) return c;
    // Memory contexts draw on their selected bitmap with no offset, and the clip is the whole
    // bitmap; dc->clip is not consulted.
    if (dc->memory) {
        auto* bm = gdiAs<BitmapObject>(dc->bitmap, ObjKind::Bitmap);
        if (!bm) return c;
        c.surface = &bm->surface;
        c.clip = RECT{0, 0, bm->surface.width, bm->surface.height};
        return c;
    }
    Window* w = windowOf(dc->window);
    Window* top = topLevelOf(w);
    if (!w || !top || !top->surface) return c;
    // Child windows have no surface of their own here: they draw on the one of their top-level
    // window, at an offset.
    c.surface = top->surface.get();
    RECT bounds{0, 0, c.surface->width, c.surface->height};
    // Each ancestor below the top-level window clips its descendants.
    for (Window* cur = w; cur && cur != top; cur = windowOf(cur->parent)) {
        RECT s = screenRectOf(cur);
        RECT inTop{s.left - top->rect.left, s.top - top->rect.top, s.right - top->rect.left,
                   s.bottom - top->rect.top};
        bounds = intersect(bounds, inTop);
    }
    RECT s = screenRectOf(w);
    // With the top-level window at (100, 50) and this window at screen (130, 70), logical (0, 0)
    // lands on surface pixel (30, 20).
    c.ox = s.left - top->rect.left;
    c.oy = s.top - top->rect.top;
    c.clip = bounds;
    // Must follow the assignments of ox, oy and clip, which restrict reads to narrow the bounds by
    // the client-coordinate clip.
    c.restrict(dc->clip);
    // Set as soon as a window canvas is handed out, before any pixel changes, so the drawing
    // functions need not set it themselves.
    layer().screenDirty = true;
    return c;
}

// Right and bottom are exclusive. The colour is encoded once for the surface's depth, then the raw
// value is copied along the rows.
void fillRect(Canvas& c, RECT r, uint32_t rgb) {
    if (!c.valid()) return;
    RECT s = intersect(RECT{r.left + c.ox, r.top + c.oy, r.right + c.ox, r.bottom + c.oy}, c.clip);
    uint32_t raw = c.surface->encode(rgb);
    for (int y = s.top; y < s.bottom; ++y)
        std::fill(c.surface->row(y) + s.left, c.surface->row(y) + s.right, raw);
}

// A null clientClip opens the whole client area; BeginPaint passes the update rectangle instead.
HDC windowDc(Window* w, const RECT* clientClip) {
    auto dc = std::make_unique<Dc>();
    dc->window = w->handle;
    dc->clip = clientClip ? *clientClip : clientRectOf(w);
    return addDc(std::move(dc));
}

// The reference points into the font object, which DeleteObject will not erase while this context
// has it selected. The static fallback keeps the reference valid when no font is found.
const LOGFONTW& fontOfDc(Dc* dc) {
    static const LOGFONTW fallback{};
    auto* f = gdiAs<FontObject>(dc->font, ObjKind::Font);
    return f ? f->font : fallback;
}

// Invalidates every handle given out so far, including the stock ones. Nulling the stock table
// matters, as ensureStock would otherwise take the dead handles for live objects.
void shutdownGdi() {
    dcs.clear();
    objects.clear();
    std::fill(std::begin(stockObjects), std::end(stockObjects), nullptr);
    defaultBitmap = nullptr;
}

}  // namespace hh

using namespace hh;

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    Window* w = windowOf(window);
    if (!w || !paint) return nullptr;
    // With nothing pending the clip is empty, so drawing through the returned context changes no
    // pixels.
    RECT update = w->updatePending ? w->update : RECT{0, 0, 0, 0};
    bool erase = w->erasePending;
    // The flags are cleared before the erase message goes out, so a request set by the handler is
    // not wiped here and stays pending for the next paint.
    w->updatePending = false;
    w->erasePending = false;
    HDC dc = windowDc(w, &update);
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    paint->rcPaint = update;
    paint->fErase = TRUE;
    // The handler draws through the same clipped context. A nonzero result means it erased the
    // background and turns fErase to FALSE. The window pointer is not used after this call, during
    // which the handler runs freely.
    if (erase)
        paint->fErase = SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

// Deletes the context made by BeginPaint. Without this call it stays in the map and keeps its
// objects counted as selected, so DeleteObject goes on refusing them.
BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (!paint) return FALSE;
    return DeleteDC(paint->hdc);
}

// Makes a new context on each call, so colours, position and selected objects do not carry over
// from an earlier GetDC. Pair it with ReleaseDC.
HDC GetDC(HWND window) {
    Window* w = windowOf(window);
    if (!w) return nullptr;
    return windowDc(w, nullptr);
}

int ReleaseDC(HWND, HDC dc) {
    return DeleteDC(dc);
}

// The argument is ignored. The new context draws on the shared 1x1 bitmap until SelectObject gives
// it another.
HDC CreateCompatibleDC(HDC) {
    auto dc = std::make_unique<Dc>();
    dc->memory = true;
    return addDc(std::move(dc));
}

// Selected objects are released, not deleted: their counts drop and the owner may then call
// DeleteObject.
BOOL DeleteDC(HDC handle) {
    auto it = dcs.find(tokenOf(handle));
    if (!handle || it == dcs.end()) return FALSE;
    Dc* dc = it->second.get();
    for (HGDIOBJ o : {dc->pen, dc->brush, dc->font, dc->bitmap})
        if (GdiObject* g = gdiObjectOf(o)) --g->selections;
    dcs.erase(it);
    return TRUE;
}

// Answers describe the emulated screen whatever context is passed, and an index not listed gives
// 0.
int GetDeviceCaps(HDC, int index) {
    bool sixteen = layer().sixteenColours;
    switch (index) {
        case HORZRES:
            return ScreenWidth;
        case VERTRES:
            return ScreenHeight;
        case BITSPIXEL:
            return sixteen ? 4 : 24;
        case PLANES:
            return 1;
        case NUMCOLORS:
            return sixteen ? 16 : 65536;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return 96;
        default:
            return 0;
    }
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    bool depthOk = bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 24 ||
                   bitsPerPixel == 32;
    // The size limit also keeps later arithmetic small: 4096 pixels at 32 bits is 131072 bits per
    // row, well inside an int.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096 || planes != 1 || !depthOk) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Null bits are allowed and leave the surface at its initial fill.
    Surface s = surfaceFromBits(width, height, int(bitsPerPixel), static_cast<const BYTE*>(bits));
    return static_cast<HBITMAP>(addGdiObject(std::make_unique<BitmapObject>(std::move(s))));
}

HBITMAP CreateCompatibleBitmap(HDC handle, int width, int height) {
    Dc* dc = dcOf(handle);
    int bpp = layer().sixteenColours ? 4 : 24;
    // A memory context passes on the depth of its selected bitmap. A fresh one still holds the
    // monochrome default, so the result is 1 bit deep; pass a window context to get the screen's
    // depth.
    if (dc && dc->memory)
        if (auto* bm = gdiAs<BitmapObject>(dc->bitmap, ObjKind::Bitmap)) bpp = bm->surface.bpp;
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return nullptr;
    Surface s(width, height, bpp, 0);
    return static_cast<HBITMAP>(addGdiObject(std::make_unique<BitmapObject>(std::move(s))));
}

// Takes over the surface; the pixels live until DeleteObject is called on the returned handle.
HBITMAP hh::makeBitmapHandle(Surface s) {
    return static_cast<HBITMAP>(addGdiObject(std::make_unique<BitmapObject>(std::move(s))));
}

// A null buffer asks for the size needed. A buffer that is too small gives 0 and is left
// untouched, as does a kind with no case here, such as a brush.
int GetObjectW(HGDIOBJ object, int bufferSize, LPVOID buffer) {
    GdiObject* o = gdiObjectOf(object);
    if (!o) return 0;
    switch (o->kind) {
        case ObjKind::Bitmap: {
            auto* bm = static_cast<BitmapObject*>(o);
            if (!buffer) return sizeof(BITMAP);
            if (bufferSize < int(sizeof(BITMAP))) return 0;
            BITMAP info{};
            info.bmWidth = bm->surface.width;
            info.bmHeight = bm->surface.height;
            info.bmBitsPixel = WORD(bm->surface.bpp);
            info.bmPlanes = 1;
            // Computed from the stored depth, not the one given to CreateBitmap: 10 pixels created
            // at 8 bits are stored at 4, so (40 + 15) / 16 = 3 words, or 6 bytes.
            info.bmWidthBytes = ((bm->surface.width * bm->surface.bpp + 15) / 16) * 2;
            *static_cast<BITMAP*>(buffer) = info;
            return sizeof(BITMAP);
        }
        case ObjKind::Font:
            if (!buffer) return sizeof(LOGFONTW);
            if (bufferSize < int(sizeof(LOGFONTW))) return 0;
            *static_cast<LOGFONTW*>(buffer) = static_cast<FontObject*>(o)->font;
            return sizeof(LOGFONTW);
        case ObjKind::Pen: {
            if (!buffer) return sizeof(LOGPEN);
            if (bufferSize < int(sizeof(LOGPEN))) return 0;
            auto* pen = static_cast<PenObject*>(o);
            *static_cast<LOGPEN*>(buffer) = LOGPEN{UINT(pen->style), POINT{pen->width, 0}, pen->color};
            return sizeof(LOGPEN);
        }
        default:
            return 0;
    }
}

// The object's kind picks the slot to replace. The old handle is returned so the caller can select
// it back, which is what frees the new object for deletion.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    Dc* dc = dcOf(handle);
    GdiObject* o = gdiObjectOf(object);
    if (!dc || !o) return nullptr;
    HGDIOBJ* slot = nullptr;
    switch (o->kind) {
        case ObjKind::Pen:
            slot = &dc->pen;
            break;
        case ObjKind::Brush:
            slot = &dc->brush;
            break;
        case ObjKind::Font:
            slot = &dc->font;
            break;
        // Fails for window contexts. Selecting the bitmap this context already holds is allowed,
        // and so is the stock default, which many memory contexts share.
        case ObjKind::Bitmap:
            // A bitmap lives in one memory device context at a time.
            if (!dc->memory || (o->selections > 0 && !o->stock && dc->bitmap != object)) return nullptr;
            slot = &dc->bitmap;
            break;
    }
    HGDIOBJ old = *slot;
    // Dropping the old count before raising the new one leaves the total unchanged when the same
    // object is selected again.
    if (GdiObject* prev = gdiObjectOf(old)) --prev->selections;
    *slot = object;
    ++o->selections;
    return old;
}

BOOL DeleteObject(HGDIOBJ object) {
    auto it = objects.find(tokenOf(object));
    if (!object || it == objects.end()) return FALSE;
    // Reports success but keeps the object, so callers may delete stock handles without harm to
    // other contexts.
    if (it->second->stock) return TRUE;
    if (it->second->selections > 0) return FALSE;  // still selected into a device context
    objects.erase(it);
    return TRUE;
}

HGDIOBJ GetStockObject(int index) {
    ensureStock();
    if (index < 0 || index > SYSTEM_FONT) return nullptr;
    return stockObjects[index];
}

// Supports BLACKNESS, WHITENESS and SRCCOPY; other operations return FALSE. SRCCOPY clips the area
// in destination surface coordinates, then copies raw values if the depths match and converts
// colours if not.
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rasterOperation) {
    Dc* dst = dcOf(destination);
    if (!dst || width < 0 || height < 0) return FALSE;
    Canvas d = canvasOf(dst);
    if (!d.valid()) return FALSE;
    // Handled before the source is looked up, so these two operations work with a null source.
    if (rasterOperation == BLACKNESS || rasterOperation == WHITENESS) {
        fillRect(d, RECT{x, y, x + width, y + height}, rasterOperation == BLACKNESS ? Black : White);
        return TRUE;
    }
    if (rasterOperation != SRCCOPY) return FALSE;
    Dc* src = dcOf(source);
    if (!src) return FALSE;
    Canvas s = canvasOf(src);
    if (!s.valid()) return FALSE;
    Surface& from = *s.surface;
    Surface& to = *d.surface;
    // The destination pixels written: inside the destination's clip, with their source pixel on
    // the source surface (the source's clip does not apply).
    int64_t shiftX = int64_t(sourceX) + s.ox - x - d.ox, shiftY = int64_t(sourceY) + s.oy - y - d.oy;
    // Adding the shift to a destination column gives its source column. With sourceX -3, x 20 and
    // no offsets the shift is -23, so left becomes 23 and the three columns without a source pixel
    // are skipped. The 64-bit sums keep extreme coordinates from overflowing.
    int left = int(std::max({int64_t(d.clip.left), int64_t(x) + d.ox, -shiftX}));
    int top = int(std::max({int64_t(d.clip.top), int64_t(y) + d.oy, -shiftY}));
    int right = int(std::min({int64_t(d.clip.right), int64_t(x) + d.ox + width, from.width - shiftX}));
    int bottom = int(std::min({int64_t(d.clip.bottom), int64_t(y) + d.oy + height, from.height - shiftY}));
    // A copy that is clipped away entirely still counts as success.
    if (left >= right || top >= bottom) return TRUE;
    // Narrowing is lossless here: a non-empty area means the shift is bounded by the sizes of the
    // two surfaces.
    const int dx = int(shiftX), dy = int(shiftY), count = right - left;
    if (from.bpp == to.bpp) {
        // Source and destination may be the same surface: rows are moved, in the order that reads
        // each row before it is overwritten.
        for (int k = 0; k < bottom - top; ++k) {
            // Copying down by one row on the same surface gives dy = -1, so the last row goes
            // first and reads the row above it before that row changes. memmove covers overlap
            // within a row, when dy is 0.
            int ty = dy < 0 ? bottom - 1 - k : top + k;
            std::memmove(to.row(ty) + left, from.row(ty + dy) + left + dx, size_t(count) * sizeof(uint32_t));
        }
        return TRUE;
    }
    // A monochrome source takes its colours from the destination context: 0 becomes the text
    // colour and 1 the background colour.
    uint32_t foreground = colorrefToRgb(dst->textColor), background = colorrefToRgb(dst->bkColor);
    // In the other direction the source context decides: pixels equal to its background colour
    // become 1 and the rest 0, which is how a mask is made from a coloured picture.
    uint32_t sourceBackground = colorrefToRgb(src->bkColor);
    Encoder encode(to.bpp);
    // Row order does not matter here, because surfaces of different depth cannot be the same one.
    auto convertRows = [&](auto convert) {
        for (int ty = top; ty < bottom; ++ty) {
            const uint32_t* in = from.row(ty + dy) + left + dx;
            uint32_t* out = to.row(ty) + left;
            for (int i = 0; i < count; ++i) out[i] = convert(in[i]);
        }
    };
    if (from.bpp == 1)
        convertRows([&](uint32_t v) { return encode(v ? background : foreground); });
    else if (to.bpp == 1)
        convertRows([&](uint32_t v) { return from.decode(v) == sourceBackground ? 1u : 0u; });
    else
        convertRows([&](uint32_t v) { return encode(from.decode(v)); });
    return TRUE;
}

// Widths below 1 are raised to 1. The drawing functions tell PS_NULL apart from the other styles
// and nothing more, so PS_DASH gives an unbroken line.
HPEN CreatePen(int style, int width, COLORREF color) {
    if (style != PS_SOLID && style != PS_NULL && style != PS_DASH) return nullptr;
    return static_cast<HPEN>(addGdiObject(std::make_unique<PenObject>(style, std::max(width, 1), color)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return static_cast<HBRUSH>(addGdiObject(std::make_unique<BrushObject>(false, color)));
}

BOOL Polyline(HDC handle, const POINT* points, int count) {
    Dc* dc = dcOf(handle);
    if (!dc || !points || count < 2) return FALSE;
    PenObject* pen = penOf(dc);
    Canvas c = canvasOf(dc);
    if (!c.valid()) return FALSE;
    // A null pen succeeds without drawing, while a missing surface was already reported as a
    // failure.
    if (!pen || pen->style == PS_NULL) return TRUE;
    uint32_t rgb = colorrefToRgb(pen->color);
    // The end point one segment leaves out is painted as the start of the next, so just the last
    // point of the chain stays undrawn.
    for (int i = 0; i + 1 < count; ++i)
        drawLine(c, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, pen->width, rgb);
    return TRUE;
}

BOOL MoveToEx(HDC handle, int x, int y, LPPOINT previous) {
    Dc* dc = dcOf(handle);
    if (!dc) return FALSE;
    if (previous) *previous = dc->position;
    dc->position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC handle, int x, int y) {
    Dc* dc = dcOf(handle);
    if (!dc) return FALSE;
    POINT line[2] = {dc->position, POINT{x, y}};
    // The position moves before drawing and so advances even if Polyline fails. The next LineTo
    // starts here and paints the pixel this one leaves out.
    dc->position = line[1];
    return Polyline(handle, line, 2);
}

// Swapped corners are put in order first. Right and bottom are exclusive, and the outline lies
// inside the given bounds.
BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
    Dc* dc = dcOf(handle);
    if (!dc) return FALSE;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    Canvas c = canvasOf(dc);
    if (!c.valid()) return FALSE;
    PenObject* pen = penOf(dc);
    auto* brush = gdiAs<BrushObject>(dc->brush, ObjKind::Brush);
    bool outlined = pen && pen->style != PS_NULL;
    int inset = outlined ? std::min(pen->width, std::max((right - left) / 2, 0)) : 0;
    if (brush && !brush->hollow) {
        // For (0, 0, 10, 10) and a pen of width 1 the fill covers 1 to 8 on both axes and the
        // outline covers 0 and 9. With no outline the fill covers 0 to 8.
        RECT inside = outlined ? RECT{left + inset, top + inset, right - inset, bottom - inset}
                               : RECT{left, top, right - 1, bottom - 1};
        fillRect(c, inside, colorrefToRgb(brush->color));
    }
    if (outlined) {
        uint32_t rgb = colorrefToRgb(pen->color);
        // A thick pen is a set of nested one-pixel frames, each pass one pixel further in.
        for (int k = 0; k < pen->width; ++k) {
            fillRect(c, RECT{left + k, top + k, right - k, top + k + 1}, rgb);
            fillRect(c, RECT{left + k, bottom - k - 1, right - k, bottom - k}, rgb);
            fillRect(c, RECT{left + k, top + k, left + k + 1, bottom - k}, rgb);
            fillRect(c, RECT{right - k - 1, top + k, right - k, bottom - k}, rgb);
        }
    }
    return TRUE;
}

// Uses the brush passed in, not the selected one. A hollow brush paints nothing yet returns 1.
int FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
    Dc* dc = dcOf(handle);
    auto* brush = gdiAs<BrushObject>(brushHandle, ObjKind::Brush);
    if (!dc || !rect || !brush) return 0;
    Canvas c = canvasOf(dc);
    if (!c.valid()) return 0;
    if (!brush->hollow) fillRect(c, *rect, colorrefToRgb(brush->color));
    return 1;
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
    Dc* dc = dcOf(handle);
    Canvas c = canvasOf(dc);
    // A null context is covered too, since canvasOf returns an invalid canvas for it.
    if (!c.valid() || !c.visible(x, y)) return CLR_INVALID;
    c.put(x, y, colorrefToRgb(color));
    // Reads the pixel back, so the result is the colour the surface really stored, which can
    // differ from the request on a surface of low depth.
    return rgbToColorref(c.rgbAt(x, y));
}

COLORREF GetPixel(HDC handle, int x, int y) {
    Dc* dc = dcOf(handle);
    Canvas c = canvasOf(dc);
    // The visibility test also keeps the read inside the surface, because rgbAt does no clipping
    // of its own.
    if (!c.valid() || !c.visible(x, y)) return CLR_INVALID;
    return rgbToColorref(c.rgbAt(x, y));
}

// Returns the previous colour so that callers can restore it. BitBlt also uses this colour when it
// expands a monochrome source.
COLORREF SetTextColor(HDC handle, COLORREF color) {
    Dc* dc = dcOf(handle);
    if (!dc) return CLR_INVALID;
    return std::exchange(dc->textColor, color);
}
COLORREF GetTextColor(HDC handle) {
    Dc* dc = dcOf(handle);
    return dc ? dc->textColor : CLR_INVALID;
}
// Besides its use as a background, this colour steers BitBlt: it stands for the 1 bits of a
// monochrome source and selects which source pixels become 1 in a monochrome destination.
COLORREF SetBkColor(HDC handle, COLORREF color) {
    Dc* dc = dcOf(handle);
    if (!dc) return CLR_INVALID;
    return std::exchange(dc->bkColor, color);
}
COLORREF GetBkColor(HDC handle) {
    Dc* dc = dcOf(handle);
    return dc ? dc->bkColor : CLR_INVALID;
}
int SetBkMode(HDC handle, int mode) {
    Dc* dc = dcOf(handle);
    if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
    // Both accepted modes are nonzero, so a result of 0 can be told apart as failure.
    return std::exchange(dc->bkMode, mode);
}
