// Menu records from templates the resource compiler wrote (menus.rc), item state by command
// and by position, GetMenuItemInfoW, hostile templates, and handles after destruction.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/api.h"

namespace {

constexpr WORD kBarMenu = 500;
constexpr WORD kExMenu = 501;

std::u16string TextOf(HMENU menu, UINT pos) {
    WCHAR buffer[64] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = buffer;
    info.cch = 64;
    if (!GetMenuItemInfoW(menu, pos, TRUE, &info)) return u"<none>";
    return buffer;
}

UINT StateOf(HMENU menu, UINT item, BOOL byPosition) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    if (!GetMenuItemInfoW(menu, item, byPosition, &info)) return 0xFFFFFFFFu;
    return info.fState;
}

std::vector<BYTE> TemplateBytes(WORD id) {
    HRSRC r = FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_MENU);
    if (!r) return {};
    const auto* p = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, r)));
    return std::vector<BYTE>(p, p + SizeofResource(nullptr, r));
}

class MenuFromTemplate : public ::testing::Test {
  protected:
    void SetUp() override {
        menu_ = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kBarMenu));
        ASSERT_NE(menu_, nullptr);
    }
    void TearDown() override { DestroyMenu(menu_); }
    HMENU menu_ = nullptr;
};

TEST_F(MenuFromTemplate, ItemsAsTheScriptWritesThem) {
    ASSERT_EQ(GetMenuItemCount(menu_), 2);
    EXPECT_EQ(TextOf(menu_, 0), u"&File");
    EXPECT_EQ(TextOf(menu_, 1), u"&Go");
    HMENU file = GetSubMenu(menu_, 0);
    ASSERT_NE(file, nullptr);
    struct Row {
        std::u16string text;
        UINT id;  // GetMenuItemID: -1 for a drop-down
        UINT state;
        bool separator;
    };
    const Row rows[] = {
        {u"&Open\tCtrl+O", 201, MFS_ENABLED, false}, {u"", 0, 0, true},
        {u"&Recent", 0xFFFFFFFFu, 0, false},         {u"Re&verse", 202, MFS_CHECKED, false},
        {u"&Gone", 203, MF_GRAYED, false},           {u"E&xit", 204, 0, false},
    };
    ASSERT_EQ(GetMenuItemCount(file), 6);
    for (UINT i = 0; i < 6; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE;
        ASSERT_TRUE(GetMenuItemInfoW(file, i, TRUE, &info));
        EXPECT_EQ((info.fType & MFT_SEPARATOR) != 0, rows[i].separator) << "item " << i;
        EXPECT_EQ(info.fState, rows[i].state) << "item " << i;
        EXPECT_EQ(GetMenuItemID(file, static_cast<int>(i)), rows[i].id) << "item " << i;
        if (!rows[i].separator) {
            EXPECT_EQ(TextOf(file, i), rows[i].text) << "item " << i;
        }
    }
    HMENU recent = GetSubMenu(file, 2);
    ASSERT_EQ(GetMenuItemCount(recent), 2);
    EXPECT_EQ(StateOf(recent, 1, TRUE), MFS_CHECKED);
    EXPECT_EQ(GetSubMenu(file, 0), nullptr);
    EXPECT_EQ(GetSubMenu(file, 6), nullptr);
    EXPECT_EQ(GetSubMenu(file, -1), nullptr);
}

