// The view record and its font cache: slot font heights and weights per style key, colours
// set by selection, creation, resizing, new settings and line growth.
#include "reader/article_view.h"

#include <gtest/gtest.h>

#include "platform/screen_backend.h"
#include "reader/layout.h"
#include "reader/paint.h"
#include "tests/reader/view_fixture.h"

namespace {

using reader_test::MakeDocument;
using reader_test::Rec;
using reader_test::ViewTest;

// Exercises an article view from outside, calling its free functions and then reading the view's
// fields and the device context back. Font selection fills a linked list of slots on the view and
// changes the font and sometimes the text colour of dc_, so state carries over from one selection
// to the next within a test. Layout turns a document into the Lines table, and resizing or new
// settings run that layout again over the document the view holds. Most tests therefore make a
// view, lay out or select first, and then change one thing.
class ArticleViewTest : public ViewTest {
  protected:
    // Selecting first makes sure a slot for the key exists; GetObjectW then copies the font's
    // description out of its handle. Slots whose handle is null are skipped, since a key can have
    // a stale slot besides its live one. With no match the result stays zeroed, which shows up as
    // weight 0. The font is left selected.
    LOGFONTW FontOfKey(ArticleView* view, int key) {
        SelectArticleFont(view, key);
        LOGFONTW lf{};
        for (FontSlot* s = view->Fonts; s; s = s->Next) {
            if (s->StyleKey == key && s->FontHandle) GetObjectW(s->FontHandle, sizeof(lf), &lf);
        }
        return lf;
    }
};

// The expected heights show the rule for chosen sizes: 0x04 gives 5/4 and 0x02 gives 3/4, cut
// toward zero, so 10 becomes 12 and 7. Negative sizes keep their sign (-12 becomes -15 and -9).
// With both bits set, as in 0x06, the larger height wins. The bold rows are those with 0x08.
TEST_F(ArticleViewTest, SlotFontHeightAndWeight) {
    struct Case {
        int size;
        int key;
        LONG height;
        LONG weight;
    };
    const Case cases[] = {
        {0, 0x1C, 20, 700},   {0, 0x02, 14, 400},  {0, 0x11, 0, 400},   {16, 0x04, 20, 400},
        {16, 0x02, 12, 400},  {10, 0x04, 12, 400}, {10, 0x02, 7, 400},  {-12, 0x04, -15, 400},
        {-12, 0x02, -9, 400}, {16, 0x06, 20, 400}, {16, 0x08, 16, 700}, {16, 0x11, 16, 400},
    };
    for (const Case& c : cases) {
        ArticleView* view = MakeView({0, 0, 100, 100}, c.size);
        const LOGFONTW lf = FontOfKey(view, c.key);
        EXPECT_EQ(lf.lfHeight, c.height) << "size " << c.size << " key " << c.key;
        EXPECT_EQ(lf.lfWeight, c.weight) << "size " << c.size << " key " << c.key;
    }
}

// At size 0 the title's and small keys' heights grow with the screen's dpi, as the platform's
// default height does; chosen sizes do not.
TEST_F(ArticleViewTest, DefaultHeightsFollowTheScreenDpi) {
    // Twice the usual 96 dpi, so the size 0 heights double from 20 and 14 to 40 and 28, while
    // height 0 stays 0 and size 16 still gives 20.
    struct DpiScreen : ScreenBackend {
        void Present(const Surface&, const RECT&) override {}
        void WaitForInput(int, const int*, int) override {}
        int Dpi() const override { return 192; }
    } screen;
    // The backend is a local object, so it has to be taken out again before the test returns. The
    // loop uses EXPECT rather than ASSERT, so a failing height does not skip that step.
    SetScreenBackend(&screen);
    const struct {
        int size;
        int key;
        LONG height;
    } cases[] = {{0, 0x1C, 40}, {0, 0x02, 28}, {0, 0x11, 0}, {16, 0x04, 20}};
    for (const auto& c : cases) {
        ArticleView* view = MakeView({0, 0, 100, 100}, c.size);
        EXPECT_EQ(FontOfKey(view, c.key).lfHeight, c.height)
            << "size " << c.size << " key " << c.key;
    }
    SetScreenBackend(nullptr);
}

TEST_F(ArticleViewTest, KeysWithTheSameFontGetSlotsOfTheirOwn) {
    ArticleView* view = MakeView({0, 0, 100, 100}, 20);
    SelectArticleFont(view, 0x01);
    // The address of the active width table stands for the slot's identity: different for two
    // keys, and the same again when the first key comes back.
    std::uint16_t* first = view->ActiveWidths;
    SelectArticleFont(view, 0x11);
    std::uint16_t* second = view->ActiveWidths;
    EXPECT_NE(first, second);
    ASSERT_NE(view->Fonts, nullptr);
    ASSERT_NE(view->Fonts->Next, nullptr);
    EXPECT_EQ(view->Fonts->StyleKey, 0x11) << "newest slot first";
    EXPECT_EQ(view->Fonts->Next->StyleKey, 0x01);
    EXPECT_EQ(view->Fonts->Next->Next, nullptr);
    SelectArticleFont(view, 0x01);
    EXPECT_EQ(view->ActiveWidths, first) << "a key's slot is reused";
}

// The low byte is the style key, and the bits above it ask for a colour. 0x1C has none and leaves
// the colour alone, while 0x11C and 0x21C set blue (COLORREF keeps blue in the high byte). 0x108,
// which lacks 0x04, gives black.
TEST_F(ArticleViewTest, SelectionSetsTextColourOnlyWhenAsked) {
    struct Case {
        int code;
        COLORREF colour;
    };
    const Case cases[] = {{0x11C, 0x00FF0000}, {0x111, 0x00000000}, {0x21C, 0x00FF0000},
                          {0x1C, 0x00123456},  {0x10C, 0x00FF0000}, {0x108, 0}};
    ArticleView* view = MakeView({0, 0, 100, 100}, 20);
    for (const Case& c : cases) {
        // An odd colour set before each case tells "left alone" apart from "set to black", and
        // keeps one case from inheriting the colour of the last.
        SetTextColor(dc_, 0x00123456);
        SelectArticleFont(view, c.code);
        EXPECT_EQ(GetTextColor(dc_), c.colour) << "code 0x" << std::hex << c.code;
    }
}

TEST_F(ArticleViewTest, SelectionGivesThePreviousFont) {
    ArticleView* view = MakeView({0, 0, 100, 100}, 20);
    SelectArticleFont(view, 1);
    // New slots go to the front of the list, so the head is the slot just made for key 1.
    HFONT keyOne = view->Fonts->FontHandle;
    EXPECT_EQ(SelectArticleFont(view, 2), keyOne);
    EXPECT_EQ(SelectArticleFont(nullptr, 2), nullptr);
}

TEST_F(ArticleViewTest, CreationKeepsRectangleAndCopiesSettings) {
    ArticleView* view = MakeView({10, 30, 250, 330}, 16);
    EXPECT_EQ(view->Left, 10);
    EXPECT_EQ(view->Top, 30);
    EXPECT_EQ(view->Width, 240);
    EXPECT_EQ(view->Height, 300);
    EXPECT_EQ(view->Settings.Size, 16);
    EXPECT_EQ(view->Capacity, 100);
    EXPECT_EQ(view->Lines[0].Attributes, 0);
    EXPECT_EQ(view->Document, nullptr);
    EXPECT_EQ(CreateArticleView(nullptr, nullptr, nullptr, 10), nullptr);
}

TEST_F(ArticleViewTest, WithoutInitialLinesTheFirstLayoutMakesThem) {
    ArticleView* view = MakeView({0, 0, 200, 100}, 20, 1488, kSyntheticFaceName, 0);
    EXPECT_EQ(view->Lines, nullptr);
    EXPECT_EQ(view->Capacity, 0);
    ASSERT_EQ(LayoutArticle(view, MakeDocument({{0xB1, 0x00, "abc"}}), 0), 0);
    EXPECT_EQ(view->Capacity, 128);
    EXPECT_EQ(view->LineCount, 1);
}

TEST_F(ArticleViewTest, ResizeChecksAndLaysOutAgain) {
    ArticleView* view = MakeView({0, 0, 240, 100}, 20);
    // 30 letters of 12 pixels: 2 lines at 240, 3 at 120.
    ASSERT_EQ(LayoutArticle(view, MakeDocument({{0xB1, 0x00, std::string(30, 'a')}}), 0), 0);
    EXPECT_EQ(view->LineCount, 2);
    view->TopRow = 1;
    // A zero width or a negative height is refused before anything is stored, which the unchanged
    // Width below confirms.
    EXPECT_EQ(ResizeArticleView(view, 0, 100), -5);
    EXPECT_EQ(ResizeArticleView(view, 120, -1), -5);
    EXPECT_EQ(view->Width, 240);
    EXPECT_EQ(ResizeArticleView(nullptr, 10, 10), -1);
    EXPECT_EQ(ResizeArticleView(view, 120, 100), 0);
    EXPECT_EQ(view->LineCount, 3);
    EXPECT_EQ(view->TopRow, 0) << "the text of row 1 as near the top as the view allows: all "
                                  "three lines fit";
    EXPECT_EQ(view->Left, 0);
}

// A stored size too large for the view (up to 1024) still shows a line: every key's font is
// bounded to the view's height, in the synthetic face and in a real one, and again after a resize
// down and back up.
TEST_F(ArticleViewTest, FontsTallerThanTheViewAreBoundedToIt) {
    struct Case {
        const char16_t* face;
        int size;
        int viewHeight;
    };
    const Case cases[] = {
        {kSyntheticFaceName, 1024, 100}, {kSyntheticFaceName, -1024, 100},
        {kSyntheticFaceName, 90, 100},  // the title's 5/4 of it is 112
        {kSyntheticFaceName, 60, 100},  // bounded only while the view is halved
        {u"DejaVu Sans", 1024, 300},     {u"DejaVu Sans", -1024, 300},
        {u"DejaVu Sans", -250, 300},  // a cell taller than its character height
    };
    const std::vector<Rec> records = {{0xDC, 0, "aa"}, {0xB1, 0x40, "bb a"}};
    for (const Case& c : cases) {
        ArticleView* view = MakeView({0, 0, 240, c.viewHeight}, c.size, 1488, c.face);
        ASSERT_EQ(LayoutArticle(view, MakeDocument(records), 0), 0) << c.size;
        const int fullHeight = view->Lines[0].Height;
        EXPECT_LE(view->Lines[0].Height, c.viewHeight) << "size " << c.size;
        EXPECT_LE(view->Lines[1].Height, c.viewHeight) << "size " << c.size;
        PaintArticle(view, true);
        EXPECT_GE(view->PaintedRows, 1) << "size " << c.size;
        ASSERT_EQ(ResizeArticleView(view, 240, c.viewHeight / 2), 0);
        EXPECT_LE(view->Lines[0].Height, c.viewHeight / 2) << "size " << c.size << ", resized";
        PaintArticle(view, true);
        EXPECT_GE(view->PaintedRows, 1) << "size " << c.size << ", resized";
        // Taller again: the fonts are as they were at that height.
        ASSERT_EQ(ResizeArticleView(view, 240, c.viewHeight), 0);
        EXPECT_EQ(view->Lines[0].Height, fullHeight) << "size " << c.size << ", back";
    }
    // A size that fits is left as it is.
    ArticleView* view = MakeView({0, 0, 240, 100}, 40);
    EXPECT_EQ(FontOfKey(view, 0x11).lfHeight, 40);
    EXPECT_EQ(FontOfKey(view, 0x1C).lfHeight, 50);
}

TEST_F(ArticleViewTest, ApplyFontSettingsRecreatesFontsAndRepaints) {
    ArticleView* view = MakeView({0, 0, 240, 100}, 20);
    ASSERT_EQ(LayoutArticle(view, MakeDocument({{0xB1, 0x00, std::string(30, 'a')}}), 0), 0);
    FontSettings bigger = view->Settings;
    bigger.Size = 40;  // 24-pixel letters: 10 to a line
    EXPECT_EQ(ApplyFontSettings(view, &bigger), 0);
    EXPECT_EQ(view->LineCount, 3);
    EXPECT_EQ(view->Lines[0].Height, 40);
    // Ten letters of 24 pixels fill the line exactly, so its last column, 239, carries ink.
    EXPECT_TRUE(Inked(239, 2)) << "painted";
}

TEST_F(ArticleViewTest, ApplyFontSettingsWithFailingLayoutDoesNotPaint) {
    ArticleView* view = MakeView({0, 0, 240, 100}, 20);
    // Set directly, not through LayoutArticle, so that the layout run by ApplyFontSettings is the
    // first to meet the bad record.
    view->Document = MakeDocument({{0xB1, 0x00, ""}});  // refused by the layout
    ASSERT_NE(view->Lines, nullptr);
    // A black surface makes an erase to the white background visible as well as drawn text.
    Clear(0x00000000);
    EXPECT_EQ(ApplyFontSettings(view, &view->Settings), 1);
    EXPECT_EQ(GetPixel(dc_, 10, 10), 0u) << "nothing erased or drawn";
    EXPECT_EQ(ApplyFontSettings(nullptr, &view->Settings), -1);
}

TEST_F(ArticleViewTest, ApplyWithoutSettingsDropsFontsKeepsSlots) {
    ArticleView* view = MakeView({0, 0, 240, 100}, 20);
    SelectArticleFont(view, 1);
    SelectArticleFont(view, 2);
    EXPECT_EQ(ApplyFontSettings(view, nullptr), 0);
    int slots = 0;
    for (FontSlot* s = view->Fonts; s; s = s->Next) {
        ++slots;
        EXPECT_EQ(s->FontHandle, nullptr);
    }
    EXPECT_EQ(slots, 2);
    // A slot without a font is passed over: selecting its key adds a new one.
    SelectArticleFont(view, 1);
    EXPECT_EQ(view->Fonts->StyleKey, 1);
    EXPECT_NE(view->Fonts->FontHandle, nullptr);
}

TEST_F(ArticleViewTest, FontsAreNotLeftSelectedWhenDeleted) {
    // A font still selected into the context cannot be deleted; dropping the fonts hands the
    // context the stock default font first.
    ArticleView* view = MakeView({0, 0, 240, 100}, 20);
    SelectArticleFont(view, 1);  // the caller does not select the previous font back
    // Guards the premise: unless the slot's font is still the current one here, the last check
    // would prove little.
    ASSERT_EQ(GetCurrentObject(dc_, OBJ_FONT), view->Fonts->FontHandle);
    ApplyFontSettings(view, nullptr);
    EXPECT_EQ(GetCurrentObject(dc_, OBJ_FONT), GetStockObject(DEVICE_DEFAULT_FONT));
}

TEST_F(ArticleViewTest, LinesGrowInStepsOf128) {
    ArticleView* view = MakeView({0, 0, 12, 300}, 20);  // one letter a line
    ASSERT_EQ(LayoutArticle(view, MakeDocument({{0xB1, 0x00, std::string(300, 'a')}}), 0), 0);
    EXPECT_EQ(view->LineCount, 300);
    // 300 lines and the end marker need 301 entries; one step gives 228, so a second is taken, to
    // 356.
    EXPECT_EQ(view->Capacity, 100 + 128 + 128);
    EXPECT_EQ(view->Lines[300].Attributes, 0);
    EXPECT_EQ(view->Lines[299].TextOffset, 2);
}

TEST_F(ArticleViewTest, LinesNeverGrowPast65535) {
    // One letter a line: 65520 lines would need a table of 65636 entries, beyond a 16-bit count.
    // The growth fails at 65508, the lines made so far end there, and the layout reports -2.
    ArticleView* view = MakeView({0, 0, 12, 300}, 20);
    ASSERT_EQ(LayoutArticle(view, MakeDocument({{0x11, 0x00, std::string(65520, 'a')}}), 0), -2);
    // 100 + 511 * 128 = 65508 is the last step below 65535.
    EXPECT_EQ(view->Capacity, 65508);
    // The end marker sits at the index equal to Capacity, so the table must hold one entry more
    // than Capacity says.
    EXPECT_EQ(view->Lines[65508].Attributes, 0);
    EXPECT_EQ(view->Lines[65507].TextLength, 1);
    EXPECT_EQ(view->LineCount, 0) << "the counts are not brought up to date";
}

}  // namespace
