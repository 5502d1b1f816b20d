// Menu records and the operations on their items: creation, destruction, appending, item state
// (check marks, greying) and GetMenuItemInfoW. The drop-downs are drawn and tracked elsewhere.
#include "platform/menu.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "platform/ui/internal/menu_record.h"

namespace {

// One slot per menu ever made, reused after destruction with a new generation.
struct MenuSlot {
    // Null marks a free slot: NewMenu fills the first such slot it finds, and LiveMenu refuses it.
    std::unique_ptr<MenuRecord> record;
    // Must equal the upper half of a handle for that handle to be live. DestroyTree raises it, so
    // handles given out earlier stop matching.
    std::uint32_t generation = 0;
};

// NewMenu may grow this vector, which invalidates references to slots. The records sit behind
// unique_ptr, so a MenuRecord pointer survives that growth.
std::vector<MenuSlot>& Slots() {
    static std::vector<MenuSlot> slots;
    return slots;
}

// A handle is (generation << 32) | (slot + 1): never null, never a pointer.
HMENU HandleOf(std::size_t slot, std::uint32_t generation) {
    // The + 1 keeps the low half nonzero: slot 2 with generation 1 gives 0x100000003, and LiveMenu
    // subtracts the 1 again.
    const std::uint64_t v = (static_cast<std::uint64_t>(generation) << 32) | (slot + 1);
    return reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(v));
}

// Searches depth first, as Win32 does for MF_BYCOMMAND; depth bounds hand-made cycles.
MenuItem* FindByCommand(MenuRecord* m, UINT id, int depth) {
    if (!m || depth > 16) return nullptr;
    for (MenuItem& it : m->items) {
        // Separators and drop-down items can carry id 0, so neither is matched itself; a search
        // for command 0 would otherwise stop at one of them.
        if (!it.sub && !IsSeparatorItem(it) && it.id == id) return &it;
        if (it.sub) {
            if (MenuItem* found = FindByCommand(LiveMenu(it.sub), id, depth + 1)) return found;
        }
    }
    return nullptr;
}

void DestroyTree(HMENU menu, int depth) {
    MenuRecord* m = LiveMenu(menu);
    if (!m) return;
    const auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(menu));
    MenuSlot& slot = Slots()[(v & 0xFFFFFFFFu) - 1];
    // The slot is emptied and its generation raised before the recursion, so a drop-down that
    // leads back to this menu finds it dead and the walk ends. The local record keeps the items
    // alive for the loop.
    std::unique_ptr<MenuRecord> record = std::move(slot.record);
    ++slot.generation;
    if (depth < 16) {
        // Plain items have a null sub, which LiveMenu rejects, so the call returns at once.
        for (MenuItem& it : record->items) DestroyTree(it.sub, depth + 1);
    }
}

}  // namespace

MenuRecord* LiveMenu(HMENU menu) {
    const auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(menu));
    const std::uint64_t slot = v & 0xFFFFFFFFu;
    auto& slots = Slots();
    // Slot 0 is what a null handle decodes to; the size check keeps an arbitrary value from
    // indexing past the vector.
    if (slot == 0 || slot > slots.size()) return nullptr;
    MenuSlot& s = slots[slot - 1];
    if (!s.record || s.generation != static_cast<std::uint32_t>(v >> 32)) return nullptr;
    return s.record.get();
}

