// The title banner: finding the title records, the box arithmetic and its clamping, the
// nested frames and the drawn banner on the synthetic face.
#include "reader/banner.h"

#include <gtest/gtest.h>

#include "reader/layout.h"
#include "tests/reader/view_fixture.h"

namespace {

using reader_test::MakeDocument;
using reader_test::Rec;
using reader_test::ViewTest;

constexpr COLORREF kRed = 0x000000FF;
constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlue = 0x00FF0000;

TEST(FindTitleRecords, Cases) {
    struct Case {
        const char* name;
        std::vector<Rec> records;
        std::string title;
        std::string subtitle;
    };
    const Case cases[] = {
        {"title only", {{0xDC, 0, "abc"}, {0xB1, 0, "x"}}, "abc", ""},
        {"title and subtitle", {{0xDC, 0, "abc"}, {0xD1, 0, "de"}, {0xB1, 0, "x"}}, "abc", "de"},
        {"a subtitle first, without title", {{0xD1, 0, "de"}, {0xB1, 0, "x"}}, "", "de"},
        {"0xD1 later is a paragraph",
         {{0xDC, 0, "abc"}, {0xB1, 0, "x"}, {0xD1, 0, "de"}},
         "abc",
         ""},
        {"0xDC later is a paragraph", {{0xB1, 0, "x"}, {0xDC, 0, "abc"}}, "", ""},
    };
    for (const Case& c : cases) {
        std::uint8_t* doc = MakeDocument(c.records);
        TitleText title;
        TitleText subtitle;
        FindTitleRecords(doc, &title, &subtitle);
        auto text = [](const TitleText& t) {
            return t.Text ? std::string(reinterpret_cast<const char*>(t.Text), t.Length)
                          : std::string();
        };
        EXPECT_EQ(text(title), c.title) << c.name;
        EXPECT_EQ(title.Length, c.title.size()) << c.name;
        EXPECT_EQ(text(subtitle), c.subtitle) << c.name;
        EXPECT_EQ(title.Width, 0u) << c.name;
        FindTitleRecords(doc, nullptr, &subtitle);  // outputs are optional
        EXPECT_EQ(text(subtitle), c.subtitle) << c.name;
        std::free(doc);
    }
}

class BannerTest : public ViewTest {};

TEST_F(BannerTest, BoxSitsCentredAtTheFootAndFramesLeaveTheLineExactly) {
    // A title 100 wide, tmHeight 13, on a view 240 wide at Top 30, 200 high.
    ArticleView* view = MakeView({0, 30, 240, 230}, 16);
    RECT box = BannerBox(view, 1, 13, 100);
    EXPECT_EQ(box.left, 53);
    EXPECT_EQ(box.right, 187);
    EXPECT_EQ(box.top, 205);
    EXPECT_EQ(box.bottom, 228);
    RECT inner = box;
    DrawNestedFrames(dc_, &inner, kRed, 2);
    DrawNestedFrames(dc_, &inner, kWhite, 1);
    DrawNestedFrames(dc_, &inner, kBlue, 2);
    EXPECT_EQ(inner.left, 58);
    EXPECT_EQ(inner.right, 182);
    EXPECT_EQ(inner.top, 210);
    EXPECT_EQ(inner.bottom - inner.top, 13) << "the line fills the inner box exactly";
    EXPECT_EQ(inner.left + (inner.right - inner.left - 100) / 2, 70) << "where the title goes";

    // Clamped to the view: wider than 240 takes the whole width.
    RECT wide = BannerBox(view, 2, 13, 300);
    EXPECT_EQ(wide.left, 0);
    EXPECT_EQ(wide.right, 240);
    EXPECT_EQ(wide.top, 230 - 26 - 12);
}

TEST_F(BannerTest, NestedFramesColoursFromOutside) {
    RECT r{10, 10, 40, 40};
    DrawNestedFrames(dc_, &r, kRed, 2);
    DrawNestedFrames(dc_, &r, kWhite, 1);
    DrawNestedFrames(dc_, &r, kBlue, 2);
    const COLORREF expected[] = {kRed, kRed, kWhite, kBlue, kBlue};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(GetPixel(dc_, 10 + i, 25), expected[i]) << "left frame " << i;
        EXPECT_EQ(GetPixel(dc_, 39 - i, 25), expected[i]) << "right frame " << i;
        EXPECT_EQ(GetPixel(dc_, 25, 10 + i), expected[i]) << "top frame " << i;
        EXPECT_EQ(GetPixel(dc_, 25, 39 - i), expected[i]) << "bottom frame " << i;
    }
    EXPECT_EQ(r.left, 15);
    EXPECT_EQ(r.bottom, 35);
}

