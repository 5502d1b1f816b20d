// ReverseKeepingDigitRuns: the order, where each unit came from and which units stand in a digit
// run, the same for ReaderCode bytes and for UTF-16 units.
#include "glyphs/text_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(ReverseKeepingDigitRunsTest, Table) {
    const struct {
        std::string in, out;
        std::vector<std::int32_t> from;
        std::string inRun;  // one mark per unit of in: 'd' in a digit run, '.' not
    } cases[] = {
        {"", "", {}, ""},
        {"7", "7", {0}, "d"},
        {"ab", "ba", {1, 0}, ".."},
        {"a(b]", "[b)a", {3, 2, 1, 0}, "...."},
        {"{}", "}{", {1, 0}, ".."},  // '{' is tav and '}' has no code: neither mirrors
        {"a 19 b", "b 19 a", {5, 4, 2, 3, 1, 0}, "..dd.."},
        {"x3.5%", "3.5%x", {1, 2, 3, 4, 0}, ".dddd"},
        {"1,2-3:4/5+6", "1,2-3:4/5+6", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "ddddddddddd"},
        {"1..2", "2..1", {3, 2, 1, 0}, "d..d"},  // two separators in a row end the run
        {"-12.", ".12-", {3, 1, 2, 0}, ".dd."},  // a separator needs a digit on both sides
        {"12 34", "34 12", {3, 4, 2, 0, 1}, "dd.dd"},
        {"(12)", "(12)", {3, 1, 2, 0}, ".dd."},
    };
    for (const auto& c : cases) {
        const auto n = static_cast<std::int32_t>(c.in.size());
        std::vector<ReaderCode> codes(c.in.begin(), c.in.end());
        std::vector<ReaderCode> codesOut(c.in.size() + 1, 0xEE);
        std::vector<std::int32_t> from(c.in.size() + 1, -1);
        bool inRun[16] = {};
        ReverseKeepingDigitRuns(codes.data(), n, codesOut.data(), from.data(), inRun);
        EXPECT_EQ(std::string(codesOut.begin(), codesOut.begin() + n), c.out) << c.in;
        EXPECT_EQ(codesOut[c.in.size()], 0xEE) << c.in << ": wrote past n";
        from.resize(c.in.size());
        EXPECT_EQ(from, c.from) << c.in;
        std::string marks;
        for (std::int32_t k = 0; k < n; ++k) marks += inRun[k] ? 'd' : '.';
        EXPECT_EQ(marks, c.inRun) << c.in;

        // The UTF-16 form orders the same, and the order read back is the text again.
        std::u16string units(c.in.begin(), c.in.end());
        std::u16string unitsOut(c.in.size(), u'\0');
        std::u16string back(c.in.size(), u'\0');
        ReverseKeepingDigitRuns(units.data(), n, unitsOut.data(), nullptr, nullptr);
        ReverseKeepingDigitRuns(unitsOut.data(), n, back.data(), nullptr, nullptr);
        EXPECT_EQ(unitsOut, std::u16string(c.out.begin(), c.out.end())) << c.in;
        EXPECT_EQ(back, units) << c.in;
    }
}

TEST(ReverseKeepingDigitRunsTest, UnitsBeyondTheAsciiRangeAreNotDigits) {
    // A code base may put a letter at any unit; only the ASCII digits and signs make a run.
    const WCHAR in[] = {0x05D0, u'1', 0x0661, u'2', 0xFF10};
    WCHAR out[5] = {};
    bool inRun[5] = {};
    ReverseKeepingDigitRuns(in, 5, out, nullptr, inRun);
    const WCHAR expected[] = {0xFF10, u'2', 0x0661, u'1', 0x05D0};
    EXPECT_TRUE(std::equal(out, out + 5, expected));
    EXPECT_FALSE(inRun[0]);
    EXPECT_TRUE(inRun[1]);
    EXPECT_FALSE(inRun[2]);
    EXPECT_TRUE(inRun[3]);
}

}  // namespace
