// The records behind HMENU, shared by the files of platform/ui/menus/ and the command bar: a menu
// is a list of items, a drop-down item owns the menu it opens. Handles are slot numbers with a
// generation, so a destroyed menu's handle finds nothing even after its slot is reused.
#pragma once

#include <string>
#include <vector>

#include "platform/menu.h"
#include "platform/types.h"

struct MenuItem {
    UINT type = 0;   // MFT_SEPARATOR, MFT_RADIOCHECK
    UINT state = 0;  // MFS_CHECKED, MFS_GRAYED bits
    UINT id = 0;     // the command; 0 for separators and drop-downs from templates
    std::u16string text;
    HMENU sub = nullptr;  // owned: destroyed with this menu
    UINT_PTR data = 0;    // MIIM_DATA
};

struct MenuRecord {
    std::vector<MenuItem> items;
    bool popup = false;  // made by CreatePopupMenu (or a drop-down of a template)
};

// The record of a live menu, or null.
MenuRecord* LiveMenu(HMENU menu);
// A new empty menu's handle (null when memory runs out).
HMENU NewMenu(bool popup);

// The item an MF_BYCOMMAND / MF_BYPOSITION reference names, searching drop-downs by command;
// null when none does.
MenuItem* FindMenuItem(HMENU menu, UINT item, bool byPosition);

inline bool IsSeparatorItem(const MenuItem& it) {
    return (it.type & MFT_SEPARATOR) != 0;
}
// Whether choosing the item does something: not a separator, not greyed.
inline bool IsChoosableItem(const MenuItem& it) {
    return !IsSeparatorItem(it) && !(it.state & MFS_GRAYED);
}

// The key an item's text names with "&" (upper-cased ASCII, as a virtual-key code), 0 when
// none; "&&" is a literal ampersand.
inline UINT MnemonicKey(const std::u16string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        const char16_t c = text[i + 1];
        if (c == u'&') {
            ++i;
            continue;
        }
        if (c >= u'a' && c <= u'z') return static_cast<UINT>(c - u'a' + u'A');
        return (c < 0x80) ? static_cast<UINT>(c) : 0;
    }
    return 0;
}
