// The command bar, the command table and the article moves.
#include "shell/commands.h"

#include <cstdlib>

#include "bookmarks/bookmark_list.h"
#include "content/article_store.h"
#include "dialogs/about_dialog.h"
#include "dialogs/font_dialog.h"
#include "dialogs/web_links.h"
#include "index/choose_section.h"
#include "platform/api.h"
#include "reader/article_view.h"
#include "reader/layout.h"
#include "reader/paint.h"
#include "resources/ids.h"
#include "search/search_again.h"
#include "search/search_dialog.h"
#include "shell/main_window.h"
#include "shell/settings.h"
#include "shell/theme.h"
#include "shell/view_options.h"
#include "state/app_state.h"

namespace {

constexpr int kCommandBarId = 1;
constexpr int kToolImageCount = 6;
constexpr int kToolImagePx = 16;

// In bar order: the menu bar first (no tooltip of its own), then the buttons.
const WCHAR* const kToolTips[] = {
    u"",       u"Previous Article", u"Choose Article", u"Next Article", u"Choose Font",
    u"Search", u"Search Again",
};

constexpr TBBUTTON ToolButton(int image, int command) {
    return TBBUTTON{image, command, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, -1};
}
const TBBUTTON kToolButtons[kToolImageCount] = {
    ToolButton(0, IDM_PREVIOUS_ARTICLE), ToolButton(1, IDM_CHOOSE_ARTICLE),
    ToolButton(2, IDM_NEXT_ARTICLE),     ToolButton(3, IDM_FONT),
    ToolButton(4, IDM_SEARCH),           ToolButton(5, IDM_SEARCH_AGAIN),
};

HMENU BarMenu() {
    return gApp.CommandBar ? CommandBar_GetMenu(gApp.CommandBar, 0) : nullptr;
}

// Reverse mirrors the order of converted runs only: the same line breaks, painted again.
void ToggleReverse() {
    UpdateReverseCheck(CheckMode::Toggle);
    PaintArticle(gApp.View, true);
}

// The article changes only for a chosen number that is neither 0 (Cancel) nor the current one,
// so OK and a tap on the current article keep the reading position.
void RunChooseSectionCommand(HWND window) {
    const int current = gApp.Lesson;
    const int chosen = RunChooseSection(gApp.Instance, gApp.MainWindow, current, &gApp.Font);
    if (chosen != 0 && chosen != current) GoToArticle(window, chosen);
}

// The view takes the choice only on OK; Cancel may still have changed the record (a code base of
// 0 becomes 1488).
void RunFontCommand() {
    if (RunFontDialog(gApp.Instance, gApp.MainWindow, &gApp.Font) == IDOK) {
        ApplyFontSettings(gApp.View, &gApp.Font);
    }
}

void RunBookmarkCommand() {
    ToggleBookmark(IsBookmarked() != 0);
    SyncBookmarkCheck();
}

// Whether a top-level window belongs to the main window through its owners.
bool OwnedByMainWindow(HWND window) {
    for (HWND owner = GetParent(window); owner; owner = GetParent(owner)) {
        if (owner == gApp.MainWindow) return true;
    }
    return false;
}

// The commands that open a dialog or a box, or may (Search Again's "Not Found!", Bookmark's
// question before a removal).
bool OpensADialog(WORD command) {
    switch (command) {
        case IDM_CHOOSE_SECTION:
        case IDM_CHOOSE_ARTICLE:
        case IDM_SEARCH:
        case IDM_SEARCH_AGAIN:
        case IDM_BOOKMARK:
        case IDM_FONT:
        case IDM_ABOUT:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool RefuseOverOpenDialog() {
    // A modal loop disables the window it runs over; nothing else here disables the main window.
    if (!gApp.MainWindow || IsWindowEnabled(gApp.MainWindow)) return false;
    for (HWND w = GetWindow(gApp.MainWindow, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (IsWindowVisible(w) && IsWindowEnabled(w) && OwnedByMainWindow(w)) {
            SetForegroundWindow(w);
            break;
        }
    }
    return true;
}

void CreateCommandBar() {
    const HWND bar = CommandBar_Create(gApp.Instance, gApp.MainWindow, kCommandBarId);
    gApp.CommandBar = bar;
    if (!bar) return;
    CommandBar_InsertMenubar(bar, gApp.Instance, IDR_MENUBAR, 0);
    SendMessageW(bar, TB_SETTOOLTIPS, sizeof kToolTips / sizeof kToolTips[0],
                 reinterpret_cast<LPARAM>(kToolTips));
    CommandBar_AddBitmap(bar, gApp.Instance, IDB_TOOLBAR, kToolImageCount, kToolImagePx,
                         kToolImagePx);
    SendMessageW(bar, TB_ADDBUTTONSW, kToolImageCount, reinterpret_cast<LPARAM>(kToolButtons));
    CommandBar_AddAdornments(bar, 0, 0);
    CommandBar_Show(bar, TRUE);
}

int DispatchCommand(HWND window, WPARAM wParam, LPARAM) {
    if (OpensADialog(LOWORD(wParam)) && RefuseOverOpenDialog()) return 0;
    switch (LOWORD(wParam)) {
        case IDM_CHOOSE_SECTION:
        case IDM_CHOOSE_ARTICLE:
            RunChooseSectionCommand(window);
            return 0;
        case IDM_NEXT_ARTICLE:
            StepArticle(window, +1);
            return 0;
        case IDM_PREVIOUS_ARTICLE:
            StepArticle(window, -1);
            return 0;
        case IDM_REVERSE:
            ToggleReverse();
            return 0;
        case IDM_BOOKMARK:
            RunBookmarkCommand();
            return 0;
        case IDM_SEARCH:
            RunSearchDialog(gApp.MainWindow);
            return 0;
        case IDM_SEARCH_AGAIN:
            SearchAgain(window);
            return 0;
        case IDM_EXIT:
            DestroyWindow(window);
            return 0;
        case IDM_FONT:
            RunFontCommand();
            return 0;
        case IDM_ABOUT:
            RunAboutDialog(gApp.Instance, gApp.MainWindow);
            return 0;
        case IDM_CHECK_FOR_UPDATES:
            CheckForUpdates(gApp.MainWindow);
            return 0;
        case IDM_ZOOM_IN:
            ZoomFont(window, +1);
            return 0;
        case IDM_ZOOM_OUT:
            ZoomFont(window, -1);
            return 0;
        case IDM_ZOOM_RESET:
            ZoomFont(window, 0);
            return 0;
        case IDM_POINTS:
            TogglePoints(window);
            return 0;
        case IDM_THEME:
            ToggleTheme();
            return 0;
        default:
            return 1;
    }
}

int GoToArticle(HWND window, int n) {
    const std::uint16_t previous = gApp.Lesson;
    SetLesson(n);
    unsigned char* document = LoadArticle(gApp.Lesson, nullptr);
    if (!document) {
        gApp.Lesson = previous;
        return 1;
    }
    if (gApp.View) {
        LayoutArticle(gApp.View, document, true);
        gApp.View->TopRow = 0;
    } else {
        std::free(document);  // no view to show it in
    }
    RedrawView(window);
    SyncBookmarkCheck();
    return 0;
}

int StepArticle(HWND window, int delta) {
    int m = gApp.Lesson + delta;
    if (m > kArticleCount) {
        m = 1;
    } else if (m < 1) {
        m = kArticleCount;
    }
    return GoToArticle(window, m);
}

int SetMenuCheck(HMENU menu, CheckMode mode, UINT command, int state) {
    int checked = state != 0 ? 1 : 0;
    if (mode == CheckMode::Toggle) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE;
        GetMenuItemInfoW(menu, command, FALSE, &info);
        checked = (info.fState & MFS_CHECKED) ? 0 : 1;
    }
    CheckMenuItem(menu, command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
    return checked;
}

int UpdateReverseCheck(CheckMode mode) {
    const int state = (gApp.Flags & ReverseBit) ? 1 : 0;
    // Without a bar there is no mark to read: the bit alone is toggled.
    const int checked = BarMenu() ? SetMenuCheck(BarMenu(), mode, IDM_REVERSE, state)
                                  : (mode == CheckMode::Toggle ? 1 - state : state);
    if (checked) {
        gApp.Flags |= ReverseBit;
    } else {
        gApp.Flags &= ~ReverseBit;
    }
    return checked;
}

void SyncBookmarkCheck() {
    SetMenuCheck(BarMenu(), CheckMode::Set, IDM_BOOKMARK, IsBookmarked());
}
