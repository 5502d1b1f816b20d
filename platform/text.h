// Fonts, text metrics and text output: the GDI text calls with their Win32 meanings, over
// fontconfig (finding faces) and FreeType (rendering). Sources are in platform/gdi/text/.
//
// Faces: lfFaceName is matched through fontconfig, so a name that matches nothing still gives
// the nearest installed face. An empty name gives the platform's default face, which is chosen
// to cover the Hebrew letters, vowel points and presentation forms. A code point the chosen face
// lacks is drawn from an installed face that has it.
//
// The reserved face name kSyntheticFaceName ("Synthetic Test Boxes") selects a synthetic face of
// fixed metrics for exact tests; see platform/gdi/internal/synthetic_face.h for its geometry.
#pragma once

#include "platform/types.h"

// Font weights (lfWeight, tmWeight).
constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_THIN = 100;
constexpr LONG FW_EXTRALIGHT = 200;
constexpr LONG FW_LIGHT = 300;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_MEDIUM = 500;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;
constexpr LONG FW_EXTRABOLD = 800;
constexpr LONG FW_HEAVY = 900;

// Character sets (lfCharSet, tmCharSet).
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE HEBREW_CHARSET = 177;

// Precision, quality and pitch (accepted, not acted on: every face is scalable and anti-aliased).
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;

// DrawTextW formats.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;

// ExtTextOutW options.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

// Not Win32: where the selected font draws mark on base, for a caller that draws base centred in
// baseBox and would centre mark in markBox (both DT_CENTER | DT_VCENTER, as DrawTextW places a
// single unit). TRUE, and in origin the top-left of the mark's cell to draw it at with
// ExtTextOutW, when the font puts the mark elsewhere: the final kaf's qamats and sheva where the
// face's own positioning puts them (from its outlines and mark rules, never from hinted pixels);
// a mark the font's own face does not draw, taken from another face, under (or over) the base's
// ink in the columns it covers; a mark the box would set on the base's strokes or outside the
// line's cell moved to the nearest place clear of both. FALSE when the box serves, and always for
// the synthetic face.
BOOL PlaceMark(HDC dc, WCHAR base, const RECT* baseBox, WCHAR mark, const RECT* markBox,
               POINT* origin);

// EnumFontsW font types.
constexpr DWORD RASTER_FONTTYPE = 0x0001;
constexpr DWORD DEVICE_FONTTYPE = 0x0002;
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

using FONTENUMPROCW = int (*)(const LOGFONTW* logFont, const TEXTMETRICW* metrics, DWORD fontType,
                              LPARAM data);

// The reserved face name of the synthetic test face (UTF-16, as lfFaceName holds it).
inline constexpr WCHAR kSyntheticFaceName[] = u"Synthetic Test Boxes";

// Creates a font from a LOGFONTW. lfHeight < 0 is the character (em) height in pixels, > 0 the
// cell height (tmHeight), 0 the platform's default (a 16-pixel cell). lfWeight 0 means 400.
// Gives null only for a null argument or when memory runs out; an unknown face name gives the
// nearest installed face. Release with DeleteObject.
HFONT CreateFontIndirectW(const LOGFONTW* logFont);

// The font a context with no font of its own draws with (the default face at the default size).
// A stock object: DeleteObject leaves it alone. Contexts start with no font of their own, and
// SelectObject of a font into such a context gives this font back, for callers to select back.
HFONT PlatformDefaultFont();

// The font dialogs and controls use unless told otherwise: "DejaVu Sans Condensed" (it has the
// Hebrew letters and points) at an 11-pixel character height, so dialog units fit a handheld
// screen; the face name "System" selects the same face. A stock object (SYSTEM_FONT,
// DEFAULT_GUI_FONT).
HFONT PlatformDialogFont();

// Says that another library of this process (a Wayland window's decorations, drawn through
// cairo and pango) uses fontconfig too: the text layer then leaves fontconfig running at exit
// instead of finalizing it, which aborts while another user still holds its caches.
void ShareFontconfigWithOtherLibraries();

// Low word: average width of the dialog font's "a"-"z" and "A"-"Z", rounded as Win32 does;
// high word: its tmHeight. Dialog units are derived from these. On a screen the layer draws
// larger (a high-DPI or phone-sized one), the dialog face is that much larger, and so are these.
LONG GetDialogBaseUnits();

// Fills metrics for the context's font (tmHeight = tmAscent + tmDescent, whole pixels;
// tmCharSet 177 when the face covers U+05D0..U+05EA, else 0). FALSE for a null argument.
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);

// Measures the first count units of text (count < 0: up to the terminating zero) in the
// context's font. size gets the extent of all of them (cx: whole-pixel advances summed; cy:
// tmHeight). When fit is given, it gets how many leading units have an extent <= maxExtent
// (a surrogate pair fits whole or not at all). When dx is given, dx[i] gets the extent of the
// first i + 1 units. FALSE for a null context or text with a non-zero count.
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, int* fit, int* dx,
                           SIZE* size);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);

// Draws count units of text with the top-left of its cell at (x, y) in the context's font and
// text colour. ETO_OPAQUE fills rect with the background colour first; ETO_CLIPPED clips to
// rect; in the OPAQUE background mode (SetBkMode) the text's cell is filled too. dx, when given,
// holds the advance to use after each unit. count may be 0 (only the fill is done).
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx);

// Draws text (count < 0: zero-terminated) formatted in rect; gives the height of the text
// drawn (with DT_VCENTER or DT_BOTTOM, the offset from rect->top to the bottom of the text),
// 0 on failure. DT_CALCRECT draws nothing and sets rect->right and rect->bottom to the
// extent. Unless DT_NOPREFIX, "&x" draws x underlined and "&&" draws "&". Output is clipped to
// rect unless DT_NOCLIP, except that a line with no advance (a vowel point drawn alone) is
// placed by its ink and never clipped sideways: its box only says where it stands.
int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format);

// One unit of a glyph run: centred in box as DrawTextW(dc, &unit, 1, &box, format) draws it, or,
// when atOrigin, with its cell's top-left at (box.left, box.top) as ExtTextOutW(dc, box.left,
// box.top, 0, nullptr, &unit, 1, nullptr) draws it.
struct GLYPHRUNITEM {
    WCHAR unit;
    BOOL atOrigin;
    RECT box;
};

// Draws count items in order: the same pixels as those calls one after another, with the font,
// the context's clip and colours looked up once for the run. format must hold DT_SINGLELINE and
// DT_NOPREFIX and not DT_CALCRECT; FALSE (nothing drawn) otherwise or without a font.
BOOL DrawGlyphRunW(HDC dc, const GLYPHRUNITEM* items, int count, UINT format);

// Calls proc once per scalable family fontconfig knows (or only for face, when given), with a
// LOGFONTW and TEXTMETRICW at the default size; stops when proc gives 0. Gives proc's last
// result, or 0 when nothing was enumerated. The synthetic face is not enumerated.
int EnumFontsW(HDC dc, LPCWSTR face, FONTENUMPROCW proc, LPARAM data);