HMENU NewMenu(bool popup) {
    try {
        auto record = std::make_unique<MenuRecord>();
        record->popup = popup;
        auto& slots = Slots();
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (!slots[i].record) {
                slots[i].record = std::move(record);
                return HandleOf(i, slots[i].generation);
            }
        }
        // Generations start at 1; a reused slot instead keeps the number DestroyTree left in it.
        slots.push_back(MenuSlot{std::move(record), 1});
        return HandleOf(slots.size() - 1, 1);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The pointer goes into the menu's item vector, so it must not be kept across an append to that
// menu or its destruction.
MenuItem* FindMenuItem(HMENU menu, UINT item, bool byPosition) {
    MenuRecord* m = LiveMenu(menu);
    if (!m) return nullptr;
    // Positions count in this menu alone, without descending. A -1 passed as UINT becomes a huge
    // number and fails the bound.
    if (byPosition) return item < m->items.size() ? &m->items[item] : nullptr;
    return FindByCommand(m, item, 0);
}

HMENU CreateMenu() {
    return NewMenu(false);
}

HMENU CreatePopupMenu() {
    return NewMenu(true);
}

// A parent item that still names this menu is left as it is; its stale handle simply finds no
// record from then on.
BOOL DestroyMenu(HMENU menu) {
    if (!LiveMenu(menu)) return FALSE;
    DestroyTree(menu, 0);
    return TRUE;
}

BOOL IsMenu(HMENU menu) {
    return LiveMenu(menu) ? TRUE : FALSE;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrSub, LPCWSTR text) {
    MenuRecord* m = LiveMenu(menu);
    if (!m) return FALSE;
    MenuItem it;
    it.state = flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
    if (flags & MF_SEPARATOR) {
        // A separator ignores idOrSub and text, so its id stays 0 and its text empty.
        it.type = MFT_SEPARATOR;
    } else {
        if (text) it.text = text;
        if (flags & MF_POPUP) {
            it.sub = reinterpret_cast<HMENU>(idOrSub);
            // A drop-down belongs to one menu only, and never to itself.
            if (!LiveMenu(it.sub) || it.sub == menu) return FALSE;
        } else {
            it.id = static_cast<UINT>(idOrSub);
        }
    }
    try {
        m->items.push_back(std::move(it));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

// Gives -1 for a dead handle, as distinct from 0 for an empty menu.
int GetMenuItemCount(HMENU menu) {
    MenuRecord* m = LiveMenu(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int pos) {
    MenuRecord* m = LiveMenu(menu);
    if (!m || pos < 0 || static_cast<std::size_t>(pos) >= m->items.size()) return 0xFFFFFFFFu;
    const MenuItem& it = m->items[static_cast<std::size_t>(pos)];
    return it.sub ? 0xFFFFFFFFu : it.id;
}

HMENU GetSubMenu(HMENU menu, int pos) {
    MenuRecord* m = LiveMenu(menu);
    if (!m || pos < 0 || static_cast<std::size_t>(pos) >= m->items.size()) return nullptr;
    return m->items[static_cast<std::size_t>(pos)].sub;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* it = FindMenuItem(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!it) return 0xFFFFFFFFu;
    const DWORD previous = it->state & MF_CHECKED;
    // Only the check bit changes: a greyed item (1) given MF_CHECKED (8) becomes 9, and the call
    // returns 0, its earlier check state.
    it->state = (it->state & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* it = FindMenuItem(menu, item, (flags & MF_BYPOSITION) != 0);
    // -1 means no such item, since 0 is a valid answer: the item was enabled before.
    if (!it) return -1;
    const UINT previous = it->state & (MF_GRAYED | MF_DISABLED);
    it->state = (it->state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(previous);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuItem* it = FindMenuItem(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!it) return 0xFFFFFFFFu;
    UINT state = it->state | (it->type & MFT_SEPARATOR);
    // For a drop-down Win32 puts its item count in the high byte.
    if (MenuRecord* sub = LiveMenu(it->sub)) {
        // The cap keeps the count inside its byte: 3 items give 0x0310 with MF_POPUP, and 300 give
        // 0xFF10.
        state |= MF_POPUP | (static_cast<UINT>(std::min<std::size_t>(sub->items.size(), 255)) << 8);
    }
    return state;
}

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOW* info) {
    if (!info) return FALSE;
    const MenuItem* it = FindMenuItem(menu, item, byPosition != FALSE);
    if (!it) return FALSE;
    // Only the fields the mask asks for are written; the others keep the caller's values.
    const UINT mask = info->fMask;
    if (mask & MIIM_STATE) info->fState = it->state;
    if (mask & MIIM_ID) info->wID = it->id;
    if (mask & MIIM_SUBMENU) info->hSubMenu = it->sub;
    if (mask & MIIM_CHECKMARKS) info->hbmpChecked = info->hbmpUnchecked = nullptr;
    if (mask & (MIIM_FTYPE | MIIM_TYPE)) info->fType = it->type;
    if (mask & MIIM_DATA) info->dwItemData = it->data;
    if (mask & (MIIM_STRING | MIIM_TYPE)) {
        const UINT length = static_cast<UINT>(it->text.size());
        // As Win32: with no buffer (or cch 0) only the length is given; otherwise as much as
        // fits, terminated, and cch the number copied.
        if (info->dwTypeData && info->cch > 0 && !IsSeparatorItem(*it)) {
            // One place is kept for the terminator: "Cancel" with cch 4 copies "Can", and cch
            // comes back as 3.
            const UINT n = std::min(length, info->cch - 1);
            std::copy_n(it->text.data(), n, info->dwTypeData);
            info->dwTypeData[n] = 0;
            info->cch = n;
        } else {
            info->cch = length;
        }
    }
    return TRUE;
}
