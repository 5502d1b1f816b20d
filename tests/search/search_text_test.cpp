// The edit's text back to the pattern: StoreSearchText in every code base, with the Reverse
// switch, the space rule, and every spelling of a letter a keyboard or a paste gives.
#include "search/search_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "glyphs/display_text.h"
#include "search/matcher.h"
#include "state/app_state.h"
#include "tools/pelmora-content/hebrew_text.h"

namespace {

// Reads the stored codes up to the zero that ends them. The bound is 34, one more than a pattern
// may hold, so a pattern stored one code too long shows as a wrong size instead of being cut to
// fit.
std::vector<int> Pattern() {
    std::vector<int> out;
    for (int i = 0; i < 34 && gApp.SearchString[i] != 0; ++i) out.push_back(gApp.SearchString[i]);
    return out;
}

class SearchTextTest : public ::testing::Test {
  protected:
    // gApp is global, so a fresh state keeps the code base and pattern of one test out of the
    // next.
    void SetUp() override {
        gApp = AppState{};
        gApp.Flags = DefaultFlags;
    }
};

TEST_F(SearchTextTest, StoreSearchText) {
    const struct {
        const char* name;
        int codeBase;
        bool reverse;
        std::u16string text;
        std::vector<int> expected;
    } cases[] = {
        {"base 1488: a run of spaces becomes its last space",
         1488,
         false,
         u"\u05D0\u0020\u0020\u05D1",
         {97, 32, 98}},
        {"base 224: letters at 0xE0 and a wildcard",
         224,
         false,
         u"\u00E0\u002A\u00E1",
         {97, 42, 98}},
        {"base 128: letters at 0x80", 128, false, u"\u0080\u0081?", {97, 98, '?'}},
        {"base 97: the edit's letters at 0xE0 come back as letters",
         97,
         false,
         u"\u00E0\u00FA",
         {97, 123}},
        {"base 97: Latin letters are the letters themselves", 97, false, u"ab{", {97, 98, 123}},
        {"only spaces: one space", 1488, false, u"   ", {32}},
        {"a tab and a no-break space are spaces of the run",
         1488,
         false,
         u"\u05D0\t \u00A0\u05D1",
         {97, 32, 98}},
        {"an en dash is the stored hyphen", 1488, false, u"\u05D0\u2013\u05D1", {97, '-', 98}},
        {"digits and punctuation keep their values",
         1488,
         false,
         u"12-?*",
         {'1', '2', '-', '?', '*'}},
        {"a point shown in base 1488 comes back as its code",
         1488,
         false,
         u"\u05D1\u05B8",
         {98, 22}},
        {"a presentation form comes back as its code", 1488, false, u"\uFB31", {69}},
        {"Reverse on: the edit's reading order is turned back",
         1488,
         true,
         u"\u05D0\u05D1(",
         {')', 98, 97}},
        {"Reverse is never applied in base 97", 97, true, u"\u00E0\u00E1", {97, 98}},
        {"units that stand for no code are left out",
         1488,
         false,
         u"\u05D0|\u4E00\u05D1",
         {97, 98}},
        {"empty", 1488, false, u"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gApp.Font.CodeBase = c.codeBase;
        gApp.Flags = c.reverse ? (DefaultFlags | ReverseBit) : DefaultFlags;
        StoreSearchText(c.text.c_str());
        EXPECT_EQ(Pattern(), c.expected);
    }
}

TEST_F(SearchTextTest, AtMostThirtyThreeUnitsAreRead) {
    gApp.Font.CodeBase = 1488;
    const std::u16string text(40, u'\u05D0');
    StoreSearchText(text.c_str());
    EXPECT_EQ(Pattern().size(), 33u);
}

TEST_F(SearchTextTest, CodeOfUnitTakesEverySpellingOfALetter) {
    gApp.Font.CodeBase = 1488;
    const struct {
        char16_t unit;
        int code;
    } cases[] = {
        {u'\u05D0', 97}, {u'\u05EA', 123}, {u'a', 97},       {u'{', 123},      {u'A', 97},
        {u'Z', 122},     {u'\u05B4', 21},  {u'\u05BA', 31},  {u'\uFB2A', 65},  {u'\uFB48', 20},
        {u'\uFB2E', 97}, {u'\u05BE', '-'}, {u'\u05F4', '"'}, {u' ', 32},       {u'*', '*'},
        {u'?', '?'},     {u'7', '7'},      {u'|', 0},        {u'}', 0},        {u'\n', 0},
        {u'\u05BC', 0},  // a dagesh alone has no code: the letter codes hold it
        {u'\u00E9', 0},  {u'\t', ' '},     {u'\u2013', '-'}, {u'\u201D', '"'}, {u'\u00A0', ' '},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodeOfUnit(c.unit), c.code) << "unit " << std::hex << int(c.unit);
    }
}

// Every character the content tool takes as one code in an article's source, the Search edit
// takes too, as the same code once folded for matching (points and dagesh forms aside): what a
// reader types or pastes from a source finds the text made from it ("a\u2013b" finds "a-b").
TEST_F(SearchTextTest, TheEditTakesEveryCharacterAsTheContentToolDoes) {
    gApp.Font.CodeBase = 1488;
    int mapped = 0;
    for (char32_t c = 1; c < 0x110000; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;
        Codes codes;
        std::string error;
        if (!ToReaderCode(SourceText{{c, 1, 1}}, &codes, &error)) continue;
        ++mapped;
        ASSERT_LT(c, 0x10000u) << CodePointLabel(c) << ": beyond the edit's 16-bit units";
        const int edit = FoldCode(CodeOfUnit(static_cast<WCHAR>(c)));
        EXPECT_EQ(edit, FoldCode(codes[0]))
            << CodePointLabel(c) << ": the tool stores " << int(codes[0]) << ", the edit takes "
            << int(CodeOfUnit(static_cast<WCHAR>(c)));
    }
    EXPECT_GT(mapped, 100) << "the tool's mapping was not walked";
}

// The pattern has a single space between other codes, since a run of spaces would come back as one
// and the round trip would not be equal.
TEST_F(SearchTextTest, EveryPatternComesBackFromWhatTheEditShows) {
    // The edit is filled through ToDisplayText; reading that back gives the pattern again in
    // every base and both directions (points that a folding base does not show excepted).
    const std::vector<std::uint8_t> pattern = {'{', 'm', 105, '*', '1', '2', ' ', '?', 'a', 69};
    for (int base : {1488, 128, 224, 97}) {
        for (bool reverse : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "base " << base << " reverse " << reverse);
            gApp.Font.CodeBase = base;
            gApp.Flags = reverse ? (DefaultFlags | ReverseBit) : DefaultFlags;
            // ToDisplayText gets a copy with a closing zero; the pattern itself stays as it is, to
            // be compared with the result.
            std::vector<std::uint8_t> codes = pattern;
            codes.push_back(0);
            WCHAR* shown = ToDisplayText(codes.data(), nullptr,
                                         static_cast<std::int32_t>(pattern.size()), nullptr);
            ASSERT_NE(shown, nullptr);
            StoreSearchText(shown);
            // The text from ToDisplayText belongs to the caller and is released with free, after
            // StoreSearchText has read it.
            std::free(shown);
            std::vector<int> expected(pattern.begin(), pattern.end());
            // A folding base shows a dagesh form as its plain letter, which is what it searches.
            if (base == 224 || base == 97) expected.back() = 'b';
            // One expected value serves both directions: the display and the reading back each
            // apply Reverse, and the two cancel out.
            EXPECT_EQ(Pattern(), expected);
        }
    }
}

}  // namespace
