// A stand-in for the program on the other end of the link: a message loop with a window named
// "Pelmora (Vowels)" that reports what reaches it on standard output, one line each.
//   link_test_server MODE    MODE: main (its window in front), dialog (a window it owns in
//   front), other (an unrelated window in front), modal (command 119 runs a nested loop
//   until command 107 arrives, like a dialog the user keeps open)
// Prints "ready serving" or "ready alone" once the loop is about to run, or "found a running
// copy" and exits 3 when another copy answers first.
#include <cstdio>
#include <cstring>

#include "platform/link.h"
#include "platform/messages.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "shell/link_messages.h"

namespace {

constexpr char16_t kName[] = u"Pelmora (Vowels)";
const char* gMode = "main";
bool gInNestedLoop = false;

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// What the program does for 1023: save its settings, then close.
void SaveAndClose(HWND hwnd) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Quillmere\\Pelmora (Vowels)", 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS) {
        const BYTE one[4] = {1, 0, 0, 0};
        RegSetValueExW(key, u"Saved", 0, REG_DWORD, one, 4);
        RegCloseKey(key);
    }
    DestroyWindow(hwnd);
}

void NestedLoopUntil107() {
    gInNestedLoop = true;
    MSG msg;
    while (gInNestedLoop && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
}

LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COMMAND: {
            char line[64];
            std::snprintf(line, sizeof line, "command %u", static_cast<unsigned>(wParam));
            Say(line);
            if (wParam == 107 && gInNestedLoop) {
                gInNestedLoop = false;
                PostMessageW(hwnd, WM_NULL, 0, 0);  // wakes the nested loop to see it is done
            }
            if (wParam == 119 && std::strcmp(gMode, "modal") == 0) NestedLoopUntil107();
            return 0;
        }
        case 1023:
            Say("close");
            SaveAndClose(hwnd);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

HWND MakeWindow(LPCWSTR cls, LPCWSTR title, HWND owner) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = MainProc;
    wc.lpszClassName = cls;
    RegisterClassW(&wc);
    return CreateWindowExW(0, cls, title, WS_VISIBLE | (owner ? WS_POPUP : 0), CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, nullptr,
                           nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) gMode = argv[1];
    AllowLinkMessages();
    LinkInstall(LinkRole::Program);
    if (FindWindowW(kName, kName)) {
        Say("found a running copy");
        return 3;
    }
    HWND main = MakeWindow(kName, kName, nullptr);
    if (!main) return 5;
    if (std::strcmp(gMode, "dialog") == 0) {
        SetForegroundWindow(MakeWindow(u"Dialog", u"Choose Section", main));
    } else if (std::strcmp(gMode, "other") == 0) {
        SetForegroundWindow(MakeWindow(u"Other", u"Another program", nullptr));
    }
    Say(LinkIsServing() ? "ready serving" : "ready alone");
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return static_cast<int>(msg.wParam);
}
