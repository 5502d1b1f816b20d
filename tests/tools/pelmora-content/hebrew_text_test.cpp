// Unicode to ReaderCode and back: the folded letter forms, the mark order, the punctuation the
// tool maps, the errors with their positions, and agreement with the display tables.
#include "tools/pelmora-content/hebrew_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glyphs/code_tables.h"

namespace {

SourceText Source(const std::u32string& s) {
    SourceText t;
    int column = 0;
    // Columns count code points from 1, marks included, so an expected "1:3" means the third code
    // point of the string and not the third letter.
    for (char32_t c : s) t.push_back({c, 1, ++column});
    return t;
}

// Gives decimal numbers with a space after each, despite the name: {69, 22} becomes "69 22 ".
std::string Hex(const Codes& c) {
    std::string s;
    // to_string widens the byte to an integer, so code 97 prints as 97 and not as the character a.
    for (auto b : c) s += std::to_string(b) + " ";
    return s;
}

// A dagesh or a shin dot merges into the letter's code while a vowel follows as a code of its own,
// so bet with dagesh and qamats is 69 22 in either mark order and from the presentation form. Two
// vowels on one letter come out in a fixed order: qamats typed before sheva still gives 27 22.
TEST(HebrewTextTest, Conversions) {
    const struct {
        const char* name;
        std::u32string in;
        Codes out;
    } cases[] = {
        {"plain letters", U"\u05D0\u05EA", {97, 123}},
        {"letter then its points", U"\u05D1\u05B8", {98, 22}},
        {"bet with dagesh and qamats, NFD order", U"\u05D1\u05B8\u05BC", {69, 22}},
        {"bet with dagesh and qamats, other order", U"\u05D1\u05BC\u05B8", {69, 22}},
        {"presentation form", U"\uFB31\u05B8", {69, 22}},
        {"shin dot", U"\u05E9\u05C1", {65}},
        {"sin dot", U"\u05E9\u05C2\u05B8", {66, 22}},
        {"shin dagesh shin dot", U"\u05E9\u05BC\u05C1", {67}},
        {"shin dagesh sin dot (presentation form)", U"\uFB2D", {68}},
        {"shin dagesh without a dot", U"\u05E9\u05BC", {86}},
        {"vav holam", U"\u05D5\u05B9", {88}},
        {"vav holam haser", U"\u05D5\u05BA", {88}},
        {"vav holam form", U"\uFB4B", {88}},
        {"vav dagesh (shuruk)", U"\u05D5\u05BC", {73}},
        {"holam on another letter", U"\u05DE\u05B9", {111, 31}},
        {"lamed holam", U"\u05DC\u05B9", {90}},
        {"lamed dagesh holam", U"\u05DC\u05BC\u05B9", {89}},
        {"lamed dagesh", U"\u05DC\u05BC\u05B7", {79, 23}},
        {"final kaf qamats", U"\u05DA\u05B8", {16}},
        {"final kaf dagesh qamats", U"\u05DA\u05B8\u05BC", {17}},
        {"final kaf sheva", U"\u05DA\u05B0", {18}},
        {"final kaf dagesh sheva", U"\uFB3A\u05B0", {19}},
        {"final kaf dagesh alone", U"\u05DA\u05BC", {77}},
        {"resh dagesh", U"\u05E8\u05BC\u05B8", {20, 22}},
        {"he mapiq", U"\u05D4\u05BC", {72}},
        {"hataf vowels and qubuts",
         U"\u05E2\u05B2\u05D0\u05B1\u05D7\u05B3\u05E1\u05BB",
         {115, 29, 97, 30, 104, 28, 114, 26}},
        {"qamats qatan", U"\u05DB\u05C7", {108, 22}},
        {"two vowels in class order", U"\u05D0\u05B8\u05B0", {97, 27, 22}},
        {"maqaf, sof pasuq, geresh, gershayim",
         U"\u05D0\u05BE\u05D1\u05C3\u05F3\u05F4",
         {97, '-', 98, ':', '\'', '"'}},
        {"ASCII kept",
         U" !\"#$%&'()*+,-./0123456789:;<=>?@[\\]^_`",
         {32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51,
          52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 91, 92, 93, 94, 95, 96}},
        {"dashes and curly quotes", U"\u2013\u2014\u201C\u201D\u2019", {'-', '-', '"', '"', '\''}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Codes got;
        std::string error;
        // ASSERT leaves the whole test at the first row that is refused, so the rows after it go
        // unreported until that one passes.
        ASSERT_TRUE(ToReaderCode(Source(c.in), &got, &error)) << error;
        EXPECT_EQ(Hex(got), Hex(c.out));
    }
}

// The column depends on what is refused. A mark that is unknown, repeated or without a letter is
// named at its own place, as in 1:3 for a second qamats, but a letter that cannot take a dagesh is
// named at the letter, 1:1. A presentation form is reported as its base letter, so U+FB30 appears
// as U+05D0.
TEST(HebrewTextTest, ErrorsNameTheColumn) {
    const struct {
        std::u32string in;
        std::string error;
    } cases[] = {
        {U"\u05D0x", "1:2: character U+0078 has no ReaderCode"},
        {U"\u05D0A", "1:2: character U+0041 has no ReaderCode"},
        {U"{", "1:1: character U+007B has no ReaderCode"},
        {U"\u05D0\u05B8\u05BD", "1:3: mark U+05BD has no ReaderCode"},  // meteg
        {U"\u05D0\u0591", "1:2: mark U+0591 has no ReaderCode"},        // cantillation
        {U" \u05B8", "1:2: mark U+05B8 without a letter"},
        {U"\u05B8", "1:1: mark U+05B8 without a letter"},
        {U"\u05D0\u05C1", "1:2: shin or sin dot on a letter other than shin"},
        {U"\u05E9\u05C1\u05C2", "1:3: mark U+05C2 given twice on one letter"},
        {U"\u05D1\u05B8\u05B8", "1:3: mark U+05B8 given twice on one letter"},
        {U"\u05D7\u05BC", "1:1: letter U+05D7 with dagesh has no ReaderCode"},
        {U"\u05DD\u05BC", "1:1: letter U+05DD with dagesh has no ReaderCode"},
        {U"\uFB30", "1:1: letter U+05D0 with dagesh has no ReaderCode"},
        {U"\u05D1\u05BF", "1:2: mark U+05BF has no ReaderCode"},  // rafe
        {U"\u00E9", "1:1: character U+00E9 has no ReaderCode"},
    };
    for (const auto& c : cases) {
        Codes got;
        std::string error;
        EXPECT_FALSE(ToReaderCode(Source(c.in), &got, &error));
        EXPECT_EQ(error, c.error);
    }
}

// The codes do not keep the spelling: curly quotes become 34, and U+FB4B and vav with holam are
// both 88. Comparing with the raw text would therefore fail, and the normalized text is the most
// that can come back.
TEST(HebrewTextTest, RoundTripGivesTheNormalizedSource) {
    const std::u32string texts[] = {
        U"\u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD",
        U"\uFB2A\u05B8\u05DC\uFB4B\u05DD",
        U"\u05D4\u05B7\u05D9\u05BC\u05B6\u05DC\u05B6\u05D3 "
        U"\u05D4\u05D5\u05B9\u05DC\u05B5\u05DA\u05B0",
        U"\u05DC\u05B9\u05D0 \u05DB\u05BC\u05B9\u05DC \u05D1\u05BC\u05B8\u05D4\u05BC",
        U"\u05DE\u05B4\u05BE10: (1948) \u201C\u05D0\u201D",
        U"\u05DA\u05BC\u05B8 \u05DA\u05B0\u05BC \u05DC\u05B9\u05BC \u05E8\u05BC",
    };
    for (const auto& t : texts) {
        Codes codes;
        std::string error;
        ASSERT_TRUE(ToReaderCode(Source(t), &codes, &error)) << error;
        // Both sides are encoded so that a failure prints readable text.
        EXPECT_EQ(EncodeUtf8(ReaderCodeToUnicode(codes)), EncodeUtf8(NormalizeSource(t)));
    }
}

// Each letter code the tool makes shows, in code base 1488, as the same letter and marks: the
// display table and the tool's own letter table must agree.
TEST(HebrewTextTest, AgreesWithTheDisplayTable) {
    for (int c = kFirstTableCode; c <= kLastTableCode; ++c) {
        // Points have no letter to stand on and get the second loop; 32 to 64 and 91 to 96 are the
        // ASCII codes that pass through unchanged. What remains are the letter codes.
        if (IsPointCode(c) || (c >= 32 && c <= 64) || (c >= 91 && c <= 96)) continue;
        const UnicodePair& pair = UnicodePairs[c - kFirstTableCode];
        std::u32string shown;
        // Second, when set, is the letter and First its mark. The letter has to lead the string,
        // because marks attach to what precedes them and shown[0] is read as the letter below.
        if (pair.Second != 0) {
            shown = NormalizeSource(std::u32string{pair.Second, pair.First});
        } else {
            shown = NormalizeSource(std::u32string{pair.First});
        }
        EXPECT_EQ(EncodeUtf8(ReaderCodeToUnicode({static_cast<std::uint8_t>(c)})),
                  EncodeUtf8(shown))
            << "code " << c;
        Codes back;
        std::string error;
        // The way back must give the single code c again, which also shows that no two letter
        // codes share one normalized spelling.
        ASSERT_TRUE(ToReaderCode(Source(shown), &back, &error)) << "code " << c << ": " << error;
        EXPECT_EQ(Hex(back), Hex({static_cast<std::uint8_t>(c)})) << "code " << c;
        // The fold (code bases 224 and 97, and the search) is the bare letter.
        const char32_t letter = shown[0];
        // A letter with dagesh or dot folds to the same value as the bare letter: bet with dagesh,
        // code 69, must give 0xE0 + 1 = 225.
        EXPECT_EQ(FoldTable[c - kFirstTableCode], 0xE0 + (letter - 0x05D0)) << "code " << c;
    }
    // Points fold to 0, which no letter does, as letters start at 0xE0. Only the way to Unicode is
    // checked, since ToReaderCode refuses a mark without a letter.
    for (int c = RcHiriq; c <= RcHolam; ++c) {
        EXPECT_EQ(FoldTable[c - kFirstTableCode], 0) << "point " << c;
        const std::u32string shown{UnicodePairs[c - kFirstTableCode].First};
        EXPECT_EQ(EncodeUtf8(ReaderCodeToUnicode({static_cast<std::uint8_t>(c)})),
                  EncodeUtf8(shown))
            << "point " << c;
    }
}

TEST(HebrewTextTest, Utf8Decoding) {
    const struct {
        std::string in;
        bool ok;
        std::string error;
    } cases[] = {
        {"\xD7\x90\xD6\xB8", true, ""},
        {"\xEF\xBB\xBF\xD7\x90", true, ""},  // a byte-order mark is skipped
        {"a\xD7", false, "3:2: bad UTF-8"},
        {"\xC0\x80", false, "3:1: bad UTF-8"},      // overlong
        {"\xED\xA0\x80", false, "3:1: bad UTF-8"},  // surrogate
        {"\xF8\x88\x80\x80", false, "3:1: bad UTF-8"},
        {"\x80", false, "3:1: bad UTF-8"},
    };
    for (const auto& c : cases) {
        SourceText t;
        std::string error;
        EXPECT_EQ(DecodeUtf8Line(c.in, 3, &t, &error), c.ok) << c.error;
        EXPECT_EQ(error, c.error);
    }
    SourceText t;
    std::string error;
    // The table above sees only success or failure. This shows that the three bytes of the
    // byte-order mark add no character, leaving alef alone.
    ASSERT_TRUE(DecodeUtf8Line("\xEF\xBB\xBF\xD7\x90", 1, &t, &error));
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].Code, U'\u05D0');
}

}  // namespace
