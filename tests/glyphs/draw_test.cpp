// Glyph boxes of DrawGlyphs and the single-run drawing paths, checked on pixels of the
// synthetic face at em 20: spacing glyphs are solid 12 x 20 boxes, points a 4 x 4 square at the
// bottom of the cell, centred by their ink in the box they are given.
#include "glyphs/draw.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "tests/reader/view_fixture.h"

namespace {

using reader_test::ViewTest;

constexpr int kRight = 100;    // right edge of the run's box
constexpr int kTopRow = 2;     // a row with letter ink only
constexpr int kPointRow = 18;  // a row where points have ink too

class DrawGlyphsTest : public ViewTest {
  protected:
    ArticleView* SetUpView(int codeBase) {
        ArticleView* view = MakeView({0, 0, 200, 40}, 20, codeBase);
        SelectArticleFont(view, 1);
        return view;
    }
};

struct GlyphCase {
    const char* name;
    std::string codes;
    int endEdge;                   // box.left == box.right afterwards
    std::pair<int, int> topInk;    // ink columns in row kTopRow
    std::pair<int, int> pointInk;  // ink columns in row kPointRow
};

TEST_F(DrawGlyphsTest, BoxesInBase1488) {
    ArticleView* view = SetUpView(1488);
    const GlyphCase cases[] = {
        {"one letter against the right edge", "a", 88, {88, 99}, {88, 99}},
        {"the last stored code is drawn first, rightmost", "ab", 76, {76, 99}, {76, 99}},
        {"a point takes the box of the letter after it",
         "\x16"
         "a",
         88,
         {88, 99},
         {88, 99}},
        {"a point over a space shows centred in the space's box", "\x16 ", 88, {-1, -1}, {92, 95}},
        {"a point stored last is centred in the whole box", "\x16", 0, {-1, -1}, {48, 51}},
        {"a zero code takes no width and shows nothing",
         std::string("a\0b", 3),
         76,
         {76, 99},
         {76, 99}},
        {"holam lamed: holam straddles the lamed's left edge", "\x5a", 88, {88, 99}, {86, 99}},
        {"holam code: 3-pixel box at the letter's left edge",
         "\x1f"
         "a",
         88,
         {88, 99},
         {88, 99}},
    };
    for (const GlyphCase& c : cases) {
        Clear();
        RECT box{0, 0, kRight, 20};
        DrawGlyphs(view->DeviceContext, view->ActiveWidths,
                   reinterpret_cast<const std::uint8_t*>(c.codes.data()),
                   static_cast<int>(c.codes.size()), &box);
        EXPECT_EQ(box.left, c.endEdge) << c.name;
        EXPECT_EQ(box.right, c.endEdge) << c.name;
        EXPECT_EQ(InkSpan(kTopRow, 0, 200), c.topInk) << c.name;
        EXPECT_EQ(InkSpan(kPointRow, 0, 200), c.pointInk) << c.name;
    }
}

TEST_F(DrawGlyphsTest, PointsAfterHolamShareItsBox) {
    ArticleView* view = SetUpView(1488);
    // Stored: qamats, holam, space. The space takes (88, 100); holam (88, 91); qamats too.
    const std::string codes = "\x16\x1f ";
    RECT box{0, 0, kRight, 20};
    DrawGlyphs(view->DeviceContext, view->ActiveWidths,
               reinterpret_cast<const std::uint8_t*>(codes.data()), 3, &box);
    // A 4-pixel square centred in 3 pixels starts at 88 + (3 - 4) / 2, rounded toward zero.
    EXPECT_EQ(Row(kPointRow, 84, 96), std::string("....####...."))
        << "both points centred in the 3-pixel box at 88";
    EXPECT_EQ(box.left, 88);
}

TEST_F(DrawGlyphsTest, BytePairHolamStraddlesTheLetter) {
    ArticleView* view = SetUpView(128);
    // Code 89: 0xA9 in its own box (88, 100), then 0xC9 (a spacing glyph in the synthetic
    // face, so clipped to its box as DrawTextW clips) in (86, 89).
    const std::string codes = "\x59";
    RECT box{0, 0, kRight, 20};
    DrawGlyphs(view->DeviceContext, view->ActiveWidths,
               reinterpret_cast<const std::uint8_t*>(codes.data()), 1, &box);
    EXPECT_EQ(InkSpan(kTopRow, 0, 200), std::make_pair(86, 99));
    EXPECT_EQ(box.left, 88);
}

// With the points hidden every box moves as before and only the plain letter of each code is
// drawn: the pixels are those of the plain letters, the edge where the run ends is unchanged.
TEST_F(DrawGlyphsTest, HiddenPointsKeepEveryBoxAndDrawOnlyThePlainLetters) {
    struct Case {
        const char* name;
        std::string codes;
        std::string plain;
    };
    const Case cases[] = {
        {"a point over a space", "\x16 ", " "},
        {"a point stored last", "\x16", ""},
        {"a point over its letter",
         "\x16"
         "a",
         "a"},
        {"holam lamed", "\x5a", "m"},
        {"holam code before a letter",
         "\x1f"
         "a",
         "a"},
        {"bet with dagesh", "\x45", "b"},
        {"shin with its dot", "\x41", "z"},
        {"qamats with final kaf", "\x10", "k"},
        {"resh with dagesh", "\x14", "y"},
        {"vav with holam", "\x58", "f"},
    };
    for (const int base : {1488, 128}) {
        ArticleView* view = SetUpView(base);
        for (const Case& c : cases) {
            const auto draw = [&](const std::string& codes, bool hidden) {
                Clear();
                gApp.HidePoints = hidden;
                RECT box{0, 0, kRight, 20};
                DrawGlyphs(view->DeviceContext, view->ActiveWidths,
                           reinterpret_cast<const std::uint8_t*>(codes.data()),
                           static_cast<int>(codes.size()), &box);
                gApp.HidePoints = false;
                return std::make_tuple(box.left, InkSpan(kTopRow, 0, 200),
                                       InkSpan(kPointRow, 0, 200));
            };
            const auto shown = draw(c.codes, false);
            const auto hidden = draw(c.codes, true);
            const auto plain = draw(c.plain, false);
            EXPECT_EQ(std::get<0>(hidden), std::get<0>(shown)) << base << " " << c.name;
            EXPECT_EQ(std::get<1>(hidden), std::get<1>(plain)) << base << " " << c.name;
            EXPECT_EQ(std::get<2>(hidden), std::get<2>(plain)) << base << " " << c.name;
        }
    }
}

TEST_F(DrawGlyphsTest, SetsTransparentBackgroundMode) {
    ArticleView* view = SetUpView(1488);
    SetBkMode(dc_, OPAQUE);
    RECT box{0, 0, kRight, 20};
    DrawGlyphs(view->DeviceContext, view->ActiveWidths, reinterpret_cast<const std::uint8_t*>("a"),
               1, &box);
    EXPECT_EQ(GetBkMode(dc_), TRANSPARENT);
}

class DrawRunTest : public ViewTest {};

TEST_F(DrawRunTest, PathByCodeBase) {
    struct Case {
        int codeBase;
        std::pair<int, int> ink;  // of "ab" in the box (0, 0, 100, 20)
    };
    // Pair bases draw glyph by glyph from the right edge; the others centre one run.
    const Case cases[] = {{1488, {76, 99}}, {128, {76, 99}}, {224, {38, 61}}, {97, {38, 61}}};
    for (const Case& c : cases) {
        ArticleView* view = MakeView({0, 0, 200, 40}, 20, c.codeBase);
        SelectArticleFont(view, 1);
        Clear();
        DrawRun(view->DeviceContext, view->ActiveWidths,
                reinterpret_cast<const std::uint8_t*>("ab"), 2, 0, 0, 100, 20);
        EXPECT_EQ(InkSpan(kTopRow, 0, 200), c.ink) << "base " << c.codeBase;
    }
}

// Reverse mirrors runs drawn in one call, except in base 97, and never DrawGlyphs' lines: so the
// reader's lines keep their order in the pair bases while their banner and prefixes (one call)
// turn. In DejaVu Sans the letters differ, so a run drawn reversed matches the reversed codes
// drawn plain.
TEST_F(DrawRunTest, ReverseSwitchByBase) {
    struct Case {
        int codeBase;
        bool lineMirrored;     // DrawRun
        bool centredMirrored;  // DrawRunCentered
    };
    const Case cases[] = {
        {224, true, true}, {97, false, false}, {1488, false, true}, {128, false, true}};
    using Draw = void (*)(ArticleView*, const std::uint8_t*, int y);
    const struct {
        const char* name;
        Draw draw;
    } paths[] = {
        {"DrawRun",
         [](ArticleView* v, const std::uint8_t* codes, int y) {
             DrawRun(v->DeviceContext, v->ActiveWidths, codes, 3, 0, y, 100, 30);
         }},
        {"DrawRunCentered",
         [](ArticleView* v, const std::uint8_t* codes, int y) {
             DrawRunCentered(v->DeviceContext, codes, 3, 0, y, 100, 30);
         }},
    };
    for (const Case& c : cases) {
        ArticleView* view = MakeView({0, 0, 200, 40}, 20, c.codeBase, u"DejaVu Sans");
        SelectArticleFont(view, 1);
        for (int p = 0; p < 2; ++p) {
            const bool mirrored = p == 0 ? c.lineMirrored : c.centredMirrored;
            Clear();
            gApp.Flags = DefaultFlags | ReverseBit;
            paths[p].draw(view, reinterpret_cast<const std::uint8_t*>("abm"), 0);
            gApp.Flags = DefaultFlags;
            paths[p].draw(view, reinterpret_cast<const std::uint8_t*>(mirrored ? "mba" : "abm"),
                          30);
            for (int y = 0; y < 30; ++y) {
                ASSERT_EQ(Row(y, 0, 100), Row(y + 30, 0, 100))
                    << paths[p].name << " base " << c.codeBase << " row " << y;
            }
            bool inked = false;
            for (int y = 0; y < 30; ++y) inked |= Row(y, 0, 100).find('#') != std::string::npos;
            EXPECT_TRUE(inked) << paths[p].name << " base " << c.codeBase;
        }
    }
}

TEST_F(DrawRunTest, CenteredRunDropsPointsInFoldingBase) {
    ArticleView* view = MakeView({0, 0, 200, 40}, 20, 224);
    SelectArticleFont(view, 1);
    // Three codes, one a point that base 224 does not show: two glyphs, 24 pixels, centred.
    DrawRunCentered(dc_,
                    reinterpret_cast<const std::uint8_t*>("a\x16"
                                                          "b"),
                    3, 0, 0, 100, 20);
    EXPECT_EQ(InkSpan(kTopRow, 0, 200), std::make_pair(38, 61));
}

TEST_F(DrawRunTest, ColoredRunRestoresColours) {
    ArticleView* view = MakeView({0, 0, 200, 40}, 20, 224);
    SelectArticleFont(view, 1);
    SetTextColor(dc_, 0x00123456);
    SetBkColor(dc_, 0x00654321);
    DrawRunColored(dc_, reinterpret_cast<const std::uint8_t*>("a"), 1, 0, 0, 100, 20, 0x000000FF,
                   0x0000FFFF);
    EXPECT_EQ(GetPixel(dc_, 50, kTopRow), 0x000000FFu) << "drawn in the given text colour";
    EXPECT_EQ(GetTextColor(dc_), 0x00123456u);
    EXPECT_EQ(GetBkColor(dc_), 0x00654321u);
}

TEST_F(DrawRunTest, FillBoxTakesWidthAndHeight) {
    FillBox(dc_, 10, 20, 30, 5, BLACK_BRUSH);
    EXPECT_EQ(GetPixel(dc_, 10, 20), 0u);
    EXPECT_EQ(GetPixel(dc_, 39, 24), 0u);
    EXPECT_EQ(GetPixel(dc_, 40, 24), 0x00FFFFFFu);
    EXPECT_EQ(GetPixel(dc_, 39, 25), 0x00FFFFFFu);
    EXPECT_EQ(GetPixel(dc_, 9, 20), 0x00FFFFFFu);
}

}  // namespace
