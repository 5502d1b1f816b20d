// The Choose Font dialog's procedure and its face list.
#include "dialogs/font_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/api.h"
#include "resources/ids.h"

namespace {

// Runs a modal font chooser whose working data sits in the single record gFont, so only one such
// dialog can run at a time. WM_INITDIALOG clears the record, enumerates the faces into a linked
// list and fills the two list boxes from it. Each later pick goes through OnCommand to
// ApplyFontChoice, which reads the controls back and rebuilds the preview font. OK copies the
// choice into the caller's settings before the list is freed. WM_DESTROY repeats the cleanup,
// which finds an already emptied record after OK or Cancel.
constexpr int kPreviewLetters = 27;

// The record behind a running dialog: made at WM_INITDIALOG, freed with the window, so a dialog
// opened while another runs keeps its own face list and target.
FontDialogState* StateOf(HWND dialog) {
    return reinterpret_cast<FontDialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// "%d" in UTF-16; out holds at least 12 units.
void FormatNumber(std::int32_t value, WCHAR* out) {
    // The longest value, -2147483648, takes 11 characters and the zero. The loop runs to n
    // inclusive so that the zero is copied too.
    char digits[12];
    const int n = std::snprintf(digits, sizeof digits, "%d", value);
    for (int i = 0; i <= n; ++i) out[i] = static_cast<WCHAR>(digits[i]);
}

// A size item's digits; a leading minus (a stored negative size) gives the negative value.
LONG ParseSize(const WCHAR* text) {
    const bool negative = text[0] == u'-';
    LONG value = 0;
    for (const WCHAR* p = text + (negative ? 1 : 0); *p; ++p) {
        value = value * 10 + static_cast<LONG>(*p - u'0');
    }
    return negative ? -value : value;
}

// Names match when they end together, or when all 32 units agree without a zero, so neither array
// is read past its end.
bool SameFace(const WCHAR* a, const WCHAR* b) {
    int i = 0;
    for (; i < 32 && a[i] == b[i]; ++i) {
        if (a[i] == 0) return true;
    }
    return i == 32;
}

LRESULT SendItem(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageW(GetDlgItem(dialog, id), message, wParam, lParam);
}

bool IsChecked(HWND dialog, int id) {
    return SendItem(dialog, id, BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED);
}

void SetCheck(HWND dialog, int id, bool on) {
    SendItem(dialog, id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Gives 0 for a base that has no button. InitFontDialog then checks none, and OK leaves such a
// base as it was.
int ButtonOfBase(int base) {
    switch (base) {
        case 128:
            return IDC_BASE_128;
        case 224:
            return IDC_BASE_224;
        case 1488:
            return IDC_BASE_1488;
        default:
            return 0;
    }
}

void FillFaceList(HWND dialog, const FaceNode* first, const WCHAR* stored) {
    const HWND list = GetDlgItem(dialog, IDC_FACE_LIST);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const FaceNode* node = first; node; node = node->Next) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(node->FaceName));
    }
    // Nothing stored yet (the first run): the platform's own face, which has the Hebrew letters
    // and points, rather than whichever face sorts first.
    LOGFONTW platformFace{};
    if (stored[0] == 0) {
        GetObjectW(PlatformDefaultFont(), sizeof platformFace, &platformFace);
        stored = platformFace.lfFaceName;
    }
    if (stored[0] == 0) return;
    SendMessageW(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(stored));
}

void FillSizeList(HWND dialog, std::int32_t stored) {
    const HWND list = GetDlgItem(dialog, IDC_SIZE_LIST);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    WCHAR text[12];
    int before = 0;
    for (const int v : FixedSizes) {
        // The stored size goes in just before the first larger fixed size. 13 passes at v = 14
        // with before = 12; 12 itself fails there because it is not above before, so it is not
        // listed twice. Anything under 10, negatives included, goes first. A size above 72 is
        // never added, and the selection below then finds no exact entry for it.
        if (stored != 0 && stored < v && (before == 0 || stored > before)) {
            FormatNumber(stored, text);
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        FormatNumber(v, text);
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        before = v;
    }
    if (stored != 0) {
        FormatNumber(stored, text);
        SendMessageW(list, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(text));
    }
}

// The dialog font's cell height on a handheld-sized screen, where the layout's margins and
// button rows are in pixels as they stand.
constexpr int kHandheldDialogFontHeight = 13;

// Where the layer draws larger (a phone-sized or high-DPI screen) the dialog font grows, and the
// fixed margins and button rows grow with it by whole multiples; on a handheld this is 1.
int LayoutScale() {
    const int height = HIWORD(GetDialogBaseUnits());
    // Adding half the base height rounds to the nearest multiple: a height of 19 gives 25 / 13 =
    // 1, and 20 gives 26 / 13 = 2. The lower bound of 1 keeps the margins from vanishing when the
    // height is under 7.
    return std::max(1, (height + kHandheldDialogFontHeight / 2) / kHandheldDialogFontHeight);
}

// The face list takes the upper left two thirds, the three buttons stand at the top right
// with the size list under them, and the preview fills the lower third.
void PlaceControls(HWND dialog, int w, int h) {
    const int k = LayoutScale();
    const int m = 7 * k;  // the margin
    // At 240 by 320 with k = 1, a is (480 - 28) / 3 = 150, b is (640 - 28) / 3 = 204 and right is
    // 76. The face list then spans x 7 to 150, the right column 157 to 233, and the preview starts
    // at y 204, where both lists end.
    const int a = (2 * w - 4 * m) / 3;
    const int b = (2 * h - 4 * m) / 3;
    const int right = w - 2 * m - a;
    const struct {
        int id, x, y, width, height;
    } places[] = {
        {IDC_FACE_LIST, m, m, a - m, b - m},
        {IDC_SIZE_LIST, a + m, 59 * k, right, b - 59 * k},
        {IDC_PREVIEW, m, b, w - 2 * m, h - b - 2 * m},
        {IDC_BASE_128, a + m, m, right, 10 * k},
        {IDC_BASE_224, a + m, 24 * k, right, 10 * k},
        {IDC_BASE_1488, a + m, 41 * k, right, 10 * k},
    };
    for (const auto& p : places) {
        MoveWindow(GetDlgItem(dialog, p.id), p.x, p.y, p.width, p.height, TRUE);
    }
}

void DeletePreviewFont(FontDialogState* state) {
    if (state->PreviewFont) DeleteObject(state->PreviewFont);
    state->PreviewFont = nullptr;
}

// The record and all it holds; the window forgets it first, so nothing reaches it after.
void FreeDialogState(HWND dialog) {
    FontDialogState* state = StateOf(dialog);
    if (!state) return;
    SetWindowLongPtrW(dialog, DWLP_USER, 0);
    DeletePreviewFont(state);
    FreeFaceList(state);
    delete state;
}

INT_PTR OnCommand(HWND dialog, WPARAM wParam) {
    switch (LOWORD(wParam)) {
        case IDOK:
            ApplyFontChoice(dialog, kChoiceOnOk);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        case IDC_FACE_LIST:
        case IDC_SIZE_LIST:
            // Only a pick applies the Hebrew character-set rule: the focus arriving on the face
            // list (as it does when the dialog opens) must not undo a stored 8-bit base.
            ApplyFontChoice(dialog, HIWORD(wParam) == LBN_SELCHANGE || HIWORD(wParam) == LBN_DBLCLK
                                        ? kChoiceAfterList
                                        : kChoiceAfterButton);
            return FALSE;
        case IDC_BASE_128:
            ShowPreviewLetters(dialog, 128);
            ApplyFontChoice(dialog, kChoiceAfterButton);
            return FALSE;
        case IDC_BASE_224:
            ShowPreviewLetters(dialog, 224);
            ApplyFontChoice(dialog, kChoiceAfterButton);
            return FALSE;
        case IDC_BASE_1488:
            ShowPreviewLetters(dialog, 1488);
            ApplyFontChoice(dialog, kChoiceAfterButton);
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

INT_PTR RunFontDialog(HINSTANCE instance, HWND owner, FontSettings* settings) {
    const HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(IDD_CHOOSE_FONT), RT_DIALOG);
    const void* dialogTemplate = found ? LockResource(LoadResource(instance, found)) : nullptr;
    if (!dialogTemplate) return 0;
    // settings travels as the creation parameter to WM_INITDIALOG and is kept in gFont.Target, so
    // it must outlive the modal run.
    return DialogBoxIndirectParamW(instance, dialogTemplate, owner, FontDialogProc,
                                   reinterpret_cast<LPARAM>(settings));
}

INT_PTR FontDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            InitFontDialog(dialog, reinterpret_cast<FontSettings*>(lParam));
            return FALSE;  // the focus is on the face list
        case WM_SIZE:
            PlaceControls(dialog, LOWORD(lParam), HIWORD(lParam));
            RewrapPreviewLetters(dialog);
            return FALSE;
        case WM_COMMAND:
            return OnCommand(dialog, wParam);
        case WM_DESTROY:
            // However it ends (OK, Cancel, or its owner going), the dialog frees its own record.
            FreeDialogState(dialog);
            return TRUE;
        default:
            return FALSE;
    }
}

void InitFontDialog(HWND dialog, FontSettings* settings) {
    const HWND owner = GetParent(dialog);
    const HDC dc = GetDC(owner);
    if (gApp.DialogWidth > 0 && gApp.DialogHeight > 0) {
        MoveWindow(dialog, 0, 0, gApp.DialogWidth, gApp.DialogHeight, FALSE);
    }
    FreeDialogState(dialog);  // a second WM_INITDIALOG starts afresh
    auto* state = new FontDialogState{};
    ResetFaceList(state);
    state->Target = settings;
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    if (settings->CodeBase == 0) settings->CodeBase = 1488;
    ShowPreviewLetters(dialog, settings->CodeBase);
    if (const int button = ButtonOfBase(settings->CodeBase)) SetCheck(dialog, button, true);
    EnumFontsW(dc, nullptr, AddFace, reinterpret_cast<LPARAM>(state));
    ReleaseDC(owner, dc);
    FillFaceList(dialog, state->First, settings->FaceName);
    FillSizeList(dialog, settings->Size);
    SetFocus(GetDlgItem(dialog, IDC_FACE_LIST));
}

void ShowPreviewLetters(HWND dialog, int base) {
    WCHAR letters[kPreviewLetters];
    for (int i = 0; i < kPreviewLetters; ++i) letters[i] = static_cast<WCHAR>(base + i);
    // The edit breaks a line that is too wide from its left, which in the stored order is the
    // alphabet's end: the lines are cut here instead, each as wide as the edit takes.
    const HWND edit = GetDlgItem(dialog, IDC_PREVIEW);
    RECT room{};
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
    const int widthPx = std::max<int>(1, room.right - room.left);
    const HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(edit, WM_GETFONT, 0, 0));
    const HDC dc = GetDC(edit);
    const HGDIOBJ kept = font && dc ? SelectObject(dc, font) : nullptr;
    WCHAR text[kPreviewLetters * 3 + 1];
    int n = 0;
    for (int start = 0; start < kPreviewLetters;) {
        int fit = kPreviewLetters - start;
        SIZE size{};
        if (font && dc) {
            GetTextExtentExPointW(dc, letters + start, fit, widthPx, &fit, nullptr, &size);
        }
        fit = std::clamp(fit, 1, kPreviewLetters - start);
        if (n > 0) {
            text[n++] = u'\r';
            text[n++] = u'\n';
        }
        for (int i = start + fit - 1; i >= start; --i) text[n++] = letters[i];
        start += fit;
    }
    text[n] = 0;
    if (kept) SelectObject(dc, kept);
    if (dc) ReleaseDC(edit, dc);
    SetDlgItemTextW(dialog, IDC_PREVIEW, text);
}

