// The dialog keyboard interface: IsDialogMessageW, and the tab and group walks it moves the
// focus along. A control keeps a key for itself by its WM_GETDLGCODE answer.
#include <algorithm>

#include "platform/ui/internal/dialog_manager.h"

namespace {

DWORD StyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
}

bool Reachable(HWND c) {
    return IsWindowVisible(c) && IsWindowEnabled(c);
}

// Sends WM_COMMAND for a button id as a press of that button would, unless it is disabled.
void PressId(HWND dlg, int id) {
    HWND button = GetDlgItem(dlg, id);
    if (button && !IsWindowEnabled(button)) return;
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

void PressDefault(HWND dlg, HWND focus, LRESULT code) {
    if (focus != dlg && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        PressId(dlg, GetDlgCtrlID(focus));
        return;
    }
    const LRESULT def = SendMessageW(dlg, DM_GETDEFID, 0, 0);
    PressId(dlg, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
}

// An arrow within the focus control's group; gives false when nothing can move, so that the
// key goes on to the window (a dialog without controls takes its own arrows).
bool MoveInGroup(DialogInfo* info, HWND dlg, HWND focus, bool previous) {
    if (focus == dlg || !IsChild(dlg, focus)) return false;
    HWND next = GetNextDlgGroupItem(dlg, focus, previous ? TRUE : FALSE);
    if (!next || next == focus) return true;
    SetDialogFocus(info, next);
    const LRESULT code = SendMessageW(next, WM_GETDLGCODE, 0, 0);
    if ((code & DLGC_RADIOBUTTON) && (StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
        SendMessageW(next, BM_GETCHECK, 0, 0) == 0) {
        SendMessageW(next, BM_CLICK, 0, 0);
    }
    return true;
}

bool HandleKey(HWND dlg, MSG* msg) {
    DialogInfo* info = FindDialogInfo(dlg);
    HWND focus = msg->hwnd;
    const WPARAM vk = msg->wParam;
    const LRESULT code = SendMessageW(focus, WM_GETDLGCODE, vk, reinterpret_cast<LPARAM>(msg));
    if (code & DLGC_WANTALLKEYS) return false;
    switch (vk) {
        case VK_TAB: {
            if (code & DLGC_WANTTAB) return false;
            const bool back = GetKeyState(VK_SHIFT) < 0;
            HWND from = IsChild(dlg, focus) ? focus : nullptr;
            if (HWND next = GetNextDlgTabItem(dlg, from, back ? TRUE : FALSE)) {
                SetDialogFocus(info, next);
            }
            return true;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (code & DLGC_WANTARROWS) return false;
            return MoveInGroup(info, dlg, focus, vk == VK_LEFT || vk == VK_UP);
        case VK_RETURN:
            PressDefault(dlg, focus, code);
            return true;
        case VK_ESCAPE:
            PressId(dlg, IDCANCEL);
            return true;
        default:
            return false;
    }
}

}  // namespace

std::vector<HWND> DialogControls(HWND dialog) {
    std::vector<HWND> out;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> all = DialogControls(dialog);
    std::vector<HWND> stops;
    for (HWND c : all) {
        if ((StyleOf(c) & WS_TABSTOP) && Reachable(c)) stops.push_back(c);
    }
    if (stops.empty()) return nullptr;
    auto it = std::find(all.begin(), all.end(), control);
    if (!control || it == all.end()) return previous ? stops.back() : stops.front();
    // From the control's place among all controls (it need not be a tab stop itself).
    const std::size_t at = static_cast<std::size_t>(it - all.begin());
    const std::size_t n = all.size();
    for (std::size_t step = 1; step <= n; ++step) {
        const std::size_t i = previous ? (at + n - step) % n : (at + step) % n;
        HWND c = all[i];
        if ((StyleOf(c) & WS_TABSTOP) && Reachable(c)) return c;
    }
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> all = DialogControls(dialog);
    auto it = std::find(all.begin(), all.end(), control);
    if (it == all.end()) return nullptr;
    // A group runs from a WS_GROUP control up to the next one.
    std::size_t first = static_cast<std::size_t>(it - all.begin());
    while (first > 0 && !(StyleOf(all[first]) & WS_GROUP)) --first;
    std::size_t last = static_cast<std::size_t>(it - all.begin()) + 1;
    while (last < all.size() && !(StyleOf(all[last]) & WS_GROUP)) ++last;
    const std::size_t n = last - first;
    const std::size_t at = static_cast<std::size_t>(it - all.begin()) - first;
    for (std::size_t step = 1; step < n; ++step) {
        const std::size_t i = first + (previous ? (at + n - step) % n : (at + step) % n);
        if (Reachable(all[i])) return all[i];
    }
    return control;
}

BOOL IsDialogMessageW(HWND dialog, MSG* msg) {
    if (!msg || !IsWindow(dialog) || !FindDialogInfo(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    if (msg->message == WM_KEYDOWN && HandleKey(dialog, msg)) return TRUE;
    TranslateMessage(msg);
    DispatchMessageW(msg);
    return TRUE;
}
