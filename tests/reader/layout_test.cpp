// Line layout on the synthetic face: exact line positions, breaks, prefixes,
// blank rows, rules, MaxTopRow tails, ShowTextOffset, refusals, and a randomised check that
// every layout ends and covers each text byte once.
#include "reader/layout.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "reader/paint.h"
#include "tests/reader/view_fixture.h"

namespace {

using reader_test::MakeDocument;
using reader_test::Rec;
using reader_test::ViewTest;

struct Line {
    int offset;
    int length;
    int x;
    int prefixWidth;
    int width;
    bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Line& l) {
    return os << "{off " << l.offset << ", len " << l.length << ", x " << l.x << ", prefix "
              << l.prefixWidth << ", w " << l.width << "}";
}

std::string Reversed(std::string s) {
    return std::string(s.rbegin(), s.rend());
}

class LayoutTest : public ViewTest {
  protected:
    std::vector<Line> Lines(const ArticleView* view) {
        std::vector<Line> out;
        for (int i = 0; i < view->LineCount; ++i) {
            const LineEntry& e = view->Lines[i];
            out.push_back({e.TextOffset, e.TextLength, e.X, e.PrefixWidth, e.Width});
        }
        return out;
    }
};

TEST_F(LayoutTest, PrefixedRightToLeftParagraph) {
    // Left 10, width 200, tmMaxCharWidth 12 (em 20); the paragraph's letters measured 10 wide
    // by its slot's table, so the first line of 15 letters is 150 wide. The prefix "aa" and a
    // space measure 5 + 5 + 2, so the hanging column of 12 holds them and keeps its width.
    ArticleView* view = MakeView({10, 0, 210, 300}, 20);
    SelectArticleFont(view, 0x11);
    for (int c = 32; c <= 127; ++c) view->ActiveWidths[c - 16] = 10;
    view->ActiveWidths['a' - 16] = 5;
    view->ActiveWidths[' ' - 16] = 2;
    // Reading order: prefix "aa", a 15-letter word, a 10-letter word.
    const std::string reading = "aa " + std::string(15, 'b') + " " + std::string(10, 'c');
    ASSERT_EQ(LayoutArticle(view, MakeDocument({{0xB1, 0x40, Reversed(reading)}}), 0), 0);
    const std::vector<Line> expected = {
        {2 + 11, 15, 10 + 200 - 12 - 150, 12, 150},  // X = 48
        {2 + 0, 10, 198 - 100, 0, 100},
    };
    EXPECT_EQ(Lines(view), expected);
}

TEST_F(LayoutTest, CentredLineWithIndent) {
    // Em 16: 10-pixel letters, so ten letters make a line 100 wide. X = 0 + 10 + 90 / 2 = 55.
    for (std::uint8_t attributes : {std::uint8_t{0x51}, std::uint8_t{0x41}}) {
        ArticleView* view = MakeView({0, 0, 200, 300}, 16);
        ASSERT_EQ(LayoutArticle(view, MakeDocument({{attributes, 10, std::string(10, 'a')}}), 0),
                  0);
        ASSERT_EQ(view->LineCount, 1);
        EXPECT_EQ(view->Lines[0].X, 55) << "attributes 0x" << std::hex << int{attributes};
        EXPECT_EQ(view->Lines[0].Width, 100);
    }
}

struct BreakCase {
    const char* name;
    std::uint8_t attributes;
    std::uint8_t indent;
    std::string text;  // stored
    int width;         // view width; letters are 12 pixels
    std::vector<Line> lines;
};

TEST_F(LayoutTest, Breaks) {
    const BreakCase cases[] = {
        {"a hyphen stays on the line",
         0x01,
         0,
         "aaa-bbbb",
         84,
         {{2, 4, 0, 0, 48}, {6, 4, 0, 0, 48}}},
        {"a space goes to the next line",
         0x01,
         0,
         "aaa bbbb",
         84,
         {{2, 3, 0, 0, 36}, {6, 4, 0, 0, 48}}},
        {"a word wider than the line is cut",
         0x01,
         0,
         "aaaaaaa",
         60,
         {{2, 5, 0, 0, 60}, {7, 2, 0, 0, 24}}},
        {"right-to-left breaks from the stored end",
         0x11,
         0,
         "bbbb-aaa",
         84,
         {{6, 4, 0, 0, 48}, {2, 4, 0, 0, 48}}},
        {"right-aligned lines end at the right edge",
         0x31,
         0,
         "bbbb aaa",
         84,
         {{7, 3, 48, 0, 36}, {2, 4, 36, 0, 48}}},
        // The column grows from 12 to the word and a space, 24 + 12.
        {"left-to-right prefix: offset on the word, length of the body",
         0x01,
         0x40,
         "ab cc dd",
         60,
         {{2, 2, 36, 36, 24}, {8, 2, 36, 0, 24}}},
    };
    for (const BreakCase& c : cases) {
        ArticleView* view = MakeView({0, 0, c.width, 300}, 20);
        ASSERT_EQ(LayoutArticle(view, MakeDocument({{c.attributes, c.indent, c.text}}), 0), 0)
            << c.name;
        EXPECT_EQ(Lines(view), c.lines) << c.name;
    }
}

TEST_F(LayoutTest, BlankRows) {
    struct Case {
        const char* name;
        std::vector<Rec> records;
        int lineCount;
        int displayRows;
    };
    const Case cases[] = {
        {"a blank row after each paragraph but the last",
         {{0xB1, 0, "aa"}, {0xB1, 0, "bb"}, {0xB1, 0, "cc"}},
         3,
         5},
        {"a document of one paragraph has no blank row", {{0xB1, 0, "aa"}}, 1, 1},
        {"trailing spaces that do not fit lose the blank row",
         {{0x81, 0, "aaaaa   "}, {0x81, 0, "bb"}},
         2,
         2},
        {"the same without the spaces keeps it", {{0x81, 0, "aaaaa"}, {0x81, 0, "bb"}}, 2, 3},
        // Attributes 0x80 is style key 0 with a blank row: its lines must not read as the end.
        {"attributes 0x80 are lines like any other", {{0x80, 0, "aaa bbb"}, {0x80, 0, "cc"}}, 3, 4},
        {"a lone record of attributes 0x80", {{0x80, 0, "aa"}}, 1, 1},
    };
    for (const Case& c : cases) {
        ArticleView* view = MakeView({0, 0, 60, 300}, 20);
        ASSERT_EQ(LayoutArticle(view, MakeDocument(c.records), 0), 0) << c.name;
        EXPECT_EQ(view->LineCount, c.lineCount) << c.name;
        EXPECT_EQ(view->DisplayRows, c.displayRows) << c.name;
        EXPECT_EQ(view->Lines[view->LineCount - 1].Attributes & BlankRowBit, 0) << c.name;
        for (int i = 0; i < view->LineCount; ++i) {
            EXPECT_NE(view->Lines[i].Attributes, 0) << c.name << ": line " << i << " ends Lines";
        }
        EXPECT_EQ(PaintArticle(view, true), 0) << c.name;
        EXPECT_EQ(view->PaintedRows, c.displayRows) << c.name;
    }
}

TEST_F(LayoutTest, Rules) {
    struct Case {
        const char* name;
        std::uint8_t attributes;
        std::uint8_t ruleWidth;
        int lines;
        int x;
        int width;
    };
    const Case cases[] = {
        {"width 0 gives no line", 0x07, 0, 1, 0, 0},
        {"pixels, left", 0x07, 100, 2, 0, 100},
        {"pixels, centred", 0x47, 100, 2, 70, 100},
        {"percent, right", 0x27, 170, 2, 240 - 48, 48},
        {"190 percent is capped at the view", 0x07, 255, 2, 0, 240},
    };
    for (const Case& c : cases) {
        ArticleView* view = MakeView({0, 0, 240, 300}, 20);
        ASSERT_EQ(
            LayoutArticle(
                view,
                MakeDocument({{0x81, 0, "aa"}, {c.attributes, c.ruleWidth, ""}, {0x01, 0, "bb"}}),
                0),
            0)
            << c.name;
        ASSERT_EQ(view->LineCount, c.lines + 1) << c.name;
        const LineEntry& last = view->Lines[view->LineCount - 1];
        EXPECT_EQ(last.TextOffset, 2 + 3 + 3 + 2) << c.name << ": the record after the rule";
        if (c.lines == 2) {
            const LineEntry& rule = view->Lines[1];
            EXPECT_EQ(rule.X, c.x) << c.name;
            EXPECT_EQ(rule.Width, c.width) << c.name;
            EXPECT_EQ(rule.TextLength, 0) << c.name;
            EXPECT_EQ(rule.Height, 20) << c.name;
        }
    }
}

TEST_F(LayoutTest, MaxTopRowTails) {
    struct Case {
        const char* name;
        std::string blanks;  // per record, in document order: 'b' blank row after, '.' none
        int height;
        int maxTopRow;
    };
    const Case cases[] = {
        // From the end: no blank, blank, no blank, blank, blank: five rows fit, not six.
        {"a line fits but its blank row does not", "bbbbb.b.", 100, 14 - 5},
        {"no blank rows", "........", 100, 8 - 5},
        {"room left over", "........", 110, 8 - 5},
        {"everything fits", "bb.", 300, 0},
        // The fonts are bounded to a view lower than the chosen size: its last line fits.
        {"a view lower than the chosen size", "b.", 10, 2},
        // No line fitted, so no blank row failed to fit: MaxTopRow stays at DisplayRows.
        {"a negative height fits nothing either", "b.", -10, 3},
    };
    for (const Case& c : cases) {
        ArticleView* view = MakeView({0, 0, 100, c.height}, 20);
        std::vector<Rec> records;
        for (char b : c.blanks) records.push_back({std::uint8_t(b == 'b' ? 0xB1 : 0x31), 0, "aa"});
        ASSERT_EQ(LayoutArticle(view, MakeDocument(records), 0), 0) << c.name;
        EXPECT_EQ(view->MaxTopRow, c.maxTopRow) << c.name;
    }
}

TEST_F(LayoutTest, FindMaxTopRowNeedsLines) {
    ArticleView* view = MakeView({0, 0, 100, 100}, 20, 1488, kSyntheticFaceName, 0);
    view->MaxTopRow = 7;
    EXPECT_EQ(FindMaxTopRow(view), -1);
    EXPECT_EQ(view->MaxTopRow, 7);
}

TEST_F(LayoutTest, ShowTextOffset) {
    ArticleView* view = MakeView({0, 0, 84, 20}, 20);  // one row high: MaxTopRow 2
    ASSERT_EQ(LayoutArticle(view, MakeDocument({{0x81, 0, "aaa-bbbb"}, {0x01, 0, "cc"}}), 0), 0);
    ASSERT_EQ(view->DisplayRows, 4);
    ASSERT_EQ(view->MaxTopRow, 3);
    struct Case {
        int offset;
        int result;
        int topRow;
    };
    // Offset 6 ends the first line and starts the second: the first line wins.
    const Case cases[] = {{2, 1, 0}, {6, 1, 0}, {7, 1, 1}, {13, 1, 3}, {12, 0, 3}, {0, 0, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(ShowTextOffset(view, c.offset), c.result) << "offset " << c.offset;
        EXPECT_EQ(view->TopRow, c.topRow) << "offset " << c.offset;
    }
}

TEST_F(LayoutTest, DocumentsMissingOrRefused) {
    ArticleView* view = MakeView({0, 0, 100, 100}, 20);
    ASSERT_EQ(LayoutArticle(view, MakeDocument({{0x01, 0, "aa"}}), 0), 0);
    std::uint8_t* held = view->Document;
    view->MatchStart = 2;
    view->MatchEnd = 3;

    std::uint8_t* empty = MakeDocument({});
    std::uint8_t* emptyText = MakeDocument({{0x01, 0, ""}, {0x01, 0, "aa"}});
    EXPECT_EQ(LayoutArticle(view, empty, 1), -4);
    EXPECT_EQ(LayoutArticle(view, emptyText, 1), -4);
    EXPECT_EQ(view->Document, held) << "a refused document changes nothing more";
    EXPECT_EQ(view->LineCount, 1);
    EXPECT_EQ(view->MatchStart, 0);
    EXPECT_EQ(view->DisplayRows, 0);
    std::free(empty);
    std::free(emptyText);

    EXPECT_EQ(LayoutArticle(view, nullptr, 0), 2);
    EXPECT_EQ(view->Document, held);
    EXPECT_EQ(LayoutArticle(view, nullptr, 1), 2);
    EXPECT_EQ(view->Document, nullptr);
    EXPECT_EQ(LayoutArticle(nullptr, nullptr, 0), -1);

    EXPECT_EQ(LayoutArticle(view, MakeDocument({{0x07, 50, ""}}), 1), 0)
        << "an empty first text is fine for a rule";

    // The held document passed again with replace is laid out again, not freed under itself;
    // a new one passed without replace still replaces it (no leak: the view owns one document).
    std::uint8_t* rule = view->Document;
    EXPECT_EQ(LayoutArticle(view, rule, 1), 0);
    EXPECT_EQ(view->Document, rule);
    EXPECT_EQ(view->Lines[0].Width, 50);
    std::uint8_t* text = MakeDocument({{0x01, 0, "abc"}});
    EXPECT_EQ(LayoutArticle(view, text, 0), 0);
    EXPECT_EQ(view->Document, text);
}

TEST_F(LayoutTest, ContinuedParagraphKeepsTheRunningIndent) {
    ArticleView* view = MakeView({0, 0, 200, 300}, 20);
    ASSERT_EQ(LayoutArticle(view, MakeDocument({{0xB1, 0x45, "bbb aa"}, {0xB1, 0x88, " cc"}}), 0),
              0);
    ASSERT_EQ(view->LineCount, 2);
    // The first record: indent 5 plus its prefix column ("aa" and a space, 36 pixels, wider
    // than the hanging 12); the second moves it by 8 - 5.
    // Its space fits on the line and stays in it (only a break gives it to the next line).
    const LineEntry& second = view->Lines[1];
    EXPECT_EQ(second.PrefixWidth, 0);
    EXPECT_EQ(second.X, 200 - (5 + 36 + 3) - 36);
    EXPECT_EQ(second.TextOffset, 2 + 7 + 2);
    EXPECT_EQ(second.TextLength, 3);
}

TEST_F(LayoutTest, NothingFitsStillTakesACodeAndItsPoints) {
    struct Case {
        const char* name;
        std::uint8_t attributes;
        std::string text;
        std::vector<std::pair<int, int>> lines;  // offset, length
    };
    const Case cases[] = {
        // Stored right-to-left "\x16b" is b with its qamats: the pair stays together.
        {"right-to-left",
         0x11,
         "a\x16"
         "b",
         {{3, 2}, {2, 1}}},
        {"left-to-right: the point comes before its letter",
         0x01,
         "\x16"
         "ab",
         {{2, 2}, {4, 1}}},
    };
    for (const Case& c : cases) {
        ArticleView* view = MakeView({0, 0, 5, 300}, 20);
        ASSERT_EQ(LayoutArticle(view, MakeDocument({{c.attributes, 0, c.text}}), 0), 0) << c.name;
        std::vector<std::pair<int, int>> got;
        for (const Line& l : Lines(view)) got.push_back({l.offset, l.length});
        EXPECT_EQ(got, c.lines) << c.name;
    }
}

TEST_F(LayoutTest, PrefixWiderThanTheViewEnds) {
    // 24-pixel letters and a prefix column of 96 ("aaa" and a space, wider than the hanging 48)
    // on a view 30 wide: the prefix alone on the first line, then one letter a line, however far
    // the running indent has gone.
    ArticleView* view = MakeView({0, 0, 30, 300}, 40);
    ASSERT_EQ(LayoutArticle(view, MakeDocument({{0xB1, 0xC0, "cc bb aaa"}}), 0), 0);
    ASSERT_EQ(view->LineCount, 5);
    EXPECT_EQ(view->Lines[0].PrefixWidth, 96);
    EXPECT_EQ(view->Lines[0].TextLength, 0);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(view->Lines[i].TextLength, 1) << "line " << i;
}

// Every layout ends, and each non-space byte of every record lies on exactly one line (its body,
// or the prefix of its record's first line).
TEST_F(LayoutTest, RandomDocumentsAreCoveredOnce) {
    std::mt19937 random(7);
    const std::string alphabet = "abcdefg\x16\x1f\x10\x5a  -";
    for (int round = 0; round < 300; ++round) {
        std::vector<Rec> records;
        const int count = 1 + random() % 5;
        for (int r = 0; r < count; ++r) {
            std::string text;
            const int n = 1 + random() % 60;
            for (int k = 0; k < n; ++k) text += alphabet[random() % alphabet.size()];
            if (text[0] == ' ') text[0] = 'a';
            const std::uint8_t rtl = (random() % 2) ? 0x10 : 0;
            const std::uint8_t align = std::uint8_t((random() % 4) << 5);
            const std::uint8_t blank = (random() % 2) ? 0x80 : 0;
            const std::uint8_t indent = std::uint8_t(((random() % 4) << 6) | (random() % 64));
            records.push_back({std::uint8_t(0x01 | rtl | align | blank), indent, text});
        }
        const int width = 1 + random() % 250;
        ArticleView* view = MakeView({0, 0, width, 100}, 10 + random() % 40);
        std::uint8_t* doc = MakeDocument(records);
        ASSERT_EQ(LayoutArticle(view, doc, 0), 0);

        std::vector<int> covered(4096, 0);
        for (int i = 0; i < view->LineCount; ++i) {
            const LineEntry& e = view->Lines[i];
            int from = e.TextOffset;
            if (e.PrefixWidth != 0 && !(e.Attributes & RightToLeftBit)) {
                while (doc[from] != ' ' && doc[from] != 0) covered[from++]++;
                while (doc[from] == ' ') ++from;
            }
            for (int k = 0; k < e.TextLength; ++k) covered[from + k]++;
            if (e.PrefixWidth != 0 && (e.Attributes & RightToLeftBit)) {
                // Where painting finds the prefix word (see RightToLeftPrefix).
                int q = e.TextOffset + e.TextLength;
                if (e.TextLength != 0) {
                    while (doc[q] != ' ' && doc[q] != 0) ++q;
                }
                while (doc[q] == ' ') ++q;
                while (doc[q] != 0) covered[q++]++;
            }
        }
        int pos = 0;
        for (const Rec& r : records) {
            for (std::size_t k = 0; k < r.text.size(); ++k) {
                const int at = pos + 2 + static_cast<int>(k);
                if (r.text[k] == ' ') {
                    EXPECT_LE(covered[at], 1) << "round " << round << " offset " << at;
                } else {
                    ASSERT_EQ(covered[at], 1)
                        << "round " << round << " offset " << at << " width " << width
                        << " attributes 0x" << std::hex << int{r.attributes} << " indent 0x"
                        << int{r.indent} << " text " << ::testing::PrintToString(r.text);
                }
            }
            pos += 3 + static_cast<int>(r.text.size());
        }
    }
}

}  // namespace
