// The program's menu bar as the layer reads it from the compiled resource script: two menus,
// their items in order with their commands and texts, separators, nothing checked or greyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/api.h"
#include "resources/ids.h"

namespace {

// Loads the menu bar from the program's resources and compares it with the expected menus. Each
// menu is first flattened into a list of texts and commands, with separators reduced to one fixed
// form, and the lists are then compared position by position. The bar itself goes through the same
// reading, which yields the two titles.
struct Item {
    std::u16string text;  // empty: a separator
    UINT command;
};

std::vector<Item> ItemsOf(HMENU menu) {
    std::vector<Item> out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        WCHAR text[64] = {};
        // Set up afresh for each item, because the call overwrites cch with the length of the text
        // it found.
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING | MIIM_ID | MIIM_FTYPE | MIIM_STATE;
        info.dwTypeData = text;
        info.cch = 64;
        // TRUE makes i a position rather than a command. The check is non-fatal because a fatal
        // one cannot be used in a function that returns a value.
        EXPECT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info));
        EXPECT_EQ(info.fState, 0u) << "item " << i << " starts checked or greyed";
        const bool separator = (info.fType & MFT_SEPARATOR) != 0;
        out.push_back(Item{separator ? u"" : text, separator ? 0 : info.wID});
    }
    return out;
}

void ExpectItems(HMENU menu, const std::vector<Item>& want) {
    const std::vector<Item> got = ItemsOf(menu);
    // Fatal, so that the loop below cannot index past the end of a shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_TRUE(got[i].text == want[i].text) << "item " << i;
        EXPECT_EQ(got[i].command, want[i].command) << "item " << i;
    }
}

TEST(ProgramMenuBar, LoadsAsTheCommandBarsMenu) {
    HMENU bar = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MENUBAR));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    const std::vector<Item> titles = ItemsOf(bar);
    EXPECT_TRUE(titles[0].text == u"&File");
    EXPECT_TRUE(titles[1].text == u"&Go");
    ExpectItems(GetSubMenu(bar, 0), {{u"&About", IDM_ABOUT},
                                     {u"Check For &Updates", IDM_CHECK_FOR_UPDATES},
                                     {u"&Choose Article", IDM_CHOOSE_ARTICLE},
                                     {u"", 0},
                                     {u"F&ont", IDM_FONT},
                                     {u"Re&verse", IDM_REVERSE},
                                     {u"", 0},
                                     {u"E&xit", IDM_EXIT}});
    // The first item shares its command with one in the other menu, so a command alone does not
    // identify an item.
    ExpectItems(GetSubMenu(bar, 1), {{u"&Index", IDM_CHOOSE_ARTICLE},
                                     {u"&Bookmark", IDM_BOOKMARK},
                                     {u"&Previous Article", IDM_PREVIOUS_ARTICLE},
                                     {u"&Next Article", IDM_NEXT_ARTICLE},
                                     {u"", 0},
                                     {u"&Search", IDM_SEARCH},
                                     {u"Search A&gain", IDM_SEARCH_AGAIN}});
    // The two check marks the program keeps are found by command from the bar itself.
    EXPECT_EQ(CheckMenuItem(bar, IDM_REVERSE, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    // The call returns the earlier state, or -1 when no item has the command, so MF_UNCHECKED
    // proves both that the item exists and that it began unchecked.
    EXPECT_EQ(CheckMenuItem(bar, IDM_BOOKMARK, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    DestroyMenu(bar);
}

}  // namespace
