// UTF-8 / UTF-16 conversion shared by the layer, the program and its tools.
#include "platform/unicode.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

char32_t Checked(char32_t c) {
    return IsSurrogate(c) || c > 0x10FFFF ? kReplacement : c;
}

}  // namespace

// Decodes one code point at *i, which must be below text.size(). *i moves on by at least one byte
// even on failure, so a caller's loop always ends; *c is written only on success.
bool NextUtf8CodePoint(std::string_view text, std::size_t* i, char32_t* c) {
    const unsigned char lead = static_cast<unsigned char>(text[(*i)++]);
    // The number of continuation bytes the lead byte calls for. 0xC0 and 0xC1 could only start
    // overlong forms, and 0xF5 upward would pass U+10FFFF, so they are refused along with stray
    // continuation bytes.
    const int extra = lead < 0x80                   ? 0
                      : lead >= 0xF0 && lead < 0xF5 ? 3
                      : lead >= 0xE0 && lead < 0xF0 ? 2
                      : lead >= 0xC2 && lead < 0xE0 ? 1
                                                    : -1;
    if (extra < 0) return false;
    // Keeps the lead's payload bits: the mask is 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes.
    char32_t v = extra == 0 ? lead : lead & (0x3F >> extra);
    int taken = 0;
    // Stops in front of a byte that is not a continuation, leaving it for the next call: in E2 82
    // 41 the first two bytes fail together and 41 is then read as "A".
    while (taken < extra && *i < text.size() &&
           (static_cast<unsigned char>(text[*i]) & 0xC0) == 0x80) {
        v = (v << 6) | (static_cast<unsigned char>(text[(*i)++]) & 0x3F);
        ++taken;
    }
    // Short sequences, overlong forms, surrogates and values past U+10FFFF are malformed.
    constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // E0 80 80 decodes to 0, below the 0x800 that a three-byte form must reach, so it fails as
    // overlong.
    if (taken < extra || v < kLeast[extra] || IsSurrogate(v) || v > 0x10FFFF) return false;
    *c = v;
    return true;
}

void AppendUtf8(std::string* out, char32_t c) {
    c = Checked(c);
    if (c < 0x80) {
        out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (c >> 6)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // U+20AC, for example, becomes E2 82 AC.
        out->push_back(static_cast<char>(0xE0 | (c >> 12)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (c >> 18)));
        out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void AppendUtf16(std::u16string* out, char32_t c) {
    c = Checked(c);
    if (c < 0x10000) {
        out->push_back(static_cast<char16_t>(c));
    } else {
        // U+1F600 less 0x10000 is 0xF600: its top ten bits give 0xD83D, its low ten 0xDE00.
        out->push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        out->push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
}

char32_t NextUtf16CodePoint(const WCHAR* text, int count, int* i) {
    const char32_t c = text[(*i)++];
    // A high surrogate is joined only with a low one inside count; an unpaired one gives U+FFFD
    // and the unit after it is left for the next call.
    if (c >= 0xD800 && c <= 0xDBFF && *i < count && text[*i] >= 0xDC00 && text[*i] <= 0xDFFF) {
        return 0x10000 + ((c - 0xD800) << 10) + (text[(*i)++] - 0xDC00);
    }
    return IsSurrogate(c) ? kReplacement : c;
}

std::string Utf8FromUtf16(const WCHAR* text, int count) {
    std::string out;
    if (text == nullptr) return out;
    // A negative count means zero-terminated text; with an explicit count, zeros inside the text
    // are converted too.
    if (count < 0) {
        count = 0;
        while (text[count] != 0) ++count;
    }
    for (int i = 0; i < count;) AppendUtf8(&out, NextUtf16CodePoint(text, count, &i));
    return out;
}

std::string Utf8FromUtf16(std::u16string_view text) {
    return Utf8FromUtf16(text.data(), static_cast<int>(text.size()));
}

std::u16string Utf16FromUtf8(std::string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c;
        AppendUtf16(&out, NextUtf8CodePoint(text, &i, &c) ? c : kReplacement);
    }
    return out;
}

bool Utf16FromUtf8Strict(std::string_view text, std::u16string* out) {
    out->clear();
    for (std::size_t i = 0; i < text.size();) {
        char32_t c;
        // On failure, out keeps what was decoded before the malformed sequence.
        if (!NextUtf8CodePoint(text, &i, &c)) return false;
        AppendUtf16(out, c);
    }
    return true;
}
