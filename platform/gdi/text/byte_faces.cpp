// The two derived layouts' tables, made once.
#include "platform/gdi/internal/byte_faces.h"

namespace {

// Builds two tables that map the upper byte half (index is byte minus 0x80) to Hebrew code points,
// and recognises face names ending in a table's suffix. Both lookups read one shared instance,
// filled on first use and constant afterwards, so returned pointers stay valid for the run. Bytes
// given no value stay 0.
struct Layouts {
    ByteFaceLayout items[2]{};
    Layouts() {
        ByteFaceLayout& by224 = items[0];
        by224.suffix = u" 8-bit 224";
        // Byte 0xE0 lands at index 0x60 and gives 0x05D0; the last, 0xFA, gives 0x05EA.
        for (int i = 0; i < 27; ++i)
            by224.map[0xE0 - 0x80 + i] = static_cast<std::uint16_t>(0x05D0 + i);

        ByteFaceLayout& by128 = items[1];
        by128.suffix = u" 8-bit 128";
        for (int i = 0; i < 27; ++i) by128.map[i] = static_cast<std::uint16_t>(0x05D0 + i);
        for (int i = 0; i < 12; ++i)
            by128.map[0xC0 - 0x80 + i] = static_cast<std::uint16_t>(0x05B0 + i);
        // The dagesh, mapiq, holam and shin- and sin-dot forms, 0xA0..0xB9 (0xAE is unused).
        static const std::uint16_t kForms[26] = {
            0xFB31, 0xFB32, 0xFB33, 0xFB34, 0xFB35, 0xFB36, 0xFB38, 0xFB39, 0xFB3A,
            0xFB3B, 0xFB3C, 0xFB3E, 0xFB40, 0xFB41, 0,      0xFB44, 0xFB46, 0xFB47,
            0xFB48, 0xFB49, 0xFB4A, 0xFB4B, 0xFB2A, 0xFB2B, 0xFB2C, 0xFB2D,
        };
        for (int i = 0; i < 26; ++i) by128.map[0xA0 - 0x80 + i] = kForms[i];
        // The point-and-letter pairs give final kaf and lamed at their 224 places.
        by128.map[0xEA - 0x80] = 0x05DA;
        by128.map[0xEC - 0x80] = 0x05DC;
    }
};

const Layouts& All() {
    static const Layouts layouts;
    return layouts;
}

WCHAR Lower(WCHAR c) {
    return c >= u'A' && c <= u'Z' ? static_cast<WCHAR>(c - u'A' + u'a') : c;
}

}  // namespace

const ByteFaceLayout* ByteFaceLayouts(int* count) {
    if (count) *count = 2;
    return All().items;
}

// Compares the name's tail with each suffix, ignoring ASCII case only. "Arial 8-bit 224" has 15
// units and the suffix 10, so baseLength becomes 5. Without a match baseLength is left untouched.
const ByteFaceLayout* ByteFaceLayoutOf(const WCHAR* name, int* baseLength) {
    if (!name) return nullptr;
    int n = 0;
    while (n < LF_FACESIZE && name[n]) ++n;
    for (const ByteFaceLayout& layout : All().items) {
        int s = 0;
        while (layout.suffix[s]) ++s;
        // A name that is nothing but the suffix has no base family and is refused; this also keeps
        // n - s positive below.
        if (n <= s) continue;
        bool same = true;
        for (int i = 0; i < s && same; ++i)
            same = Lower(name[n - s + i]) == Lower(layout.suffix[i]);
        if (!same) continue;
        if (baseLength) *baseLength = n - s;
        return &layout;
    }
    return nullptr;
}
