// ToDisplayText and ReverseText: conversion in each code base, the extra count, the Reverse
// switch, and the reuse of a ConversionBuffer.
#include "glyphs/display_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "glyphs/code_tables.h"
#include "state/app_state.h"

namespace {

// Spells text as hex units, such as "05D0 05B8 ", so a failure shows the stored order whatever way
// a terminal lays out Hebrew and its points.
std::string Units(const std::u16string& s) {
    std::string out;
    // A 16-bit unit prints as at most four digits, so with the space and the zero six bytes are
    // used.
    char tmp[8];
    for (char16_t u : s) {
        std::snprintf(tmp, sizeof tmp, "%04X ", static_cast<unsigned>(u));
        out += tmp;
    }
    return out;
}

struct Case {
    const char* name;
    int codeBase;
    bool reverse;
    std::vector<ReaderCode> codes;
    int count;  // -1: all of codes
    std::u16string expected;
    // Units produced minus codes converted: positive when pair codes give two units, negative when
    // a folding base drops points. Codes after a terminating 0 do not count.
    int extra;
};

// The conversion takes its code base and Reverse switch from the global gApp, so each test may
// overwrite them and the whole state is put back afterwards.
class DisplayTextTest : public testing::Test {
  protected:
    void SetUp() override { saved_ = gApp; }
    void TearDown() override { gApp = saved_; }
    AppState saved_;
};

TEST_F(DisplayTextTest, TableOfConversions) {
    // For the bracket case in base 224, dropping point 22 leaves four units. Reversing them puts
    // the closing bracket first, and mirroring turns both brackets round again, so the text still
    // opens with "(". Four units from five codes give extra -1.
    const std::vector<Case> cases = {
        {"count 0", 1488, true, {97, 98}, 0, u"", 0},
        {"first code 0", 1488, true, {0, 97}, 2, u"", 0},
        {"code 0 ends the run early", 1488, false, {97, 0, 98}, 3, u"\u05D0", 0},
        {"code 200 in base 1488", 1488, false, {200}, 1, u"\u00C8", 0},
        {"code 200 in base 128", 128, false, {200}, 1, u"\u00C8", 0},
        {"code 200 in base 224", 224, false, {200}, 1, u"\u00C8", 0},
        {"code 5 in base 97", 97, false, {5}, 1, u"\u0005", 0},
        {"pair and letter in base 1488", 1488, false, {16, 97}, -1, u"\u05B8\u05DA\u05D0", 1},
        {"holam lamed dagesh in base 128", 128, false, {89}, -1, u"\u00C9\u00A9", 1},
        {"point dropped in base 224", 224, false, {97, 22, 98}, -1, u"\u00E0\u00E1", -1},
        {"point dropped in base 97", 97, false, {97, 22, 98}, -1, u"\u00E0\u00E1", -1},
        {"pair folds to final kaf in base 224", 224, false, {17}, -1, u"\u00EA", 0},
        {"unknown base shows as 224", 5, false, {97, 22, 123}, -1, u"\u00E0\u00FA", -1},
        {"reversed in base 1488", 1488, true, {90, 32, 97}, -1, u"\u05D0 \u05DC\u05B9", 1},
        {"reversed with brackets in base 224",
         224,
         true,
         {40, 97, 22, 98, 41},
         -1,
         u"(\u00E1\u00E0)",
         -1},
        {"square brackets mirror too", 1488, true, {91, 97, 93}, -1, u"[\u05D0]", 0},
        {"base 97 is never reversed", 97, true, {97, 98, 40}, -1, u"\u00E0\u00E1(", 0},
        {"unknown base is reversed like 224", 7, true, {97, 98}, -1, u"\u00E1\u00E0", 0},
        {"reversed base 128 keeps pair units paired", 128, true, {16, 32}, -1, u" \u00EA\u00C8", 1},
        {"count shorter than the run", 1488, false, {97, 98, 99}, 2, u"\u05D0\u05D1", 0},
        {"ASCII digits and punctuation", 1488, false, {'1', '9', '.', '@', '`'}, -1, u"19.@`", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gApp.Font.CodeBase = c.codeBase;
        gApp.Flags = c.reverse ? ReverseBit : 0;
        const int count = c.count < 0 ? static_cast<int>(c.codes.size()) : c.count;
        // No case expects 1234, so a call that never writes the count fails, even where 0 is
        // expected.
        int extra = 1234;
        // Without a buffer the result is a block of its own that the caller must free, also when
        // the text is empty.
        WCHAR* text = ToDisplayText(c.codes.data(), nullptr, count, &extra);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(Units(text), Units(c.expected));
        EXPECT_EQ(extra, c.extra);
        std::free(text);
    }
}

TEST_F(DisplayTextTest, ExtraMayBeOmitted) {
    gApp.Font.CodeBase = 1488;
    gApp.Flags = 0;
    const ReaderCode codes[] = {16};
    // Code 16 makes two units, so there is a surplus to report and a null pointer must simply skip
    // reporting it.
    WCHAR* text = ToDisplayText(codes, nullptr, 1, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Units(text), Units(u"\u05B8\u05DA"));
    std::free(text);
}

TEST_F(DisplayTextTest, BufferKeepsOneAreaUntilALongerRun) {
    gApp.Font.CodeBase = 1488;
    gApp.Flags = 0;
    // One array of eleven codes serves all three calls, which differ only in the count they pass.
    const std::vector<ReaderCode> codes(11, 97);
    ConversionBuffer buffer{};
    WCHAR* first = ToDisplayText(codes.data(), &buffer, 10, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(buffer.Text, first);
    // Capacity counts codes, not units: ten codes give 10, although the area must have room for
    // two units each.
    EXPECT_EQ(buffer.Capacity, 10);
    WCHAR* second = ToDisplayText(codes.data(), &buffer, 4, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(buffer.Capacity, 10);
    EXPECT_EQ(std::u16string(second), u"\u05D0\u05D0\u05D0\u05D0");
    // Eleven codes exceed the capacity of ten, so the area is replaced and the earlier pointers
    // must not be used again. The new address is not compared with the old one, since the
    // allocator may hand out the same place.
    WCHAR* third = ToDisplayText(codes.data(), &buffer, 11, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(buffer.Text, third);
    EXPECT_EQ(buffer.Capacity, 11);
    EXPECT_EQ(std::u16string(third).size(), 11u);
    // The returned pointers are the buffer's own area, so it is freed once, through the buffer.
    std::free(buffer.Text);
}

// Every code of the run may become two units; the area must hold them all.
TEST_F(DisplayTextTest, AreaHoldsTheLongestConversion) {
    gApp.Font.CodeBase = 1488;
    gApp.Flags = ReverseBit;
    // Code 89 gives two units in this base, so 300 codes fill 600 units, the worst case for the
    // area.
    const std::vector<ReaderCode> codes(300, 89);
    ConversionBuffer buffer{};
    int extra = 0;
    WCHAR* text = ToDisplayText(codes.data(), &buffer, 300, &extra);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(extra, 300);
    EXPECT_EQ(std::u16string(text).size(), 600u);
    EXPECT_EQ(text[0], 0xFB3C);  // reversed: the letter now comes before its holam
    EXPECT_EQ(text[1], 0x05B9);
    std::free(buffer.Text);
}

// Order is turned unit by unit, so a point is not kept behind its letter. Round, square and curly
// brackets are swapped, but "<" stays: "{x]<" reverses to "<]x{" and then mirrors to "<[x}".
TEST(ReverseTextTest, MirrorsTheThreeBracketPairsOnly) {
    const struct {
        std::u16string in, out;
    } cases[] = {
        {u"", u""},           {u"a", u"a"},       {u"(", u")"},
        {u"ab(c)", u"(c)ba"}, {u"{x]<", u"<[x}"}, {u"\u05D0\u05B8\u05D1", u"\u05D1\u05B8\u05D0"},
    };
    for (const auto& c : cases) {
        // The reversal works in place, so it gets a copy and the input stays intact for the
        // failure message.
        std::u16string s = c.in;
        ReverseText(s.data(), static_cast<int>(s.size()));
        EXPECT_EQ(Units(s), Units(c.out)) << Units(c.in);
    }
    char16_t untouched[] = u"ab";
    // A length of 0 must leave existing characters alone, which the empty string in the table
    // cannot show.
    ReverseText(untouched, 0);
    EXPECT_EQ(std::u16string(untouched), u"ab");
}

}  // namespace
