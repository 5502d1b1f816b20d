// The About dialog's procedure and its link button.
#include "dialogs/about_dialog.h"

#include <cstring>

#include "dialogs/web_links.h"
#include "pelmora_version.h"
#include "platform/api.h"
#include "resources/ids.h"
#include "state/palette.h"

namespace {

// Counts the ending zero, so at most 99 characters. Setting, measuring and drawing the label all
// use this limit, so the button is fitted to the same text that is later painted.
constexpr int kLinkTextUnits = 100;

// The link's font lives behind the dialog's window (DWLP_USER), so an About opened while another
// runs has its own.
void SetLinkFont(HWND dialog, HFONT font) {
    // Overwrites the slot without deleting what it held; a font already there must go through
    // DeleteLinkFont first.
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(font));
}

// Clearing the slot makes a second call harmless: closing by a button deletes the font in
// EndAbout, and WM_DESTROY then finds none.
void DeleteLinkFont(HWND dialog) {
    if (const HFONT font = LinkFontOf(dialog)) DeleteObject(font);
    SetLinkFont(dialog, nullptr);
}

// The version line comes from the build's one version, whatever the template says.
void ShowVersion(HWND dialog) {
    static constexpr WCHAR kPrefix[] = u"Version ";
    constexpr int kPrefixUnits = sizeof kPrefix / sizeof kPrefix[0] - 1;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR text[64] = {};
        GetWindowTextW(child, text, 64);
        // The buffer starts zeroed, so a shorter caption simply fails to match over the 8 units.
        // Only the first child that begins with the prefix is rewritten.
        if (std::memcmp(text, kPrefix, kPrefixUnits * sizeof(WCHAR)) != 0) continue;
        WCHAR line[64] = {};
        std::memcpy(line, kPrefix, kPrefixUnits * sizeof(WCHAR));
        const char* version = PELMORA_VERSION;
        // Stopping at unit 63 keeps the final zero: after the 8-unit prefix, at most 55 characters
        // of the version fit.
        for (int i = 0; version[i] && kPrefixUnits + i < 63; ++i) {
            line[kPrefixUnits + i] = static_cast<WCHAR>(version[i]);
        }
        SetWindowTextW(child, line);
        return;
    }
}

// The link shows the address it opens (a user's own MakerAddress included).
void ShowMakerAddress(HWND dialog) {
    WCHAR address[kWebAddressUnits];
    GetMakerAddress(address);
    WCHAR label[kLinkTextUnits];
    MakerAddressLabel(address, label, kLinkTextUnits);
    SetDlgItemTextW(dialog, IDC_MAKER_LINK, label);
}

// EndDialog only flags the modal loop to finish; the window lives until the procedure returns, so
// its font slot can still be read afterwards.
void EndAbout(HWND dialog, int result) {
    EndDialog(dialog, result);
    DeleteLinkFont(dialog);
}

}  // namespace

INT_PTR RunAboutDialog(HINSTANCE instance, HWND owner) {
    const HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(IDD_ABOUT), RT_DIALOG);
    const void* dialogTemplate = found ? LockResource(LoadResource(instance, found)) : nullptr;
    if (!dialogTemplate) return 0;
    return DialogBoxIndirectParamW(instance, dialogTemplate, owner, AboutProc, 0);
}

INT_PTR AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            ShowVersion(dialog);
            // Must come before SetUpLinkButton, which sizes the button to the text it finds there.
            ShowMakerAddress(dialog);
            SetLinkFont(dialog, SetUpLinkButton(dialog));
            // FALSE tells the system not to set the default keyboard focus itself.
            return FALSE;
        case WM_DRAWITEM:
            DrawLinkButton(dialog, static_cast<int>(wParam),
                           reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return FALSE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                case IDCANCEL:
                    EndAbout(dialog, LOWORD(wParam));
                    return TRUE;
                case IDC_MAKER_LINK:
                    OpenMakerSite(GetDlgItem(dialog, IDC_MAKER_LINK));
                    return FALSE;
                default:
                    return FALSE;
            }
        case WM_DESTROY:
            // Ended some other way (its owner went): the font still goes with it.
            DeleteLinkFont(dialog);
            return FALSE;
        default:
            return FALSE;
    }
}

// The button only borrows the returned font; the caller owns it and must delete it.
HFONT SetUpLinkButton(HWND dialog) {
    const HWND button = GetDlgItem(dialog, IDC_MAKER_LINK);
    if (!button) return nullptr;
    const HDC dc = GetDC(button);
    LOGFONTW lf{};
    const auto current = reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0));
    // With no font set on the button, lf stays zeroed and the face and height fallbacks below
    // apply.
    if (current) GetObjectW(current, sizeof lf, &lf);
    lf.lfUnderline = 1;
    if (lf.lfFaceName[0] == 0) std::memcpy(lf.lfFaceName, u"Tahoma", sizeof u"Tahoma");
    // Points to pixels: at 96 dpi, 96 * 10 / 72 gives 13. The minus sign asks for character height
    // rather than cell height.
    if (lf.lfHeight == 0) lf.lfHeight = -(GetDeviceCaps(dc, LOGPIXELSY) * 10 / 72);
    lf.lfWeight = FW_EXTRABOLD;
    const HFONT font = CreateFontIndirectW(&lf);
    if (font) {
        const HGDIOBJ previous = SelectObject(dc, font);
        WCHAR text[kLinkTextUnits] = {};
        const int n = GetWindowTextW(button, text, kLinkTextUnits);
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        SIZE size{};
        // With no fit count requested, the extent limit of 0 is ignored and size covers the whole
        // text.
        GetTextExtentExPointW(dc, text, n, 0, nullptr, nullptr, &size);
        size.cx += 2 * GetSystemMetrics(SM_CXEDGE);
        size.cy += 2 * GetSystemMetrics(SM_CYEDGE);
        SetWindowPos(button, dialog, 0, 0, size.cx, size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
        SelectObject(dc, previous);  // the font goes back out before the context is released
    }
    ReleaseDC(button, dc);
    return font;
}

void DrawLinkButton(HWND dialog, int id, const DRAWITEMSTRUCT* item) {
    if (!item) return;
    WCHAR text[kLinkTextUnits] = {};
    const int n = static_cast<int>(GetDlgItemTextW(dialog, id, text, kLinkTextUnits));
    SetTextColor(item->hDC, CurrentPalette().Link);
    SetBkMode(item->hDC, TRANSPARENT);
    // The ETO_OPAQUE fill of the item's rectangle uses this colour, even though the text's own
    // background mode is transparent.
    SetBkColor(item->hDC, GetSysColor(COLOR_WINDOW));
    ExtTextOutW(item->hDC, GetSystemMetrics(SM_CXEDGE) / 2, 0, ETO_OPAQUE, &item->rcItem, text,
                static_cast<UINT>(n), nullptr);
}

// The procedure check matters because other dialogs use the same slot differently: the font dialog
// keeps a record pointer there, which must not be taken for a font handle.
HFONT LinkFontOf(HWND dialog) {
    return GetWindowLongPtrW(dialog, DWLP_DLGPROC) == reinterpret_cast<LONG_PTR>(AboutProc)
               ? reinterpret_cast<HFONT>(GetWindowLongPtrW(dialog, DWLP_USER))
               : nullptr;
}
