// Font records: CreateFontIndirectW, metrics, the per-font glyph cache (FreeType or the
// synthetic face), the stock default and dialog fonts and GetDialogBaseUnits.
#include "platform/gdi/internal/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/case_fold.h"
#include "platform/gdi/internal/byte_faces.h"
#include "platform/gdi/internal/face_cache.h"
#include "platform/gdi/internal/gdi_objects.h"
#include "platform/gdi/internal/synthetic_face.h"
#include "platform/gdi/internal/ui_scale.h"
#include "platform/messages.h"
#include "platform/screen_backend.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

constexpr LONG kDefaultCellPx = 16;
constexpr LONG kDialogCharPx = 11;
// The dialog face is condensed so that its base units (6 x 13 pixels) fit the widest dialog
// (160 units) into a 240-pixel handheld screen. "System", the face dialog templates name,
// means this face too.
constexpr WCHAR kDialogFaceName[] = u"DejaVu Sans Condensed";
constexpr WCHAR kSystemFaceName[] = u"System";
// Larger requests are clamped: a glyph of this size already fills a large screen.
constexpr LONG kLargestPx = 2048;

int RoundPx(double v) {
    return static_cast<int>(std::lround(v));
}

struct FaceUnits {
    double upem;
    double ascent;    // above the baseline, font units
    double descent;   // below the baseline, font units (positive)
    double aveWidth;  // 0 when the face does not say
    double maxAdvance;
};

// Win32 measures the cell with the OS/2 table's Windows ascent and descent; faces without it
// fall back to the horizontal header.
FaceUnits UnitsOf(FT_Face face) {
    FaceUnits u{};
    u.upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    u.ascent = face->ascender;
    u.descent = -face->descender;
    u.maxAdvance = face->max_advance_width;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        u.ascent = os2->usWinAscent;
        u.descent = os2->usWinDescent;
        u.aveWidth = os2->xAvgCharWidth;
    }
    if (u.ascent + u.descent <= 0) {
        u.ascent = u.upem * 0.8;
        u.descent = u.upem * 0.2;
    }
    return u;
}

FT_Size NewSize(FaceEntry* entry, long charSize26) {
    FT_Size size = nullptr;
    if (FT_New_Size(entry->face, &size) != 0) return nullptr;
    FT_Activate_Size(size);
    if (FT_Set_Char_Size(entry->face, 0, charSize26, 72, 72) != 0) {
        FT_Done_Size(size);
        return nullptr;
    }
    ++entry->sizesHeld;  // the face stays open while the size lives
    return size;
}

FT_Size SizeFor(FontRecord* font, FaceEntry* entry) {
    for (auto& [e, s] : font->sizes) {
        if (e == entry) return s;
    }
    FT_Size size = NewSize(entry, font->charSize26);
    if (size) font->sizes.emplace_back(entry, size);
    return size;
}

// Copies the rendered bitmap of the glyph slot (8-bit grey or 1-bit) into glyph.
void CopyBitmap(const FT_GlyphSlot slot, Glyph* glyph) {
    const FT_Bitmap& bm = slot->bitmap;
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    glyph->width = static_cast<int>(bm.width);
    glyph->height = static_cast<int>(bm.rows);
    if (glyph->width == 0 || glyph->height == 0 || !bm.buffer) {
        glyph->width = glyph->height = 0;
        return;
    }
    glyph->coverage.assign(static_cast<std::size_t>(glyph->width) * glyph->height + kCoverageSlack,
                           0);
    for (int y = 0; y < glyph->height; ++y) {
        const unsigned char* src = bm.buffer + static_cast<long>(y) * bm.pitch;
        std::uint8_t* dst = glyph->coverage.data() + static_cast<std::size_t>(y) * glyph->width;
        for (int x = 0; x < glyph->width; ++x) {
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            } else {
                dst[x] = src[x];
            }
        }
    }
}

// A vowel point small enough to fall across pixel edges (a dot at 16 pixels) can come out with
// no pixel even half dark, and then it is barely seen: its coverage is raised until the
// darkest pixel is full, keeping its shape.
void StrengthenFaintMark(Glyph* glyph) {
    const std::size_t n = static_cast<std::size_t>(glyph->width) * glyph->height;
    if (n == 0) return;
    const std::uint8_t darkest =
        *std::max_element(glyph->coverage.begin(), glyph->coverage.begin() + static_cast<long>(n));
    if (darkest == 0 || darkest >= 128) return;
    for (std::size_t i = 0; i < n; ++i) {
        glyph->coverage[i] = static_cast<std::uint8_t>(glyph->coverage[i] * 255 / darkest);
    }
}

