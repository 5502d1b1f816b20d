// The menu loop: while drop-downs are open it takes every key and mouse message from the queue
// itself (the mouse captured, so a click anywhere comes here), and dispatches everything else,
// so windows still paint and timers still run. Arrows, Enter, Escape and mnemonics work the
// drop-downs; a click outside them closes them; a choice is posted to the owner as WM_COMMAND
// once every drop-down is gone.
#include "platform/ui/internal/menu_track.h"

#include <algorithm>
#include <vector>

#include "platform/menu.h"
#include "platform/ui/internal/classes.h"
#include "platform/ui/internal/menu_popup.h"
#include "platform/ui/internal/menu_record.h"
#include "platform/window.h"
#include "platform/window/internal/window_hooks.h"
#include "platform/window/internal/window_record.h"

namespace {

struct OpenLevel {
    HMENU menu;
    HWND window;
};

// The one menu being tracked.
struct Tracker {
    HWND owner = nullptr;  // gets the WM_COMMAND
    UINT flags = 0;        // TPM_*
    const MenuBarHost* bar = nullptr;
    int barIndex = -1;              // the open title
    std::vector<OpenLevel> levels;  // open drop-downs, outermost first
    HWND activeAtStart = nullptr;   // another window activated (a dialog) cancels
    bool pressOnTitle = false;      // the button went down on the open title
    bool done = false;
    UINT chosen = 0;  // the command chosen; 0 when cancelled
};

Tracker* gTracker = nullptr;

bool IsKeyMessage(UINT msg) {
    return msg >= WM_KEYFIRST && msg <= WM_KEYLAST;
}

bool IsMouseMessage(UINT msg) {
    return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) ||
           (msg >= WM_NCMOUSEMOVE && msg <= WM_NCLBUTTONDBLCLK);
}

// A mouse message's point on the screen: client messages carry client coordinates of their
// window, non-client ones and the wheel screen coordinates.
POINT ScreenPointOf(const MSG& m) {
    POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
    if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST && m.message != WM_MOUSEWHEEL &&
        m.hwnd) {
        ClientToScreen(m.hwnd, &p);
    }
    return p;
}

MenuRecord* LevelMenu(const Tracker& t, std::size_t level) {
    return level < t.levels.size() ? LiveMenu(t.levels[level].menu) : nullptr;
}

void CloseLevelsFrom(Tracker& t, std::size_t level) {
    while (t.levels.size() > level) {
        DestroyWindow(t.levels.back().window);
        t.levels.pop_back();
    }
}

// Places a drop-down of size w x h at (x, y) on the screen, flipped above or left of exclude
// when it would run off the bottom or right, and kept inside the screen.
POINT PlaceOnScreen(int x, int y, int w, int h, const RECT& exclude, bool beside) {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    if (x + w > sw) x = beside ? exclude.left - w : sw - w;
    if (y + h > sh) y = beside ? sh - h : exclude.top - h;
    if (y < 0 && !beside) y = std::max(0, sh - h);
    return POINT{std::clamp(x, 0, std::max(0, sw - w)), std::clamp(y, 0, std::max(0, sh - h))};
}

// The height a drop-down may have: below or above a strip it must keep clear of (a menu bar's
// title), whichever is taller, else the whole screen; a longer one scrolls.
int RoomFor(const RECT& exclude, bool beside) {
    const int sh = GetSystemMetrics(SM_CYSCREEN);
    if (beside || exclude.bottom <= exclude.top) return sh;
    return std::clamp(std::max(sh - exclude.bottom, exclude.top), 1, sh);
}

