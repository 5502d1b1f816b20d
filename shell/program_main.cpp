// Start-up in its fixed order, the single-instance hand-over and the message loop.
// Start reading at ProgramMain.
#include "shell/program_main.h"

#include <algorithm>

#include "dialogs/font_dialog.h"
#include "platform/api.h"
#include "reader/article_view.h"
#include "resources/ids.h"
#include "search/search_again.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/settings.h"
#include "state/app_state.h"
#include "state/registry_values.h"

namespace {

// More owners than any window of ours has: a longer chain comes from a peer that lies.
constexpr int kMaxOwnerSteps = 16;

// A running copy was found: it opens Choose Section when it is what the user is looking at,
// and is brought to the front when something else is; its own dialogs count as itself. Its
// answers are not trusted to end: the walk up the owners takes a bounded number of steps and
// the questions share the start-up's one deadline. False when they did not come in time.
bool HandOverTo(HWND running) {
    const HWND foreground = GetForegroundWindow();
    HWND topmost = foreground;
    for (int step = 0; topmost && step < kMaxOwnerSteps; ++step) {
        const HWND parent = GetParent(topmost);
        if (!parent) break;
        topmost = parent;
    }
    if (LinkWaitsRanOut()) return false;
    LinkLimitWaits(0);  // Choose Section stays open as long as the user likes
    if (running == foreground) SendMessageW(running, WM_COMMAND, IDM_CHOOSE_ARTICLE, 0);
    if (running != topmost) SetForegroundWindow(running);
    return true;
}

void RegisterMainClass() {
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = gApp.Instance;
    wc.hIcon = LoadIconW(gApp.Instance, MAKEINTRESOURCEW(IDI_PROGRAM));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);  // follows the theme
    wc.lpszClassName = kMainWindowClass;
    RegisterClassW(&wc);  // a second registration in one run fails harmlessly
}

}  // namespace

HWND InitInstance(int showCommand) {
    // The whole hand-over gets one deadline; past it this copy starts on its own.
    LinkLimitWaits(kLinkTimeoutMs);
    const HWND running = FindWindowW(kMainWindowClass, kMainWindowClass);
    const bool handedOver = running && HandOverTo(running);
    LinkLimitWaits(0);
    if (handedOver) return nullptr;
    InitCommonControls();
    LoadSettings();
    SetLesson(0);
    RegisterMainClass();

    DWORD style = WS_VISIBLE;
    if (gApp.Flags & ScrollBarBits) style |= WS_VSCROLL;
    const HWND window = CreateWindowExW(WS_EX_WINDOWEDGE, kMainWindowClass, kMainWindowClass, style,
                                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                        nullptr, nullptr, gApp.Instance, nullptr);
    if (!window) return nullptr;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    // The very first run (no face stored) asks for a font before anything else; the choice is
    // applied whatever the dialog ended with.
    if (gApp.Font.FaceName[0] == 0) {
        RunFontDialog(gApp.Instance, window, &gApp.Font);
        ApplyFontSettings(gApp.View, &gApp.Font);
    }
    return window;
}

int RunMessageLoop() {
    MSG msg{};
    // Above 0 is a message taken; 0 is WM_QUIT and -1 a failure, both end the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // A quit the program did not ask for (posted by another part) ends the run as a close does:
    // the main window goes, and with it the settings are saved and its records freed.
    if (!gApp.ShutDownDone && IsWindow(gApp.MainWindow)) DestroyWindow(gApp.MainWindow);
    return static_cast<int>(msg.wParam);
}

int ProgramMain(HINSTANCE instance, int showCommand) {
    gApp = AppState{};
    gApp.Instance = instance;
    SetOutOfMemoryShutDown(ShutDown);
    SetSearchBookmarkSync(SyncBookmarkCheck);  // a search may change the current article
    gApp.SurroundingGutter =
        std::clamp(ReadNumber(MakerKey, u"SurroundingGutter", 0), 0, kMaxStoredGutter);
    if (!InitInstance(showCommand)) return 0;
    return RunMessageLoop();
}
