// UTF-8 and UTF-16 at the edges of the layer: the desktop, scripts and files speak UTF-8, the
// program speaks UTF-16. The one decoder has two forms: the strict one refuses malformed input
// (for formats that must round-trip: the registry file, scripts), the replacing one turns each
// malformed sequence into U+FFFD and never fails.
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
// Strict, one code point at a time: decodes the sequence at text[*i] (*i below the size) into
// *c and moves *i past it; false when it is malformed, with *i past its lead byte and the
// continuation bytes that followed it.
bool NextUtf8CodePoint(std::string_view text, std::size_t* i, char32_t* c);
// count < 0 reads up to the first zero unit.
std::string Utf8FromUtf16(const WCHAR* text, int count = -1);
std::string Utf8FromUtf16(std::u16string_view text);
// Replacing: each malformed sequence (a stray or missing continuation byte, an overlong form, a
// surrogate, a value past U+10FFFF) becomes one U+FFFD.
std::u16string Utf16FromUtf8(std::string_view text);
// Strict: sets *out to the UTF-16 form of text; false when any sequence is malformed (*out then
// holds what came before the fault).
bool Utf16FromUtf8Strict(std::string_view text, std::u16string* out);