// Opens menu as the next level at (x, y), clear of exclude; false when it cannot be made.
bool OpenLevelAt(Tracker& t, HMENU menu, int x, int y, const RECT& exclude, bool beside) {
    MenuRecord* m = LiveMenu(menu);
    if (!m) return false;
    SendMessageW(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                 static_cast<LPARAM>(t.levels.size()));
    if (t.done || !LiveMenu(menu)) return false;
    HWND w = CreateMenuPopupWindow(menu, t.owner, RoomFor(exclude, beside));
    if (!w) return false;
    RECT wr;
    GetWindowRect(w, &wr);
    const POINT at = PlaceOnScreen(x, y, wr.right - wr.left, wr.bottom - wr.top, exclude, beside);
    SetWindowPos(w, HWND_TOP, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(w, SW_SHOWNA);
    t.levels.push_back(OpenLevel{menu, w});
    return true;
}

// Opens the drop-down of item index of the deepest level, beside it.
bool OpenSubmenu(Tracker& t, int index) {
    if (t.levels.empty()) return false;
    MenuRecord* m = LevelMenu(t, t.levels.size() - 1);
    if (!m || index < 0 || static_cast<std::size_t>(index) >= m->items.size()) return false;
    HMENU sub = m->items[static_cast<std::size_t>(index)].sub;
    if (!LiveMenu(sub)) return false;
    const RECT row = PopupItemScreenRect(t.levels.back().window, index);
    RECT frame;
    GetWindowRect(t.levels.back().window, &frame);
    const RECT exclude{frame.left, row.top, frame.right, row.bottom};
    return OpenLevelAt(t, sub, frame.right, row.top, exclude, true);
}

void OpenBarTitle(Tracker& t, int index) {
    CloseLevelsFrom(t, 0);
    t.barIndex = index;
    t.bar->setHot(t.bar->bar, index);
    HMENU sub = GetSubMenu(t.bar->menu, index);
    if (!sub) return;  // a command on the bar itself: Enter chooses it
    const RECT title = t.bar->titleRect(t.bar->bar, index);
    OpenLevelAt(t, sub, title.left, title.bottom, title, false);
}

void Choose(Tracker& t, UINT id) {
    t.chosen = id;
    t.done = true;
}

void Cancel(Tracker& t) {
    t.chosen = 0;
    t.done = true;
}

// Chooses item index of level, or opens its drop-down.
void Activate(Tracker& t, std::size_t level, int index) {
    MenuRecord* m = LevelMenu(t, level);
    if (!m || index < 0 || static_cast<std::size_t>(index) >= m->items.size()) return;
    const MenuItem& it = m->items[static_cast<std::size_t>(index)];
    if (!IsChoosableItem(it)) return;
    if (it.sub) {
        CloseLevelsFrom(t, level + 1);
        if (OpenSubmenu(t, index)) SetPopupSelection(t.levels.back().window, 0);
        return;
    }
    Choose(t, it.id);
}

// The next item of the deepest level in direction step (+1, -1), skipping separators, wrapping.
void MoveSelection(Tracker& t, int step) {
    MenuRecord* m = LevelMenu(t, t.levels.size() - 1);
    if (!m || m->items.empty()) return;
    HWND w = t.levels.back().window;
    const int n = static_cast<int>(m->items.size());
    int i = PopupSelection(w);
    if (i < 0) i = step > 0 ? -1 : n;
    for (int tries = 0; tries < n; ++tries) {
        i = (i + step + n) % n;
        if (!IsSeparatorItem(m->items[static_cast<std::size_t>(i)])) {
            SetPopupSelection(w, i);
            return;
        }
    }
}

void StepBarTitle(Tracker& t, int step) {
    const int n = GetMenuItemCount(t.bar->menu);
    if (n <= 0) return;
    OpenBarTitle(t, (t.barIndex + step + n) % n);
    if (!t.levels.empty()) SetPopupSelection(t.levels.back().window, 0);
}

// Items of the deepest level whose mnemonic is vk: a single one is activated, several are
// stepped through. Gives whether any matched.
bool Mnemonic(Tracker& t, UINT vk) {
    if (t.levels.empty()) return false;
    MenuRecord* m = LevelMenu(t, t.levels.size() - 1);
    if (!m) return false;
    std::vector<int> matches;
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        if (!IsSeparatorItem(m->items[i]) && MnemonicKey(m->items[i].text) == vk) {
            matches.push_back(static_cast<int>(i));
        }
    }
    if (matches.empty()) return false;
    if (matches.size() == 1) {
        SetPopupSelection(t.levels.back().window, matches[0]);
        Activate(t, t.levels.size() - 1, matches[0]);
        return true;
    }
    const int current = PopupSelection(t.levels.back().window);
    auto next = std::upper_bound(matches.begin(), matches.end(), current);
    SetPopupSelection(t.levels.back().window, next == matches.end() ? matches[0] : *next);
    return true;
}

// A bar title whose mnemonic is vk, or -1.
int BarTitleFor(const Tracker& t, UINT vk) {
    if (!t.bar) return -1;
    MenuRecord* bar = LiveMenu(t.bar->menu);
    for (std::size_t i = 0; bar && i < bar->items.size(); ++i) {
        if (MnemonicKey(bar->items[i].text) == vk) return static_cast<int>(i);
    }
    return -1;
}

