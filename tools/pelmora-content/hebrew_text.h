// Unicode text with vowel points to ReaderCode and back, for the content tool. Works on reading
// order; reading_order.h turns that into the stored order of right-to-left records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Codes = std::vector<std::uint8_t>;

// One code point of a source file and where it stands (1-based line, column in code points).
struct SourceChar {
    char32_t Code;
    int Line;
    int Column;
};
using SourceText = std::vector<SourceChar>;

// Decodes one UTF-8 line. Gives false and sets *error ("bad UTF-8 at column N") on a malformed
// sequence, a surrogate or a code point above U+10FFFF.
bool DecodeUtf8Line(const std::string& bytes, int line, SourceText* out, std::string* error);
std::string EncodeUtf8(const std::u32string& text);

// Converts a text in reading order: each letter becomes one code (a dagesh form, a shin or sin
// form, vav with holam, or a PairCode where one exists) followed by its remaining points in
// canonical mark order. Gives false and sets *error to "LINE:COLUMN: message" for the first
// character or mark with no ReaderCode.
bool ToReaderCode(const SourceText& text, Codes* out, std::string* error);

// The reading-order codes back as Unicode: letters decomposed, marks in canonical order.
std::u32string ReaderCodeToUnicode(const Codes& codes);

// The form a source text takes after a round trip: presentation forms decomposed, marks in
// canonical order, holam haser as holam, qamats qatan as qamats, and the punctuation the tool
// maps (maqaf, sof pasuq, geresh, gershayim, dashes, curly quotes) as the ASCII it becomes.
std::u32string NormalizeSource(const std::u32string& text);

// Unicode name-ish label for error messages: "U+05BD".
std::string CodePointLabel(char32_t c);
