// The main window procedure: the reader view's creation, size and painting, and keys, the
// scroll bar and taps turned into movements of the view. Work lives in named helpers.
#include "shell/main_window.h"

#include <algorithm>

#include "content/article_store.h"
#include "dialogs/about_dialog.h"
#include "dialogs/font_dialog.h"
#include "index/choose_section.h"
#include "platform/api.h"
#include "reader/article_view.h"
#include "reader/layout.h"
#include "reader/paint.h"
#include "reader/place.h"
#include "reader/scroll.h"
#include "resources/ids.h"
#include "search/search_again.h"
#include "shell/commands.h"
#include "shell/settings.h"
#include "shell/view_options.h"
#include "state/app_state.h"

namespace {

constexpr int kInitialLines = 100;
constexpr UINT kUpperPositionFlags = 0xFFFF0000;

// Rows a paging key moves: half a page or a page less one row, by KeyPageField, at least one.
int KeyPage(const ArticleView* view) {
    return PageStep(view->PaintedRows, gApp.Flags & KeyPageField, KeyPageHalfA, KeyPageHalfB);
}

void ScrollAndSync(HWND window, int delta) {
    ScrollRows(gApp.View, delta, true, true);
    SyncScrollBar(window);
}

// Keys held with Ctrl (and Shift) that give a command, beside the handheld's keys below. The
// zoom keys take Shift either way, since '+' is a shifted key on many layouts.
enum class ShiftKey { Up, Down, Either };
struct CommandKey {
    UINT key;
    bool control;
    ShiftKey shift;
    WORD command;
};
constexpr CommandKey kCommandKeys[] = {
    {'F', true, ShiftKey::Up, IDM_SEARCH},
    {VK_F3, false, ShiftKey::Up, IDM_SEARCH_AGAIN},
    {'D', true, ShiftKey::Up, IDM_BOOKMARK},
    {'I', true, ShiftKey::Up, IDM_CHOOSE_ARTICLE},
    {'Q', true, ShiftKey::Up, IDM_EXIT},
    {'P', true, ShiftKey::Up, IDM_POINTS},
    {'N', true, ShiftKey::Down, IDM_THEME},
    {VK_OEM_PLUS, true, ShiftKey::Either, IDM_ZOOM_IN},
    {VK_ADD, true, ShiftKey::Either, IDM_ZOOM_IN},
    {VK_OEM_MINUS, true, ShiftKey::Either, IDM_ZOOM_OUT},
    {VK_SUBTRACT, true, ShiftKey::Either, IDM_ZOOM_OUT},
    {'0', true, ShiftKey::Up, IDM_ZOOM_RESET},
    {VK_NUMPAD0, true, ShiftKey::Up, IDM_ZOOM_RESET},
};

// The command of a key with the modifiers held now, or 0.
WORD CommandOfKey(WPARAM key) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    for (const CommandKey& k : kCommandKeys) {
        if (k.key == key && k.control == control &&
            (k.shift == ShiftKey::Either || (k.shift == ShiftKey::Down) == shift)) {
            return k.command;
        }
    }
    return 0;
}

LRESULT OnKeyDown(HWND window, WPARAM key) {
    ArticleView* view = gApp.View;
    if (const WORD command = CommandOfKey(key)) {
        DispatchCommand(window, command, 0);
        return 0;
    }
    switch (key) {
        case VK_RETURN:
            if (gApp.SearchString[0] != 0) SearchAgain(window);
            return 0;
        case VK_PRIOR:
        case VK_UP:
            if (view) ScrollAndSync(window, -KeyPage(view));
            return 0;
        case VK_NEXT:
        case VK_DOWN:
            if (view) ScrollAndSync(window, KeyPage(view));
            return 0;
        // Keys a desktop reader answers besides the handheld's: Home and End to the start and to
        // the last full page, Space and Shift+Space as Page Down and Page Up.
        case VK_HOME:
            if (view) ScrollAndSync(window, -view->TopRow);
            return 0;
        case VK_END:
            if (view) ScrollAndSync(window, view->MaxTopRow - view->TopRow);
            return 0;
        case VK_SPACE:
            if (view)
                ScrollAndSync(window, GetKeyState(VK_SHIFT) < 0 ? -KeyPage(view) : KeyPage(view));
            return 0;
        case VK_LEFT:
            StepArticle(window, -1);
            return 0;
        case VK_RIGHT:
            StepArticle(window, +1);
            return 0;
        default:
            return 1;  // other keys are not passed on
    }
}

