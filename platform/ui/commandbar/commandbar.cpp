// The command bar: a child strip across the top of its parent holding, from the left, the
// menu bar's titles, the tool buttons drawn from bitmap strips, and the close box at the right.
// A title opens its drop-down through the menu loop; a button looks pressed while held and
// sends WM_COMMAND when released over it; resting the pointer on a button shows its tooltip.
// Sizes are the handheld's 1x pixels times UiScale, worked out again at every use, so the bar
// follows the screen's scale and its parent's width.
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "platform/commctrl.h"
#include "platform/gdi.h"
#include "platform/gdi/internal/ui_scale.h"
#include "platform/menu.h"
#include "platform/resources.h"
#include "platform/text.h"
#include "platform/ui/internal/classes.h"
#include "platform/ui/internal/menu_record.h"
#include "platform/ui/internal/menu_track.h"
#include "platform/ui/internal/tooltip.h"
#include "platform/window/internal/window_hooks.h"
#include "platform/window/internal/window_record.h"

namespace {

// The bar's private messages.
constexpr UINT kBarMsgOpenByKey = WM_USER + 0x200;  // wParam: VK_F10 or a letter's key
constexpr UINT kBarMsgFitParent = WM_USER + 0x201;

constexpr int kBarHeightPx = 26;
constexpr int kMarginPx = 2;
constexpr int kTitlePaddingPx = 6;
constexpr int kGroupGapPx = 6;  // between the menu bar and the buttons, and for TBSTYLE_SEP
constexpr int kButtonWidthPx =
    22;  // six fit beside the menu bar on a 240-pixel screen with a scroll bar
constexpr int kButtonHeightPx = 22;
constexpr int kCloseBoxPx = 22;
constexpr int kStateSlot = 0;  // the window extra slot holding the state record
constexpr UINT_PTR kHoverTimer = 1;
constexpr UINT kHoverTickMs = 100;
constexpr UINT kToolTipDelayMs = 500;

struct BarImage {
    HBITMAP bitmap;  // one of BarState::bitmaps
    int x;           // the image's column in its strip
    int width, height;
};

struct BarButton {
    int image;
    int command;
    BYTE state;  // TBSTATE_*
    BYTE style;  // TBSTYLE_*
};

// The private state of one command bar, made at WM_NCCREATE, freed at WM_NCDESTROY.
struct BarState {
    HMENU menu = nullptr;          // the menu bar (owned), or null
    WORD menuButton = 0;           // the position it was inserted at
    std::vector<HBITMAP> bitmaps;  // owned: one per CommandBar_AddBitmap
    std::vector<BarImage> images;
    std::vector<BarButton> buttons;
    std::vector<std::u16string> tips;  // TB_SETTOOLTIPS: the menu bar's first when it has one
    bool closeBox = false;
    int hotTitle = -1;           // the title whose drop-down is open
    int pressed = -1;            // the button held down (-1: none; kCloseIndex: the close box)
    bool pressedInside = false;  // the pointer is still on the held button
    int hover = -1;              // the button the pointer rests on
    bool timerRunning = false;
    HWND tip = nullptr;  // the tooltip window, made on first use
};

constexpr int kCloseIndex = 1 << 20;

// Where everything is, in client pixels, for the bar's current width and the screen's scale.
struct BarLayout {
    int scale;
    int height;
    std::vector<RECT> titles;
    std::vector<RECT> buttons;  // empty rectangle: a separator, or no room left
    RECT closeBox;              // empty without adornments
};

BarState* StateOf(HWND bar) {
    WindowRecord* w = LiveWindow(bar);
    if (!w || !w->cls || w->cls->name != CMDBAR_CLASSNAME) return nullptr;
    return reinterpret_cast<BarState*>(GetWindowLongW(bar, kStateSlot));
}

int TextWidth(const std::u16string& text) {
    return UiTextExtent(text.data(), static_cast<int>(text.size()), DT_SINGLELINE).cx;
}

BarLayout LayOut(HWND bar, const BarState* s) {
    BarLayout l;
    const int k = UiScale();
    l.scale = k;
    l.height = kBarHeightPx * k;
    RECT client;
    GetClientRect(bar, &client);
    const int m = kMarginPx * k;
    l.closeBox = RECT{};
    int right = client.right - m;
    if (s->closeBox) {
        l.closeBox = RECT{right - kCloseBoxPx * k, m, right, m + kCloseBoxPx * k};
        right = l.closeBox.left - m;
    }
    int x = m;
    if (MenuRecord* menu = LiveMenu(s->menu)) {
        for (const MenuItem& it : menu->items) {
            const int w = TextWidth(it.text) + 2 * kTitlePaddingPx * k;
            l.titles.push_back(RECT{x, m, x + w, l.height - m});
            x += w;
        }
        x += kGroupGapPx * k;
    }
    for (const BarButton& b : s->buttons) {
        if (b.style & TBSTYLE_SEP) {
            l.buttons.push_back(RECT{});
            x += kGroupGapPx * k;
            continue;
        }
        const int w = kButtonWidthPx * k;
        const bool fits = x + w <= right && !(b.state & TBSTATE_HIDDEN);
        l.buttons.push_back(fits ? RECT{x, m, x + w, m + kButtonHeightPx * k} : RECT{});
        if (fits) x += w;
    }
    return l;
}

// What lies under a client point: a title, a button (its index) or the close box.
enum class Part { None, Title, Button, Close };
Part PartAt(const BarLayout& l, POINT p, int* index) {
    for (std::size_t i = 0; i < l.titles.size(); ++i) {
        if (PtInRect(&l.titles[i], p)) {
            *index = static_cast<int>(i);
            return Part::Title;
        }
    }
    for (std::size_t i = 0; i < l.buttons.size(); ++i) {
        if (PtInRect(&l.buttons[i], p)) {
            *index = static_cast<int>(i);
            return Part::Button;
        }
    }
    if (PtInRect(&l.closeBox, p)) {
        *index = kCloseIndex;
        return Part::Close;
    }
    *index = -1;
    return Part::None;
}

// Keeps the strip across the top of its parent at the height the scale gives.
void FitToParent(HWND bar) {
    HWND parent = GetParent(bar);
    RECT pc;
    if (!parent || !GetClientRect(parent, &pc)) return;
    RECT r;
    GetWindowRect(bar, &r);
    const int height = kBarHeightPx * UiScale();
    if (r.right - r.left != pc.right || r.bottom - r.top != height) {
        SetWindowPos(bar, nullptr, 0, 0, pc.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// ---- painting ----

void DrawImage(HDC dc, const BarImage& img, int x, int y, int k, bool grey) {
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, img.bitmap);
    StretchBlt(dc, x, y, img.width * k, img.height * k, mem, img.x, 0, img.width, img.height,
               SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    // Images are drawn in the standard button colours; where the system colours differ from
    // those, each takes its system colour, as mapped toolbar bitmaps do.
    const struct {
        COLORREF drawn;
        int element;
    } kMapped[] = {{RGB(0, 0, 0), COLOR_BTNTEXT},
                   {RGB(128, 128, 128), COLOR_BTNSHADOW},
                   {RGB(192, 192, 192), COLOR_BTNFACE},
                   {RGB(255, 255, 255), COLOR_BTNHIGHLIGHT}};
    bool mapped = false;
    for (const auto& m : kMapped) mapped |= GetSysColor(m.element) != m.drawn;
    for (int py = 0; mapped && py < img.height * k; ++py) {
        for (int px = 0; px < img.width * k; ++px) {
            const COLORREF c = GetPixel(dc, x + px, y + py);
            for (const auto& m : kMapped) {
                if (c != m.drawn) continue;
                SetPixel(dc, x + px, y + py, GetSysColor(m.element));
                break;
            }
        }
    }
    if (grey) {
        // A disabled button's image is washed with the face colour, every other pixel.
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        for (int py = 0; py < img.height * k; ++py) {
            for (int px = (py / k) % 2 * k; px < img.width * k; px += 2 * k) {
                FillSolid(dc, RECT{x + px, y + py, x + px + k, y + py + 1}, face);
            }
        }
    }
}

// A frame of thickness k; sunken draws it dark on the top and left.
void DrawBevel(HDC dc, const RECT& r, int k, bool sunken) {
    const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF topLeft = sunken ? dark : light, bottomRight = sunken ? light : dark;
    FillSolid(dc, RECT{r.left, r.top, r.right, r.top + k}, topLeft);
    FillSolid(dc, RECT{r.left, r.top, r.left + k, r.bottom}, topLeft);
    FillSolid(dc, RECT{r.left, r.bottom - k, r.right, r.bottom}, bottomRight);
    FillSolid(dc, RECT{r.right - k, r.top, r.right, r.bottom}, bottomRight);
}

void DrawCloseBox(HDC dc, const RECT& r, int k, bool pressed) {
    const COLORREF ink = GetSysColor(pressed ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    FillSolid(dc, r, GetSysColor(COLOR_WINDOWFRAME));
    FillSolid(dc, RECT{r.left + k, r.top + k, r.right - k, r.bottom - k},
              GetSysColor(pressed ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // An X of two diagonals, 2k thick, over the middle 8 x 8 cells.
    const int size = 8 * k;
    const int left = (r.left + r.right - size) / 2, top = (r.top + r.bottom - size) / 2;
    for (int i = 0; i < 8; ++i) {
        const int y = top + i * k;
        FillSolid(dc, RECT{left + i * k, y, left + (i + 1) * k + k, y + k}, ink);
        FillSolid(dc, RECT{left + size - (i + 1) * k - k, y, left + size - i * k, y + k}, ink);
    }
}

void Paint(HWND bar, BarState* s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(bar, &ps);
    const BarLayout l = LayOut(bar, s);
    const int k = l.scale;
    RECT client;
    GetClientRect(bar, &client);
    FillSolid(dc, client, GetSysColor(COLOR_BTNFACE));
    FillSolid(dc, RECT{0, client.bottom - k, client.right, client.bottom},
              GetSysColor(COLOR_WINDOWFRAME));
    HGDIOBJ oldFont = SelectObject(dc, UiFont());
    SetBkMode(dc, TRANSPARENT);
    if (MenuRecord* menu = LiveMenu(s->menu)) {
        for (std::size_t i = 0; i < l.titles.size() && i < menu->items.size(); ++i) {
            const bool hot = static_cast<int>(i) == s->hotTitle;
            RECT r = l.titles[i];
            if (hot) FillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
            const bool grey = (menu->items[i].state & MFS_GRAYED) != 0;
            SetTextColor(dc, GetSysColor(grey  ? COLOR_GRAYTEXT
                                         : hot ? COLOR_HIGHLIGHTTEXT
                                               : COLOR_MENUTEXT));
            DrawTextW(dc, menu->items[i].text.data(), static_cast<int>(menu->items[i].text.size()),
                      &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        }
    }
    for (std::size_t i = 0; i < l.buttons.size() && i < s->buttons.size(); ++i) {
        const RECT& r = l.buttons[i];
        if (IsRectEmpty(&r)) continue;
        const BarButton& b = s->buttons[i];
        const bool down = (static_cast<int>(i) == s->pressed && s->pressedInside) ||
                          (b.state & (TBSTATE_PRESSED | TBSTATE_CHECKED));
        if (down) DrawBevel(dc, r, k, true);
        if (b.image >= 0 && static_cast<std::size_t>(b.image) < s->images.size()) {
            const BarImage& img = s->images[static_cast<std::size_t>(b.image)];
            const int x = (r.left + r.right - img.width * k) / 2 + (down ? k : 0);
            const int y = (r.top + r.bottom - img.height * k) / 2 + (down ? k : 0);
            DrawImage(dc, img, x, y, k, !(b.state & TBSTATE_ENABLED));
        }
    }
    if (!IsRectEmpty(&l.closeBox)) {
        DrawCloseBox(dc, l.closeBox, k, s->pressed == kCloseIndex && s->pressedInside);
    }
    SelectObject(dc, oldFont);
    EndPaint(bar, &ps);
}

// ---- tooltips ----

void StopHover(HWND bar, BarState* s) {
    if (s->timerRunning) KillTimer(bar, kHoverTimer);
    s->timerRunning = false;
    s->hover = -1;
    if (IsWindow(s->tip)) ShowWindow(s->tip, SW_HIDE);
}

const std::u16string* TipOf(const BarState* s, int button) {
    const std::size_t i = static_cast<std::size_t>(button) + (s->menu ? 1 : 0);
    if (button < 0 || i >= s->tips.size() || s->tips[i].empty()) return nullptr;
    return &s->tips[i];
}

// ---- the menu bar, as the menu loop sees it ----

int TitleAtScreen(HWND bar, POINT screenPt) {
    BarState* s = StateOf(bar);
    if (!s) return -1;
    POINT p = screenPt;
    ScreenToClient(bar, &p);
    int index = -1;
    return PartAt(LayOut(bar, s), p, &index) == Part::Title ? index : -1;
}

RECT TitleScreenRect(HWND bar, int index) {
    BarState* s = StateOf(bar);
    if (!s) return RECT{};
    const BarLayout l = LayOut(bar, s);
    if (index < 0 || static_cast<std::size_t>(index) >= l.titles.size()) return RECT{};
    RECT r = l.titles[static_cast<std::size_t>(index)];
    POINT tl{0, 0};
    ClientToScreen(bar, &tl);
    OffsetRect(&r, tl.x, tl.y);
    // The drop-down hangs from the bar's bottom edge.
    r.bottom = tl.y + l.height;
    return r;
}

void SetHotTitle(HWND bar, int index) {
    BarState* s = StateOf(bar);
    if (!s || s->hotTitle == index) return;
    s->hotTitle = index;
    InvalidateRect(bar, nullptr, FALSE);
}

void OpenMenuBar(HWND bar, BarState* s, int title, bool byMouse) {
    if (!LiveMenu(s->menu) || title < 0 || title >= GetMenuItemCount(s->menu)) return;
    StopHover(bar, s);
    const MenuBarHost host{bar, s->menu, TitleAtScreen, TitleScreenRect, SetHotTitle};
    TrackMenuBar(host, title, GetParent(bar), byMouse);
}

// The pointer moved over the bar with no button held.
void Hover(HWND bar, BarState* s, POINT client) {
    int index = -1;
    const Part part = PartAt(LayOut(bar, s), client, &index);
    const int button = part == Part::Button ? index : -1;
    if (button == s->hover) return;
    StopHover(bar, s);
    if (button < 0 || !TipOf(s, button)) return;
    s->hover = button;
    // The first tick comes after the delay; then ticks watch for the pointer leaving.
    s->timerRunning = SetTimer(bar, kHoverTimer, kToolTipDelayMs, nullptr) != 0;
}

// While the pointer rests on a button: shows its tip once the delay has passed, and stops
// when the pointer has gone (it may leave the bar without another message reaching it).
void HoverTick(HWND bar, BarState* s) {
    const BarLayout l = LayOut(bar, s);
    POINT p = Wm().lastMouse;
    ScreenToClient(bar, &p);
    int index = -1;
    if (IsTrackingMenu() || PartAt(l, p, &index) != Part::Button || index != s->hover ||
        Wm().mouseDown) {
        StopHover(bar, s);
        return;
    }
    if (IsWindow(s->tip) && IsWindowVisible(s->tip)) return;
    SetTimer(bar, kHoverTimer, kHoverTickMs, nullptr);
    if (!IsWindow(s->tip)) s->tip = CreateToolTipWindow(bar);
    const std::u16string* text = TipOf(s, s->hover);
    if (!text || !IsWindow(s->tip)) return;
    RECT r = l.buttons[static_cast<std::size_t>(s->hover)];
    POINT at{r.left, l.height + l.scale * 2};
    ClientToScreen(bar, &at);
    ShowToolTip(s->tip, *text, at.x, at.y);
}

// ---- the mouse ----

void ButtonDown(HWND bar, BarState* s, POINT client) {
    StopHover(bar, s);
    int index = -1;
    switch (PartAt(LayOut(bar, s), client, &index)) {
        case Part::Title:
            OpenMenuBar(bar, s, index, true);
            return;
        case Part::Button:
            if (!(s->buttons[static_cast<std::size_t>(index)].state & TBSTATE_ENABLED)) return;
            [[fallthrough]];
        case Part::Close:
            s->pressed = index;
            s->pressedInside = true;
            SetCapture(bar);
            InvalidateRect(bar, nullptr, FALSE);
            return;
        case Part::None:
            return;
    }
}

void PressedMove(HWND bar, BarState* s, POINT client) {
    int index = -1;
    PartAt(LayOut(bar, s), client, &index);
    const bool inside = index == s->pressed;
    if (inside != s->pressedInside) {
        s->pressedInside = inside;
        InvalidateRect(bar, nullptr, FALSE);
    }
}

void ButtonUp(HWND bar, BarState* s) {
    const int pressed = s->pressed;
    const bool inside = s->pressedInside;
    s->pressed = -1;
    s->pressedInside = false;
    if (GetCapture() == bar) ReleaseCapture();
    InvalidateRect(bar, nullptr, FALSE);
    if (pressed < 0 || !inside) return;
    HWND parent = GetParent(bar);
    if (pressed == kCloseIndex) {
        PostMessageW(parent, WM_CLOSE, 0, 0);
        return;
    }
    const int command = s->buttons[static_cast<std::size_t>(pressed)].command;
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), BN_CLICKED),
                 reinterpret_cast<LPARAM>(bar));
}

// ---- toolbar messages ----

LRESULT AddButtons(BarState* s, WPARAM count, LPARAM lParam) {
    const auto* in = reinterpret_cast<const TBBUTTON*>(lParam);
    if (!in || count > 1024) return FALSE;
    try {
        for (WPARAM i = 0; i < count; ++i) {
            s->buttons.push_back(
                BarButton{in[i].iBitmap, in[i].idCommand, in[i].fsState, in[i].fsStyle});
        }
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

LRESULT SetToolTips(BarState* s, WPARAM count, LPARAM lParam) {
    const auto* in = reinterpret_cast<const LPCWSTR*>(lParam);
    if (!in || count > 1024) return FALSE;
    try {
        s->tips.clear();
        for (WPARAM i = 0; i < count; ++i) s->tips.emplace_back(in[i] ? in[i] : u"");
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

BarButton* ButtonByCommand(BarState* s, WPARAM command) {
    for (BarButton& b : s->buttons) {
        if (!(b.style & TBSTYLE_SEP) && static_cast<WPARAM>(b.command) == command) return &b;
    }
    return nullptr;
}

// The title F10 (the first) or a mnemonic key opens; -1 when none.
int MenuBarTitleForKey(HMENU menu, UINT vk) {
    const int n = GetMenuItemCount(menu);
    if (n <= 0) return -1;
    if (vk == VK_F10) return 0;
    MenuRecord* m = LiveMenu(menu);
    for (int i = 0; i < n; ++i) {
        if (MnemonicKey(m->items[static_cast<std::size_t>(i)].text) == vk) return i;
    }
    return -1;
}

// The keyboard's way into the menu bar (Alt+letter and F10 reach DefWindowProcW of the window
// that has the focus): the first visible command bar among topLevel's children whose menu has
// the key opens it, and its menu loop has run by the time this returns.
void OpenCommandBarMenuByKey(HWND topLevel, UINT vk) {
    WindowRecord* top = LiveWindow(topLevel);
    if (!top) return;
    for (WindowRecord* c : std::vector<WindowRecord*>(top->children)) {
        HWND child = c->handle;
        if (StateOf(child) && IsWindowVisible(child) &&
            SendMessageW(child, kBarMsgOpenByKey, vk, 0)) {
            return;
        }
    }
}

// Keeps every command bar among parent's children across parent's client width.
void FitCommandBarsToParent(HWND parent) {
    WindowRecord* p = LiveWindow(parent);
    if (!p) return;
    for (WindowRecord* c : std::vector<WindowRecord*>(p->children)) {
        if (StateOf(c->handle)) FitToParent(c->handle);
    }
}

}  // namespace

LRESULT CommandBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* s = new (std::nothrow) BarState;
        if (!s) return FALSE;
        SetWindowLongW(hwnd, kStateSlot, reinterpret_cast<LONG_PTR>(s));
        return TRUE;
    }
    BarState* s = StateOf(hwnd);
    if (!s) return DefWindowProcW(hwnd, msg, wParam, lParam);
    const POINT client{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (msg) {
        case WM_NCDESTROY:
            DestroyMenu(s->menu);
            for (HBITMAP b : s->bitmaps) DeleteObject(b);
            delete s;
            SetWindowLongW(hwnd, kStateSlot, 0);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            Paint(hwnd, s);
            return 0;
        case WM_LBUTTONDOWN:
            ButtonDown(hwnd, s, client);
            return 0;
        case WM_MOUSEMOVE:
            if (s->pressed >= 0) {
                PressedMove(hwnd, s, client);
            } else if (!(wParam & MK_LBUTTON)) {
                Hover(hwnd, s, client);
            }
            return 0;
        case WM_LBUTTONUP:
            if (s->pressed >= 0) ButtonUp(hwnd, s);
            return 0;
        case WM_CAPTURECHANGED:
            if (s->pressed >= 0 && reinterpret_cast<HWND>(lParam) != hwnd) {
                s->pressed = -1;
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return 0;
        case WM_TIMER:
            if (wParam == kHoverTimer) HoverTick(hwnd, s);
            return 0;
        case TB_ADDBUTTONSW: {
            const LRESULT r = AddButtons(s, wParam, lParam);
            InvalidateRect(hwnd, nullptr, FALSE);
            return r;
        }
        case TB_SETTOOLTIPS:
            return SetToolTips(s, wParam, lParam);
        case TB_BUTTONCOUNT:
            return static_cast<LRESULT>(s->buttons.size());
        case TB_ENABLEBUTTON:
        case TB_ISBUTTONENABLED: {
            BarButton* b = ButtonByCommand(s, wParam);
            if (!b) return FALSE;
            if (msg == TB_ISBUTTONENABLED) return (b->state & TBSTATE_ENABLED) ? TRUE : FALSE;
            b->state = LOWORD(static_cast<std::uintptr_t>(lParam)) ? (b->state | TBSTATE_ENABLED)
                                                                   : (b->state & ~TBSTATE_ENABLED);
            InvalidateRect(hwnd, nullptr, FALSE);
            return TRUE;
        }
        case TB_GETITEMRECT: {
            const BarLayout l = LayOut(hwnd, s);
            auto* out = reinterpret_cast<RECT*>(lParam);
            if (!out || wParam >= l.buttons.size()) return FALSE;
            *out = l.buttons[wParam];
            return TRUE;
        }
        case kBarMsgOpenByKey: {
            const int title = MenuBarTitleForKey(s->menu, static_cast<UINT>(wParam));
            if (title < 0) return FALSE;
            OpenMenuBar(hwnd, s, title, false);
            return TRUE;
        }
        case kBarMsgFitParent:
            FitToParent(hwnd);
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

void HookCommandBarIntoWindowManager() {
    SetKeyMenuHandler(OpenCommandBarMenuByKey);
    SetSizeChangedHandler(FitCommandBarsToParent);
}

void InitCommonControls() {
    RegisterSystemClasses();  // the bar's class is one of the built-in ones
}

HWND CommandBar_Create(HINSTANCE instance, HWND parent, int id) {
    if (!IsWindow(parent)) return nullptr;
    RECT pc;
    GetClientRect(parent, &pc);
    return CreateWindowExW(
        0, CMDBAR_CLASSNAME, u"", WS_CHILD, 0, 0, pc.right, kBarHeightPx * UiScale(), parent,
        reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), instance, nullptr);
}

BOOL CommandBar_InsertMenubar(HWND bar, HINSTANCE instance, WORD menuId, WORD button) {
    BarState* s = StateOf(bar);
    if (!s) return FALSE;
    HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(menuId));
    if (!menu) return FALSE;
    DestroyMenu(s->menu);
    s->menu = menu;
    s->menuButton = button;
    InvalidateRect(bar, nullptr, FALSE);
    return TRUE;
}

int CommandBar_AddBitmap(HWND bar, HINSTANCE instance, int bitmapId, int count, int width,
                         int height) {
    BarState* s = StateOf(bar);
    if (!s || count <= 0 || width <= 0 || height <= 0 || bitmapId < 0 || bitmapId > 0xFFFF) {
        return -1;
    }
    HBITMAP bitmap = LoadBitmapW(instance, MAKEINTRESOURCEW(static_cast<WORD>(bitmapId)));
    if (!bitmap) return -1;
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    // Only whole images that lie inside the strip are taken.
    const int fit = std::min(count, info.bmWidth / width);
    if (fit <= 0 || info.bmHeight < height) {
        DeleteObject(bitmap);
        return -1;
    }
    const int first = static_cast<int>(s->images.size());
    try {
        s->bitmaps.push_back(bitmap);
        for (int i = 0; i < fit; ++i)
            s->images.push_back(BarImage{bitmap, i * width, width, height});
    } catch (const std::bad_alloc&) {
        return -1;
    }
    InvalidateRect(bar, nullptr, FALSE);
    return first;
}

BOOL CommandBar_AddAdornments(HWND bar, DWORD, DWORD) {
    BarState* s = StateOf(bar);
    if (!s) return FALSE;
    s->closeBox = true;
    InvalidateRect(bar, nullptr, FALSE);
    return TRUE;
}

BOOL CommandBar_Show(HWND bar, BOOL show) {
    if (!StateOf(bar)) return FALSE;
    FitToParent(bar);
    ShowWindow(bar, show ? SW_SHOWNA : SW_HIDE);
    return TRUE;
}

BOOL CommandBar_IsVisible(HWND bar) {
    return StateOf(bar) && IsWindowVisible(bar) ? TRUE : FALSE;
}

int CommandBar_Height(HWND bar) {
    // The bar's own shown state: the main window asks from WM_CREATE, before it is itself shown.
    if (!StateOf(bar) || !(GetWindowLongW(bar, GWL_STYLE) & WS_VISIBLE)) return 0;
    RECT r;
    GetWindowRect(bar, &r);
    return r.bottom - r.top;
}

HMENU CommandBar_GetMenu(HWND bar, WORD) {
    BarState* s = StateOf(bar);
    return s ? s->menu : nullptr;
}

int CommandBar_ButtonRects(HWND bar, int* commands, RECT* rects, int max) {
    BarState* s = StateOf(bar);
    if (!s) return 0;
    const BarLayout l = LayOut(bar, s);
    POINT origin{0, 0};
    ClientToScreen(bar, &origin);
    int n = 0;
    for (std::size_t i = 0; i < l.buttons.size(); ++i) {
        if (IsRectEmpty(&l.buttons[i])) continue;
        if (n < max) {
            if (commands) commands[n] = s->buttons[i].command;
            if (rects) {
                rects[n] = l.buttons[i];
                OffsetRect(&rects[n], origin.x, origin.y);
            }
        }
        ++n;
    }
    return n;
}
