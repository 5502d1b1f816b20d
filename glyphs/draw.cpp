// Glyph-by-glyph drawing for the pair bases and single-run drawing for the rest. DrawGlyphs
// places each point itself, because the pair bases' fonts give points no advance of their own.
// Both take the context and the width table of the selected font, never the reader's records.
#include "glyphs/draw.h"

#include "glyphs/code_base.h"
#include "glyphs/display_text.h"
#include "glyphs/width_table.h"
#include "platform/api.h"

namespace {

constexpr int kHolamBoxPx = 3;
constexpr WCHAR kUnicodeHolam = 0x05B9;
constexpr WCHAR kByteHolam = 0x00C9;

// The final kaf with qamats or sheva (codes 16 to 19 in the Unicode base): the point stands
// where the face's own mark positioning puts it, inside the kaf, not below the line beside
// the descender as the box rule would set it. Draws the pair in the box and gives true, or
// false (nothing drawn) when the face gives no placement.
bool DrawPositionedFinalKaf(HDC dc, const RECT& box, WCHAR letter, WCHAR point) {
    POINT offset{};
    if (!GetMarkOffset(dc, letter, point, &offset)) return false;
    SIZE letterSize{};
    TEXTMETRICW tm{};
    if (!GetTextExtentPoint32W(dc, &letter, 1, &letterSize) || !GetTextMetricsW(dc, &tm)) {
        return false;
    }
    RECT letterBox = box;
    DrawTextW(dc, &letter, 1, &letterBox, kGlyphFormat);
    // The letter's origin as DT_CENTER | DT_VCENTER placed it.
    const int x = box.left + (box.right - box.left - letterSize.cx) / 2;
    const int top = box.top + (box.bottom - box.top - tm.tmHeight) / 2;
    ExtTextOutW(dc, x + offset.x, top + offset.y, 0, nullptr, &point, 1, nullptr);
    return true;
}

}  // namespace

void DrawGlyphs(HDC dc, const std::uint16_t* widths, const std::uint8_t* codes, std::int32_t count,
                RECT* box) {
    const int codeBase = CurrentCodeBase();
    const WCHAR holam = codeBase == kCodeBaseUnicode ? kUnicodeHolam : kByteHolam;
    SetBkMode(dc, TRANSPARENT);
    int w = 0;  // width of the glyph drawn last
    for (std::int32_t i = count - 1; i >= 0; --i) {
        const int c = codes[i];
        if (c >= RcHiriq && c < RcHolam) {
            box->right += w;  // back over the letter that follows the point in stored order
        } else if (c == RcHolam) {
            w = kHolamBoxPx;
            box->right = box->left + kHolamBoxPx;
        } else {
            w = (c >= kFirstMeasuredCode && c <= kLastMeasuredCode && widths)
                    ? widths[c - kFirstMeasuredCode]
                    : 0;
            box->left = box->right - w;
        }
        WCHAR units[2];
        const int n = CodeUnits(c, codeBase, units);
        if (codeBase == kCodeBaseUnicode && c >= RcQamatsFinalKaf && c <= RcShevaFinalKafDagesh &&
            n == 2 && DrawPositionedFinalKaf(dc, *box, units[1], units[0])) {
            box->right = box->left;
            continue;
        }
        WCHAR first = units[0];
        WCHAR second = n == 2 ? units[1] : 0;
        if (second != 0 && first == holam) {
            first = second;
            second = holam;
        }
        if (c != 0) DrawTextW(dc, &first, 1, box, kGlyphFormat);
        if (second != 0) {
            const bool isHolam = second == holam;
            if (isHolam) {
                // Centred in 3 pixels straddling the letter's left edge: 2 outside, 1 inside.
                const LONG letterLeft = box->left;
                box->left = letterLeft - 2;
                box->right = letterLeft + 1;
                w = kHolamBoxPx;
            }
            DrawTextW(dc, &second, 1, box, kGlyphFormat);
            if (isHolam) box->left += 2;
        }
        box->right = box->left;
    }
}

void DrawRunCentered(HDC context, const std::uint8_t* codes, std::int32_t count, int x, int y,
                     int w, int h) {
    std::int32_t extra = 0;
    const WCHAR* text = ToDisplayText(codes, &gConversionBuffer, count, &extra);
    if (!text) return;
    std::int32_t n = 0;
    while (n < count && codes[n] != 0) ++n;
    const int units = n + extra;
    if (units <= 0) return;
    RECT box{x, y, x + w, y + h};
    DrawTextW(context, text, units, &box, kGlyphFormat);
}

void DrawRun(HDC context, const std::uint16_t* widths, const std::uint8_t* codes,
             std::int32_t count, int x, int y, int w, int h) {
    if (IsPairBase(CurrentCodeBase())) {
        RECT box{x, y, x + w, y + h};
        DrawGlyphs(context, widths, codes, count, &box);
    } else {
        DrawRunCentered(context, codes, count, x, y, w, h);
    }
}

void DrawRunColored(HDC context, const std::uint8_t* codes, std::int32_t count, int x, int y, int w,
                    int h, COLORREF text, COLORREF background) {
    const COLORREF oldText = SetTextColor(context, text);
    const COLORREF oldBackground = SetBkColor(context, background);
    DrawRunCentered(context, codes, count, x, y, w, h);
    SetBkColor(context, oldBackground);
    SetTextColor(context, oldText);
}

void FillBox(HDC context, int left, int top, int width, int height, int stockIndex) {
    RECT box{left, top, left + width, top + height};
    FillRect(context, &box, static_cast<HBRUSH>(GetStockObject(stockIndex)));
}