TEST_F(MenuFromTemplate, ByCommandReachesNestedItemsAndTakesTheFirstOfTwins) {
    // 212 is inside File > Recent; the bar's own handle finds it.
    EXPECT_EQ(StateOf(menu_, 212, FALSE), MFS_CHECKED);
    EXPECT_EQ(CheckMenuItem(menu_, 212, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(StateOf(menu_, 212, FALSE), MFS_UNCHECKED);
    // 201 is both File > Open and Go > Index: the first one found, depth first, changes.
    EXPECT_EQ(CheckMenuItem(menu_, 201, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(StateOf(GetSubMenu(menu_, 0), 0, TRUE), MFS_CHECKED);
    EXPECT_EQ(StateOf(GetSubMenu(menu_, 1), 2, TRUE), MFS_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(menu_, 999, MF_BYCOMMAND | MF_CHECKED), 0xFFFFFFFFu);
    EXPECT_FALSE(GetMenuItemInfoW(menu_, 999, FALSE, nullptr));
}

TEST_F(MenuFromTemplate, CheckAndEnableKeepEachOther) {
    HMENU file = GetSubMenu(menu_, 0);
    EXPECT_EQ(EnableMenuItem(menu_, 202, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    // The state keeps the bits as given: MF_GRAYED is one of MFS_GRAYED's two.
    EXPECT_EQ(StateOf(file, 3, TRUE), MFS_CHECKED | MF_GRAYED);
    EXPECT_EQ(CheckMenuItem(file, 3, MF_BYPOSITION | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(StateOf(file, 3, TRUE), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(file, 3, MF_BYPOSITION | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(StateOf(file, 3, TRUE), MFS_ENABLED);
    EXPECT_EQ(EnableMenuItem(file, 40, MF_BYPOSITION | MF_ENABLED), -1);
}

TEST(MenuInfo, StringLengthAndCopyAsWin32) {
    HMENU popup = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(popup, MF_STRING, 7, u"Seven"));
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING | MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfoW(popup, 0, TRUE, &info));  // no buffer: the length only
    EXPECT_EQ(info.cch, 5u);
    EXPECT_EQ(info.wID, 7u);
    WCHAR small[4] = {u'x', u'x', u'x', u'x'};
    info.dwTypeData = small;
    info.cch = 4;
    ASSERT_TRUE(GetMenuItemInfoW(popup, 0, TRUE, &info));
    EXPECT_EQ(std::u16string(small), u"Sev");
    EXPECT_EQ(info.cch, 3u);
    DestroyMenu(popup);
}

TEST(MenuTemplateEx, TypesStatesAndSeparators) {
    HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(kExMenu));
    ASSERT_NE(menu, nullptr);
    HMENU ex = GetSubMenu(menu, 0);
    ASSERT_EQ(GetMenuItemCount(ex), 3);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfoW(ex, 0, TRUE, &info));
    EXPECT_EQ(info.fType, MFT_RADIOCHECK);
    EXPECT_EQ(info.fState, MFS_CHECKED);
    EXPECT_EQ(info.wID, 401u);
    ASSERT_TRUE(GetMenuItemInfoW(ex, 1, TRUE, &info));
    EXPECT_EQ(info.fType, MFT_SEPARATOR);
    EXPECT_EQ(TextOf(ex, 2), u"&Plain");
    DestroyMenu(menu);
}

// Every prefix of a real template is refused or read, never read past; so is every one-byte
// change of it. (The fuzz target goes further.)
TEST(MenuTemplateHostile, TruncationsAndFlippedBytes) {
    for (WORD id : {kBarMenu, kExMenu}) {
        const std::vector<BYTE> whole = TemplateBytes(id);
        ASSERT_FALSE(whole.empty());
        for (std::size_t n = 0; n < whole.size(); ++n) {
            // A copy of exactly n bytes, so a read past the end is a sanitizer error.
            std::vector<BYTE> cut(whole.begin(), whole.begin() + static_cast<long>(n));
            HMENU m = LoadMenuIndirectSized(cut.data(), cut.size());
            if (m) DestroyMenu(m);
            // The last item of the top level ends the template: nothing shorter is whole.
            EXPECT_EQ(m, nullptr) << "menu " << id << " cut to " << n << " bytes";
        }
        for (std::size_t i = 0; i < whole.size(); ++i) {
            for (BYTE flip : {BYTE{0x80}, BYTE{0x10}, BYTE{0xFF}}) {
                std::vector<BYTE> bad = whole;
                bad[i] ^= flip;
                if (HMENU m = LoadMenuIndirectSized(bad.data(), bad.size())) DestroyMenu(m);
            }
        }
    }
}

TEST(MenuTemplateHostile, BadHeadersEndlessLevelsAndDepth) {
    // Version 2 does not exist; a header that skips past the end; no MF_END anywhere.
    const WORD version2[] = {2, 0, 0x80, 1, 'a', 0};
    const WORD skipTooFar[] = {0, 100, 0x80, 1, 'a', 0};
    const WORD noEnd[] = {0, 0, 0, 1, 'a', 0, 0, 2, 'b', 0};
    EXPECT_EQ(LoadMenuIndirectSized(version2, sizeof version2), nullptr);
    EXPECT_EQ(LoadMenuIndirectSized(skipTooFar, sizeof skipTooFar), nullptr);
    EXPECT_EQ(LoadMenuIndirectSized(noEnd, sizeof noEnd), nullptr);
    EXPECT_EQ(LoadMenuIndirectSized(nullptr, 100), nullptr);
    // Drop-downs nested far deeper than any menu: refused, whatever the stack would allow.
    std::vector<WORD> deep = {0, 0};
    for (int i = 0; i < 5000; ++i) deep.insert(deep.end(), {0x10 | 0x80, 'x', 0});
    deep.insert(deep.end(), {0x80, 1, 'y', 0});
    EXPECT_EQ(LoadMenuIndirectSized(deep.data(), deep.size() * 2), nullptr);
    // Eight levels are still a menu.
    std::vector<WORD> eight = {0, 0};
    for (int i = 0; i < 7; ++i) eight.insert(eight.end(), {0x10 | 0x80, 'x', 0});
    eight.insert(eight.end(), {0x80, 1, 'y', 0});
    HMENU m = LoadMenuIndirectSized(eight.data(), eight.size() * 2);
    ASSERT_NE(m, nullptr);
    HMENU inner = m;
    for (int i = 0; i < 7; ++i) inner = GetSubMenu(inner, 0);
    EXPECT_EQ(GetMenuItemID(inner, 0), 1u);
    DestroyMenu(m);
}

TEST(MenuHandles, DestroyedHandlesFindNothingEvenAfterReuse) {
    HMENU bar = LoadMenuW(nullptr, MAKEINTRESOURCEW(kBarMenu));
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_TRUE(IsMenu(file));
    ASSERT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_FALSE(IsMenu(file));       // drop-downs go with their menu
    HMENU fresh = CreatePopupMenu();  // may take a freed slot
    EXPECT_NE(fresh, bar);
    EXPECT_NE(fresh, file);
    EXPECT_EQ(GetMenuItemCount(bar), -1);
    EXPECT_EQ(CheckMenuItem(file, 202, MF_BYCOMMAND | MF_CHECKED), 0xFFFFFFFFu);
    EXPECT_FALSE(DestroyMenu(bar));
    EXPECT_FALSE(AppendMenuW(fresh, MF_POPUP, reinterpret_cast<UINT_PTR>(fresh), u"self"));
    DestroyMenu(fresh);
}

}  // namespace
