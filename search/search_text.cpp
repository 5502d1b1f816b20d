// From the Search dialog's units back to ReaderCode. The base's own units come from the one
// code-base lookup (CodeUnits), so the edit and the pattern can never disagree on a letter.
#include "search/search_text.h"

#include "glyphs/code_base.h"
#include "glyphs/display_text.h"
#include "glyphs/text_order.h"
#include "glyphs/unicode_punctuation.h"
#include "search/matcher.h"
#include "state/app_state.h"

namespace {

constexpr WCHAR kFirstHebrewLetter = 0x05D0;
constexpr WCHAR kLastHebrewLetter = 0x05EA;

// The code whose single unit in codeBase is unit, the highest first: plain letters (97..123)
// stand above their dagesh forms (65..88) and pairs (16..19, 89, 90), which fold to them.
ReaderCode CodeOfBaseUnit(WCHAR unit, int codeBase) {
    for (int code = kLastTableCode; code >= kFirstTableCode; --code) {
        WCHAR units[2];
        if (CodeUnits(code, codeBase, units) == 1 && units[0] == unit) {
            return static_cast<ReaderCode>(code);
        }
    }
    return 0;
}

// Hebrew marks and forms a keyboard gives that no table holds as one unit.
ReaderCode CodeOfHebrewExtra(WCHAR unit) {
    switch (unit) {
        case 0x05BA:
            return RcHolam;  // holam haser for vav
        case 0x05C7:
            return RcQamats;  // qamats qatan
        case 0xFB1D:
            return RcYod;  // yod with hiriq: the point is not searched
        case 0xFB2E:
        case 0xFB2F:
        case 0xFB30:
            return RcAlef;  // alef with patah, qamats, mapiq
        case 0xFB43:
            return RcFinalPe;  // final pe with dagesh
        case 0xFB4C:
            return RcBet;  // letters with rafe
        case 0xFB4D:
            return RcKaf;
        case 0xFB4E:
            return RcPe;
        default:
            return PunctuationCode(unit);  // as the articles' sources have it
    }
}

}  // namespace

ReaderCode CodeOfUnit(WCHAR unit) {
    if (unit < RcSpace) return PunctuationCode(unit);  // a tab as a space
    if (ReaderCode code = CodeOfBaseUnit(unit, CurrentCodeBase())) return code;
    if (unit >= kFirstHebrewLetter && unit <= kLastHebrewLetter) {
        return static_cast<ReaderCode>(RcAlef + (unit - kFirstHebrewLetter));
    }
    if (unit >= 'a' && unit <= '{') return static_cast<ReaderCode>(unit);
    if (unit >= 'A' && unit <= 'Z') return static_cast<ReaderCode>(unit - 'A' + 'a');
    if (unit <= '@' || (unit >= '[' && unit <= '`')) return static_cast<ReaderCode>(unit);
    // Points and presentation forms as Unicode spells them, whatever the base.
    if (ReaderCode code = CodeOfBaseUnit(unit, kCodeBaseUnicode)) return code;
    return CodeOfHebrewExtra(unit);
}

std::u16string UnicodeInReadingOrder(const WCHAR* shown, int n) {
    if (!shown || n <= 0) return {};
    std::u16string stored(shown, static_cast<std::size_t>(n));
    if (ConversionReverses(n)) ReverseText(stored.data(), n);
    std::u16string reading(stored.size(), u'\0');
    ReverseKeepingDigitRuns(stored.data(), n, reading.data(), nullptr, nullptr);
    std::u16string out;
    for (const char16_t unit : reading) {
        const ReaderCode code = CodeOfUnit(unit);
        WCHAR units[2];
        const int count = code != 0 ? CodeUnits(code, kCodeBaseUnicode, units) : 0;
        if (count == 0) out += unit;
        // A pair is stored point first; read, its letter comes first.
        for (int i = count - 1; i >= 0; --i) out += units[i];
    }
    return out;
}

void StoreSearchText(const WCHAR* text) {
    WCHAR units[kSearchPatternMax + 1] = {};
    int n = 0;
    while (text && n < kSearchPatternMax && text[n] != 0) {
        units[n] = text[n];
        ++n;
    }
    if (ConversionReverses(n)) ReverseText(units, n);
    int out = 0;
    for (int i = 0; i < n; ++i) {
        const ReaderCode code = CodeOfUnit(units[i]);
        if (code == RcSpace && CodeOfUnit(units[i + 1]) == RcSpace) continue;
        if (code != 0) gApp.SearchString[out++] = code;
    }
    gApp.SearchString[out] = 0;
}
