// Modal dialogs: a template read into a record, the dialog window and its controls made from
// it in pixels through the font's base units, WM_INITDIALOG and its focus rule, and the nested
// loop that runs until EndDialog. The owner is disabled meanwhile and activated afterwards.
#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "platform/gdi/internal/ui_scale.h"
#include "platform/resources.h"
#include "platform/text.h"
#include "platform/ui/internal/dialog_manager.h"
#include "platform/ui/internal/dialog_template.h"

namespace {

constexpr int kDialogPointSize = 8;  // FONT 8 "System" is the layer's dialog font

// Rounds to nearest as Win32's MulDiv does (halves away from zero).
int ScaleUnits(int value, int numerator, int denominator) {
    const long long p = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(p >= 0 ? (p + half) / denominator : -((-p + half) / denominator));
}

bool SameFace(const std::u16string& a, const char16_t* b) {
    std::size_t i = 0;
    for (; b[i]; ++i) {
        if (i >= a.size()) return false;
        char16_t x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
        if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
        if (x != y) return false;
    }
    return i == a.size();
}

// Win32's base units of a font: the average width of "a".."z" and "A".."Z", rounded up from
// half, and the cell height.
void BaseUnitsOf(HFONT font, int* x, int* y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", 52, &size);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    *x = std::max(1, static_cast<int>((size.cx / 26 + 1) / 2));
    *y = std::max(1, static_cast<int>(tm.tmHeight));
}

void ChooseFont(const DialogTemplate& t, DialogInfo* info) {
    const bool system = !t.hasFont || t.faceName.empty() || SameFace(t.faceName, u"System");
    if (system && (!t.hasFont || t.pointSize == kDialogPointSize)) {
        info->font = UiFont();
        const LONG units = GetDialogBaseUnits();
        info->baseX = LOWORD(units);
        info->baseY = HIWORD(units);
        return;
    }
    LOGFONTW lf{};
    lf.lfHeight = -ScaleUnits(std::max(1, t.pointSize), 96 * UiScale(), 72);
    lf.lfWeight = t.weight;
    lf.lfItalic = t.italic ? 1 : 0;
    lf.lfCharSet = t.charSet;
    const std::size_t n = std::min<std::size_t>(t.faceName.size(), LF_FACESIZE - 1);
    std::copy_n(t.faceName.data(), n, lf.lfFaceName);
    info->font = CreateFontIndirectW(&lf);
    info->ownsFont = info->font != nullptr;
    if (!info->font) info->font = PlatformDialogFont();
    BaseUnitsOf(info->font, &info->baseX, &info->baseY);
}

// The window rectangle for the template's client size, placed and fitted to the screen.
RECT PlaceDialog(const DialogTemplate& t, const DialogInfo* info, HWND owner) {
    int width = ScaleUnits(t.cx, info->baseX, 4);
    int height = ScaleUnits(t.cy, info->baseY, 8);
    if ((t.style & WS_CAPTION) == WS_CAPTION) height += info->captionPx;
    if (t.style & (WS_BORDER | WS_DLGFRAME)) {
        width += 2;
        height += 2;
    }
    if (t.style & WS_VSCROLL) width += GetSystemMetrics(SM_CXVSCROLL);
    const int screenW = GetSystemMetrics(SM_CXSCREEN);
    const int screenH = GetSystemMetrics(SM_CYSCREEN);
    width = std::clamp(width, 0, screenW);
    height = std::clamp(height, 0, screenH);
    int x, y;
    if (t.style & DS_CENTER) {
        x = (screenW - width) / 2;
        y = (screenH - height) / 2;
    } else {
        // A popup dialog's position is taken from its owner's client corner (Win32).
        POINT origin{0, 0};
        if (owner && !(t.style & DS_ABSALIGN)) ClientToScreen(owner, &origin);
        x = origin.x + ScaleUnits(t.x, info->baseX, 4);
        y = origin.y + ScaleUnits(t.y, info->baseY, 8);
    }
    x = std::clamp(x, 0, std::max(0, screenW - width));
    y = std::clamp(y, 0, std::max(0, screenH - height));
    return RECT{x, y, x + width, y + height};
}

// The text a control is made with; a resource ordinal travels as 0xFFFF and the number, the
// way Win32 hands it to the control (a static's bitmap).
std::u16string ControlTitle(const NameOrOrdinal& title) {
    if (!title.isOrdinal) return title.name;
    return std::u16string{u'\xFFFF', static_cast<char16_t>(title.ordinal)};
}

bool MakeControls(const DialogTemplate& t, DialogInfo* info, HINSTANCE instance) {
    HWND dlg = info->hwnd;
    for (const DialogItemTemplate& item : t.items) {
        std::u16string className;
        if (item.windowClass.isOrdinal) {
            const char16_t* name = DialogClassFromOrdinal(item.windowClass.ordinal);
            if (name) className = name;
        } else {
            className = item.windowClass.name;
        }
        const std::u16string title = ControlTitle(item.title);
        // The creation data goes to WM_CREATE as Win32 passes it: its size word, then the bytes.
        std::u16string data;
        if (!item.creationData.empty()) {
            data.resize(1 + (item.creationData.size() + 1) / 2);
            data[0] = static_cast<char16_t>(item.creationData.size());
            std::copy(item.creationData.begin(), item.creationData.end(),
                      reinterpret_cast<BYTE*>(&data[1]));
        }
        HWND control =
            className.empty()
                ? nullptr
                : CreateWindowExW(
                      item.exStyle, className.c_str(), title.c_str(), item.style | WS_CHILD,
                      ScaleUnits(item.x, info->baseX, 4), ScaleUnits(item.y, info->baseY, 8),
                      ScaleUnits(item.cx, info->baseX, 4), ScaleUnits(item.cy, info->baseY, 8), dlg,
                      reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id)), instance,
                      data.empty() ? nullptr : data.data());
        if (!IsWindow(dlg)) return false;
        if (!control) {
            if (t.style & DS_NOFAILCREATE) continue;
            return false;
        }
        if (t.hasFont) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(info->font), 0);
    }
    return true;
}

