// Runs a modal dialog of the program in-process: a headless screen that plays one step each
// time the dialog's loop waits, and posts WM_QUIT when the steps run out, so a dialog that
// ignores them fails instead of hanging.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/api.h"

class DialogSteps : public ScreenBackend {
  public:
    std::vector<std::function<void(HWND dialog)>> steps;
    std::vector<std::string> lines;

    void Present(const Surface&, const RECT&) override {}
    void WaitForInput(int, const int*, int) override {
        if (next_ < steps.size()) {
            steps[next_++](GetActiveWindow());
        } else {
            PostQuitMessage(99);
        }
    }
    void Announce(const char* line) override { lines.emplace_back(line); }
    bool Finished() const { return next_ == steps.size(); }

  private:
    std::size_t next_ = 0;
};

inline std::u16string ItemText(HWND dialog, int id) {
    WCHAR text[256] = {};
    GetDlgItemTextW(dialog, id, text, 256);
    return text;
}

inline std::vector<std::u16string> ListItems(HWND dialog, int id) {
    std::vector<std::u16string> items;
    const HWND list = GetDlgItem(dialog, id);
    const LRESULT n = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        WCHAR text[64] = {};
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        items.emplace_back(text);
    }
    return items;
}

inline std::u16string SelectedItem(HWND dialog, int id) {
    const HWND list = GetDlgItem(dialog, id);
    const LRESULT i = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (i < 0) return u"(none)";
    WCHAR text[64] = {};
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    return text;
}

// Selects the item beginning with text and tells the dialog, as a tap on it would.
inline void PickItem(HWND dialog, int id, const std::u16string& text) {
    const HWND list = GetDlgItem(dialog, id);
    SendMessageW(list, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// "1488" style: which code-base buttons are on, in the order ***, 224, 5D0.
inline std::string Buttons(HWND dialog) {
    std::string on;
    for (int id : {1015, 1004, 1005}) on += IsDlgButtonChecked(dialog, id) ? '1' : '0';
    return on;
}

inline std::u16string PreviewOf(int base) {
    std::u16string text;
    for (int i = 26; i >= 0; --i) text += static_cast<char16_t>(base + i);
    return text;
}

// A preview broken into lines (each stored last letter first) as the one line it would be if
// the edit were wide enough, so it compares with PreviewOf.
inline std::u16string PreviewAsOneLine(const std::u16string& text) {
    std::u16string reading;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find(u"\r\n", at);
        const std::u16string line = text.substr(at, end == std::u16string::npos ? end : end - at);
        reading.append(line.rbegin(), line.rend());
        if (end == std::u16string::npos) break;
        at = end + 2;
    }
    return std::u16string(reading.rbegin(), reading.rend());
}
