// MessageBoxW: a dialog of the dialog manager made from a template built here, with a static
// for the text and a push button per answer. Its procedure lays the box out in pixels at
// WM_INITDIALOG (the text wrapped to the screen, line feeds kept as lines), draws the icon and
// turns the buttons' commands into the answer.
#include "platform/message_box.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/gdi/internal/ui_scale.h"
#include "platform/messages.h"
#include "platform/screen_backend.h"
#include "platform/script.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

constexpr int kMarginPx = 8;
constexpr int kIconPx = 24;
constexpr int kButtonGapPx = 6;
constexpr int kMinButtonPx = 48;
constexpr int kMaxButtons = 3;
constexpr int kTextId = 0xFFFF;  // the static holding the text

enum class Icon { None, Error, Warning, Question, Information };

// The private state of one open box, made by MessageBoxW and handed over at WM_INITDIALOG.
struct BoxState {
    std::u16string text;
    std::u16string caption;
    Icon icon = Icon::None;
    int buttonIds[kMaxButtons] = {};  // IDOK, IDCANCEL, IDYES, IDNO
    int buttonCount = 0;
    int defaultButton = 0;  // index Enter presses first
    int escapeAnswer = 0;   // what Escape, the close box and WM_CLOSE give; 0: they do nothing
    RECT textBox{};         // client coordinates
    RECT iconBox{};
    RECT buttons[kMaxButtons] = {};
    int width = 0;  // client size
    int height = 0;
};

const char16_t* ButtonText(int id) {
    switch (id) {
        case IDOK:
            return u"OK";
        case IDCANCEL:
            return u"Cancel";
        case IDYES:
            return u"Yes";
        case IDNO:
            return u"No";
        default:
            return u"";
    }
}

void ChooseButtons(UINT type, BoxState* s) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            s->buttonIds[0] = IDOK;
            s->buttonIds[1] = IDCANCEL;
            s->buttonCount = 2;
            s->escapeAnswer = IDCANCEL;
            break;
        case MB_YESNOCANCEL:
            s->buttonIds[0] = IDYES;
            s->buttonIds[1] = IDNO;
            s->buttonIds[2] = IDCANCEL;
            s->buttonCount = 3;
            s->escapeAnswer = IDCANCEL;
            break;
        case MB_YESNO:
            s->buttonIds[0] = IDYES;
            s->buttonIds[1] = IDNO;
            s->buttonCount = 2;
            s->escapeAnswer = 0;  // Win32: a Yes/No box cannot be escaped
            break;
        default:
            s->buttonIds[0] = IDOK;
            s->buttonCount = 1;
            s->escapeAnswer = IDOK;
            break;
    }
    const int wanted = static_cast<int>((type & MB_DEFMASK) >> 8);
    s->defaultButton = wanted < s->buttonCount ? wanted : 0;
}

Icon IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR:
            return Icon::Error;
        case MB_ICONWARNING:
            return Icon::Warning;
        case MB_ICONQUESTION:
            return Icon::Question;
        case MB_ICONINFORMATION:
            return Icon::Information;
        default:
            return Icon::None;
    }
}

SIZE Measure(const std::u16string& text, int maxWidth, UINT format) {
    return UiTextExtent(text.data(), static_cast<int>(text.size()), format | DT_NOPREFIX, maxWidth);
}

// Places icon, text and buttons in the client area; the box is as narrow as its contents
// allow and at most the screen less a margin on each side (its frame included).
void LayOut(BoxState* s, int screenWidth) {
    const int line = UiFontHeight();
    // Spacing and the icon grow with the drawing scale, as the font does.
    const int k = UiScale();
    const int icon = kIconPx * k;
    const int margin = kMarginPx * k;
    const int gap = kButtonGapPx * k;
    const int maxWidth = std::max(120, screenWidth - 2 * margin - 2);
    const int textLeft = margin + (s->icon != Icon::None ? icon + margin : 0);
    const SIZE text = Measure(s->text, std::max(1, maxWidth - textLeft - margin), DT_WORDBREAK);

    int buttonWidth = kMinButtonPx * k;
    for (int i = 0; i < s->buttonCount; ++i) {
        buttonWidth = std::max<int>(
            buttonWidth, Measure(ButtonText(s->buttonIds[i]), 1000, DT_SINGLELINE).cx + 16 * k);
    }
    const int buttonHeight = line + 8 * k;
    const int buttonsWidth = s->buttonCount * buttonWidth + (s->buttonCount - 1) * gap;
    // The caption bar holds the title and the close box.
    const int captionWidth = Measure(s->caption, 1000, DT_SINGLELINE).cx + 2 * margin + line;

    s->width = std::max(
        {textLeft + text.cx + margin, buttonsWidth + 2 * margin, std::min(captionWidth, maxWidth)});
    const int bodyTop = margin;
    const int bodyHeight = std::max<int>(text.cy, s->icon != Icon::None ? icon : 0);
    const int buttonsTop = bodyTop + bodyHeight + margin;
    s->height = buttonsTop + buttonHeight + margin;

    s->iconBox = RECT{margin, bodyTop, margin + icon, bodyTop + icon};
    s->textBox = RECT{textLeft, bodyTop, textLeft + text.cx, bodyTop + text.cy};
    int x = (s->width - buttonsWidth) / 2;
    for (int i = 0; i < s->buttonCount; ++i) {
        s->buttons[i] = RECT{x, buttonsTop, x + buttonWidth, buttonsTop + buttonHeight};
        x += buttonWidth + gap;
    }
}