// The dialog window, its controls, WM_INITDIALOG and the focus; null when any of it fails.
HWND CreateDialogFromTemplate(const DialogTemplate& t, DialogInfo* info, HINSTANCE instance,
                              HWND owner, DLGPROC proc, LPARAM param) {
    if (!RegisterDialogClass()) return nullptr;
    ChooseFont(t, info);
    info->captionPx = (t.style & WS_CAPTION) == WS_CAPTION ? CaptionHeightPx() : 0;
    const RECT r = PlaceDialog(t, info, owner);
    std::u16string className = kDialogClassName;
    if (t.windowClass.isOrdinal) {
        // Only the standard dialog class has an ordinal of its own.
    } else if (!t.windowClass.name.empty()) {
        className = t.windowClass.name;
    }
    info->awaitingWindow = true;
    AddDialogInfo(info);
    HWND dlg = CreateWindowExW(t.exStyle, className.c_str(), t.title.c_str(),
                               t.style & ~(WS_VISIBLE | WS_CHILD), r.left, r.top, r.right - r.left,
                               r.bottom - r.top, owner, nullptr, instance, nullptr);
    info->awaitingWindow = false;
    if (!dlg || info->hwnd != dlg) {
        // A class of the template's own that does not run DefDlgProcW cannot be a dialog here.
        if (dlg) DestroyWindow(dlg);
        RemoveDialogInfo(info);
        return nullptr;
    }
    SetWindowLongPtrW(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    if (GetWindowLongPtrW(dlg, DWLP_DLGPROC) != reinterpret_cast<LONG_PTR>(proc)) {
        DestroyWindow(dlg);  // a class without DLGWINDOWEXTRA bytes
        return nullptr;
    }
    if (t.hasFont) SendMessageW(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(info->font), 0);
    if (!IsWindow(dlg) || !MakeControls(t, info, instance)) {
        if (IsWindow(dlg)) DestroyWindow(dlg);
        return nullptr;
    }
    HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
    const LRESULT focusDefault =
        SendMessageW(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!IsWindow(dlg)) return nullptr;
    if (focusDefault) {
        // The procedure may have changed the controls: the first tab stop is asked for again.
        if (HWND target = GetNextDlgTabItem(dlg, nullptr, FALSE)) SetDialogFocus(info, target);
    } else if (HWND focus = GetFocus(); IsChild(dlg, focus)) {
        info->savedFocus = focus;
    }
    return dlg;
}

// What the dialog changed outside itself, undone however it ends.
void FinishDialog(DialogInfo* info) {
    HWND dlg = info->hwnd;
    HWND owner = info->owner;
    if (info->ownerDisabled && IsWindow(owner)) EnableWindow(owner, TRUE);
    info->ownerDisabled = false;
    if (dlg && IsWindow(dlg)) DestroyWindow(dlg);
    RemoveDialogInfo(info);
    if (owner && IsWindow(owner) && IsWindowVisible(owner)) SetActiveWindow(owner);
}

INT_PTR RunModal(DialogInfo* info) {
    HWND dlg = info->hwnd;
    MSG msg{};
    while (!info->ended && FindDialogInfo(dlg) == info) {
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return 0;
        }
        if (!IsDialogMessageW(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return info->ended ? info->result : 0;
}

INT_PTR DialogBoxFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc,
                              LPARAM param) {
    auto info = std::make_unique<DialogInfo>();
    if (owner && !IsWindow(owner)) owner = nullptr;
    // The owner is the top-level window the given one belongs to.
    while (owner && (GetWindowLongPtrW(owner, GWL_STYLE) & WS_CHILD)) owner = GetParent(owner);
    info->owner = owner;
    if (owner && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        info->ownerDisabled = true;
    }
    INT_PTR result = -1;
    if (CreateDialogFromTemplate(t, info.get(), instance, owner, proc, param)) {
        if (!info->ended && (t.style & WS_VISIBLE)) ShowWindow(info->hwnd, SW_SHOWNORMAL);
        if (!info->ended && IsWindowVisible(info->hwnd)) RestoreDialogFocus(info.get());
        result = RunModal(info.get());
    }
    FinishDialog(info.get());
    return result;
}

}  // namespace

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, const void* dialogTemplate, HWND owner,
                                DLGPROC proc, LPARAM param) {
    if (!dialogTemplate) return -1;
    // The caller's pointer carries no size: the template is read from the resource it lies in
    // when it is one, else taken as far as it says (a template made in memory).
    std::size_t size = static_cast<std::size_t>(-1) / 2;
    if (const std::size_t known = ResourceSizeAt(dialogTemplate)) size = known;
    DialogTemplate t;
    try {
        if (!ParseDialogTemplate(dialogTemplate, size, &t)) return -1;
        return DialogBoxFromTemplate(instance, t, owner, proc, param);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc,
                        LPARAM param) {
    HRSRC found = FindResourceW(instance, templateName, RT_DIALOG);
    if (!found) return -1;
    HGLOBAL loaded = LoadResource(instance, found);
    if (!loaded) return -1;
    DialogTemplate t;
    try {
        if (!ParseDialogTemplate(LockResource(loaded), SizeofResource(instance, found), &t)) {
            return -1;
        }
        return DialogBoxFromTemplate(instance, t, owner, proc, param);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogInfo* info = FindDialogInfo(dialog);
    if (!info) return FALSE;
    info->result = result;
    info->ended = true;
    // The owner comes back first, so that hiding the dialog hands activation to it.
    if (info->ownerDisabled && IsWindow(info->owner)) EnableWindow(info->owner, TRUE);
    info->ownerDisabled = false;
    ShowWindow(dialog, SW_HIDE);
    PostMessageW(dialog, WM_NULL, 0, 0);  // wakes the modal loop when EndDialog came by a send
    return TRUE;
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    const DialogInfo* info = FindDialogInfo(dialog);
    if (!info || !rect) return FALSE;
    rect->left = ScaleUnits(rect->left, info->baseX, 4);
    rect->right = ScaleUnits(rect->right, info->baseX, 4);
    rect->top = ScaleUnits(rect->top, info->baseY, 8);
    rect->bottom = ScaleUnits(rect->bottom, info->baseY, 8);
    return TRUE;
}