void RenderFreeTypeGlyph(FontRecord* font, std::uint32_t c, Glyph* glyph) {
    *glyph = Glyph{};
    // The letter stays in its own face; only the missing mark comes from another.
    if (ComposeMissingForm(font, c, glyph)) return;
    FaceEntry* entry = font->face;
    if (!FaceDraws(entry, c)) {
        FaceEntry* fallback = FallbackFace(c, font->metrics.weight, font->wantItalic);
        if (fallback) entry = fallback;
    }
    FT_Size size = SizeFor(font, entry);
    if (!size) return;
    FT_Activate_Size(size);
    FT_Face face = entry->face;
    const FT_UInt index = FT_Get_Char_Index(face, c);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return;
    FT_GlyphSlot slot = face->glyph;
    if (font->wantBold && !entry->bold) FT_GlyphSlot_Embolden(slot);
    if (font->wantItalic && !entry->italic) FT_GlyphSlot_Oblique(slot);
    glyph->advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        return;
    }
    CopyBitmap(slot, glyph);
    if (c >= 0x05B0 && c <= 0x05C7) StrengthenFaintMark(glyph);
}

// tmMaxCharWidth differs from Win32 on purpose: it is the widest advance among ASCII, Latin-1,
// Hebrew and the Hebrew presentation forms, not the face's declared maximum, which faces with
// many symbols inflate to two ems and more (the reader sizes columns by it). The face's size
// must be active.
int WidestAdvance(FontRecord* font, double declaredPx) {
    FT_Face face = font->face->face;
    FT_Fixed widest = 0;
    auto consider = [&](std::uint32_t first, std::uint32_t last) {
        for (std::uint32_t c = first; c <= last; ++c) {
            const FT_UInt index = FT_Get_Char_Index(face, c);
            FT_Fixed advance = 0;
            if (index && FT_Get_Advance(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT,
                                        &advance) == 0) {
                widest = std::max(widest, advance);
            }
        }
    };
    consider(0x20, 0x7E);
    consider(0xA0, 0xFF);
    consider(0x0591, 0x05F4);
    consider(0xFB1D, 0xFB4F);
    int px = static_cast<int>((widest + 0x8000) >> 16);  // as glyph advances round
    if (font->wantBold && !font->face->bold) {
        px += static_cast<int>(std::ceil(font->charSize26 / 64.0 / 24));  // emboldening widens
    }
    return px > 0 ? px : static_cast<int>(std::ceil(declaredPx));
}

// Sets the FreeType character size and the metrics of a font on a real face.
bool SetUpFreeTypeFont(FontRecord* font) {
    FT_Face face = font->face->face;
    const FaceUnits u = UnitsOf(face);
    const LONG h = font->logFont.lfHeight;
    FontMetrics& m = font->metrics;
    double emPx = 0;
    if (h > 0) {
        // A cell height: the em is what makes ascent + descent come to h.
        emPx = h * u.upem / (u.ascent + u.descent);
        m.ascent = RoundPx(h * u.ascent / (u.ascent + u.descent));
        m.descent = h - m.ascent;
    } else {
        emPx = -h;
        m.ascent = RoundPx(u.ascent * emPx / u.upem);
        m.descent = RoundPx(u.descent * emPx / u.upem);
    }
    font->charSize26 = std::max(64L, std::lround(emPx * 64));
    const double scale = font->charSize26 / 64.0 / u.upem;
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - RoundPx(font->charSize26 / 64.0));
    m.externalLeading = 0;
    const double thickness =
        face->underline_thickness > 0 ? face->underline_thickness : u.upem / 14;
    const double centre = face->underline_position < 0 ? -face->underline_position : u.upem / 10;
    m.underlineThickness = std::max(1, RoundPx(thickness * scale));
    m.underlinePos = std::max(1, RoundPx((centre - thickness / 2) * scale));
    m.hebrew = true;
    for (std::uint32_t c = 0x05D0; c <= 0x05EA && m.hebrew; ++c) m.hebrew = FaceHas(font->face, c);

    FT_Size size = NewSize(font->face, font->charSize26);
    if (!size) return false;
    font->sizes.emplace_back(font->face, size);
    // Loading a few hundred hinted glyphs, so left until a caller asks (GetTextMetricsW).
    m.maxCharWidth = -1;
    font->declaredMaxPx = u.maxAdvance * scale;
    m.aveCharWidth = u.aveWidth > 0 ? RoundPx(u.aveWidth * scale) : GlyphOf(font, 'x').advance;
    return true;
}