// The preview again for the edit's present font and width; its base is its lowest letter.
void RewrapPreviewLetters(HWND dialog) {
    WCHAR text[kPreviewLetters * 3 + 1] = {};
    GetDlgItemTextW(dialog, IDC_PREVIEW, text, kPreviewLetters * 3 + 1);
    int base = 0;
    for (const WCHAR* p = text; *p; ++p) {
        if (*p > u' ' && (base == 0 || *p < base)) base = *p;
    }
    if (base != 0) ShowPreviewLetters(dialog, base);
}

void ApplyFontChoice(HWND dialog, int mode) {
    FontDialogState* state = StateOf(dialog);
    if (!state) return;
    LOGFONTW& lf = state->PreviewLogFont;
    const HWND faces = GetDlgItem(dialog, IDC_FACE_LIST);
    const LRESULT face = SendMessageW(faces, LB_GETCURSEL, 0, 0);
    if (face >= 0 && SendMessageW(faces, LB_GETTEXTLEN, face, 0) < LF_FACESIZE) {
        SendMessageW(faces, LB_GETTEXT, face, reinterpret_cast<LPARAM>(lf.lfFaceName));
    }
    const HWND sizes = GetDlgItem(dialog, IDC_SIZE_LIST);
    const LRESULT size = SendMessageW(sizes, LB_GETCURSEL, 0, 0);
    if (size >= 0 && SendMessageW(sizes, LB_GETTEXTLEN, size, 0) < 12) {
        WCHAR text[12] = {};
        SendMessageW(sizes, LB_GETTEXT, size, reinterpret_cast<LPARAM>(text));
        lf.lfHeight = ParseSize(text);
    }
    DeletePreviewFont(state);

    if (mode == kChoiceAfterList && lf.lfFaceName[0] != 0 && !IsChecked(dialog, IDC_BASE_1488)) {
        for (const FaceNode* node = state->First; node; node = node->Next) {
            if (!SameFace(node->FaceName, lf.lfFaceName)) continue;
            if (node->CharSet == HEBREW_CHARSET) {
                SetCheck(dialog, IDC_BASE_128, false);
                SetCheck(dialog, IDC_BASE_224, false);
                SetCheck(dialog, IDC_BASE_1488, true);
                ShowPreviewLetters(dialog, 1488);
            }
            break;
        }
    }
    if (mode == kChoiceOnOk) {
        FontSettings* target = state->Target;
        if (!target) return;
        if (lf.lfHeight != 0) target->Size = lf.lfHeight;
        if (IsChecked(dialog, IDC_BASE_224)) {
            target->CodeBase = 224;
        } else if (IsChecked(dialog, IDC_BASE_128)) {
            target->CodeBase = 128;
        } else if (IsChecked(dialog, IDC_BASE_1488)) {
            target->CodeBase = 1488;
        }
        if (lf.lfFaceName[0] != 0) {
            std::memcpy(target->FaceName, lf.lfFaceName, sizeof target->FaceName);
            target->FaceName[31] = 0;
        }
        return;
    }
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    state->PreviewFont = CreateFontIndirectW(&lf);
    // No font made: the edit keeps drawing in the platform's font.
    SendItem(dialog, IDC_PREVIEW, WM_SETFONT, reinterpret_cast<WPARAM>(state->PreviewFont), TRUE);
    RewrapPreviewLetters(dialog);
}

