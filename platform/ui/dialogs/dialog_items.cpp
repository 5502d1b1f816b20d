// Reaching a dialog's controls by id: their text, their messages and the check of buttons.
#include <cstdio>
#include <string>

#include "platform/ui/internal/dialog_manager.h"

// Turns a control id into an action on that control's window, either through its text or through a
// message. The wrappers find one control with GetDlgItem and give FALSE or 0 when the id has none,
// while the radio call walks the dialog's whole control list. No state is kept here.
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SetWindowTextW(c, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR out, int maxCount) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) {
        // Leaves an empty string, so a caller that ignores the result doesn't read stale text.
        if (out && maxCount > 0) out[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(c, out, maxCount));
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessageW(c, msg, wParam, lParam) : 0;
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The longest result, "-2147483648", takes 11 characters and a terminator.
    char digits[16];
    if (isSigned) {
        std::snprintf(digits, sizeof digits, "%d", static_cast<int>(value));
    } else {
        std::snprintf(digits, sizeof digits, "%u", value);
    }
    const std::u16string text(digits, digits + std::char_traits<char>::length(digits));
    return SetDlgItemTextW(dialog, id, text.c_str());
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    if (!IsWindow(dialog) || firstId > lastId) return FALSE;
    for (HWND c : DialogControls(dialog)) {
        const int id = GetDlgCtrlID(c);
        // With ids 10 to 12 and checkId 11, 10 and 12 are cleared and 11 is set; controls outside
        // the range keep their state.
        if (id < firstId || id > lastId) continue;
        SendMessageW(c, BM_SETCHECK, id == checkId ? 1 : 0, 0);
    }
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) return FALSE;
    SendMessageW(c, BM_SETCHECK, check, 0);
    return TRUE;
}
