// DefDlgProcW, the class procedure of every dialog: the dialog procedure first, then the dialog
// manager's own answers (the caption bar, WM_CLOSE as IDCANCEL, the focus kept on a control,
// the dialog font, the default button id). Also the table of live dialogs.
#include <algorithm>
#include <vector>

#include "platform/ui/internal/dialog_manager.h"

namespace {

// The table holds plain pointers and does not own them: the modal call that made a record frees
// it. Being a local static, the vector is built at first use.
std::vector<DialogInfo*>& Dialogs() {
    static std::vector<DialogInfo*> dialogs;
    return dialogs;
}

bool HasCaption(HWND hwnd) {
    return (static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)) & WS_CAPTION) == WS_CAPTION;
}

// Messages whose answer is what the dialog procedure gives, not DWLP_MSGRESULT (Win32).
bool AnswersDirectly(UINT msg) {
    // For the colour messages the answer is a brush. Sent through DWLP_MSGRESULT it would be lost,
    // as DefDlgProcW sets that slot to 0 before each call of the dialog procedure.
    switch (msg) {
        case WM_INITDIALOG:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            return true;
        default:
            return false;
    }
}

// Window coordinates of a screen point packed in an LPARAM.
POINT WindowPoint(HWND hwnd, LPARAM lParam) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return POINT{GET_X_LPARAM(lParam) - r.left, GET_Y_LPARAM(lParam) - r.top};
}

// The message goes to the dialog itself, so its procedure can choose the brush. The brush is not
// deleted here, and the 1 returned says the background is done.
LRESULT EraseBackground(HWND hwnd, HDC dc) {
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
        hwnd, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    if (!brush) brush = GetSysColorBrush(COLOR_WINDOW);
    RECT r{};
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, brush);
    return 1;
}

// Handles both forms of WM_NEXTDLGCTL. With a nonzero low word in lParam, wParam is the control's
// handle; otherwise wParam is a direction, nonzero for the previous tab stop and zero for the
// next.
void NextControl(DialogInfo* info, WPARAM wParam, LPARAM lParam) {
    HWND target = nullptr;
    if (LOWORD(lParam)) {
        target = reinterpret_cast<HWND>(wParam);
        if (!IsChild(info->hwnd, target)) return;
    } else {
        HWND focus = GetFocus();
        // A focus outside the dialog is no starting point, so the search starts afresh with null.
        if (!IsChild(info->hwnd, focus)) focus = nullptr;
        target = GetNextDlgTabItem(info->hwnd, focus, wParam != 0);
    }
    if (target) SetDialogFocus(info, target);
}

