// GDI objects: stock objects, brushes and pens, selection into contexts with the counts that
// keep a selected object from being deleted, GetObjectW, and the context's colour state.
#include <cstring>
#include <unordered_map>

#include "platform/gdi.h"
#include "platform/gdi/internal/gdi_objects.h"
#include "platform/screen_backend.h"
#include "platform/system/internal/display.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

// One map for the process, built on first use. Count drops an entry once it reaches zero, and an
// object without an entry counts as not selected.
std::unordered_map<GdiObject*, int>& Counts() {
    static std::unordered_map<GdiObject*, int> counts;
    return counts;
}

// The flag has two effects: Count leaves the object out of the selection counts, and DeleteObject
// answers TRUE without freeing it.
GdiObject* MakeStock(GdiObject* obj) {
    obj->stock = true;
    return obj;
}

// A system-colour brush passed as COLOR_x + 1.
bool IsSysColorBrush(HBRUSH b) {
    const auto v = reinterpret_cast<std::uintptr_t>(b);
    // Values 1 to 31 stand for colour indexes 0 to 30, the same range GetSysColorBrush accepts.
    // Zero is left out because it is the null brush.
    return v >= 1 && v <= 31;
}

void Count(HGDIOBJ handle, int delta) {
    GdiObject* obj = GdiFromHandle(handle);
    // A null or stale handle is skipped, so callers may pass an empty slot. Stock objects can sit
    // in any number of contexts without being counted.
    if (!obj || obj->stock) return;
    int& c = Counts()[obj];
    c += delta;
    // The reference c dies with the entry, so nothing may use it after this line.
    if (c <= 0) Counts().erase(obj);
}

}  // namespace

int BrushObject::Describe(int size, void* out) const {
    if (!out) return sizeof(LOGBRUSH);
    if (size < static_cast<int>(sizeof(LOGBRUSH))) return 0;
    // A brush that follows a system colour reports that colour as it is now, not the one it was
    // made with.
    LOGBRUSH lb{isNull ? BS_NULL : BS_SOLID, sysColor >= 0 ? GetSysColor(sysColor) : color, 0};
    std::memcpy(out, &lb, sizeof lb);
    return sizeof lb;
}

int PenObject::Describe(int size, void* out) const {
    if (!out) return sizeof(LOGPEN);
    if (size < static_cast<int>(sizeof(LOGPEN))) return 0;
    LOGPEN lp{static_cast<UINT>(style), POINT{width, 0}, color};
    std::memcpy(out, &lp, sizeof lp);
    return sizeof lp;
}

int BitmapObject::Describe(int size, void* out) const {
    if (!out) return sizeof(BITMAP);
    if (size < static_cast<int>(sizeof(BITMAP))) return 0;
    // Rows are reported as Win32 lays them out for this depth (padded to 16 bits); the pixels
    // themselves are kept as 32-bit colours, so no bits pointer is given.
    const LONG widthBytes = ((pixels.width * bitsPerPixel + 15) / 16) * 2;
    // As an example of the row size, 10 pixels at 1 bit give (10 + 15) / 16 = 1 word, so 2 bytes;
    // 3 pixels at 24 bits give 87 / 16 = 5 words, so 10 bytes.
    BITMAP bm{0,      pixels.width, pixels.height, widthBytes, 1, static_cast<WORD>(bitsPerPixel),
              nullptr};
    std::memcpy(out, &bm, sizeof bm);
    return sizeof bm;
}

// Asking about an object that has no entry adds one at zero. The reference stays good only until
// Count erases that entry.
int& SelectionCount(GdiObject* obj) {
    return Counts()[obj];
}

void ReleaseSelections(DeviceContext* dc) {
    Count(dc->brush, -1);
    Count(dc->pen, -1);
    Count(dc->font, -1);
    Count(dc->bitmap, -1);
    if (GdiObject* obj = GdiFromHandle(dc->bitmap); obj && obj->kind == GdiKind::Bitmap) {
        auto* bm = static_cast<BitmapObject*>(obj);
        // The back pointer is cleared so that SelectObject lets another context take the bitmap.
        if (bm->selectedInto == dc) bm->selectedInto = nullptr;
    }
    // With the slots null, a second release finds nothing to count down.
    dc->brush = dc->pen = dc->font = dc->bitmap = nullptr;
}

