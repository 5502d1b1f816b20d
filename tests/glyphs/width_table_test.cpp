// Width tables on DejaVu Sans, whose letters differ in width: each code takes the width of its
// width character, points take none, and a table is measured once per font.
#include "glyphs/width_table.h"

#include <gtest/gtest.h>

#include "tests/reader/view_fixture.h"

namespace {

using reader_test::ViewTest;

class WidthTableTest : public ViewTest {
  protected:
    // Measures with the font now selected into dc_, so it must be called after SelectArticleFont.
    // With no fit count asked for, the maximum extent of 0 cuts nothing off.
    int Extent(WCHAR unit) {
        SIZE size{0, 0};
        GetTextExtentExPointW(dc_, &unit, 1, 0, nullptr, nullptr, &size);
        return size.cx;
    }
};

struct WidthCase {
    int code;
    WCHAR unit;  // whose width the entry must hold
};

TEST_F(WidthTableTest, EntriesTakeTheirWidthCharacter) {
    struct BaseCases {
        int codeBase;
        std::vector<WidthCase> cases;
    };
    // The letters from code 97 count up from the base: code 108 in base 1488 is 1488 + 11 =
    // 0x05DB. The lower codes follow no such sum: 90 is 0x05DC in base 1488 and 0x00EC in base
    // 128, while 32, 45 and 124 are measured as themselves.
    const BaseCases bases[] = {
        {1488,
         {{16, 0x05DA},
          {17, 0xFB3A},
          {89, 0xFB3C},
          {90, 0x05DC},
          {97, 0x05D0},
          {108, 0x05DB},
          {65, 0xFB2A},
          {32, 0x0020},
          {124, 124},
          {127, 127}}},
        {128, {{16, 0x00EA}, {17, 0x00A7}, {90, 0x00EC}, {97, 0x0080 + 0}, {124, 124}}},
        {224, {{16, 0x00EA}, {97, 0x00E0}, {20, 0x00F8}, {45, 0x002D}}},
    };
    for (const BaseCases& b : bases) {
        ArticleView* view = MakeView({0, 0, 200, 100}, 24, b.codeBase, u"DejaVu Sans");
        SelectArticleFont(view, 1);
        // The loops below index this pointer, so a missing table must end the test here.
        ASSERT_NE(view->ActiveWidths, nullptr);
        for (const WidthCase& c : b.cases) {
            EXPECT_EQ(view->ActiveWidths[c.code - 16], Extent(c.unit))
                << "base " << b.codeBase << " code " << c.code;
        }
        for (int point = 21; point <= 31; ++point) {
            EXPECT_EQ(view->ActiveWidths[point - 16], 0)
                << "base " << b.codeBase << " point " << point;
        }
    }
}

TEST_F(WidthTableTest, LettersOfDifferentWidthsGetDifferentEntries) {
    // Codes 106 and 111 stand for 1488 + 9 = 0x05D9 and 1488 + 14 = 0x05DE.
    ArticleView* view = MakeView({0, 0, 200, 100}, 24, 1488, u"DejaVu Sans");
    SelectArticleFont(view, 1);
    // yod is much narrower than mem in any Hebrew face; the table must show it.
    EXPECT_LT(view->ActiveWidths[106 - 16], view->ActiveWidths[111 - 16]);
}

TEST_F(WidthTableTest, FontOfNoSlotChangesNothing) {
    ArticleView* view = MakeView({0, 0, 200, 100}, 20);
    SelectArticleFont(view, 1);
    std::uint16_t* active = view->ActiveWidths;
    LOGFONTW lf{};
    HFONT stranger = CreateFontIndirectW(&lf);
    // Force is 1 here and in the null call below, so an unchanged pointer comes from the font
    // matching no slot, not from the table being built already.
    BuildWidthTable(view, stranger, 1);
    EXPECT_EQ(view->ActiveWidths, active);
    BuildWidthTable(view, nullptr, 1);
    EXPECT_EQ(view->ActiveWidths, active);
    DeleteObject(stranger);
}

TEST_F(WidthTableTest, BuiltTableIsKeptUntilMarkedOrForced) {
    ArticleView* view = MakeView({0, 0, 200, 100}, 20);
    SelectArticleFont(view, 1);
    FontSlot* slot = view->Fonts;
    // 12 is 20 * 3 / 5 on the synthetic face. The 99 put in its place is a width this face would
    // not give, so it shows whether the table was measured again.
    ASSERT_EQ(slot->WidthTable[97 - 16], 12);
    slot->WidthTable[97 - 16] = 99;
    BuildWidthTable(view, slot->FontHandle, 0);
    EXPECT_EQ(slot->WidthTable[97 - 16], 99) << "a built table is not measured again";
    slot->WidthTable[1] = 0xBAAD;  // either mark alone means not built
    BuildWidthTable(view, slot->FontHandle, 0);
    EXPECT_EQ(slot->WidthTable[97 - 16], 12);
    // The table counts as built again, so this time force alone can bring back 12.
    slot->WidthTable[97 - 16] = 99;
    BuildWidthTable(view, slot->FontHandle, 1);
    EXPECT_EQ(slot->WidthTable[97 - 16], 12) << "force measures again";
}

}  // namespace