TEST_F(BannerTest, DrawnBannerLines) {
    struct Case {
        const char* name;
        std::vector<Rec> records;
        int lines;
        std::pair<int, int> textInk;  // columns of red text ink on the first text row
    };
    // Size 16: banner key 0x02 has lfHeight 12, so h = 12 and letters are 7 wide.
    const Case cases[] = {
        {"title only", {{0xDC, 0, "abcd"}, {0xB1, 0, "x"}}, 1, {106, 133}},
        {"title and subtitle", {{0xDC, 0, "abcd"}, {0xD1, 0, "ef"}, {0xB1, 0, "x"}}, 2, {106, 133}},
        {"subtitle only", {{0xD1, 0, "ef"}, {0xB1, 0, "x"}}, 1, {113, 126}},
    };
    for (const Case& c : cases) {
        ArticleView* view = MakeView({0, 30, 240, 230}, 16);
        ASSERT_EQ(LayoutArticle(view, MakeDocument(c.records), 0), 0) << c.name;
        Clear();
        ShowTitleBanner(view);
        const int h = 12;
        const int top = 230 - c.lines * h - 12;
        EXPECT_EQ(GetPixel(dc_, 120, top), kRed) << c.name << ": outer frame at the top";
        EXPECT_EQ(GetPixel(dc_, 120, top - 1), kWhite) << c.name << ": nothing above";
        EXPECT_EQ(GetPixel(dc_, 120, 227), kRed)
            << c.name << ": outer frame ends 2 above the bottom";
        EXPECT_EQ(GetPixel(dc_, 120, 228), kWhite) << c.name;
        int first = -1;
        int last = -1;
        for (int x = 100; x < 140; ++x) {  // inside the frames of every case
            if (GetPixel(dc_, x, top + 5 + 2) == kRed) {
                if (first < 0) first = x;
                last = x;
            }
        }
        EXPECT_EQ(std::make_pair(first, last), std::make_pair(c.textInk.first, c.textInk.second))
            << c.name;
        EXPECT_EQ(GetTextColor(dc_), 0u) << c.name << ": black afterwards";
    }
}

TEST_F(BannerTest, TitleWiderThanTheInnerBoxOverhangsEqually) {
    // View 100 wide: the 14-letter title (98 pixels) fits the view, the banner is clamped to
    // 100 and its inner box is 90, so the title starts 4 pixels left of it (at 1).
    ArticleView* view = MakeView({0, 30, 100, 230}, 16);
    ASSERT_EQ(
        LayoutArticle(view, MakeDocument({{0xDC, 0, std::string(14, 'a')}, {0xB1, 0, "x"}}), 0), 0);
    Clear();
    ShowTitleBanner(view);
    const int top = 230 - 12 - 12;
    const int textRow = top + 5 + 2;
    // Without the overhang these would be the white and blue frames; the red text covers them.
    for (int x : {2, 3, 4, 95, 96, 97}) EXPECT_EQ(GetPixel(dc_, x, textRow), kRed) << "x " << x;
    EXPECT_EQ(GetPixel(dc_, 2, top + 2), kWhite) << "the white frame above the text";
    EXPECT_EQ(GetPixel(dc_, 50, top + 3), kBlue) << "the blue frame above the text";
}

TEST_F(BannerTest, NoTitleNoBanner) {
    ArticleView* view = MakeView({0, 30, 240, 230}, 16);
    ASSERT_EQ(LayoutArticle(view, MakeDocument({{0xB1, 0, "abc"}}), 0), 0);
    Clear();
    ShowTitleBanner(view);
    for (int y = 30; y < 230; y += 3) ASSERT_EQ(GetPixel(dc_, 120, y), kWhite) << y;
    ShowTitleBanner(nullptr);
}

}  // namespace
