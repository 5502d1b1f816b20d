// ToDisplayText and ReverseText over the code-base tables. Hot: every measurement and every
// drawing call converts its run here, so the shared buffer never shrinks.
#include "glyphs/display_text.h"

#include <cstdlib>

#include "glyphs/code_base.h"

ConversionBuffer gConversionBuffer{};

namespace {

WCHAR MirrorUnit(WCHAR u) {
    switch (u) {
        case u'(':
            return u')';
        case u')':
            return u'(';
        case u'[':
            return u']';
        case u']':
            return u'[';
        case u'{':
            return u'}';
        case u'}':
            return u'{';
        default:
            return u;
    }
}

// Area for count codes: every code gives at most two units, plus the terminator.
WCHAR* AllocateArea(std::int32_t count) {
    std::size_t units = 2 * static_cast<std::size_t>(count) + 2;
    return static_cast<WCHAR*>(std::malloc(units * sizeof(WCHAR)));
}

WCHAR* OutputArea(ConversionBuffer* buffer, std::int32_t count) {
    if (buffer == nullptr) return AllocateArea(count);
    if (buffer->Text != nullptr && buffer->Capacity >= count) return buffer->Text;
    std::free(buffer->Text);
    buffer->Text = AllocateArea(count);
    buffer->Capacity = buffer->Text != nullptr ? count : 0;
    return buffer->Text;
}

}  // namespace

WCHAR* ToDisplayText(const ReaderCode* codes, ConversionBuffer* buffer, std::int32_t count,
                     std::int32_t* extra) {
    if (extra != nullptr) *extra = 0;
    if (count < 0 || codes == nullptr) count = 0;
    WCHAR* text = OutputArea(buffer, count);
    if (text == nullptr) return nullptr;

    const int base = CurrentCodeBase();
    std::int32_t out = 0;
    std::int32_t read = 0;
    // The area holds two units per code, so the lookup may write both in place.
    for (; read < count && codes[read] != RcEnd; ++read) {
        out += CodeUnits(codes[read], base, text + out);
    }
    text[out] = 0;
    if (extra != nullptr) *extra = out - read;

    if (ConversionReverses(count)) ReverseText(text, out);
    return text;
}

void ReverseText(WCHAR* text, std::int32_t n) {
    if (text == nullptr || n <= 0) return;
    for (std::int32_t i = 0, j = n - 1; i <= j; ++i, --j) {
        WCHAR a = MirrorUnit(text[i]);
        text[i] = MirrorUnit(text[j]);
        text[j] = a;
    }
}