void HandleKey(Tracker& t, UINT vk) {
    const bool inSubmenu = t.levels.size() > 1;
    switch (vk) {
        case VK_ESCAPE:
            if (inSubmenu) {
                CloseLevelsFrom(t, t.levels.size() - 1);
            } else {
                Cancel(t);
            }
            return;
        case VK_MENU:
        case VK_F10:  // toggles the menu bar
            Cancel(t);
            return;
        case VK_UP:
        case VK_DOWN:
            if (t.levels.empty()) {
                if (t.bar) OpenBarTitle(t, t.barIndex);
                if (!t.levels.empty()) SetPopupSelection(t.levels.back().window, 0);
                return;
            }
            MoveSelection(t, vk == VK_DOWN ? 1 : -1);
            return;
        case VK_LEFT:
            if (inSubmenu) {
                CloseLevelsFrom(t, t.levels.size() - 1);
            } else if (t.bar) {
                StepBarTitle(t, -1);
            }
            return;
        case VK_RIGHT: {
            if (!t.levels.empty()) {
                MenuRecord* m = LevelMenu(t, t.levels.size() - 1);
                const int sel = PopupSelection(t.levels.back().window);
                if (m && sel >= 0 && static_cast<std::size_t>(sel) < m->items.size() &&
                    m->items[static_cast<std::size_t>(sel)].sub) {
                    Activate(t, t.levels.size() - 1, sel);
                    return;
                }
            }
            if (t.bar) StepBarTitle(t, 1);
            return;
        }
        case VK_RETURN:
        case VK_SPACE:
            if (t.levels.empty()) {
                // An open bar title that is a command of its own.
                if (t.bar) {
                    MenuItem* it = FindMenuItem(t.bar->menu, static_cast<UINT>(t.barIndex), true);
                    if (it && !it->sub && IsChoosableItem(*it)) Choose(t, it->id);
                }
                return;
            }
            Activate(t, t.levels.size() - 1, PopupSelection(t.levels.back().window));
            return;
        default:
            break;
    }
    const bool letter = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
    if (!letter || Mnemonic(t, vk)) return;
    const int title = BarTitleFor(t, vk);
    if (title >= 0) {
        OpenBarTitle(t, title);
        if (!t.levels.empty()) SetPopupSelection(t.levels.back().window, 0);
    }
}

// The open level and item under a screen point; false when the point is on no drop-down.
bool LevelAt(const Tracker& t, POINT p, std::size_t* level, int* item) {
    for (std::size_t i = t.levels.size(); i-- > 0;) {
        RECT r;
        GetWindowRect(t.levels[i].window, &r);
        if (PtInRect(&r, p)) {
            *level = i;
            *item = PopupItemAt(t.levels[i].window, p);
            return true;
        }
    }
    return false;
}

// The pointer over item of level: it is highlighted, deeper drop-downs that are not its own
// close, and its own drop-down opens.
void HoverItem(Tracker& t, std::size_t level, int item) {
    HWND w = t.levels[level].window;
    const bool ownOpen = level + 1 < t.levels.size() && PopupSelection(w) == item;
    if (!ownOpen) CloseLevelsFrom(t, level + 1);
    SetPopupSelection(w, item);
    MenuRecord* m = LevelMenu(t, level);
    if (!ownOpen && m && item >= 0 && static_cast<std::size_t>(item) < m->items.size() &&
        m->items[static_cast<std::size_t>(item)].sub &&
        IsChoosableItem(m->items[static_cast<std::size_t>(item)])) {
        OpenSubmenu(t, item);
    }
}

void HandleMouse(Tracker& t, const MSG& m) {
    const POINT p = ScreenPointOf(m);
    std::size_t level = 0;
    int item = -1;
    const bool onMenu = LevelAt(t, p, &level, &item);
    const int title = (!onMenu && t.bar) ? t.bar->titleAt(t.bar->bar, p) : -1;
    if (m.message == WM_MOUSEWHEEL) {
        // The drop-down under the pointer, else the innermost, scrolls; the ones it opened
        // would no longer sit beside their items.
        if (!onMenu) level = t.levels.empty() ? 0 : t.levels.size() - 1;
        if (level < t.levels.size() &&
            ScrollPopupByWheel(t.levels[level].window, GET_WHEEL_DELTA_WPARAM(m.wParam))) {
            CloseLevelsFrom(t, level + 1);
        }
        return;
    }
    // A long drop-down scrolls while the pointer rests on one of its arrow strips.
    const bool pressed = m.message == WM_LBUTTONDOWN || m.message == WM_NCLBUTTONDOWN;
    for (std::size_t i = 0; i < t.levels.size(); ++i) {
        if (!onMenu || i != level) StopPopupScroll(t.levels[i].window);
    }
    if (onMenu && PopupPointerAt(t.levels[level].window, p, pressed)) {
        CloseLevelsFrom(t, level + 1);
        return;
    }
    switch (m.message) {
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
            if (onMenu && item >= 0) {
                HoverItem(t, level, item);
            } else if (title >= 0 && title != t.barIndex) {
                OpenBarTitle(t, title);
            }
            return;
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_RBUTTONDOWN:
            if (onMenu) {
                if (item >= 0) HoverItem(t, level, item);
            } else if (title >= 0) {
                if (title == t.barIndex) {
                    Cancel(t);  // a second click on the open title closes it
                } else {
                    OpenBarTitle(t, title);
                    t.pressOnTitle = true;
                }
            } else {
                Cancel(t);  // a click outside closes the menu and goes nowhere else
            }
            return;
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP:
        case WM_RBUTTONUP:
            if (m.message == WM_RBUTTONUP && !(t.flags & TPM_RIGHTBUTTON)) return;
            if (onMenu && item >= 0) {
                MenuRecord* menu = LevelMenu(t, level);
                if (menu && static_cast<std::size_t>(item) < menu->items.size() &&
                    !menu->items[static_cast<std::size_t>(item)].sub) {
                    Activate(t, level, item);
                }
            } else if (title >= 0 && title == t.barIndex && t.pressOnTitle) {
                t.pressOnTitle = false;  // the press that opened it: stay open
            }
            return;
        default:
            return;
    }
}