void SelectDefaultObjects(DeviceContext* dc) {
    // This reads the old handles, so the slots must already hold null or real handles when a
    // context gets here.
    ReleaseSelections(dc);
    dc->brush = GetStockObject(WHITE_BRUSH);
    dc->pen = GetStockObject(BLACK_PEN);
    // Null means the platform default font; SelectObject and GetCurrentObject put its handle in
    // place of the null.
    dc->font = nullptr;
    dc->textColor = RGB(0, 0, 0);
    dc->bkColor = RGB(255, 255, 255);
    dc->bkMode = OPAQUE;
    dc->penPos = POINT{0, 0};
}

bool BrushColor(HBRUSH brush, COLORREF* out) {
    if (!brush) return false;
    // This test has to come first, since such a value is no table handle and GdiFromHandle would
    // give null for it. A value of 6 means colour index 5.
    if (IsSysColorBrush(brush)) {
        *out = GetSysColor(static_cast<int>(reinterpret_cast<std::uintptr_t>(brush)) - 1);
        return true;
    }
    GdiObject* obj = GdiFromHandle(brush);
    if (!obj || obj->kind != GdiKind::Brush) return false;
    auto* b = static_cast<BrushObject*>(obj);
    // A hollow brush is answered like no brush at all, and out is left untouched.
    if (b->isNull) return false;
    *out = b->sysColor >= 0 ? GetSysColor(b->sysColor) : b->color;
    return true;
}

HGDIOBJ GetStockObject(int id) {
    // The id is used directly as the index, so the entries must stay in the order of the stock
    // ids, from WHITE_BRUSH at 0 to NULL_PEN at 8.
    static GdiObject* const stock[] = {
        MakeStock(new BrushObject(RGB(255, 255, 255))),
        MakeStock(new BrushObject(RGB(192, 192, 192))),
        MakeStock(new BrushObject(RGB(128, 128, 128))),
        MakeStock(new BrushObject(RGB(64, 64, 64))),
        MakeStock(new BrushObject(RGB(0, 0, 0))),
        MakeStock(new BrushObject(RGB(0, 0, 0), true)),
        MakeStock(new PenObject(PS_SOLID, 0, RGB(255, 255, 255))),
        MakeStock(new PenObject(PS_SOLID, 0, RGB(0, 0, 0))),
        MakeStock(new PenObject(PS_NULL, 0, RGB(0, 0, 0))),
    };
    if (id >= 0 && id <= NULL_PEN) return stock[id]->handle;
    if (id >= OEM_FIXED_FONT && id <= DEFAULT_GUI_FONT) return StockFont(id);
    return nullptr;
}

HBRUSH GetSysColorBrush(int index) {
    static std::unordered_map<int, GdiObject*> brushes;
    if (index < 0 || index > 30) return nullptr;
    auto it = brushes.find(index);
    if (it != brushes.end()) return it->second->handle;
    auto* brush = new BrushObject(GetSysColor(index));
    // From here on BrushColor and Describe look the colour up by index, so the colour given to the
    // constructor no longer matters.
    brush->sysColor = index;
    GdiObject* b = MakeStock(brush);
    brushes[index] = b;
    return b->handle;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return HandOut(new BrushObject(color & 0x00FFFFFF));
}

HPEN CreatePen(int style, int width, COLORREF color) {
    // A negative width is stored as 0, which WidthPx turns into one pixel.
    if (width < 0) width = 0;
    return HandOut(new PenObject(style, width, color & 0x00FFFFFF));
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
    GdiObject* obj = GdiFromHandle(handle);
    if (!hdc || !obj) return nullptr;
    HGDIOBJ* slot = nullptr;
    switch (obj->kind) {
        case GdiKind::Brush:
            slot = &hdc->brush;
            break;
        case GdiKind::Pen:
            slot = &hdc->pen;
            break;
        case GdiKind::Font:
            slot = &hdc->font;
            break;
        case GdiKind::Bitmap: {
            // Every refusal comes before the first change, so a failed call leaves the context and
            // the counts as they were.
            if (!hdc->memory) return nullptr;
            auto* bm = static_cast<BitmapObject*>(obj);
            // An ordinary bitmap can be in one context at a time.
            if (!bm->stock && bm->selectedInto && bm->selectedInto != hdc) return nullptr;
            slot = &hdc->bitmap;
            break;
        }
    }
    HGDIOBJ previous = *slot;
    // Selecting the same object again must not count it twice, as it would be released only once.
    if (previous == handle) return previous;
    // A context without a font of its own draws with the default font; hand that back, so
    // the caller can select it back in.
    const bool defaultFont = !previous && obj->kind == GdiKind::Font;
    Count(previous, -1);
    Count(handle, +1);
    *slot = handle;
    if (obj->kind == GdiKind::Bitmap) {
        GdiObject* prevObj = GdiFromHandle(previous);
        if (prevObj && prevObj->kind == GdiKind::Bitmap) {
            auto* pb = static_cast<BitmapObject*>(prevObj);
            if (pb->selectedInto == hdc) pb->selectedInto = nullptr;
        }
        auto* bm = static_cast<BitmapObject*>(obj);
        if (!bm->stock) bm->selectedInto = hdc;
        // The surface points into the bitmap record itself. The count taken above makes
        // DeleteObject refuse the bitmap while it is selected, which keeps this pointer good.
        hdc->surface = &bm->pixels;
        hdc->origin = POINT{0, 0};
        // The clip is reset to the whole new bitmap, because the old one may reach past its edges.
        hdc->clip = RECT{0, 0, bm->pixels.width, bm->pixels.height};
    }
    return defaultFont ? PlatformDefaultFont() : previous;
}