// The icons are drawn from their geometry, pixel by pixel, in a kIconPx square; on a screen
// drawn larger each of those pixels is a square block of the box's scale.
void Dot(HDC dc, const RECT& box, int x, int y, COLORREF color) {
    const int k = std::max(1, static_cast<int>(box.right - box.left) / kIconPx);
    if (k == 1) {
        SetPixel(dc, box.left + x, box.top + y, color);
        return;
    }
    const RECT block{box.left + x * k, box.top + y * k, box.left + (x + 1) * k,
                     box.top + (y + 1) * k};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &block, brush);
    DeleteObject(brush);
}

void DrawRoundIcon(HDC dc, const RECT& box, COLORREF color, const char16_t* glyph) {
    const int r = kIconPx / 2;
    for (int y = 0; y < kIconPx; ++y) {
        for (int x = 0; x < kIconPx; ++x) {
            const int dx = 2 * x + 1 - kIconPx;
            const int dy = 2 * y + 1 - kIconPx;
            if (dx * dx + dy * dy <= 4 * r * r) Dot(dc, box, x, y, color);
        }
    }
    if (!glyph) {
        // The error icon's cross: two diagonals, 3 pixels thick, inset by a quarter.
        for (int i = kIconPx / 4; i < kIconPx - kIconPx / 4; ++i) {
            for (int t = -1; t <= 1; ++t) {
                Dot(dc, box, i + t, i, RGB(255, 255, 255));
                Dot(dc, box, kIconPx - 1 - i + t, i, RGB(255, 255, 255));
            }
        }
        return;
    }
    RECT text = box;
    const COLORREF old = SetTextColor(dc, RGB(255, 255, 255));
    DrawTextW(dc, glyph, 1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, old);
}

void DrawWarningIcon(HDC dc, const RECT& box) {
    // A yellow triangle edged in black, point up, with a black exclamation mark.
    for (int y = 0; y < kIconPx; ++y) {
        const int half = (y + 1) / 2;
        const int left = kIconPx / 2 - half;
        const int right = kIconPx / 2 + half;
        for (int x = left; x < right; ++x) {
            const bool edge = x == left || x == right - 1 || y == kIconPx - 1;
            Dot(dc, box, x, y, edge ? RGB(0, 0, 0) : RGB(255, 204, 0));
        }
    }
    const int cx = kIconPx / 2;
    for (int y = 7; y < kIconPx - 3; ++y) {
        if (y == kIconPx - 6) continue;  // the gap above the dot
        Dot(dc, box, cx - 1, y, RGB(0, 0, 0));
        Dot(dc, box, cx, y, RGB(0, 0, 0));
    }
}

void PaintIcon(HWND dlg, const BoxState* s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dlg, &ps);
    if (!dc) return;
    HGDIOBJ oldFont = SelectObject(dc, UiFont());
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    switch (s->icon) {
        case Icon::Error:
            DrawRoundIcon(dc, s->iconBox, RGB(204, 0, 0), nullptr);
            break;
        case Icon::Warning:
            DrawWarningIcon(dc, s->iconBox);
            break;
        case Icon::Question:
            DrawRoundIcon(dc, s->iconBox, RGB(0, 64, 192), u"?");
            break;
        case Icon::Information:
            DrawRoundIcon(dc, s->iconBox, RGB(0, 64, 192), u"i");
            break;
        case Icon::None:
            break;
    }
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    EndPaint(dlg, &ps);
}

