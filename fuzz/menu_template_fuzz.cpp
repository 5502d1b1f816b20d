// Feeds arbitrary bytes to the MENU and MENUEX template reader. Beyond not reading outside the
// input (the sanitizers watch), a menu it accepts must hold no more items than the bytes can
// describe, and every operation on it must work and free everything.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/menu.h"

namespace {

constexpr std::size_t kSmallestItem = 4;  // a flags word and an empty text

std::size_t Walk(HMENU menu, int depth) {
    if (depth > 16) std::abort();  // deeper than the reader allows
    const int n = GetMenuItemCount(menu);
    std::size_t items = n > 0 ? static_cast<std::size_t>(n) : 0;
    for (int i = 0; i < n; ++i) {
        WCHAR text[16];
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_FTYPE | MIIM_STRING | MIIM_SUBMENU;
        info.dwTypeData = text;
        info.cch = 16;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) std::abort();
        if (info.hSubMenu) items += Walk(info.hSubMenu, depth + 1);
        CheckMenuItem(menu, info.wID, MF_BYCOMMAND | MF_CHECKED);
    }
    return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly size bytes, so a read past the end is caught.
    std::vector<std::uint8_t> copy(data, data + size);
    HMENU menu = LoadMenuIndirectSized(copy.data(), copy.size());
    if (!menu) return 0;
    if (Walk(menu, 0) * kSmallestItem > size) std::abort();
    if (!DestroyMenu(menu)) std::abort();
    return 0;
}
