// The Search dialog. The edit is subclassed so that what a keyboard types or a paste brings
// lands as taps on the picture do: each character becomes its ReaderCode (or is refused), is
// shown in the current base's units and goes where reading order puts it (search/typed_order.h).
// A copy or cut hands other programs the selection back in reading order, as Unicode.
#include "search/search_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "glyphs/code_base.h"
#include "glyphs/display_text.h"
#include "platform/api.h"
#include "reader/view_record.h"
#include "resources/ids.h"
#include "search/matcher.h"
#include "search/search_again.h"
#include "search/search_text.h"
#include "search/typed_order.h"
#include "state/app_state.h"

namespace {

// Where the last typed unit left the edit, so the next one continues in reading order; valid
// only while the edit still holds exactly that text with the caret there.
struct TypingTrail {
    std::u16string text;
    int caret = -1;
    int readingCaret = -1;
};

// A running dialog's record, behind its window (DWLP_USER) from WM_INITDIALOG until WM_DESTROY,
// so a Search opened while another runs shares nothing with it.
struct SearchDialogRecord {
    HFONT editFont = nullptr;
    WNDPROC editProc = nullptr;  // the Edit class's own procedure, under the subclass
    // The keyboard picture is drawn at a whole multiple of its pixels, so it stays crisp and
    // keeps its proportion to the dialog on a screen where the dialog units are large.
    int keyboardScale = 1;
    HBITMAP scaledKeyboard = nullptr;  // ours, shown by the picture while keyboardScale > 1
    TypingTrail trail;
};

SearchDialogRecord* RecordOf(HWND dialog) {
    return reinterpret_cast<SearchDialogRecord*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

HWND SearchEdit(HWND dialog) {
    return GetDlgItem(dialog, IDC_SEARCH_EDIT);
}

std::u16string EditText(HWND edit) {
    WCHAR buffer[kSearchPatternMax + 1] = {};
    GetWindowTextW(edit, buffer, kSearchPatternMax + 1);
    return buffer;
}

int Caret(HWND edit) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end);
}

// Types one unit in reading order: the selection goes first, then the whole text is replaced
// in one undoable step (a digit run may move a unit beside it) and the caret set.
void TypeUnit(HWND edit, WCHAR unit) {
    SearchDialogRecord* record = RecordOf(GetParent(edit));
    if (!record) return;
    TypingTrail& trail = record->trail;
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (start != end) SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u""));
    TypedEdit typed{};
    const std::u16string text = EditText(edit);
    text.copy(typed.Text, kSearchPatternMax);
    typed.Length = static_cast<int>(text.size());
    typed.Caret = Caret(edit);
    typed.ReadingCaret =
        (text == trail.text && typed.Caret == trail.caret) ? trail.readingCaret : -1;
    if (!TypeInReadingOrder(&typed, unit, ConversionReverses(1))) return;  // full
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(typed.Text));
    SendMessageW(edit, EM_SETSEL, typed.Caret, typed.Caret);
    trail.text.assign(typed.Text, typed.Length);
    trail.caret = typed.Caret;
    trail.readingCaret = typed.ReadingCaret;
}

// A typed or pasted character: its code shown in the current base, or nothing when it stands
// for none. A point a folding base does not show is left out, as the search leaves it out.
void TypeCharacter(HWND edit, WCHAR c) {
    const ReaderCode code = CodeOfUnit(c);
    if (code == 0) return;
    WCHAR units[2];
    const int n = CodeUnits(code, CurrentCodeBase(), units);
    for (int i = 0; i < n; ++i) TypeUnit(edit, units[i]);
}

// The clipboard's text up to its first line end, as the edit takes one line.
std::u16string ClipboardLine(HWND edit) {
    std::u16string line;
    if (!OpenClipboard(edit)) return line;
    const HGLOBAL data = GetClipboardData(CF_UNICODETEXT);
    if (const auto* text = static_cast<const WCHAR*>(GlobalLock(data))) {
        for (const WCHAR* c = text; *c != 0 && *c != u'\r' && *c != u'\n'; ++c) line += *c;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return line;
}

void PasteInReadingOrder(HWND edit) {
    for (char16_t c : ClipboardLine(edit)) TypeCharacter(edit, c);
}

// The selection onto the clipboard as it is read; false when nothing is selected or the
// clipboard could not be had.
bool CopyInReadingOrder(HWND edit) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::u16string text = EditText(edit);
    end = std::min<DWORD>(end, static_cast<DWORD>(text.size()));
    if (start >= end) return false;
    const std::u16string copied =
        UnicodeInReadingOrder(text.data() + start, static_cast<int>(end - start));
    if (!OpenClipboard(edit)) return false;
    const bool set = SetClipboardData(CF_UNICODETEXT, copied.c_str()) != nullptr;
    CloseClipboard();
    return set;
}

void CutInReadingOrder(HWND edit) {
    if (CopyInReadingOrder(edit)) {
        SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u""));
    }
}