void Place(HWND control, const RECT& r) {
    MoveWindow(control, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

// The template's sizes are rough; the box is laid out again here, in pixels.
void InitBox(HWND dlg, BoxState* s) {
    SetWindowLongPtrW(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
    RECT window{}, client{};
    GetWindowRect(dlg, &window);
    GetClientRect(dlg, &client);
    const int frameW = (window.right - window.left) - client.right;
    const int frameH = (window.bottom - window.top) - client.bottom;
    const int w = std::min<int>(s->width + frameW, GetSystemMetrics(SM_CXSCREEN));
    const int h = std::min<int>(s->height + frameH, GetSystemMetrics(SM_CYSCREEN));
    MoveWindow(dlg, std::max(0, (GetSystemMetrics(SM_CXSCREEN) - w) / 2),
               std::max(0, (GetSystemMetrics(SM_CYSCREEN) - h) / 2), w, h, FALSE);
    Place(GetDlgItem(dlg, kTextId), s->textBox);
    for (int i = 0; i < s->buttonCount; ++i) Place(GetDlgItem(dlg, s->buttonIds[i]), s->buttons[i]);
    SetFocus(GetDlgItem(dlg, s->buttonIds[s->defaultButton]));
}

void Answer(HWND dlg, const BoxState* s, int id) {
    for (int i = 0; i < s->buttonCount; ++i) {
        if (s->buttonIds[i] == id) {
            EndDialog(dlg, id);
            return;
        }
    }
    // Escape, the close box and WM_CLOSE come as IDCANCEL.
    if (id == IDCANCEL && s->escapeAnswer) EndDialog(dlg, s->escapeAnswer);
}

INT_PTR BoxProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        InitBox(dlg, reinterpret_cast<BoxState*>(lParam));
        return FALSE;  // the focus is on the default button
    }
    auto* s = reinterpret_cast<BoxState*>(GetWindowLongPtrW(dlg, DWLP_USER));
    if (!s) return FALSE;
    switch (msg) {
        case WM_PAINT:
            PaintIcon(dlg, s);
            return TRUE;
        case WM_COMMAND:
            Answer(dlg, s, LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}

// A DLGTEMPLATEEX for the box: the static and the buttons, in dialog units of the dialog font.
class TemplateBytes {
  public:
    std::vector<WORD> words;
    void Word(unsigned v) { words.push_back(static_cast<WORD>(v)); }
    void Dword(DWORD v) {
        Word(v & 0xFFFF);
        Word(v >> 16);
    }
    void Text(const std::u16string& t) {
        for (char16_t c : t) Word(c);
        Word(0);
    }
    void AlignDword() {
        if (words.size() % 2) Word(0);
    }
    void Item(DWORD style, const RECT& px, int id, const char16_t* cls, const std::u16string& text,
              int baseX, int baseY) {
        AlignDword();
        Dword(0);
        Dword(0);
        Dword(style | WS_CHILD | WS_VISIBLE);
        Word(static_cast<WORD>(px.left * 4 / baseX));
        Word(static_cast<WORD>(px.top * 8 / baseY));
        Word(static_cast<WORD>((px.right - px.left) * 4 / baseX));
        Word(static_cast<WORD>((px.bottom - px.top) * 8 / baseY));
        Dword(static_cast<DWORD>(id));
        Text(cls);
        Text(text);
        Word(0);
    }
};

std::vector<WORD> BuildTemplate(const BoxState& s) {
    const LONG units = GetDialogBaseUnits();
    const int baseX = std::max<int>(1, LOWORD(units));
    const int baseY = std::max<int>(1, HIWORD(units));
    TemplateBytes t;
    t.Word(1);
    t.Word(0xFFFF);
    t.Dword(0);
    t.Dword(0);
    DWORD style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT | DS_CENTER;
    if (s.escapeAnswer) style |= WS_SYSMENU;  // a close box only when it has an answer
    t.Dword(style);
    t.Word(static_cast<WORD>(1 + s.buttonCount));
    t.Word(0);
    t.Word(0);
    t.Word(static_cast<WORD>(s.width * 4 / baseX));
    t.Word(static_cast<WORD>(s.height * 8 / baseY));
    t.Word(0);  // no menu
    t.Word(0);  // the standard dialog class
    t.Text(s.caption);
    t.Word(8);
    t.Word(400);
    t.Word(0);  // not italic, character set 0
    t.Text(u"System");
    t.Item(SS_LEFT | SS_NOPREFIX, s.textBox, kTextId, kStaticClass, s.text, baseX, baseY);
    for (int i = 0; i < s.buttonCount; ++i) {
        const DWORD kind = i == s.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        t.Item(kind | WS_TABSTOP | (i == 0 ? WS_GROUP : 0), s.buttons[i], s.buttonIds[i],
               kButtonClass, ButtonText(s.buttonIds[i]), baseX, baseY);
    }
    return t.words;
}

int RunBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    BoxState state;
    if (text) state.text = text;
    state.caption = caption ? std::u16string(caption) : std::u16string(u"Error");
    state.icon = IconOf(type);
    ChooseButtons(type, &state);
    LayOut(&state, GetSystemMetrics(SM_CXSCREEN));
    const std::vector<WORD> bytes = BuildTemplate(state);

    const std::string line =
        "messagebox " + ScriptQuoted(state.caption) + " " + ScriptQuoted(state.text);
    PlatformAnnounce(line.c_str());

    if (owner && !IsWindow(owner)) owner = nullptr;
    const INT_PTR result = DialogBoxIndirectParamW(nullptr, bytes.data(), owner, BoxProc,
                                                   reinterpret_cast<LPARAM>(&state));
    if (result < 0) return 0;
    // WM_QUIT ended it first: the Escape answer, or No for a box that cannot be escaped.
    if (result == 0) return state.escapeAnswer ? state.escapeAnswer : IDNO;
    return static_cast<int>(result);
}

}  // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    try {
        return RunBox(owner, text, caption, type);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
