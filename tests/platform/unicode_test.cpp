// UTF-8 and UTF-16 conversion: round trips and what malformed input turns into.
#include "platform/unicode.h"

#include <gtest/gtest.h>

namespace {

TEST(Unicode, RoundTripsHebrewPointsAndAstralText) {
    const std::u16string cases[] = {
        u"",
        u"abc",
        u"\u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD",  // shalom with points
        u"\uFB2A\uFB4B",                                // presentation forms
        u"x\U0001F600y",                                // a pair
    };
    for (const std::u16string& text : cases) {
        const std::string utf8 = Utf8FromUtf16(text.c_str());
        EXPECT_EQ(Utf16FromUtf8(utf8), text) << utf8;
    }
    EXPECT_EQ(Utf8FromUtf16(u"\u05D0", 1), "\xD7\x90");
}

TEST(Unicode, MalformedInputBecomesReplacementCharacters) {
    struct Case {
        const char* utf8;
        std::u16string expected;
    };
    const Case cases[] = {
        {"\xFF", u"\uFFFD"},            // never a lead byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},  // overlong lead, then a lone continuation
        {"\xE0\x80\xAF", u"\uFFFD"},    // overlong three-byte form
        {"\xD7", u"\uFFFD"},            // cut short at the end
        {"\xD7"
         "a",
         u"\uFFFDa"},                     // cut short before ASCII
        {"\xED\xA0\x80", u"\uFFFD"},      // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD"},  // past U+10FFFF
        {"\xF5\x80", u"\uFFFD\uFFFD"},    // a lead byte past the range, its continuation
        {"a\x80", u"a\uFFFD"},            // a stray continuation byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf16FromUtf8(c.utf8), c.expected) << c.utf8;
        // The strict form refuses exactly what the replacing form repairs.
        std::u16string strict;
        EXPECT_FALSE(Utf16FromUtf8Strict(c.utf8, &strict)) << c.utf8;
    }
    for (const char* good : {"", "abc", "\xD7\x90\xD6\xB8", "\xF0\x9F\x98\x80", "\xEF\xBF\xBD"}) {
        std::u16string strict;
        EXPECT_TRUE(Utf16FromUtf8Strict(good, &strict)) << good;
        EXPECT_EQ(strict, Utf16FromUtf8(good)) << good;
    }

    const WCHAR lone[] = {u'a', 0xD800, u'b', 0xDC00, 0};
    EXPECT_EQ(Utf8FromUtf16(lone),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    const WCHAR cut[] = {0xD83D};
    EXPECT_EQ(Utf8FromUtf16(cut, 1), "\xEF\xBF\xBD") << "a pair cut by the count";
}

}  // namespace