LRESULT SearchEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CHAR:
            // Backspace and the other control characters are the edit's own.
            if (wParam < 0x20 || wParam == 0x7F || wParam > 0xFFFF) break;
            TypeCharacter(edit, static_cast<WCHAR>(wParam));
            return 0;
        case WM_KEYDOWN: {
            const bool ctrl = GetKeyState(VK_CONTROL) < 0;
            const bool shift = GetKeyState(VK_SHIFT) < 0;
            if ((ctrl && wParam == 'V') || (shift && !ctrl && wParam == VK_INSERT)) {
                PasteInReadingOrder(edit);
                return 0;
            }
            if (ctrl && (wParam == 'C' || wParam == VK_INSERT)) {
                CopyInReadingOrder(edit);
                return 0;
            }
            if ((ctrl && wParam == 'X') || (shift && wParam == VK_DELETE)) {
                CutInReadingOrder(edit);
                return 0;
            }
            break;
        }
        case WM_PASTE:
            PasteInReadingOrder(edit);
            return 0;
        case WM_COPY:
            CopyInReadingOrder(edit);
            return 0;
        case WM_CUT:
            CutInReadingOrder(edit);
            return 0;
        default:
            break;
    }
    const SearchDialogRecord* record = RecordOf(GetParent(edit));
    return record ? CallWindowProcW(record->editProc, edit, message, wParam, lParam)
                  : DefWindowProcW(edit, message, wParam, lParam);
}

// The reader's face and size; without a view, the settings' font.
void MakeEditFont(HWND edit, SearchDialogRecord* record) {
    const FontSettings& settings = gApp.View ? gApp.View->Settings : gApp.Font;
    LOGFONTW font{};
    font.lfHeight = settings.Size;
    std::memcpy(font.lfFaceName, settings.FaceName, sizeof font.lfFaceName);
    font.lfFaceName[31] = 0;
    record->editFont = CreateFontIndirectW(&font);
    if (record->editFont)
        SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(record->editFont), TRUE);
}

HWND KeyboardPicture(HWND dialog) {
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        WCHAR cls[16] = {};
        GetClassNameW(c, cls, 16);
        if (std::u16string(cls) == kStaticClass &&
            (GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) {
            return c;
        }
    }
    return nullptr;
}

// The largest whole scale at which the picture is no wider than the edit above it; the picture
// is then redrawn at that scale and the dialog made tall enough to hold it.
void FitKeyboardPicture(HWND dialog, HWND edit, SearchDialogRecord* record) {
    record->keyboardScale = 1;
    HWND picture = KeyboardPicture(dialog);
    RECT editRect{};
    if (!picture || !edit || !GetWindowRect(edit, &editRect)) return;
    const int scale =
        std::max(1, static_cast<int>(editRect.right - editRect.left) / kKeyboardWidthPx);
    const auto source =
        reinterpret_cast<HBITMAP>(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    // The picture is black letters on white keys; in other colours those take the dialog's
    // text and ground, as a one-bit picture does when drawn into a coloured context.
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF ground = GetSysColor(COLOR_WINDOW);
    const bool recolour = ink != RGB(0, 0, 0) || ground != RGB(255, 255, 255);
    if ((scale == 1 && !recolour) || !source) return;
    HBITMAP scaled =
        CreateBitmap(kKeyboardWidthPx * scale, kKeyboardHeightPx * scale, 1, 32, nullptr);
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    if (!scaled || !from || !to) {
        if (scaled) DeleteObject(scaled);
        if (from) DeleteDC(from);
        if (to) DeleteDC(to);
        return;
    }
    HGDIOBJ oldFrom = SelectObject(from, source);
    HGDIOBJ oldTo = SelectObject(to, scaled);
    StretchBlt(to, 0, 0, kKeyboardWidthPx * scale, kKeyboardHeightPx * scale, from, 0, 0,
               kKeyboardWidthPx, kKeyboardHeightPx, SRCCOPY);
    if (recolour) {
        for (int y = 0; y < kKeyboardHeightPx * scale; ++y) {
            for (int x = 0; x < kKeyboardWidthPx * scale; ++x) {
                SetPixel(to, x, y, GetPixel(to, x, y) == RGB(0, 0, 0) ? ink : ground);
            }
        }
    }
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(scaled));
    record->scaledKeyboard = scaled;
    record->keyboardScale = scale;
    if (scale == 1) return;
    // Room below the picture as on the left of it.
    RECT margin{kKeyboardLeftDu, kKeyboardTopDu, 0, 0};
    MapDialogRect(dialog, &margin);
    RECT client{};
    GetClientRect(dialog, &client);
    const int needed = margin.top + kKeyboardHeightPx * scale + margin.left;
    if (needed > client.bottom) {
        RECT frame{};
        GetWindowRect(dialog, &frame);
        const int grow = needed - client.bottom;
        SetWindowPos(dialog, nullptr, frame.left, frame.top - grow / 2, frame.right - frame.left,
                     frame.bottom - frame.top + grow, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The record and what it holds: the edit's own procedure back, our picture and font freed.
void FreeRecord(HWND dialog) {
    SearchDialogRecord* record = RecordOf(dialog);
    if (!record) return;
    if (HWND edit = SearchEdit(dialog); edit && record->editProc) {
        SetWindowLongPtrW(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(record->editProc));
    }
    if (record->scaledKeyboard) {
        if (HWND picture = KeyboardPicture(dialog)) {
            SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, 0);
        }
        DeleteObject(record->scaledKeyboard);
    }
    if (record->editFont) DeleteObject(record->editFont);
    SetWindowLongPtrW(dialog, DWLP_USER, 0);
    delete record;
}

BOOL OnInitDialog(HWND dialog) {
    FreeRecord(dialog);  // a second WM_INITDIALOG starts afresh
    auto* record = new SearchDialogRecord{};
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(record));
    std::int32_t count = 0;
    while (count < kSearchPatternMax && gApp.SearchString[count] != 0) ++count;
    WCHAR* text = ToDisplayText(gApp.SearchString, nullptr, count, nullptr);
    HWND edit = SearchEdit(dialog);
    if (edit) {
        MakeEditFont(edit, record);
        SendMessageW(edit, EM_LIMITTEXT, kSearchPatternMax, 0);
        SetWindowTextW(edit, text ? text : u"");
        record->editProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SearchEditProc)));
    }
    FitKeyboardPicture(dialog, edit, record);
    std::free(text);
    return TRUE;  // the focus goes to the edit
}

