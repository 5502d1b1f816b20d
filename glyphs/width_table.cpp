// Filling a width table: 112 single-character measurements, once per font.
#include "glyphs/width_table.h"

#include "glyphs/code_base.h"
#include "platform/api.h"

WCHAR WidthCharacter(int code, int codeBase) {
    // A pair is as wide as its letter, which the lookup gives last.
    WCHAR units[2] = {0, 0};
    const int n = CodeUnits(code, codeBase, units);
    return n > 0 ? units[n - 1] : 0;
}

void MeasureWidthTable(HDC context, std::uint16_t* table) {
    const int codeBase = CurrentCodeBase();
    for (int code = kFirstMeasuredCode; code <= kLastMeasuredCode; ++code) {
        const WCHAR unit = WidthCharacter(code, codeBase);
        SIZE size{0, 0};
        GetTextExtentExPointW(context, &unit, 1, 0, nullptr, nullptr, &size);
        table[code - kFirstMeasuredCode] = static_cast<std::uint16_t>(size.cx);
    }
    for (int code = RcHiriq; code <= RcHolam; ++code) table[code - kFirstMeasuredCode] = 0;
}
