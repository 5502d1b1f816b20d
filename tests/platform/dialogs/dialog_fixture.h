// A fixture for dialog tests: a headless screen that plays one step each time a loop waits
// (and posts WM_QUIT when the steps run out, so a dialog that ignores its input fails instead
// of hanging), an owner window, and stand-in control classes that answer the dialog manager
// as Win32's controls do: "FakeButton" (push, default push and auto radio by BS_ style) and
// "FakeEdit" (takes its text selected as the focus arrives).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/reset.h"
#include "platform/screen.h"
#include "platform/ui/internal/dialog_manager.h"
#include "tests/platform/dialogs/template_writer.h"

// Plays one step each time the loop waits; when the steps run out while a box is still open it
// posts WM_QUIT, so a box that ignores its input fails the test instead of hanging.
class StepScreen : public ScreenBackend {
  public:
    std::vector<std::function<void()>> steps;
    std::vector<std::string> lines;
    std::size_t next = 0;

    void Present(const Surface&, const RECT&) override {}
    void WaitForInput(int, const int*, int) override {
        if (next < steps.size()) {
            steps[next++]();
        } else {
            PostQuitMessage(99);
        }
    }
    void Announce(const char* line) override { lines.emplace_back(line); }
};

inline void PressKey(UINT vk) {
    InjectKey(vk, true);
    InjectKey(vk, false);
}

inline void TapAt(int x, int y) {
    InjectMouseButton(true, x, y);
    InjectMouseButton(false, x, y);
}

// What the stand-in controls were told, in order.
struct ControlEvent {
    int id;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
inline std::vector<ControlEvent>& ControlEvents() {
    static std::vector<ControlEvent> events;
    return events;
}

inline LRESULT FakeControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const int id = GetDlgCtrlID(hwnd);
    WCHAR cls[32] = {0};
    GetClassNameW(hwnd, cls, 32);
    const bool edit = std::u16string(cls) == u"FakeEdit";
    const DWORD kind = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)) & 0xF;
    switch (msg) {
        case WM_GETDLGCODE:
            if (edit) return DLGC_HASSETSEL | DLGC_WANTCHARS;
            if (kind == BS_AUTORADIOBUTTON) return DLGC_BUTTON | DLGC_RADIOBUTTON;
            return DLGC_BUTTON | (kind == 1 ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        case EM_SETSEL:
        case WM_SETFONT:
        case WM_SETFOCUS:
            ControlEvents().push_back({id, msg, wParam, lParam});
            return 0;
        case BM_GETCHECK:
            return GetWindowLongPtrW(hwnd, GWL_USERDATA);
        case BM_SETCHECK:
            SetWindowLongPtrW(hwnd, GWL_USERDATA, static_cast<LONG_PTR>(wParam));
            return 0;
        case BM_CLICK:
        case WM_LBUTTONUP: {
            ControlEvents().push_back({id, BM_CLICK, 0, 0});
            HWND dlg = GetParent(hwnd);
            if (kind == BS_AUTORADIOBUTTON) {
                // Checks itself and clears the rest of its group, as an auto radio button does.
                SendMessageW(hwnd, BM_SETCHECK, 1, 0);
                for (HWND c = GetNextDlgGroupItem(dlg, hwnd, FALSE); c && c != hwnd;
                     c = GetNextDlgGroupItem(dlg, c, FALSE)) {
                    SendMessageW(c, BM_SETCHECK, 0, 0);
                }
            }
            SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                         reinterpret_cast<LPARAM>(hwnd));
            return 0;
        }
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

inline LRESULT DialogOwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetScreenSize(240, 320);
        SetScreenBackend(&screen);
        static bool registered = false;
        if (!registered) {
            WNDCLASSW wc{};
            wc.lpfnWndProc = DialogOwnerProc;
            wc.lpszClassName = u"DialogOwner";
            wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
            RegisterClassW(&wc);
            wc.lpfnWndProc = FakeControlProc;
            wc.lpszClassName = u"FakeButton";
            RegisterClassW(&wc);
            wc.lpszClassName = u"FakeEdit";
            RegisterClassW(&wc);
            registered = true;
        }
        ControlEvents().clear();
        owner = CreateWindowExW(0, u"DialogOwner", u"Owner", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
    }
    void TearDown() override { ResetPlatform(); }

    void Play(std::vector<std::function<void()>> s) {
        screen.steps = std::move(s);
        screen.next = 0;
    }

    StepScreen screen;
    HWND owner = nullptr;
};

// A control line of a template: the stand-in class by name, in dialog units.
inline ItemSpec Control(const char16_t* cls, int id, DWORD style, int x, int y, int cx, int cy,
                        const char16_t* title = u"") {
    ItemSpec it;
    it.className = cls;
    it.id = id;
    it.style = WS_CHILD | WS_VISIBLE | style;
    it.x = x;
    it.y = y;
    it.cx = cx;
    it.cy = cy;
    it.title = title;
    return it;
}

// A centred dialog with caption, close box and the dialog font.
inline DialogSpec Dialog(int cx, int cy, std::vector<ItemSpec> items, DWORD exStyle = 0) {
    DialogSpec d;
    d.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_SETFONT;
    d.exStyle = exStyle;
    d.cx = cx;
    d.cy = cy;
    d.title = u"Test Dialog";
    d.items = std::move(items);
    return d;
}