FontRecord* NewFont(const LOGFONTW& request) {
    auto* font = new (std::nothrow) FontRecord;
    if (!font) return nullptr;
    font->logFont = request;
    font->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    LOGFONTW& lf = font->logFont;
    lf.lfHeight = std::clamp(lf.lfHeight, -kLargestPx, kLargestPx);
    const LONG cell = lf.lfHeight == 0 ? DefaultCellPx() : lf.lfHeight;
    const int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 1, 1000);
    font->metrics.weight = weight;
    font->wantBold = weight >= FW_SEMIBOLD;
    font->wantItalic = lf.lfItalic != 0;

    if (!IsSyntheticFaceName(lf.lfFaceName)) {
        const WCHAR* name = EqualIgnoringCase(lf.lfFaceName, kSystemFaceName, LF_FACESIZE)
                                ? kDialogFaceName
                                : lf.lfFaceName;
        int length = WideLength(name);
        // A derived 8-bit face draws its base face's glyphs at other places.
        if (const ByteFaceLayout* layout = ByteFaceLayoutOf(name, &length))
            font->byteLayout = layout;
        const std::string family = Utf8FromUtf16(name, length);
        font->face = MatchFace(family, weight, font->wantItalic);
    }
    if (font->face) {
        const LONG requested = lf.lfHeight;
        lf.lfHeight = cell;  // metrics are computed for the effective height
        const bool ok = SetUpFreeTypeFont(font);
        lf.lfHeight = requested;
        if (font->byteLayout) font->metrics.hebrew = false;  // its Hebrew is not at U+05D0
        if (ok) return font;
        font->face = nullptr;
    }
    // The synthetic face when asked for, and as the last resort when no face can be opened,
    // so that a font is always usable.
    SetUpSyntheticFont(font);
    font->metrics.weight = weight;
    return font;
}

FontRecord* MakeStockFont(LONG height, const WCHAR* family = u"") {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    for (int i = 0; family[i] != 0 && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = family[i];
    FontRecord* font = NewFont(lf);
    if (!font) return nullptr;
    font->stock = true;
    // Name the face found, so a caller that copies this LOGFONTW gets the same face back.
    if (font->face && family[0] == 0)
        FaceNameFromUtf8(font->face->family, font->logFont.lfFaceName);
    return font;
}

}  // namespace

// The default cell (lfHeight 0) follows GetDpiForSystem, 16 pixels at 96, so the default text
// keeps its size on a high-DPI screen and grows with the chrome on a large one. The synthetic
// face keeps its own fixed default.
LONG DefaultCellPx() {
    const int dpi = std::clamp(static_cast<int>(GetDpiForSystem()), 48, 960);
    return (kDefaultCellPx * dpi + 48) / 96;
}

FontRecord::~FontRecord() {
    for (auto& [entry, size] : sizes) {
        FT_Done_Size(size);
        --entry->sizesHeld;
    }
}

int FontRecord::Describe(int size, void* out) const {
    if (!out) return static_cast<int>(sizeof(LOGFONTW));
    if (size < static_cast<int>(sizeof(LOGFONTW))) return 0;
    std::memcpy(out, &logFont, sizeof(LOGFONTW));
    return static_cast<int>(sizeof(LOGFONTW));
}

bool FaceNameFromUtf8(const std::string& utf8, WCHAR* out) {
    std::memset(out, 0, sizeof(WCHAR) * LF_FACESIZE);
    const std::u16string name = Utf16FromUtf8(utf8);
    const std::size_t n = std::min<std::size_t>(name.size(), LF_FACESIZE - 1);
    std::copy_n(name.begin(), n, out);
    return name.size() <= LF_FACESIZE - 1;
}

int WideLength(const WCHAR* text) {
    int n = 0;
    if (text) {
        while (text[n] != 0) ++n;
    }
    return n;
}

const Glyph& LoadGlyph(FontRecord* font, std::uint32_t c) {
    GlyphPage* page = nullptr;
    if (c < 0x10000) {
        auto& slot = font->bmpPages[c >> 8];
        if (!slot) slot = std::make_unique<GlyphPage>();
        page = slot.get();
    } else {
        auto& slot = font->astralPages[c >> 8];
        if (!slot) slot = std::make_unique<GlyphPage>();
        page = slot.get();
    }
    const unsigned i = c & 0xFF;
    if (!page->loaded[i]) {
        if (font->synthetic) {
            MakeSyntheticGlyph(font, c, &page->glyphs[i]);
        } else {
            RenderFreeTypeGlyph(font, MapByteFaceCodePoint(font->byteLayout, c), &page->glyphs[i]);
        }
        page->loaded[i] = true;
    }
    return page->glyphs[i];
}

