// MessageBoxW: a modal top-level window that lays out, paints and answers itself. The caption
// bar, wrapped text, icon and buttons are all drawn in its client area; there are no child
// controls. Layout is done once, before the window is made, in the dialog font.
#include <algorithm>
#include <new>
#include <string>

#include "platform/gdi.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/screen_backend.h"
#include "platform/text.h"
#include "platform/text/font.h"
#include "platform/window.h"

namespace {

// Shows a prompt and runs its own message loop until the user answers. RunBox turns the type flags
// into buttons, an icon and rectangles in a BoxState on its stack, then creates the window with a
// pointer to that state. BoxProc reads the pointer back from the window's user data: painting
// reads the state, and key and mouse handlers change it or record the answer through Answer, which
// ends the loop. UndoBox must run after RunBox, however that ended, to detach the state, destroy
// the window and enable the owner.
constexpr WCHAR kBoxClass[] = u"PelmoraMessageBox";
constexpr int kMarginPx = 8;
constexpr int kIconPx = 24;
constexpr int kButtonGapPx = 6;
constexpr int kMinButtonPx = 48;
// Sizes the id and rectangle arrays in BoxState; ChooseButtons fills at most this many, for
// Yes/No/Cancel.
constexpr int kMaxButtons = 3;

enum class Icon { None, Error, Warning, Question, Information };

// The private state of one open box, made by MessageBoxW and handed to WM_CREATE.
struct BoxState {
    std::u16string text;
    std::u16string caption;
    Icon icon = Icon::None;
    int buttonIds[kMaxButtons] = {};  // IDOK, IDCANCEL, IDYES, IDNO
    int buttonCount = 0;
    int defaultButton = 0;   // index Enter presses
    int escapeAnswer = 0;    // what Escape and WM_CLOSE give; 0: they do nothing
    RECT captionBar{};       // client coordinates
    RECT textBox{};
    RECT iconBox{};
    RECT buttons[kMaxButtons] = {};
    int width = 0;
    int height = 0;
    int pressed = -1;        // button under the held mouse button
    // Meaningful once answered is set; a box that ends without an answer gets its result from
    // RunBox instead.
    int result = 0;
    bool answered = false;
};

// LayOut measures these strings and PaintButton draws them, so a changed label resizes its button
// by itself.
const char16_t* ButtonText(int id) {
    switch (id) {
    case IDOK: return u"OK";
    case IDCANCEL: return u"Cancel";
    case IDYES: return u"Yes";
    case IDNO: return u"No";
    default: return u"";
    }
}

// Fills the buttons from left to right and sets what Escape gives. An unrecognised type falls back
// to a lone OK button, which Escape also answers.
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
    // The default-button field counts in steps of 0x100, so MB_DEFBUTTON2 (0x100) becomes index 1.
    // An index past the last button falls back to the first: MB_DEFBUTTON3 on an OK/Cancel box
    // gives 2, which is not below 2, so 0.
    const int wanted = static_cast<int>((type & MB_DEFMASK) >> 8);
    s->defaultButton = wanted < s->buttonCount ? wanted : 0;
}

Icon IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return Icon::Error;
    case MB_ICONWARNING: return Icon::Warning;
    case MB_ICONQUESTION: return Icon::Question;
    case MB_ICONINFORMATION: return Icon::Information;
    default: return Icon::None;
    }
}

