// Drawing objects and device contexts.
#pragma once

#include "layer.h"

namespace hh {

// The colours (0xRRGGBB) the dialog controls and the menu bar share.
constexpr uint32_t Highlight = 0x000080;
constexpr uint32_t Face = 0xC0C0C0;
constexpr uint32_t Frame = 0x808080;

enum class ObjKind { Bitmap, Pen, Brush, Font };

struct GdiObject {
    explicit GdiObject(ObjKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    ObjKind kind;
    bool stock = false;
    int selections = 0;  // device contexts that hold it selected
};
struct BitmapObject : GdiObject {
    explicit BitmapObject(Surface s) : GdiObject(ObjKind::Bitmap), surface(std::move(s)) {}
    Surface surface;
};
struct PenObject : GdiObject {
    PenObject(int s, int w, COLORREF c) : GdiObject(ObjKind::Pen), style(s), width(w), color(c) {}
    int style;
    int width;
    COLORREF color;
};
struct BrushObject : GdiObject {
    BrushObject(bool h, COLORREF c) : GdiObject(ObjKind::Brush), hollow(h), color(c) {}
    bool hollow;
    COLORREF color;
};
struct FontObject : GdiObject {
    explicit FontObject(const LOGFONTW& f) : GdiObject(ObjKind::Font), font(f) {}
    LOGFONTW font;
};

GdiObject* gdiObjectOf(HGDIOBJ handle);
HGDIOBJ addGdiObject(std::unique_ptr<GdiObject> object);
template <class T>
T* gdiAs(HGDIOBJ handle, ObjKind kind) {
    GdiObject* o = gdiObjectOf(handle);
    return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}

struct Dc {
    bool memory = false;
    HWND window = nullptr;  // window device contexts
    RECT clip{};            // client (or bitmap) coordinates
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ bitmap = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    POINT position{};
};
Dc* dcOf(HDC handle);

// Where a device context's drawing lands: a surface, the offset of logical (0, 0) on it and the
// clip rectangle in surface coordinates.
struct Canvas {
    Surface* surface = nullptr;
    int ox = 0;
    int oy = 0;
    RECT clip{};
    bool valid() const { return surface != nullptr; }
    bool visible(int x, int y) const {
        int sx = x + ox, sy = y + oy;
        return sx >= clip.left && sx < clip.right && sy >= clip.top && sy < clip.bottom;
    }
    void put(int x, int y, uint32_t rgb) {
        if (visible(x, y)) surface->setRgb(x + ox, y + oy, rgb);
    }
    uint32_t rgbAt(int x, int y) const { return surface->rgbAt(x + ox, y + oy); }
    void restrict(const RECT& logical);  // narrows the clip to a logical rectangle
};
Canvas canvasOf(Dc* dc);
void fillRect(Canvas& c, RECT r, uint32_t rgb);

// Fonts and text (text.cpp).
struct TextFace;
TextFace* faceFor(const LOGFONTW& font);
int faceHeight(TextFace* face);
int textWidth(TextFace* face, const std::u16string& text);
void drawTextLine(Canvas& c, TextFace* face, int x, int y, const std::u16string& text, uint32_t fg,
                  uint32_t bk, bool opaque);
const LOGFONTW& fontOfDc(Dc* dc);
HBITMAP makeBitmapHandle(Surface s);
void shutdownGdi();

}  // namespace hh
