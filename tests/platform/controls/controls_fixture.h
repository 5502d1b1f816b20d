// A fixture for the control tests: a host window that records what its controls tell it
// (WM_COMMAND, WM_DRAWITEM, WM_LBUTTONDOWN), controls made with CreateWindowExW by class name,
// and taps, keys and typing through the headless screen's input.
#pragma once

#include <string>
#include <vector>

#include "tests/platform/platform_fixture.h"

struct HostEvent {
    UINT msg;
    WORD id;    // WM_COMMAND: the control id
    WORD code;  // WM_COMMAND: the notification
    LPARAM lParam;
    DRAWITEMSTRUCT item;  // WM_DRAWITEM: a copy of what came
};

inline std::vector<HostEvent>& HostEvents() {
    static std::vector<HostEvent> events;
    return events;
}

inline LRESULT HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COMMAND:
            HostEvents().push_back(HostEvent{msg, LOWORD(wParam), HIWORD(wParam), lParam, {}});
            return 0;
        case WM_DRAWITEM: {
            const auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            HostEvents().push_back(HostEvent{msg, static_cast<WORD>(wParam), 0, lParam, *di});
            return TRUE;
        }
        case WM_LBUTTONDOWN:
            HostEvents().push_back(HostEvent{msg, 0, 0, lParam, {}});
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

class ControlTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        static bool registered = false;
        if (!registered) {
            WNDCLASSW wc{};
            wc.lpfnWndProc = HostProc;
            wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
            wc.lpszClassName = u"CtlHost";
            ASSERT_NE(RegisterClassW(&wc), 0);
            registered = true;
        }
        HostEvents().clear();
        host_ = CreateWindowExW(0, u"CtlHost", u"host", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(host_, nullptr);
        LOGFONTW lf{};
        lf.lfHeight = -10;  // the box face: 10-pixel cells, 6-pixel advances
        std::copy_n(kSyntheticFaceName, sizeof kSyntheticFaceName / sizeof(WCHAR), lf.lfFaceName);
        boxFont_ = CreateFontIndirectW(&lf);
    }
    void TearDown() override {
        PlatformTest::TearDown();
        DeleteObject(boxFont_);
        HostEvents().clear();
    }

    HWND Make(LPCWSTR cls, LPCWSTR text, DWORD style, RECT r, int id, bool boxFont = true) {
        HWND c = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, host_,
                                 reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr,
                                 nullptr);
        if (c && boxFont) SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(boxFont_), TRUE);
        return c;
    }

    // A press and a release at a screen point, each delivered.
    void Tap(int x, int y) {
        InjectMouseButton(true, x, y);
        Pump();
        InjectMouseButton(false, x, y);
        Pump();
    }
    void Key(UINT vk) {
        InjectKey(vk, true);
        Pump();
        InjectKey(vk, false);
        Pump();
    }
    // A key with a modifier (VK_SHIFT, VK_CONTROL) held.
    void ChordKey(UINT modifier, UINT vk) {
        InjectKey(modifier, true);
        Key(vk);
        InjectKey(modifier, false);
        Pump();
    }
    void Type(const std::u16string& text) {
        for (char16_t c : text) InjectChar(c);
        Pump();
    }

    std::vector<WORD> Notifications(WORD id) const {
        std::vector<WORD> out;
        for (const HostEvent& e : HostEvents()) {
            if (e.msg == WM_COMMAND && e.id == id) out.push_back(e.code);
        }
        return out;
    }

    static bool IsInk(int x, int y) { return ScreenPixel(x, y) == 0x000000; }
    static bool IsWhite(int x, int y) { return ScreenPixel(x, y) == 0xFFFFFF; }
    // The first and last columns in [left, right) of row y that are black; -1 when none.
    static std::pair<int, int> InkSpan(int y, int left, int right) {
        int first = -1, last = -1;
        for (int x = left; x < right; ++x) {
            if (IsInk(x, y)) {
                if (first < 0) first = x;
                last = x;
            }
        }
        return {first, last};
    }

    static std::u16string TextOf(HWND hwnd) {
        WCHAR buf[512];
        const int n = GetWindowTextW(hwnd, buf, 512);
        return std::u16string(buf, static_cast<std::size_t>(n));
    }

    HWND host_ = nullptr;
    HFONT boxFont_ = nullptr;
};