// Draws nothing: DT_CALCRECT makes DrawTextW resize the rectangle to the text. The context is a
// local one that carries just the dialog font, the font PaintBox selects, so measured and painted
// sizes agree.
SIZE Measure(const std::u16string& text, int maxWidth, UINT format) {
    DeviceContext measuring;
    measuring.font = PlatformDialogFont();
    RECT r{0, 0, maxWidth, 0};
    DrawTextW(&measuring, text.data(), static_cast<int>(text.size()), &r,
              format | DT_CALCRECT | DT_NOPREFIX);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// Places caption, icon, text and buttons; the box is as narrow as its contents allow and at
// most the screen less a margin on each side.
void LayOut(BoxState* s, int screenWidth) {
    TEXTMETRICW tm{};
    DeviceContext measuring;
    measuring.font = PlatformDialogFont();
    GetTextMetricsW(&measuring, &tm);
    const int line = tm.tmHeight;
    // On a 240-pixel screen this is 224; with an icon the text starts at 40 and may be 224 - 40 -
    // 8 = 176 wide. The floor of 120 keeps a usable width on very small screens.
    const int maxWidth = std::max(120, screenWidth - 2 * kMarginPx);
    const int captionHeight = line + 6;
    const int textLeft = kMarginPx + (s->icon != Icon::None ? kIconPx + kMarginPx : 0);
    const SIZE text = Measure(s->text, std::max(1, maxWidth - textLeft - kMarginPx),
                              DT_WORDBREAK);

    // All buttons share the width of the widest label plus 16 pixels of padding, but are no
    // narrower than kMinButtonPx.
    int buttonWidth = kMinButtonPx;
    for (int i = 0; i < s->buttonCount; ++i) {
        buttonWidth = std::max<int>(buttonWidth,
                                    Measure(ButtonText(s->buttonIds[i]), 1000, DT_SINGLELINE).cx +
                                        16);
    }
    const int buttonHeight = line + 8;
    const int buttonsWidth = s->buttonCount * buttonWidth + (s->buttonCount - 1) * kButtonGapPx;
    const int captionWidth = Measure(s->caption, 1000, DT_SINGLELINE).cx + 2 * kMarginPx;

    // The caption counts up to maxWidth, so a long title is not allowed to stretch the box past
    // it; the button row is not capped. Three buttons of 48 pixels need 3 * 48 + 2 * 6 + 16 = 172.
    s->width = std::max({textLeft + text.cx + kMarginPx, buttonsWidth + 2 * kMarginPx,
                         std::min(captionWidth, maxWidth)});
    const int bodyTop = captionHeight + kMarginPx;
    const int bodyHeight = std::max<int>(text.cy, s->icon != Icon::None ? kIconPx : 0);
    const int buttonsTop = bodyTop + bodyHeight + kMarginPx;
    // With a 13-pixel line, one line of text and no icon: the caption is 19 high, the body starts
    // at 27, the buttons at 48, and the height is 48 + 21 + 8 = 77.
    s->height = buttonsTop + buttonHeight + kMarginPx;

    s->captionBar = RECT{0, 0, s->width, captionHeight};
    s->iconBox = RECT{kMarginPx, bodyTop, kMarginPx + kIconPx, bodyTop + kIconPx};
    // Exactly the measured size, so PaintBox must draw with the same font and word wrapping or the
    // lines would break elsewhere and leave this box.
    s->textBox = RECT{textLeft, bodyTop, textLeft + text.cx, bodyTop + text.cy};
    int x = (s->width - buttonsWidth) / 2;
    for (int i = 0; i < s->buttonCount; ++i) {
        s->buttons[i] = RECT{x, buttonsTop, x + buttonWidth, buttonsTop + buttonHeight};
        x += buttonWidth + kButtonGapPx;
    }
}

// Escapes quotes, backslashes and line breaks so that the announced message stays on one line with
// clear ends. Working on UTF-8 bytes is fine here, since the bytes of a non-ASCII character never
// equal an ASCII one.
std::string Quoted(const std::u16string& text) {
    std::string out = "\"";
    for (char c : Utf8FromUtf16(text.data(), static_cast<int>(text.size()))) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c; break;
        }
    }
    return out + "\"";
}