int AddFace(const LOGFONTW* logFont, const TEXTMETRICW* metrics, DWORD, LPARAM data) {
    auto* state = reinterpret_cast<FontDialogState*>(data);
    if (!state) return 0;
    if (state->FreeInBlock == 0) {
        auto* block = static_cast<FaceNode*>(std::calloc(kFaceBlockNodes, sizeof(FaceNode)));
        if (!block) {
            state->BlockCursor = nullptr;
            return 0;
        }
        block->OwnsBlock = 1;
        state->BlockCursor = block;
        state->FreeInBlock = kFaceBlockNodes;
    }
    FaceNode* node = state->BlockCursor++;
    --state->FreeInBlock;
    std::memcpy(node->FaceName, logFont->lfFaceName, sizeof node->FaceName);
    node->FaceName[31] = 0;
    node->CharSet = metrics->tmCharSet;
    *state->Tail = node;
    state->Tail = &node->Next;
    return 1;
}

void ResetFaceList(FontDialogState* state) {
    state->First = nullptr;
    state->Tail = &state->First;
    state->BlockCursor = nullptr;
    state->FreeInBlock = 0;
}

void FreeFaceList(FontDialogState* state) {
    FaceNode* node = state->First;
    while (node) {
        FaceNode* next = node->Next;
        if (node->OwnsBlock) {
            while (next && !next->OwnsBlock) next = next->Next;
            std::free(node);
        }
        node = next;
    }
    ResetFaceList(state);
}

const FontDialogState* FontDialogStateOf(HWND dialog) {
    return GetWindowLongPtrW(dialog, DWLP_DLGPROC) == reinterpret_cast<LONG_PTR>(FontDialogProc)
               ? StateOf(dialog)
               : nullptr;
}

void ResizeFontDialogs(HWND owner, int width, int height) {
    if (width <= 0 || height <= 0) return;
    for (HWND w = GetWindow(owner, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (GetParent(w) == owner && FontDialogStateOf(w)) MoveWindow(w, 0, 0, width, height, TRUE);
    }
}