FontRecord* FontFromHandle(HGDIOBJ handle) {
    GdiObject* obj = GdiFromHandle(handle);
    return obj && obj->kind == GdiKind::Font ? static_cast<FontRecord*>(obj) : nullptr;
}

FontRecord* FontOfContext(HDC dc) {
    FontRecord* font = dc ? FontFromHandle(dc->font) : nullptr;
    return font ? font : FontFromHandle(PlatformDefaultFont());
}

HFONT CreateFontIndirectW(const LOGFONTW* logFont) {
    if (!logFont) return nullptr;
    try {
        return HandOut(NewFont(*logFont));
    } catch (const std::bad_alloc&) {
        return nullptr;  // the one case where no font is given
    }
}

HFONT PlatformDefaultFont() {
    static FontRecord* font = MakeStockFont(0);
    return HandleOf(font);
}

HFONT PlatformDialogFont() {
    static FontRecord* font = MakeStockFont(-kDialogCharPx, kDialogFaceName);
    return HandleOf(font);
}

HFONT PlatformFixedFont() {
    static FontRecord* font = MakeStockFont(0, u"monospace");
    return HandleOf(font);
}

HGDIOBJ StockFont(int id) {
    switch (id) {
        case SYSTEM_FONT:
        case DEFAULT_GUI_FONT:
            return PlatformDialogFont();
        case ANSI_VAR_FONT:
        case DEVICE_DEFAULT_FONT:
            return PlatformDefaultFont();
        case OEM_FIXED_FONT:
        case ANSI_FIXED_FONT:
        case SYSTEM_FIXED_FONT:
            return PlatformFixedFont();
        default:
            return nullptr;
    }
}

LONG GetDialogBaseUnits() {
    // One answer per drawing scale: the dialog face grows with it, and so do dialog units.
    static LONG units[kMaxUiScale + 1] = {};
    const int scale = std::clamp(UiScale(), 1, kMaxUiScale);
    if (units[scale]) return units[scale];
    FontRecord* font = FontFromHandle(UiFont());
    if (!font) return MAKELONG(4, 8);
    int sum = 0;
    for (char c = 'a'; c <= 'z'; ++c) sum += GlyphOf(font, static_cast<std::uint32_t>(c)).advance;
    for (char c = 'A'; c <= 'Z'; ++c) sum += GlyphOf(font, static_cast<std::uint32_t>(c)).advance;
    const int average = (sum / 26 + 1) / 2;
    units[scale] = MAKELONG(static_cast<WORD>(average), static_cast<WORD>(font->metrics.height));
    return units[scale];
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* tm) {
    if (!dc || !tm) return FALSE;
    FontRecord* font = FontOfContext(dc);
    if (!font) return FALSE;
    if (font->metrics.maxCharWidth < 0) {
        FT_Size own = SizeFor(font, font->face);
        if (own) FT_Activate_Size(own);
        font->metrics.maxCharWidth = own ? WidestAdvance(font, font->declaredMaxPx)
                                         : static_cast<int>(std::ceil(font->declaredMaxPx));
    }
    const FontMetrics& m = font->metrics;
    *tm = TEXTMETRICW{};
    tm->tmHeight = m.height;
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internalLeading;
    tm->tmExternalLeading = m.externalLeading;
    tm->tmAveCharWidth = m.aveCharWidth;
    tm->tmMaxCharWidth = m.maxCharWidth;
    tm->tmWeight = m.weight;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x0020;
    tm->tmLastChar = 0xFFFC;
    tm->tmDefaultChar = 0x001F;
    tm->tmBreakChar = 0x0020;
    tm->tmItalic = font->logFont.lfItalic ? 1 : 0;
    tm->tmUnderlined = font->logFont.lfUnderline ? 1 : 0;
    tm->tmStruckOut = font->logFont.lfStrikeOut ? 1 : 0;
    // Vector and TrueType; bit 0 set means variable pitch, as Win32 has it.
    tm->tmPitchAndFamily = 0x02 | 0x04 | 0x01;
    tm->tmCharSet = m.hebrew ? HEBREW_CHARSET : ANSI_CHARSET;
    return TRUE;
}
