// Measuring runs of ReaderCode by width table and by the platform. Layout of right-to-left
// paragraphs calls MeasureByTable once or twice per line, so it stays a plain loop.
#include "glyphs/measure.h"

#include <climits>

#include "glyphs/code_base.h"
#include "glyphs/display_text.h"
#include "glyphs/width_table.h"
#include "platform/api.h"

namespace {

// UTF-16 units ToDisplayText makes of one code in the given code base.
int UnitsOfCode(int code, int codeBase) {
    WCHAR units[2];
    return CodeUnits(code, codeBase, units);
}

int UnitsOfLeadingCodes(const std::uint8_t* codes, int n, int codeBase) {
    int units = 0;
    for (int i = 0; i < n; ++i) units += UnitsOfCode(codes[i], codeBase);
    return units;
}

int ExtentOf(HDC context, const WCHAR* text, int units) {
    SIZE size{0, 0};
    if (units > 0) GetTextExtentExPointW(context, text, units, 0, nullptr, nullptr, &size);
    return size.cx;
}

}  // namespace

void MeasureByTable(const std::uint16_t* widths, const std::uint8_t* codes, std::int32_t* width,
                    std::int32_t* count) {
    const std::uint32_t limit = static_cast<std::uint32_t>(*width);
    if (!widths) {
        *width = 0;
        return;
    }
    const std::int32_t most = *count;
    std::int32_t taken = 0;
    std::uint32_t used = 0;
    while (taken < most && codes[taken] != 0) {
        const int c = codes[taken];
        if (c >= kFirstMeasuredCode && c <= kLastMeasuredCode && !IsPointCode(c)) {
            const std::uint32_t w = widths[c - kFirstMeasuredCode];
            if (used + w > limit) break;
            used += w;
        }
        ++taken;
    }
    *width = static_cast<std::int32_t>(used);
    *count = taken;
}

void MeasureRun(HDC context, const std::uint8_t* codes, std::int32_t* width, std::int32_t* count) {
    std::int32_t extra = 0;
    const WCHAR* text = ToDisplayText(codes, &gConversionBuffer, *count, &extra);
    if (!text) {
        *width = 0;
        return;
    }
    const int codeBase = CurrentCodeBase();
    int codes_n = 0;
    while (codes_n < *count && codes[codes_n] != 0) ++codes_n;
    const int units = codes_n + extra;
    const int limit = *width;

    if (ConversionReverses(codes_n)) {
        // Reversed, the leading codes are the trailing units. The extent grows with the number
        // of leading codes, so the longest run that fits is found by halving.
        int low = 0;
        int high = codes_n;
        while (low < high) {
            const int mid = (low + high + 1) / 2;
            const int u = UnitsOfLeadingCodes(codes, mid, codeBase);
            if (ExtentOf(context, text + units - u, u) <= limit) {
                low = mid;
            } else {
                high = mid - 1;
            }
        }
        // Points count only together with the code after them.
        while (low > 0 && low < codes_n && IsPointCode(codes[low - 1])) --low;
        const int u = UnitsOfLeadingCodes(codes, low, codeBase);
        *count = low;
        *width = ExtentOf(context, text + units - u, u);
        return;
    }

    INT fitUnits = 0;
    SIZE size{0, 0};
    GetTextExtentExPointW(context, text, units, limit, &fitUnits, nullptr, &size);
    // Back from units to codes: a code counts when all its units fit. A point stands before the
    // letter it marks, so it counts only together with the next code that fits (or at the end).
    int fitCodes = 0;
    int unitsSoFar = 0;
    int unitsTaken = 0;
    for (int i = 0; i < codes_n; ++i) {
        const int u = UnitsOfCode(codes[i], codeBase);
        if (unitsSoFar + u > fitUnits) break;
        unitsSoFar += u;
        if ((u > 0 && !IsPointCode(codes[i])) || i + 1 == codes_n) {
            fitCodes = i + 1;
            unitsTaken = unitsSoFar;
        }
    }
    *count = fitCodes;
    *width = ExtentOf(context, text, unitsTaken);
}

namespace {

int CellHeight(HDC context, HFONT font) {
    const HGDIOBJ kept = SelectObject(context, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(context, &tm);
    if (kept) SelectObject(context, kept);
    return tm.tmHeight;
}

}  // namespace

HFONT CreateFontWithin(HDC context, LOGFONTW* font, int maxHeightPx, int* naturalCellPx) {
    HFONT made = CreateFontIndirectW(font);
    if (naturalCellPx) *naturalCellPx = INT_MAX;
    if (!made || !context || maxHeightPx <= 0) return made;
    if (naturalCellPx) *naturalCellPx = CellHeight(context, made);
    constexpr int kTries = 4;
    for (int i = 0; i < kTries && CellHeight(context, made) > maxHeightPx; ++i) {
        const LONG cell = maxHeightPx - i;
        if (cell < 1) break;
        font->lfHeight = cell;
        HFONT smaller = CreateFontIndirectW(font);
        if (!smaller) break;
        DeleteObject(made);
        made = smaller;
    }
    return made;
}
