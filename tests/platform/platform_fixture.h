// A fixture for the window-layer tests: a fresh screen of known size, a recording window
// class, and a tear-down that leaves no window, message or quit request behind.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/reset.h"
#include "platform/screen.h"
#include "platform/window/internal/message_loop.h"
#include "platform/window/internal/window_record.h"

struct Logged {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message a "Rec" window receives, in order.
inline std::vector<Logged>& MessageLog() {
    static std::vector<Logged> log;
    return log;
}

// What a "Rec" window does beyond logging: a test may install its own handling.
inline LRESULT (*&RecHook())(HWND, UINT, WPARAM, LPARAM, bool* handled) {
    static LRESULT (*hook)(HWND, UINT, WPARAM, LPARAM, bool*) = nullptr;
    return hook;
}

inline LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    MessageLog().push_back(Logged{hwnd, msg, wParam, lParam});
    if (auto hook = RecHook()) {
        bool handled = false;
        const LRESULT r = hook(hwnd, msg, wParam, lParam, &handled);
        if (handled) return r;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetScreenSize(240, 320);
        screen_.echo = false;
        SetScreenBackend(&screen_);
        static bool registered = false;
        if (!registered) {
            WNDCLASSW wc{};
            wc.lpfnWndProc = RecordingProc;
            wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
            wc.lpszClassName = u"Rec";
            ASSERT_NE(RegisterClassW(&wc), 0);
            registered = true;
        }
        MessageLog().clear();
        RecHook() = nullptr;
    }

    void TearDown() override {
        RecHook() = nullptr;
        ResetPlatform();
        MessageLog().clear();
    }

    // Dispatches until the queue is empty and nothing needs painting; gives the messages seen.
    int Pump() {
        MSG msg;
        int n = 0;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                Wm().quitPosted = true;
                Wm().quitCode = static_cast<int>(msg.wParam);
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            ++n;
        }
        return n;
    }

    HWND MakeTop(DWORD style = WS_VISIBLE, RECT r = {0, 0, 240, 320}, HWND owner = nullptr) {
        return CreateWindowExW(0, u"Rec", u"top", style, r.left, r.top, r.right - r.left,
                               r.bottom - r.top, owner, nullptr, nullptr, nullptr);
    }
    HWND MakeChild(HWND parent, RECT r, int id, DWORD style = WS_CHILD | WS_VISIBLE) {
        return CreateWindowExW(
            0, u"Rec", u"child", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
    }

    static std::vector<UINT> MessagesTo(HWND hwnd) {
        std::vector<UINT> out;
        for (const Logged& l : MessageLog()) {
            if (l.hwnd == hwnd) out.push_back(l.msg);
        }
        return out;
    }

    static std::uint32_t ScreenPixel(int x, int y) { return ComposeScreen().Row(y)[x]; }

    HeadlessScreen screen_;
};