void OnOk(HWND dialog) {
    WCHAR buffer[kSearchPatternMax + 1] = {};
    if (HWND edit = SearchEdit(dialog)) GetWindowTextW(edit, buffer, kSearchPatternMax + 1);
    StoreSearchText(buffer);
    if (gApp.SearchString[0] == 0 || SearchAgain(dialog) == 1) {
        EndDialog(dialog, IDOK);
        return;
    }
    // "Not Found!" was shown over the dialog: the text stays, selected, for a correction.
    if (HWND edit = SearchEdit(dialog)) {
        SendMessageW(edit, EM_SETSEL, 0, -1);
        SetFocus(edit);
    }
}

}  // namespace

int KeyPositionAt(int px, int py) {
    if (px < 0 || py < 0 || px >= kKeyboardWidthPx || py >= kKeyboardHeightPx) return -1;
    const int row = py / kKeyHeightPx;
    // The picture's last pixel column is the frame right of the ninth key: it is that key's.
    const int col = std::min(px / kKeyWidthPx, 8);
    if (row <= 2) return row * 9 - col + 9;
    return (col >= kSpaceBarFirstColumn && col <= kSpaceBarLastColumn) ? 0 : -1;
}

void KeyAtPoint(HWND dialog, int x, int y) {
    // Where the dialog manager put the picture: its template position in pixels.
    RECT picture{kKeyboardLeftDu, kKeyboardTopDu, kKeyboardLeftDu, kKeyboardTopDu};
    MapDialogRect(dialog, &picture);
    const int px = x - picture.left;
    const int py = y - picture.top;
    if (px < 0 || py < 0) return;  // a division would round these towards the picture
    const SearchDialogRecord* record = RecordOf(dialog);
    const int scale = record ? record->keyboardScale : 1;
    const int position = KeyPositionAt(px / scale, py / scale);
    if (position >= 0) InsertKeyLetter(dialog, position);
}

void InsertKeyLetter(HWND dialog, int position) {
    HWND edit = SearchEdit(dialog);
    if (!edit || position < 0 || position > kKeyCount) return;
    WCHAR units[3] = {u' ', 0, 0};
    if (position > 0) {
        const int code = static_cast<unsigned char>(kKeyboardLetters[position - 1]);
        if (CodeUnits(code, CurrentCodeBase(), units) != 1) return;
        units[1] = 0;
    }
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(units));
    // The edit grows towards its start, the stored order of the letters tapped; under Reverse
    // it shows the mirror of that order and grows towards its end.
    if (!ConversionReverses(1)) {
        const int s = Caret(edit);
        SendMessageW(edit, EM_SETSEL, s - 1, s - 1);
    }
}

INT_PTR SearchDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog(dialog);
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                OnOk(dialog);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        case WM_LBUTTONDOWN:
            KeyAtPoint(dialog, static_cast<short>(LOWORD(lParam)),
                       static_cast<short>(HIWORD(lParam)));
            return TRUE;
        case WM_DESTROY:
            FreeRecord(dialog);
            return TRUE;
        default:
            return FALSE;
    }
}

INT_PTR RunSearchDialog(HWND owner) {
    const HRSRC found = FindResourceW(gApp.Instance, MAKEINTRESOURCEW(IDD_SEARCH), RT_DIALOG);
    const void* dialogTemplate = found ? LockResource(LoadResource(gApp.Instance, found)) : nullptr;
    if (!dialogTemplate) return -1;
    return DialogBoxIndirectParamW(gApp.Instance, dialogTemplate, owner, SearchDialogProc, 0);
}
