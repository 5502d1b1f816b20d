// UTF-8 and UTF-16 at the edges of the layer: the desktop, scripts and files speak UTF-8, the
// program speaks UTF-16. Malformed input never fails: it becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

// Appends one code point as UTF-8; a surrogate or a value past U+10FFFF becomes U+FFFD.
void AppendUtf8(std::string* out, char32_t c);
// Appends one code point as one or two UTF-16 units, with the same replacement rule.
void AppendUtf16(std::u16string* out, char32_t c);
// Reads the code point at text[*i] (a pair when it is one; a lone surrogate gives U+FFFD) and
// moves *i past it. *i must be below count.
char32_t NextUtf16CodePoint(const WCHAR* text, int count, int* i);
// count < 0 reads up to the first zero unit.
std::string Utf8FromUtf16(const WCHAR* text, int count = -1);
std::u16string Utf16FromUtf8(std::string_view text);