BOOL DeleteObject(HGDIOBJ handle) {
    // A handle already deleted names nothing any more: refused, never freed twice.
    GdiObject* obj = GdiFromHandle(handle);
    if (!obj) return FALSE;
    if (obj->stock) return TRUE;
    auto it = Counts().find(obj);
    // An object still selected in some context stays alive, and the caller can delete it after
    // selecting another in its place.
    if (it != Counts().end() && it->second > 0) return FALSE;
    delete obj;
    return TRUE;
}

int GetObjectW(HGDIOBJ handle, int size, void* out) {
    const GdiObject* obj = GdiFromHandle(handle);
    if (!obj) return 0;
    // A null out goes through with any size, because Describe then only tells how many bytes are
    // needed.
    if (out && size <= 0) return 0;
    return obj->Describe(size, out);
}

DWORD GetObjectType(HGDIOBJ handle) {
    const GdiObject* obj = GdiFromHandle(handle);
    if (!obj) return 0;
    switch (obj->kind) {
        case GdiKind::Brush:
            return OBJ_BRUSH;
        case GdiKind::Pen:
            return OBJ_PEN;
        case GdiKind::Font:
            return OBJ_FONT;
        case GdiKind::Bitmap:
            return OBJ_BITMAP;
    }
    return 0;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT objType) {
    if (!hdc) return nullptr;
    switch (objType) {
        case OBJ_BRUSH:
            return hdc->brush;
        case OBJ_PEN:
            return hdc->pen;
        case OBJ_FONT:
            return hdc->font ? hdc->font : PlatformDefaultFont();
        case OBJ_BITMAP:
            return hdc->bitmap;
        default:
            return nullptr;
    }
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    if (!hdc) return CLR_INVALID;
    const COLORREF old = hdc->textColor;
    // Clearing the top byte also keeps a stored colour from ever equalling CLR_INVALID, so that
    // result can only mean a null context.
    hdc->textColor = color & 0x00FFFFFF;
    return old;
}
COLORREF GetTextColor(HDC hdc) {
    return hdc ? hdc->textColor : CLR_INVALID;
}
COLORREF SetBkColor(HDC hdc, COLORREF color) {
    if (!hdc) return CLR_INVALID;
    const COLORREF old = hdc->bkColor;
    hdc->bkColor = color & 0x00FFFFFF;
    return old;
}
COLORREF GetBkColor(HDC hdc) {
    return hdc ? hdc->bkColor : CLR_INVALID;
}
int SetBkMode(HDC hdc, int mode) {
    // Zero is neither of the two modes, so it can serve as the failure result.
    if (!hdc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    const int old = hdc->bkMode;
    hdc->bkMode = mode;
    return old;
}
int GetBkMode(HDC hdc) {
    return hdc ? hdc->bkMode : 0;
}

int GetDeviceCaps(HDC hdc, int index) {
    if (!hdc) return 0;
    switch (index) {
        case LOGPIXELSX:
        case LOGPIXELSY: {
            ScreenBackend* b = GetScreenBackend();
            return b ? b->Dpi() : 96;
        }
        case HORZRES:
            // A memory context with a surface answers with its bitmap's size, any other context
            // with the display's.
            return hdc->surface && hdc->memory ? hdc->surface->width : Display().widthPx;
        case VERTRES:
            return hdc->surface && hdc->memory ? hdc->surface->height : Display().heightPx;
        case BITSPIXEL:
            return 24;
        case PLANES:
            return 1;
        case NUMCOLORS:
            return -1;
        default:
            return 0;
    }
}
