// Painting on the synthetic face (solid glyph boxes): rows counted into PaintedRows, where
// drawing starts for each TopRow, rules, colours of style keys and the match highlight.
#include "reader/paint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/article_store.h"
#include "glyphs/code_tables.h"
#include "glyphs/draw.h"
#include "reader/layout.h"
#include "tests/reader/view_fixture.h"

namespace {

using reader_test::MakeDocument;
using reader_test::Rec;
using reader_test::ViewTest;

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kBlue = 0x00FF0000;
constexpr COLORREF kYellow = 0x0000FFFF;

class PaintTest : public ViewTest {
  protected:
    // Rows of the surface (from 0 to bottom) that hold ink in column x, as a string of '#'/'.'
    // per 20-pixel band sampled at its third pixel.
    std::string Bands(int x, int bands) {
        std::string s;
        for (int b = 0; b < bands; ++b) s += Inked(x, b * 20 + 2) ? '#' : '.';
        return s;
    }
};

TEST_F(PaintTest, PaintedRowsAndTheLinesDrawn) {
    struct Case {
        const char* name;
        std::uint8_t attributes;
        int topRow;
        int painted;
        std::string bands;  // 20-pixel bands of the 100-pixel view and the one below it
    };
    const Case cases[] = {
        {"five lines fill 100 pixels", 0x31, 0, 5, "#####."},
        {"blank rows: three lines, six rows", 0xB1, 0, 6, "#.#.#."},
        {"TopRow on a blank row starts one row down, uncounted", 0xB1, 1, 4, ".#.#.."},
        {"TopRow on a line", 0xB1, 2, 6, "#.#.#."},
    };
    for (const Case& c : cases) {
        ArticleView* view = MakeView({0, 0, 100, 100}, 20);
        std::vector<Rec> records(8, Rec{c.attributes, 0, "aa"});
        ASSERT_EQ(LayoutArticle(view, MakeDocument(records), 0), 0);
        view->TopRow = static_cast<std::uint16_t>(c.topRow);
        Clear();
        EXPECT_EQ(PaintArticle(view, 1), 0) << c.name;
        EXPECT_EQ(view->PaintedRows, c.painted) << c.name;
        EXPECT_EQ(Bands(99, 6), c.bands) << c.name;
    }
}

TEST_F(PaintTest, TopRowBeyondTheEndBecomesMaxTopRow) {
    ArticleView* view = MakeView({0, 0, 100, 100}, 20);
    ASSERT_EQ(LayoutArticle(view, MakeDocument(std::vector<Rec>(8, Rec{0x31, 0, "aa"})), 0), 0);
    view->TopRow = 500;  // a stored position from a longer article
    PaintArticle(view, 1);
    EXPECT_EQ(view->TopRow, 3);
    EXPECT_EQ(view->PaintedRows, 5);
    view->TopRow = 8;  // at the end, not beyond: kept
    PaintArticle(view, 1);
    EXPECT_EQ(view->TopRow, 8);
    EXPECT_EQ(view->PaintedRows, 0);
}

TEST_F(PaintTest, EraseFillsTheViewWhite) {
    ArticleView* view = MakeView({10, 10, 110, 110}, 20);
    ASSERT_EQ(LayoutArticle(view, MakeDocument({{0x31, 0, "a"}}), 0), 0);
    Clear(kBlack);
    PaintArticle(view, 1);
    EXPECT_EQ(GetPixel(dc_, 10, 50), kWhite);
    EXPECT_EQ(GetPixel(dc_, 109, 109), kWhite);
    EXPECT_EQ(GetPixel(dc_, 9, 50), kBlack) << "outside the view";
    EXPECT_EQ(GetPixel(dc_, 50, 110), kBlack) << "outside the view";
    EXPECT_EQ(GetPixel(dc_, 109, 12), kBlack) << "the letter";
}

// However the erase is ordered against the lines, the result is one erase of the view followed by
// the lines: every stored article on DejaVu Sans (real glyphs, points the face places itself),
// in the pair bases and a folding one, from the top and from a blank row, on a dirty surface.
TEST_F(PaintTest, ErasedPaintEqualsEraseThenLines) {
    const RECT rect{7, 5, kSurfaceWidth - 9, kSurfaceHeight - 3};
    std::vector<COLORREF> expected(kSurfaceWidth * kSurfaceHeight);
    auto sweep = [&](std::vector<COLORREF>* out) {
        for (int y = 0; y < kSurfaceHeight; ++y) {
            for (int x = 0; x < kSurfaceWidth; ++x)
                (*out)[y * kSurfaceWidth + x] = GetPixel(dc_, x, y);
        }
    };
    std::vector<COLORREF> got(expected.size());
    int compared = 0;
    for (const int base : {kCodeBaseUnicode, kCodeBaseBytePairs, kCodeBaseFold}) {
        ArticleView* view = MakeView(rect, 13, base, u"DejaVu Sans");
        for (int n = 1; n <= kArticleCount; ++n) {
            std::uint8_t* doc = LoadArticle(n, nullptr);
            ASSERT_NE(doc, nullptr) << n;
            ASSERT_EQ(LayoutArticle(view, doc, 0), 0) << n;
            for (const int topRow : {0, 1, 7}) {
                view->TopRow = static_cast<std::uint16_t>(topRow);
                Clear(0x00123456);
                FillBox(dc_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                        WHITE_BRUSH);
                PaintArticle(view, false);
                sweep(&expected);
                Clear(0x00123456);
                PaintArticle(view, true);
                sweep(&got);
                ASSERT_EQ(got, expected)
                    << "article " << n << ", base " << base << ", TopRow " << topRow;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 0);
}

TEST_F(PaintTest, RuleIsAOnePixelBarMidLine) {
    ArticleView* view = MakeView({0, 0, 200, 100}, 20);
    ASSERT_EQ(LayoutArticle(view, MakeDocument({{0x47, 100, ""}, {0x31, 0, "a"}}), 0), 0);
    PaintArticle(view, 1);
    EXPECT_EQ(Row(9, 40, 160), std::string(120, '.'));
    EXPECT_EQ(Row(10, 40, 160),
              std::string(10, '.') + std::string(100, '#') + std::string(10, '.'));
    EXPECT_EQ(Row(11, 40, 160), std::string(120, '.'));
}

TEST_F(PaintTest, StyleKeysPaintInTheirColours) {
    ArticleView* view = MakeView({0, 0, 200, 100}, 16);
    ASSERT_EQ(LayoutArticle(view, MakeDocument({{0xDC, 0, "aa"}, {0xB1, 0, "bb"}}), 0), 0);
    SetTextColor(dc_, 0x00123456);
    PaintArticle(view, 1);
    // The title: key 0x1C, 20 pixels high, centred; the paragraph below its blank row.
    EXPECT_EQ(GetPixel(dc_, 100, 5), kBlue);
    EXPECT_EQ(GetPixel(dc_, 199, 45), kBlack);
    EXPECT_EQ(GetTextColor(dc_), 0x00123456u) << "the caller's colour comes back";
}

TEST_F(PaintTest, MissingPartsPaintNothing) {
    ArticleView* view = MakeView({0, 0, 100, 100}, 20);
    view->PaintedRows = 9;
    Clear(kBlack);
    EXPECT_EQ(PaintArticle(view, 1), -1);
    EXPECT_EQ(PaintMatch(view), -1);
    EXPECT_EQ(view->PaintedRows, 9);
    EXPECT_EQ(GetPixel(dc_, 50, 50), kBlack) << "no erase";
    EXPECT_EQ(PaintArticle(nullptr, 1), -1);
}

class MatchTest : public PaintTest {
  protected:
    // Two left-to-right lines "abcd" at offsets 2..5 and 6..9 ("abcdabcd" on a view 48 wide),
    // the view from y 10 so the box's extra pixel above shows.
    ArticleView* TwoLines() {
        ArticleView* view = MakeView({0, 10, 48, 110}, 20);
        EXPECT_EQ(LayoutArticle(view, MakeDocument({{0x01, 0, "abcdabcd"}}), 0), 0);
        EXPECT_EQ(view->LineCount, 2);
        return view;
    }
    // Colours of the four letters of a line at row y, as 'K' black, 'B' blue, '?' other.
    std::string Letters(int y) {
        std::string s;
        for (int i = 0; i < 4; ++i) {
            const COLORREF c = GetPixel(dc_, i * 12 + 6, y);
            s += c == kBlack ? 'K' : c == kBlue ? 'B' : '?';
        }
        return s;
    }
};

TEST_F(MatchTest, MatchAcrossTwoLinesHighlightsEachPart) {
    ArticleView* view = TwoLines();
    view->MatchStart = 4;  // "cd" of the first line
    view->MatchEnd = 8;    // "ab" of the second
    EXPECT_EQ(PaintArticle(view, 1), 0);
    EXPECT_EQ(Letters(15), "KKBB");
    EXPECT_EQ(Letters(35), "BBKK");
    // The yellow box stands one pixel above the highlighted letters, nowhere else, and never
    // above the view: the second line's box reaches into the first line's last row.
    EXPECT_EQ(GetPixel(dc_, 6, 29), kYellow);
    EXPECT_EQ(GetPixel(dc_, 30, 9), kWhite) << "above the view";
    EXPECT_EQ(GetPixel(dc_, 6, 9), kWhite);
}

TEST_F(MatchTest, NoMatchNoHighlight) {
    ArticleView* view = TwoLines();
    PaintArticle(view, 1);
    EXPECT_EQ(Letters(15), "KKKK");
    EXPECT_EQ(Letters(35), "KKKK");
    EXPECT_EQ(GetPixel(dc_, 30, 9), kWhite);
}

TEST_F(MatchTest, LayoutClearsTheMatch) {
    ArticleView* view = TwoLines();
    view->MatchStart = 4;
    view->MatchEnd = 8;
    LayoutArticle(view, view->Document, 0);
    PaintArticle(view, 1);
    EXPECT_EQ(Letters(15), "KKKK");
}

TEST_F(MatchTest, TheBoxStaysInsideTheView) {
    // A one-line view: the box's extra pixel above and below would fall outside it.
    ArticleView* view = MakeView({0, 10, 48, 30}, 20);
    ASSERT_EQ(LayoutArticle(view, MakeDocument({{0x01, 0, "abcd"}}), 0), 0);
    view->MatchStart = 2;
    view->MatchEnd = 6;
    Clear(kBlack);
    PaintArticle(view, 1);
    EXPECT_EQ(Letters(15), "BBBB");
    EXPECT_EQ(GetPixel(dc_, 6, 9), kBlack) << "the row above the view";
    EXPECT_EQ(GetPixel(dc_, 6, 30), kBlack) << "the row below the view";
}

TEST_F(MatchTest, PrefixOfARightToLeftFirstLineIsRepainted) {
    // Stored "bbb aa": prefix "aa" right-aligned in its column ("aa" and a space, 36 pixels)
    // right of the body "bbb".
    ArticleView* view = MakeView({0, 10, 200, 110}, 20);
    ASSERT_EQ(LayoutArticle(view, MakeDocument({{0xB1, 0x40, "bbb aa"}}), 0), 0);
    const LineEntry& line = view->Lines[0];
    ASSERT_EQ(line.PrefixWidth, 36);
    ASSERT_EQ(line.X, 200 - 36 - 36);
    view->MatchStart = 3;  // the middle b
    view->MatchEnd = 4;
    PaintArticle(view, 1);
    const int prefixX = line.X + line.Width + line.PrefixWidth - 6;
    EXPECT_EQ(GetPixel(dc_, prefixX, 15), kBlue) << "the prefix, although the match misses it";
    EXPECT_EQ(GetPixel(dc_, line.X + 18, 15), kBlue) << "the matched letter";
    EXPECT_EQ(GetPixel(dc_, line.X + 6, 15), kBlack);
    EXPECT_EQ(GetPixel(dc_, line.X + 30, 15), kBlack);
    // Blue on yellow, as the rest of the match: its box reaches a pixel below the line.
    EXPECT_EQ(GetPixel(dc_, prefixX, 30), kYellow);
    EXPECT_EQ(GetPixel(dc_, line.X + 6, 30), kWhite);
}

// A match inside the paragraph's number word itself ("aa" stored after the body), or ending
// before the line: the number is highlighted exactly when the match touches the line.
TEST_F(MatchTest, MatchInThePrefixHighlightsIt) {
    struct Case {
        int start, end;
        COLORREF prefix;
    };
    const Case cases[] = {
        {6, 7, kBlue},   // the first a of the prefix
        {7, 8, kBlue},   // the second
        {2, 5, kBlue},   // the whole body
        {1, 2, kBlack},  // the indent byte before the line: no part of it
    };
    for (const Case& c : cases) {
        ArticleView* view = MakeView({0, 10, 200, 110}, 20);
        ASSERT_EQ(LayoutArticle(view, MakeDocument({{0xB1, 0x40, "bbb aa"}}), 0), 0);
        const LineEntry& line = view->Lines[0];
        view->MatchStart = static_cast<std::uint16_t>(c.start);
        view->MatchEnd = static_cast<std::uint16_t>(c.end);
        Clear();
        PaintArticle(view, 1);
        EXPECT_EQ(GetPixel(dc_, line.X + line.Width + line.PrefixWidth - 6, 15), c.prefix)
            << "match [" << c.start << ", " << c.end << ")";
    }
}

}  // namespace