// Runs the loop until the menu closes; gives the command chosen (0: none).
UINT RunLoop(Tracker& t) {
    gTracker = &t;
    SetCapture(t.owner);
    while (!t.done) {
        MSG m;
        if (!GetMessageW(&m, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(m.wParam));  // for the loop outside
            Cancel(t);
            break;
        }
        if (IsKeyMessage(m.message)) {
            if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
                HandleKey(t, static_cast<UINT>(m.wParam));
            }
        } else if (IsMouseMessage(m.message)) {
            HandleMouse(t, m);
        } else {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        if (!IsWindow(t.owner) || GetActiveWindow() != t.activeAtStart ||
            (t.bar && !IsWindow(t.bar->bar))) {
            Cancel(t);
        }
    }
    CloseLevelsFrom(t, 0);
    if (t.bar && IsWindow(t.bar->bar)) t.bar->setHot(t.bar->bar, -1);
    if (GetCapture() == t.owner) ReleaseCapture();
    gTracker = nullptr;
    return t.chosen;
}

void PostChoice(const Tracker& t, UINT id) {
    if (id != 0 && IsWindow(t.owner)) {
        PostMessageW(t.owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
    }
}

}  // namespace

bool IsTrackingMenu() {
    return gTracker != nullptr;
}

BOOL EndMenu() {
    if (!gTracker) return FALSE;
    // The drop-downs and the capture go now: EndMenu may come from inside a nested loop (a
    // dialog opening) that runs long before the menu loop looks at its state again.
    Tracker& t = *gTracker;
    Cancel(t);
    CloseLevelsFrom(t, 0);
    if (t.bar && IsWindow(t.bar->bar)) t.bar->setHot(t.bar->bar, -1);
    if (GetCapture() == t.owner) ReleaseCapture();
    return TRUE;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params) {
    if (gTracker || !LiveMenu(menu) || !IsWindow(owner)) return FALSE;
    Tracker t;
    t.owner = owner;
    t.flags = flags;
    t.activeAtStart = GetActiveWindow();
    const RECT exclude = params ? params->rcExclude : RECT{x, y, x, y};
    // Build the drop-down first: its size decides where the alignment flags put it.
    if (!OpenLevelAt(t, menu, x, y, exclude, false)) return FALSE;
    RECT wr;
    GetWindowRect(t.levels[0].window, &wr);
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    int left = x, top = y;
    if (flags & TPM_RIGHTALIGN) left = x - w;
    if (flags & TPM_CENTERALIGN) left = x - w / 2;
    if (flags & TPM_BOTTOMALIGN) top = y - h;
    if (flags & TPM_VCENTERALIGN) top = y - h / 2;
    const POINT at = PlaceOnScreen(left, top, w, h, exclude, false);
    SetWindowPos(t.levels[0].window, HWND_TOP, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    const UINT chosen = RunLoop(t);
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (!(flags & TPM_NONOTIFY)) PostChoice(t, chosen);
    return TRUE;
}

void TrackMenuBar(const MenuBarHost& host, int index, HWND owner, bool byMouse) {
    if (gTracker || !LiveMenu(host.menu) || !IsWindow(owner)) return;
    Tracker t;
    t.owner = owner;
    t.bar = &host;
    t.activeAtStart = GetActiveWindow();
    t.pressOnTitle = byMouse;
    OpenBarTitle(t, index);
    if (!byMouse && !t.levels.empty()) SetPopupSelection(t.levels.back().window, 0);
    PostChoice(t, RunLoop(t));
}

void HookMenusIntoWindowManager() {
    // As Win32's DefWindowProcW: WM_CANCELMODE ends a menu being tracked, as Escape would.
    SetCancelModeHandler([] { EndMenu(); });
}