// Rows a scroll-bar action moves; 0 for the codes from 8 up.
int ScrollBarRows(const ArticleView* view, WPARAM wParam) {
    const int page = std::max(1, view->PaintedRows - 1);  // at least one row, as the keys
    switch (LOWORD(wParam)) {
        case SB_LINEUP:
            return -1;
        case SB_LINEDOWN:
            return 1;
        case SB_PAGEUP:
            return -page;
        case SB_PAGEDOWN:
            return page;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            return static_cast<short>(HIWORD(wParam)) - view->TopRow;
        case SB_TOP:
            return -view->TopRow;
        case SB_BOTTOM:
            return 1;  // one line down, not to the end
        default:
            return 0;
    }
}

LRESULT OnVScroll(HWND window, WPARAM wParam, LPARAM lParam) {
    const int rows = gApp.View ? ScrollBarRows(gApp.View, wParam) : 0;
    if (rows != 0) ScrollRows(gApp.View, rows, true, true);
    DefWindowProcW(window, WM_VSCROLL, wParam, lParam);
    if (rows != 0) SyncScrollBar(window);
    return 1;
}

// The view erases its whole rectangle (margins included) whenever it paints, and WM_PAINT always
// paints it; so the background erase fills only the gutters around it (in the class brush's
// window colour), not the view once more: at 1920 x 1080 that is a screen-sized fill less at
// every exposure. With nothing to paint the view stays out of it, and the class brush erases
// everything.
LRESULT OnEraseBackground(HWND window, WPARAM wParam, LPARAM lParam) {
    const ArticleView* view = gApp.View;
    if (!view || !view->Document || !view->Lines || view->Width <= 0 || view->Height <= 0) {
        return DefWindowProcW(window, WM_ERASEBKGND, wParam, lParam);
    }
    HDC dc = reinterpret_cast<HDC>(wParam);
    RECT c{};
    GetClientRect(window, &c);
    const LONG left = ViewAreaLeft(view);
    const LONG top = view->Top;
    const LONG right = left + ViewAreaWidth(view);
    const LONG bottom = view->Top + view->Height;
    const RECT gutters[] = {
        {c.left, c.top, c.right, top},
        {c.left, bottom, c.right, c.bottom},
        {c.left, top, left, bottom},
        {right, top, c.right, bottom},
    };
    HBRUSH ground = GetSysColorBrush(COLOR_WINDOW);
    for (const RECT& g : gutters) {
        if (g.right > g.left && g.bottom > g.top) FillRect(dc, &g, ground);
    }
    return 1;
}

void OnPaint(HWND window, WPARAM wParam) {
    PAINTSTRUCT ps;
    if (wParam == 0) BeginPaint(window, &ps);
    PaintArticle(gApp.View, true);
    if (wParam == 0) EndPaint(window, &ps);
}

// A position change that carries upper flag bits together with SWP_NOACTIVATE ends the program.
void OnWindowPosChanged(HWND window, LPARAM lParam) {
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    if (pos && (pos->flags & kUpperPositionFlags) && (pos->flags & SWP_NOACTIVATE)) {
        DestroyWindow(window);
    }
}

void OnDestroy(HWND window) {
    if (gApp.View) ReleaseDC(window, gApp.View->DeviceContext);
    if (gApp.CommandBar) DestroyWindow(gApp.CommandBar);
    ShutDown();
}

}  // namespace