LRESULT DefaultAnswer(DialogInfo* info, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!info) return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_NCCALCSIZE: {
            // The default takes its own parts off the rectangle first, and the bar is then cut
            // from the top of what remains.
            DefWindowProcW(hwnd, msg, wParam, lParam);
            auto* r = reinterpret_cast<RECT*>(lParam);
            // The bar follows the scale, as its title's font does, when the dialog is resized
            // on a screen of another scale.
            if (info->captionPx > 0) info->captionPx = CaptionHeightPx();
            // The min stops the client area from turning inside out: with top 1, captionPx 24 and
            // bottom 10, top becomes 10 and the client height 0.
            if (r && HasCaption(hwnd)) r->top = std::min(r->top + info->captionPx, r->bottom);
            return 0;
        }
        case WM_NCHITTEST: {
            const LRESULT hit = CaptionHitTest(info, WindowPoint(hwnd, lParam));
            return hit != HTNOWHERE ? hit : DefWindowProcW(hwnd, msg, wParam, lParam);
        }
        case WM_NCLBUTTONDOWN:
            if (wParam == static_cast<WPARAM>(HTCLOSE)) {
                TrackCaptionButton(info, CaptionButton::Close);
            } else if (static_cast<LRESULT>(wParam) == kHitCaptionOk) {
                TrackCaptionButton(info, CaptionButton::Ok);
            } else {
                DefWindowProcW(hwnd, msg, wParam, lParam);
            }
            return 0;
        case WM_NCPAINT:
            DefWindowProcW(hwnd, msg, wParam, lParam);
            PaintCaptionBar(info);
            return 0;
        case WM_NCACTIVATE:
            info->active = wParam != 0;
            PaintCaptionBar(info);
            return TRUE;
        case WM_SETTEXT: {
            // The new text must be stored first, because PaintCaptionBar reads it back with
            // GetWindowTextW.
            const LRESULT r = DefWindowProcW(hwnd, msg, wParam, lParam);
            PaintCaptionBar(info);
            return r;
        }
        case WM_ERASEBKGND:
            return EraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
        case WM_CLOSE:
            // A dialog is closed by its procedure's answer to IDCANCEL, never destroyed here.
            SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
            return 0;
        case WM_SETFONT:
            info->font = reinterpret_cast<HFONT>(wParam);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(info->font);
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) {
                RestoreDialogFocus(info);
            } else if (HWND focus = GetFocus(); IsChild(hwnd, focus)) {
                // Remembered on deactivation, while the focus is still on a control, for
                // RestoreDialogFocus to use on the next activation.
                info->savedFocus = focus;
            }
            return 0;
        case WM_SETFOCUS:
            RestoreDialogFocus(info);
            return 0;
        case WM_SHOWWINDOW:
            if (!wParam) {
                if (HWND focus = GetFocus(); IsChild(hwnd, focus)) info->savedFocus = focus;
            }
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        case DM_GETDEFID:
            if (info->defaultId) return MAKELONG(static_cast<WORD>(info->defaultId), DC_HASDEFID);
            // A known default of 0 means there is none, so the controls are not searched. The
            // search below serves the time before the default is settled.
            if (info->defaultKnown) return 0;
            for (HWND c : DialogControls(hwnd)) {
                if (SendMessageW(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
                    return MAKELONG(static_cast<WORD>(GetDlgCtrlID(c)), DC_HASDEFID);
                }
            }
            return 0;
        case DM_SETDEFID:
            info->defaultId = static_cast<int>(wParam);
            info->defaultKnown = true;
            return TRUE;
        case WM_NEXTDLGCTL:
            NextControl(info, wParam, lParam);
            return 0;
        case WM_NCDESTROY:
            if (info->ownsFont && info->font) DeleteObject(info->font);
            info->font = nullptr;
            info->ownsFont = false;
            // Clearing the handle and leaving the table is what ends the loops in
            // TrackCaptionButton and RunModal. The record itself stays allocated until
            // DialogBoxFromTemplate returns.
            info->hwnd = nullptr;
            RemoveDialogInfo(info);
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

// The record made for a window being created now, bound to it at its first message.
DialogInfo* BindAwaitingDialog(HWND hwnd) {
    // CreateDialogFromTemplate raises the flag just before CreateWindowExW, so the first message
    // to reach DefDlgProcW claims the record. The flag is lowered at once so that a second window
    // cannot claim it too.
    for (DialogInfo* d : Dialogs()) {
        if (d->awaitingWindow) {
            d->awaitingWindow = false;
            d->hwnd = hwnd;
            return d;
        }
    }
    return nullptr;
}

bool IsPushButton(LRESULT code) {
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

}  // namespace

// Moves the default look to the focused push button, or back to the button named by defaultId when
// the focus is on something else. Just the look moves: defaultId keeps its value, so the original
// default returns later.
void ShowDefaultButton(DialogInfo* info, HWND focus) {
    HWND dlg = info->hwnd;
    if (!info->defaultKnown) {
        // The template's default button stays the default while the focus is elsewhere.
        const LRESULT def = SendMessageW(dlg, DM_GETDEFID, 0, 0);
        if (HIWORD(def) == DC_HASDEFID) info->defaultId = LOWORD(def);
        info->defaultKnown = true;
    }
    HWND looksDefault = IsPushButton(SendMessageW(focus, WM_GETDLGCODE, 0, 0))
                            ? focus
                            : GetDlgItem(dlg, info->defaultId);
    for (HWND c : DialogControls(dlg)) {
        const LRESULT code = SendMessageW(c, WM_GETDLGCODE, 0, 0);
        if (!IsPushButton(code)) continue;
        const bool want = c == looksDefault;
        // Buttons that already look right are left alone, which spares a redraw.
        if (want != ((code & DLGC_DEFPUSHBUTTON) != 0)) {
            SendMessageW(c, BM_SETSTYLE, want ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
        }
    }
}

DialogInfo* FindDialogInfo(HWND hwnd) {
    // Records not yet bound, or already destroyed, have a null handle, and a null search would
    // match one of them.
    if (!hwnd) return nullptr;
    for (DialogInfo* d : Dialogs()) {
        if (d->hwnd == hwnd) return d;
    }
    return nullptr;
}

void AddDialogInfo(DialogInfo* info) {
    Dialogs().push_back(info);
}

// Does nothing when info is not in the table, so WM_NCDESTROY and FinishDialog can both call it
// for the same dialog.
void RemoveDialogInfo(DialogInfo* info) {
    auto& d = Dialogs();
    d.erase(std::remove(d.begin(), d.end(), info), d.end());
}

bool RegisterDialogClass() {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefDlgProcW;
    // Room for the DWLP_ slots, including the dialog procedure and its message result, which
    // DefDlgProcW reads and writes.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = kDialogClassName;
    registered = RegisterClassW(&wc) != 0;
    return registered;
}

// The order matters: the default look is settled and the text selected before the focus moves. The
// control is checked again after SetFocus, because focus handlers may have changed or destroyed
// it. A null info still moves the focus but records nothing.
void SetDialogFocus(DialogInfo* info, HWND control) {
    if (!control) return;
    if (info && IsChild(info->hwnd, control)) ShowDefaultButton(info, control);
    if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
        SendMessageW(control, EM_SETSEL, 0, -1);
    }
    SetFocus(control);
    if (info && IsChild(info->hwnd, control)) info->savedFocus = control;
}

void RestoreDialogFocus(DialogInfo* info) {
    HWND dlg = info->hwnd;
    if (!dlg || !IsWindowVisible(dlg)) return;  // while it is made, its creation decides
    HWND focus = GetFocus();
    if (IsChild(dlg, focus)) return;
    HWND target = info->savedFocus;
    // The remembered control may since have been destroyed, hidden or disabled; the first tab stop
    // then takes its place.
    if (!IsChild(dlg, target) || !IsWindowVisible(target) || !IsWindowEnabled(target)) {
        target = GetNextDlgTabItem(dlg, nullptr, FALSE);
    }
    if (target) {
        SetDialogFocus(info, target);
    } else if (focus != dlg) {
        SetFocus(dlg);
    }
}

LRESULT DefDlgProcW(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(dialog)) return 0;
    DialogInfo* info = FindDialogInfo(dialog);
    if (!info) info = BindAwaitingDialog(dialog);
    // Null while the window is being created, because the slot is filled after CreateWindowExW
    // returns. Messages such as WM_CREATE therefore go straight to the default answers.
    const auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
    if (proc) {
        // A procedure that returns TRUE without setting a result answers 0, not a value left by an
        // earlier message.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
        const INT_PTR answer = proc(dialog, msg, wParam, lParam);
        // The procedure may have destroyed the window, whose extra bytes can then no longer be
        // read.
        if (!IsWindow(dialog)) return AnswersDirectly(msg) ? answer : 0;
        if (AnswersDirectly(msg) && answer) return answer;
        if (answer) return GetWindowLongPtrW(dialog, DWLP_MSGRESULT);
        // FALSE must reach CreateDialogFromTemplate unchanged: it says the procedure has placed
        // the focus itself.
        if (msg == WM_INITDIALOG) return FALSE;
        // Looked up again, since the procedure may have run messages that removed the record.
        info = FindDialogInfo(dialog);
    }
    return DefaultAnswer(info, dialog, msg, wParam, lParam);
}