void Fill(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// Draws one-pixel rings, each a pixel further inside the last, so the frame never grows beyond r.
// FillRect leaves out the right and bottom edges, hence the - 1 on those two sides.
void Frame(HDC dc, const RECT& r, COLORREF color, int thickness) {
    for (int i = 0; i < thickness; ++i) {
        Fill(dc, RECT{r.left + i, r.top + i, r.right - i, r.top + i + 1}, color);
        Fill(dc, RECT{r.left + i, r.bottom - i - 1, r.right - i, r.bottom - i}, color);
        Fill(dc, RECT{r.left + i, r.top + i, r.left + i + 1, r.bottom - i}, color);
        Fill(dc, RECT{r.right - i - 1, r.top + i, r.right - i, r.bottom - i}, color);
    }
}

// The icons are drawn from their geometry, pixel by pixel, in a kIconPx square.
void DrawRoundIcon(HDC dc, const RECT& box, COLORREF color, const char16_t* glyph) {
    const int r = kIconPx / 2;
    for (int y = 0; y < kIconPx; ++y) {
        for (int x = 0; x < kIconPx; ++x) {
            // Distances are doubled because the centre of an even-sized square lies between two
            // pixels: x = 11 gives -1 and x = 12 gives 1. The radius is doubled to match, so the
            // limit is 4 * 12 * 12 = 576; the corner, at 23 * 23 * 2 = 1058, stays outside.
            const int dx = 2 * x + 1 - kIconPx;
            const int dy = 2 * y + 1 - kIconPx;
            if (dx * dx + dy * dy <= 4 * r * r) SetPixel(dc, box.left + x, box.top + y, color);
        }
    }
    if (!glyph) {
        // The error icon's cross: two diagonals, 3 pixels thick, inset by a quarter.
        for (int i = kIconPx / 4; i < kIconPx - kIconPx / 4; ++i) {
            for (int t = -1; t <= 1; ++t) {
                SetPixel(dc, box.left + i + t, box.top + i, RGB(255, 255, 255));
                SetPixel(dc, box.left + kIconPx - 1 - i + t, box.top + i, RGB(255, 255, 255));
            }
        }
        return;
    }
    RECT text = box;
    // The letter goes straight onto the disc, which relies on the transparent background mode
    // PaintBox has set.
    const COLORREF old = SetTextColor(dc, RGB(255, 255, 255));
    DrawTextW(dc, glyph, 1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, old);
}

void DrawWarningIcon(HDC dc, const RECT& box) {
    // A yellow triangle edged in black, point up, with a black exclamation mark.
    for (int y = 0; y < kIconPx; ++y) {
        // The half-width grows by one every two rows: row 0 is empty, row 1 is 2 pixels wide and
        // row 23 spans all 24.
        const int half = (y + 1) / 2;
        const int left = kIconPx / 2 - half;
        const int right = kIconPx / 2 + half;
        for (int x = left; x < right; ++x) {
            const bool edge = x == left || x == right - 1 || y == kIconPx - 1;
            SetPixel(dc, box.left + x, box.top + y, edge ? RGB(0, 0, 0) : RGB(255, 204, 0));
        }
    }
    const int cx = box.left + kIconPx / 2;
    // The bar covers rows 7 to 17 and the dot rows 19 and 20, two pixels wide around the centre.
    for (int y = 7; y < kIconPx - 3; ++y) {
        if (y == kIconPx - 6) continue;  // the gap above the dot
        SetPixel(dc, cx - 1, box.top + y, RGB(0, 0, 0));
        SetPixel(dc, cx, box.top + y, RGB(0, 0, 0));
    }
}

// A held button is drawn with its colours swapped, and the default one has a thicker frame, the
// sole sign of what Enter will press.
void PaintButton(HDC dc, const BoxState* s, int i) {
    const RECT& r = s->buttons[i];
    const bool pressed = s->pressed == i;
    Fill(dc, r, pressed ? RGB(0, 0, 0) : RGB(255, 255, 255));
    Frame(dc, r, RGB(0, 0, 0), i == s->defaultButton ? 2 : 1);
    RECT text = r;
    const COLORREF old = SetTextColor(dc, pressed ? RGB(255, 255, 255) : RGB(0, 0, 0));
    DrawTextW(dc, ButtonText(s->buttonIds[i]), -1, &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, old);
}

void PaintBox(HWND hwnd, const BoxState* s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    HGDIOBJ oldFont = SelectObject(dc, PlatformDialogFont());
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    Fill(dc, RECT{0, 0, s->width, s->height}, RGB(255, 255, 255));
    Fill(dc, s->captionBar, GetSysColor(COLOR_ACTIVECAPTION));
    // A copy, so that the inset for the title does not alter the stored bar.
    RECT caption = s->captionBar;
    caption.left += kMarginPx;
    caption.right -= kMarginPx;
    const COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    DrawTextW(dc, s->caption.data(), static_cast<int>(s->caption.size()), &caption,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT text = s->textBox;
    DrawTextW(dc, s->text.data(), static_cast<int>(s->text.size()), &text,
              DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    switch (s->icon) {
    case Icon::Error: DrawRoundIcon(dc, s->iconBox, RGB(204, 0, 0), nullptr); break;
    case Icon::Warning: DrawWarningIcon(dc, s->iconBox); break;
    case Icon::Question: DrawRoundIcon(dc, s->iconBox, RGB(0, 64, 192), u"?"); break;
    case Icon::Information: DrawRoundIcon(dc, s->iconBox, RGB(0, 64, 192), u"i"); break;
    case Icon::None: break;
    }
    for (int i = 0; i < s->buttonCount; ++i) PaintButton(dc, s, i);
    // Drawn after the caption bar, which reaches the box's edges and would otherwise cover the
    // frame.
    Frame(dc, RECT{0, 0, s->width, s->height}, RGB(0, 0, 0), 1);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    if (oldFont) SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

// The first answer wins and later ones are ignored. An id of 0 means no answer, which is how
// Escape does nothing in a Yes/No box.
void Answer(HWND hwnd, BoxState* s, int id) {
    if (id == 0 || s->answered) return;
    s->result = id;
    s->answered = true;
    PostMessageW(hwnd, WM_NULL, 0, 0);  // wakes the nested loop when the answer came by send
}

// Gives -1 for a point on no button, such as the gap between two. The signed coordinate macros
// matter while the mouse is captured, when a point left of or above the window is negative.
int ButtonAt(const BoxState* s, LPARAM lParam) {
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    for (int i = 0; i < s->buttonCount; ++i) {
        if (PtInRect(&s->buttons[i], pt)) return i;
    }
    return -1;
}

void OnCommand(HWND hwnd, BoxState* s, int id) {
    for (int i = 0; i < s->buttonCount; ++i) {
        if (s->buttonIds[i] == id) {
            Answer(hwnd, s, id);
            return;
        }
    }
    // A cancel command in a box without a Cancel button acts like Escape: it gives IDOK in an OK
    // box and nothing in a Yes/No box.
    if (id == IDCANCEL) Answer(hwnd, s, s->escapeAnswer);
}

void OnKeyDown(HWND hwnd, BoxState* s, WPARAM vk) {
    if (vk == VK_RETURN) {
        Answer(hwnd, s, s->buttonIds[s->defaultButton]);
    } else if (vk == VK_ESCAPE) {
        Answer(hwnd, s, s->escapeAnswer);
    } else if (vk == VK_TAB || vk == VK_RIGHT || vk == VK_LEFT) {
        // Left adds count - 1, a step back that keeps the remainder from going negative: with
        // three buttons, from index 0 it gives (0 + 2) % 3 = 2. A lone button stays where it is.
        const int step = vk == VK_LEFT ? s->buttonCount - 1 : 1;
        s->defaultButton = (s->defaultButton + step) % s->buttonCount;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

void OnButtonUp(HWND hwnd, BoxState* s, LPARAM lParam) {
    const int was = s->pressed;
    if (was < 0) return;
    s->pressed = -1;
    ReleaseCapture();
    InvalidateRect(hwnd, nullptr, FALSE);
    // The press counts if the mouse is released over the button it began on; dragging off before
    // release cancels it.
    if (ButtonAt(s, lParam) == was) Answer(hwnd, s, s->buttonIds[was]);
}

LRESULT BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Must come before the user data is read, since this is the message that stores the state
    // pointer there. Messages that arrive earlier, or after UndoBox clears the pointer, get the
    // default handling.
    if (msg == WM_CREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongW(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        return 0;
    }
    auto* s = reinterpret_cast<BoxState*>(GetWindowLongW(hwnd, GWL_USERDATA));
    if (!s) return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_ERASEBKGND: return 1;  // the paint covers every pixel
    case WM_PAINT: PaintBox(hwnd, s); return 0;
    case WM_KEYDOWN: OnKeyDown(hwnd, s, wParam); return 0;
    case WM_COMMAND: OnCommand(hwnd, s, LOWORD(wParam)); return 0;
    // Records an answer instead of letting the default handling destroy the window; UndoBox
    // destroys it once the loop has ended.
    case WM_CLOSE: Answer(hwnd, s, s->escapeAnswer); return 0;
    case WM_LBUTTONDOWN:
        s->pressed = ButtonAt(s, lParam);
        if (s->pressed >= 0) {
            // Capture brings the release here even when the mouse has left the window, so pressed
            // is reset.
            SetCapture(hwnd);
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_LBUTTONUP: OnButtonUp(hwnd, s, lParam); return 0;
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

// Registers the class on first use; after a failure the flag stays false and the next box tries
// again.
bool RegisterBoxClass() {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSW wc{};
    wc.lpfnWndProc = BoxProc;
    wc.lpszClassName = kBoxClass;
    registered = RegisterClassW(&wc) != 0;
    return registered;
}

// What a box has changed outside itself, so an early end (out of memory) can undo it.
struct BoxEffects {
    HWND disabledOwner = nullptr;
    HWND box = nullptr;
};

// Returns 0 when the class or window cannot be made. Outside changes are noted in effects as they
// happen, so the caller can undo them after an early return or an exception.
int RunBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type, BoxEffects* effects) {
    if (!RegisterBoxClass()) return 0;
    BoxState state;
    if (text) state.text = text;
    state.caption = caption ? std::u16string(caption) : std::u16string(u"Error");
    state.icon = IconOf(type);
    ChooseButtons(type, &state);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    LayOut(&state, screenWidth);

    const std::string line = "messagebox " + Quoted(state.caption) + " " + Quoted(state.text);
    PlatformAnnounce(line.c_str());

    if (owner && !IsWindow(owner)) owner = nullptr;
    // EnableWindow returns nonzero when the window was already disabled. Such an owner is not
    // recorded, so closing this box does not enable a window that something else disabled.
    if (owner && !EnableWindow(owner, FALSE)) effects->disabledOwner = owner;
    const int x = std::max(0, (screenWidth - state.width) / 2);
    const int y = std::max(0, (screenHeight - state.height) / 2);
    HWND box = CreateWindowExW(WS_EX_TOPMOST | WS_EX_DLGMODALFRAME, kBoxClass,
                               state.caption.c_str(), WS_POPUP | WS_VISIBLE, x, y, state.width,
                               state.height, owner, nullptr, nullptr, &state);
    if (!box) return 0;
    effects->box = box;
    SetActiveWindow(box);
    SetFocus(box);

    MSG msg{};
    bool quit = false;
    // GetMessageW blocks, so the answered flag is seen only after another message arrives; Answer
    // posts one for that reason. The IsWindow test ends the loop if the box is destroyed from
    // elsewhere.
    while (!state.answered && IsWindow(box)) {
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            quit = true;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // Reached without an answer on a quit message or a destroyed box: the result is what Escape
    // would give, or IDNO for a Yes/No box.
    if (!state.answered) state.result = state.escapeAnswer ? state.escapeAnswer : IDNO;
    // The nested loop has consumed the quit message, so it is posted again with its exit code for
    // the caller's own loop.
    if (quit) PostQuitMessage(static_cast<int>(msg.wParam));
    return state.result;
}

// Enables the owner again before the box goes, so activation can return to it.
void UndoBox(HWND owner, const BoxEffects& effects) {
    if (effects.disabledOwner) EnableWindow(effects.disabledOwner, TRUE);
    if (effects.box && IsWindow(effects.box)) {
        // Must precede DestroyWindow, which sends messages to BoxProc; with the pointer cleared
        // they cannot reach the dead state.
        SetWindowLongW(effects.box, GWL_USERDATA, 0);  // its state is gone with RunBox
        DestroyWindow(effects.box);
    }
    if (effects.box && owner && IsWindow(owner)) SetActiveWindow(owner);
}

}  // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    // Declared outside the try block so that it survives the exception and UndoBox can run on both
    // paths.
    BoxEffects effects;
    int result = 0;
    try {
        result = RunBox(owner, text, caption, type, &effects);
    } catch (const std::bad_alloc&) {
        result = 0;
    }
    UndoBox(owner, effects);
    return result;
}