void CreateReaderView(HWND window) {
    HDC dc = GetDC(window);
    RECT r{};
    GetClientRect(window, &r);
    r.top += CommandBar_Height(gApp.CommandBar);
    const int g = gApp.SurroundingGutter;
    if (2 * g < r.bottom - r.top) {
        r.top += g;
        r.bottom -= 2 * g;
    }
    if (2 * g < r.right - r.left) {
        r.left += g;
        r.right -= 2 * g;
    }
    ArticleView* view = CreateArticleView(dc, &r, &gApp.Font, kInitialLines);
    gApp.View = view;
    if (!view) return;
    SetLineMeasure(view, gApp.MaxLineChars);
    std::uint8_t* document = LoadArticle(gApp.Lesson, nullptr);
    if (!document) {
        MessageBoxW(window, u"Resource not found", u"Error", MB_ICONWARNING);
        // A stored number that names no article would warn at every start; the reader goes on
        // with article 1, which is then the one stored. The box runs a loop of its own, in
        // which the program may have been closed and the view freed.
        if (gApp.View != view || gApp.Lesson == 1) return;
        gApp.Lesson = 1;
        gApp.LastPosition = 0;
        gApp.LastOffset = 0;
        document = LoadArticle(gApp.Lesson, nullptr);
        if (!document) return;
    }
    LayoutArticle(view, document, false);
    // The stored place as text wins when it lies inside this article and the stored row no
    // longer shows it; older files have only the row. A row beyond the end is corrected when
    // painting.
    RestoreArticlePlace(view, gApp.LastPosition, gApp.LastOffset);
    SyncScrollBar(window);
}

void ResizeReaderView(HWND window, LPARAM lParam) {
    int w = LOWORD(lParam);
    int h = HIWORD(lParam);
    const int g = gApp.SurroundingGutter;
    if (2 * g < w) w -= 2 * g;
    if (2 * g < h) h -= 2 * g;
    RECT wr{};
    GetWindowRect(window, &wr);
    const int windowHeight = wr.bottom - wr.top;
    gApp.DialogHeight = 2 * g < windowHeight ? windowHeight - 3 * g : windowHeight;
    gApp.DialogWidth = 2 * g < wr.right - wr.left ? wr.right - 2 * g : wr.right;
    ResizeChooseSection(gApp.DialogWidth, gApp.DialogHeight);  // an open one follows the screen
    ResizeFontDialogs(window, gApp.DialogWidth, gApp.DialogHeight);
    ArticleView* view = gApp.View;
    if (!view) return;
    const int c = CommandBar_Height(gApp.CommandBar);
    // The bar's height follows the scale, which a resize may step: the view starts below it,
    // as at creation.
    const int top = 2 * g < HIWORD(lParam) - c ? c + g : c;
    if (w == ViewAreaWidth(view) && h - c == view->Height && top == view->Top) return;
    view->Top = top;
    ResizeArticleView(view, w, h - c);
    SyncScrollBar(window);
}

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            gApp.MainWindow = window;
            CreateCommandBar();
            CreateReaderView(window);
            UpdateReverseCheck(CheckMode::Set);
            SyncBookmarkCheck();
            return 0;
        case WM_DESTROY:
            OnDestroy(window);
            return 0;
        case WM_SIZE:
            ResizeReaderView(window, lParam);
            return 0;
        case WM_ERASEBKGND:
            return OnEraseBackground(window, wParam, lParam);
        case WM_PAINT:
            OnPaint(window, wParam);
            return 0;
        case WM_WINDOWPOSCHANGED:
            OnWindowPosChanged(window, lParam);
            return 0;
        case WM_HELP:
            if (!RefuseOverOpenDialog()) RunAboutDialog(gApp.Instance, window);
            return 0;
        case WM_KEYDOWN:
            return OnKeyDown(window, wParam);
        case WM_VSCROLL:
            return OnVScroll(window, wParam, lParam);
        case WM_MOUSEWHEEL:
            if (LOWORD(wParam) & MK_CONTROL) {
                ZoomByWheel(window, GET_WHEEL_DELTA_WPARAM(wParam));
                return 0;
            }
            return DefWindowProcW(window, message, wParam, lParam);
        case WM_LBUTTONDOWN:
            if (gApp.View) TapPage(window, gApp.View, LOWORD(lParam), HIWORD(lParam), true);
            return 0;
        case WM_COMMAND:
            if (DispatchCommand(window, wParam, lParam) == 0) return 0;
            return DefWindowProcW(window, message, wParam, lParam);
        case kCloseProgramMessage:
            DestroyWindow(window);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}
