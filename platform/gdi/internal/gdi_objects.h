// The brush, pen and bitmap records behind HBRUSH, HPEN and HBITMAP, and the clipped pixel
// primitives every drawing call goes through. Fonts live with the text code.
#pragma once

#include "platform/gdi/internal/device_context.h"
#include "platform/gdi/internal/gdi_object.h"
#include "platform/surface.h"
#include "platform/system/internal/rect.h"

struct BrushObject : GdiObject {
    explicit BrushObject(COLORREF c, bool hollow = false)
        : GdiObject(GdiKind::Brush), color(c), isNull(hollow) {}
    int Describe(int size, void* out) const override;
    COLORREF color;
    bool isNull;        // NULL_BRUSH: paints nothing
    int sysColor = -1;  // GetSysColorBrush's: the system colour it follows, else -1
};

struct PenObject : GdiObject {
    PenObject(int s, int w, COLORREF c) : GdiObject(GdiKind::Pen), style(s), width(w), color(c) {}
    int Describe(int size, void* out) const override;
    int style;
    int width;  // 0 and 1 are one pixel
    COLORREF color;
    bool IsNull() const { return style == 5; }  // PS_NULL
    int WidthPx() const { return width < 1 ? 1 : width; }
};

struct BitmapObject : GdiObject {
    BitmapObject(int w, int h, int bpp) : GdiObject(GdiKind::Bitmap), bitsPerPixel(bpp) {
        pixels.Resize(w, h);
    }
    int Describe(int size, void* out) const override;
    Surface pixels;
    int bitsPerPixel;  // as created or loaded; pixels are always 0x00RRGGBB
    DeviceContext* selectedInto = nullptr;
};

// How many contexts hold each object; DeleteObject refuses while it is above zero.
int& SelectionCount(GdiObject* obj);
// Counts the current selections of a context out (the context is going away).
void ReleaseSelections(DeviceContext* dc);
// Sets a context's default objects (white brush, black pen, default font) and counts them.
void SelectDefaultObjects(DeviceContext* dc);

// The stock font of a GetStockObject font id (SYSTEM_FONT, DEFAULT_GUI_FONT, ...), made by the
// text code on first request, so a program that draws no text never starts fontconfig; null
// for any other id.
HGDIOBJ StockFont(int id);

// Intersection of r with the context's clip, in surface coordinates (r in logical units).
RECT ClipToContext(const DeviceContext* dc, RECT r);
// Fills r (surface coordinates, already clipped) with a pixel value.
void FillSurface(Surface* s, const RECT& r, std::uint32_t pixel);
// The colour of a brush handle, which may be a system colour COLOR_x + 1; false for null.
bool BrushColor(HBRUSH brush, COLORREF* out);
// Notes that pixels of a window's surface changed, so the screen is composed again: anywhere in
// the context's clip, or only in area (surface coordinates).
void NoteDrawn(const DeviceContext* dc);
void NoteDrawn(const DeviceContext* dc, const RECT& area);
