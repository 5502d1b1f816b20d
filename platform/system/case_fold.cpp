// The one case fold the layer uses (see platform/case_fold.h).
#include "platform/case_fold.h"

// Folds single UTF-16 units to upper case through fixed ranges, so the locale plays no part, and
// both comparisons rest on that fold. The pointer form wraps its bounded texts in views and hands
// them to the view form.
char16_t FoldCase(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
    if (c < 0xE0) return c;
    if (c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);  // Latin-1
    if (c == 0xFF) return 0x178;
    // U+03C2, the final sigma, stays itself, since U+03A2 is no letter.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return static_cast<char16_t>(c - 0x20);  // Greek
    if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);                // Cyrillic
    if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
    return c;
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

bool EqualIgnoringCase(const WCHAR* a, const WCHAR* b, std::size_t maxUnits) {
    // Stops at maxUnits, so a full buffer needs no terminator.
    auto bounded = [maxUnits](const WCHAR* s) {
        std::size_t n = 0;
        while (n < maxUnits && s[n]) ++n;
        return std::u16string_view(s, n);
    };
    return EqualIgnoringCase(bounded(a), bounded(b));
}
