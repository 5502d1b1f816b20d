// The "Edit" class: one line (ES_LEFT, ES_CENTER, ES_RIGHT; ES_AUTOHSCROLL scrolls sideways)
// or many (ES_MULTILINE: lines broken at words to the width and at CR LF, aligned the same way,
// WS_VSCROLL scrolls them). Typed text arrives as WM_CHAR, in any script; Backspace comes as
// its WM_CHAR (8), as TranslateMessage makes it. Selection by mouse and by Shift with the
// moving keys; one step of undo that a second undo takes back; cut, copy and paste through the
// screen's clipboard.
//
// Text is drawn in logical order, left to right, as the program stores it; the caret is a line
// drawn with the text while the control has the focus, so it stays on screen with no timer.
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/screen_backend.h"
#include "platform/scrollbar.h"
#include "platform/text.h"
#include "platform/ui/internal/classes.h"
#include "platform/ui/internal/look.h"
#include "platform/unicode.h"
#include "platform/window.h"

namespace {

// One display line: text[start, end) shown, then breakLength units of CR LF not shown.
struct EditLine {
    int start;
    int end;
    int breakLength;
};

struct EditState {
    std::u16string text;
    int anchor = 0;         // where the selection began; equal to caret when none
    int caret = 0;          // the moving end of the selection, where the caret stands
    int limit = 0;          // most UTF-16 units the user may bring in (EM_LIMITTEXT)
    HFONT font = nullptr;   // from WM_SETFONT; null draws in the dialog font
    bool focused = false;   // has the keyboard focus: draws the caret and the selection
    bool tracking = false;  // the mouse button went down in it and drags the selection
    bool modified = false;  // EM_GETMODIFY: the user changed the text since it was set

    // One step of undo: the text and selection before the last change.
    std::u16string undoText;
    int undoAnchor = 0;
    int undoCaret = 0;
    bool canUndo = false;
    bool typing = false;  // the last change was typed characters ending at caret,
                          // so the next typed one joins the same undo step

    // Layout, remade when the text, font or size changes.
    std::vector<EditLine> lines;
    int lineHeightPx = 1;  // the font's cell height
    int scrollXPx = 0;     // single line: how far the text is scrolled left
    int topLine = 0;       // many lines: the first line shown
};

constexpr int kMarginXPx = 2;  // between the frame and the text, each side
constexpr int kMarginYPx = 1;
constexpr int kDefaultLimit = 0x7FFFFFFE;

DWORD StyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
}

bool IsMultiline(HWND hwnd) {
    return (StyleOf(hwnd) & ES_MULTILINE) != 0;
}

int Length(const EditState* s) {
    return static_cast<int>(s->text.size());
}

int SelStart(const EditState* s) {
    return std::min(s->anchor, s->caret);
}

int SelEnd(const EditState* s) {
    return std::max(s->anchor, s->caret);
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

RECT FormatRect(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    InflateRect(&r, -ScaledPx(kMarginXPx), -ScaledPx(kMarginYPx));
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

// A context with the control's font selected, for measuring; restores the font when it ends.
class Measure {
  public:
    Measure(HWND hwnd, const EditState* s) : hwnd_(hwnd), dc_(GetDC(hwnd)) {
        old_ = SelectObject(dc_, ControlFont(s->font));
    }
    ~Measure() {
        SelectObject(dc_, old_);
        ReleaseDC(hwnd_, dc_);
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;
    HDC dc() const { return dc_; }

  private:
    HWND hwnd_;
    HDC dc_;
    HGDIOBJ old_;
};

// The extents of text[start, start + i + 1) for each i: dx[i].
std::vector<int> Extents(HDC dc, const EditState* s, int start, int end) {
    std::vector<int> dx(static_cast<std::size_t>(std::max(0, end - start)), 0);
    if (end <= start) return dx;
    SIZE size{};
    GetTextExtentExPointW(dc, s->text.data() + start, end - start, 0, nullptr, dx.data(), &size);
    return dx;
}

int WidthOf(HDC dc, const EditState* s, int start, int end) {
    if (end <= start) return 0;
    SIZE size{};
    GetTextExtentPoint32W(dc, s->text.data() + start, end - start, &size);
    return size.cx;
}

// How many units from start fit in widthPx. Measured in growing pieces, so breaking a long
// paragraph costs about its length, not its length times its lines.
int FitUnits(HDC dc, const EditState* s, int start, int end, int widthPx) {
    for (int piece = 256;; piece *= 2) {
        const int count = std::min(end - start, piece);
        int fit = 0;
        SIZE size{};
        GetTextExtentExPointW(dc, s->text.data() + start, count, widthPx, &fit, nullptr, &size);
        if (fit < count || count == end - start) return fit;
    }
}

// Breaks the text into lines: at CR LF (or a lone LF), and in a multiline edit without
// ES_AUTOHSCROLL also before the word that would pass the right edge (inside a word that is
// wider than the line by itself).
void BreakLines(HWND hwnd, EditState* s, HDC dc) {
    s->lines.clear();
    const bool multi = IsMultiline(hwnd);
    const bool wrap = multi && !(StyleOf(hwnd) & ES_AUTOHSCROLL);
    const RECT fr = FormatRect(hwnd);
    const int widthPx = std::max<int>(1, fr.right - fr.left);
    const int n = Length(s);
    int start = 0;
    for (;;) {
        int hardEnd = start;
        int breakLength = 0;
        if (multi) {
            while (
                hardEnd < n && s->text[hardEnd] != u'\n' &&
                !(s->text[hardEnd] == u'\r' && hardEnd + 1 < n && s->text[hardEnd + 1] == u'\n')) {
                ++hardEnd;
            }
            if (hardEnd < n) breakLength = s->text[hardEnd] == u'\r' ? 2 : 1;
        } else {
            hardEnd = n;
        }
        int lineStart = start;
        while (wrap && hardEnd - lineStart > 0) {
            const int fit = FitUnits(dc, s, lineStart, hardEnd, widthPx);
            if (fit >= hardEnd - lineStart) break;
            // Back to the last space within what fits; the space stays on this line.
            int cut = lineStart + fit;
            int k = cut;
            while (k > lineStart && !IsSpace(s->text[k])) --k;
            if (k > lineStart) {
                cut = k + 1;
            } else if (fit == 0) {
                cut = lineStart + 1;  // not even one unit fits: one a line
            }
            if (cut < n && IsLowSurrogate(s->text[cut]) && cut - 1 > lineStart) --cut;
            s->lines.push_back(EditLine{lineStart, cut, 0});
            lineStart = cut;
        }
        s->lines.push_back(EditLine{lineStart, hardEnd, breakLength});
        if (breakLength == 0) break;
        start = hardEnd + breakLength;
    }
}

// The line a position is on; a position at the soft end of a wrapped line belongs to the next.
int LineOf(const EditState* s, int pos) {
    for (std::size_t i = 0; i < s->lines.size(); ++i) {
        const EditLine& l = s->lines[i];
        const bool last = i + 1 == s->lines.size();
        if (pos < l.end || (pos == l.end && (l.breakLength > 0 || last)))
            return static_cast<int>(i);
    }
    return static_cast<int>(s->lines.size()) - 1;
}

int VisibleLines(HWND hwnd, const EditState* s) {
    const RECT fr = FormatRect(hwnd);
    return std::max(1, static_cast<int>(fr.bottom - fr.top) / std::max(1, s->lineHeightPx));
}

// The left edge of a line's text in client coordinates.
int LineLeft(HWND hwnd, const EditState* s, HDC dc, const EditLine& l) {
    const RECT fr = FormatRect(hwnd);
    const int width = WidthOf(dc, s, l.start, l.end);
    const int room = fr.right - fr.left;
    const DWORD align = StyleOf(hwnd) & (ES_CENTER | ES_RIGHT);
    if (!IsMultiline(hwnd) && width + 1 > room) return fr.left - s->scrollXPx;  // scrolled
    if (align & ES_RIGHT) return fr.right - width - 1;  // a pixel kept for the caret
    if (align & ES_CENTER) return fr.left + (room - width) / 2;
    return fr.left - s->scrollXPx;
}

int LineTop(HWND hwnd, const EditState* s, int line) {
    const RECT fr = FormatRect(hwnd);
    if (!IsMultiline(hwnd)) {
        return fr.top + std::max(0, static_cast<int>(fr.bottom - fr.top) - s->lineHeightPx) / 2;
    }
    return fr.top + (line - s->topLine) * s->lineHeightPx;
}

// The x of a position on its line, in client coordinates.
int PositionX(HWND hwnd, const EditState* s, HDC dc, int pos) {
    const EditLine& l = s->lines[static_cast<std::size_t>(LineOf(s, pos))];
    return LineLeft(hwnd, s, dc, l) + WidthOf(dc, s, l.start, std::min(pos, l.end));
}

// The position nearest to a client point.
int PositionAt(HWND hwnd, const EditState* s, HDC dc, int x, int y) {
    int line = 0;
    if (IsMultiline(hwnd)) {
        const RECT fr = FormatRect(hwnd);
        const int row = (y - fr.top) >= 0 ? (y - fr.top) / s->lineHeightPx : -1;
        line = std::clamp(s->topLine + row, 0, static_cast<int>(s->lines.size()) - 1);
    }
    const EditLine& l = s->lines[static_cast<std::size_t>(line)];
    const int left = LineLeft(hwnd, s, dc, l);
    const std::vector<int> dx = Extents(dc, s, l.start, l.end);
    int prev = 0;
    for (int i = 0; i < static_cast<int>(dx.size()); ++i) {
        const int next = dx[static_cast<std::size_t>(i)];
        if (x - left < (prev + next + 1) / 2) return l.start + i;
        prev = next;
    }
    // Past the end: the line's end, but before a soft break's first unit of the next line.
    const bool soft = l.breakLength == 0 && line + 1 < static_cast<int>(s->lines.size());
    return soft && l.end > l.start ? l.end - 1 : l.end;
}

void SyncScrollBar(HWND hwnd, const EditState* s) {
    if (!IsMultiline(hwnd) || !(StyleOf(hwnd) & WS_VSCROLL)) return;
    SCROLLINFO si{sizeof si,
                  SIF_RANGE | SIF_PAGE | SIF_POS,
                  0,
                  std::max(0, static_cast<int>(s->lines.size()) - 1),
                  static_cast<UINT>(VisibleLines(hwnd, s)),
                  s->topLine,
                  0};
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

int MaxTopLine(HWND hwnd, const EditState* s) {
    return std::max(0, static_cast<int>(s->lines.size()) - VisibleLines(hwnd, s));
}

// Scrolls so the caret is in view: a quarter of the width at a time sideways, as Win32 does.
void ScrollToCaret(HWND hwnd, EditState* s, HDC dc) {
    if (IsMultiline(hwnd)) {
        const int line = LineOf(s, s->caret);
        const int rows = VisibleLines(hwnd, s);
        if (line < s->topLine) s->topLine = line;
        if (line >= s->topLine + rows) s->topLine = line - rows + 1;
        s->topLine = std::clamp(s->topLine, 0, MaxTopLine(hwnd, s));
        SyncScrollBar(hwnd, s);
        return;
    }
    const RECT fr = FormatRect(hwnd);
    const int room = std::max<int>(1, fr.right - fr.left);
    const int total = WidthOf(dc, s, 0, Length(s));
    if (total + 1 <= room) {
        s->scrollXPx = 0;
        return;
    }
    const int x = WidthOf(dc, s, 0, s->caret);
    if (x < s->scrollXPx) s->scrollXPx = std::max(0, x - room / 4);
    if (x >= s->scrollXPx + room) s->scrollXPx = x - room + 1 + room / 4;
    s->scrollXPx = std::clamp(s->scrollXPx, 0, std::max(0, total + 1 - room));
}

void Relayout(HWND hwnd, EditState* s) {
    Measure m(hwnd, s);
    TEXTMETRICW tm{};
    GetTextMetricsW(m.dc(), &tm);
    s->lineHeightPx = std::max<int>(1, tm.tmHeight);
    BreakLines(hwnd, s, m.dc());
    ScrollToCaret(hwnd, s, m.dc());
    SyncScrollBar(hwnd, s);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void Repaint(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
}

void Notify(HWND hwnd, bool changed) {
    if (!changed) return;
    NotifyParent(hwnd, EN_UPDATE);
    if (IsWindow(hwnd)) NotifyParent(hwnd, EN_CHANGE);
}

// Moves the caret, keeping the anchor when extending; scrolls it into view.
void MoveCaret(HWND hwnd, EditState* s, int pos, bool extend) {
    pos = std::clamp(pos, 0, Length(s));
    s->caret = pos;
    if (!extend) s->anchor = pos;
    s->typing = false;
    Measure m(hwnd, s);
    ScrollToCaret(hwnd, s, m.dc());
    Repaint(hwnd);
}

void SetSelection(HWND hwnd, EditState* s, int anchor, int caret) {
    s->anchor = std::clamp(anchor, 0, Length(s));
    s->caret = std::clamp(caret, 0, Length(s));
    s->typing = false;
    Measure m(hwnd, s);
    ScrollToCaret(hwnd, s, m.dc());
    Repaint(hwnd);
}

void Remember(EditState* s) {
    s->undoText = s->text;
    s->undoAnchor = s->anchor;
    s->undoCaret = s->caret;
    s->canUndo = true;
}

bool FitsWidth(HWND hwnd, const EditState* s, const std::u16string& text) {
    if (IsMultiline(hwnd) || (StyleOf(hwnd) & ES_AUTOHSCROLL)) return true;
    Measure m(hwnd, s);
    SIZE size{};
    GetTextExtentPoint32W(m.dc(), text.data(), static_cast<int>(text.size()), &size);
    const RECT fr = FormatRect(hwnd);
    return size.cx + 1 <= fr.right - fr.left;
}

// Replaces the selection with text, cut to the limit (and, on one line without
// ES_AUTOHSCROLL, to the width); gives whether anything changed. undoable keeps the step.
bool ReplaceSelection(HWND hwnd, EditState* s, std::u16string text, bool undoable, bool typed) {
    const int start = SelStart(s), end = SelEnd(s);
    const int room = s->limit - (Length(s) - (end - start));
    if (static_cast<int>(text.size()) > room) {
        text.resize(static_cast<std::size_t>(std::max(0, room)));
        if (!text.empty() && IsHighSurrogate(text.back())) text.pop_back();
        NotifyParent(hwnd, EN_MAXTEXT);
        if (!IsWindow(hwnd)) return false;
    }
    std::u16string next = s->text;
    next.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), text);
    if (!FitsWidth(hwnd, s, next)) {
        NotifyParent(hwnd, EN_MAXTEXT);
        return false;
    }
    if (text.empty() && start == end) return false;
    const bool joins = typed && s->typing && start == end && start == s->caret;
    if (undoable && !joins) Remember(s);
    if (!undoable) s->canUndo = false;
    s->text = std::move(next);
    s->anchor = s->caret = start + static_cast<int>(text.size());
    s->typing = typed;
    s->modified = true;
    Relayout(hwnd, s);
    return true;
}

void DeleteRange(HWND hwnd, EditState* s, int from, int to) {
    s->anchor = from;
    s->caret = to;
    s->typing = false;
    Notify(hwnd, ReplaceSelection(hwnd, s, u"", true, false));
}

int PreviousPosition(const EditState* s, int pos) {
    if (pos <= 0) return 0;
    --pos;
    if (pos > 0 && IsLowSurrogate(s->text[pos]) && IsHighSurrogate(s->text[pos - 1])) --pos;
    // CR LF is one step.
    if (pos > 0 && s->text[pos] == u'\n' && s->text[pos - 1] == u'\r') --pos;
    return pos;
}

int NextPosition(const EditState* s, int pos) {
    const int n = Length(s);
    if (pos >= n) return n;
    if (s->text[pos] == u'\r' && pos + 1 < n && s->text[pos + 1] == u'\n') return pos + 2;
    ++pos;
    if (pos < n && IsLowSurrogate(s->text[pos]) && IsHighSurrogate(s->text[pos - 1])) ++pos;
    return pos;
}

int PreviousWord(const EditState* s, int pos) {
    while (pos > 0 && IsSpace(s->text[pos - 1])) --pos;
    while (pos > 0 && !IsSpace(s->text[pos - 1])) --pos;
    return pos;
}

int NextWord(const EditState* s, int pos) {
    const int n = Length(s);
    while (pos < n && !IsSpace(s->text[pos])) ++pos;
    while (pos < n && IsSpace(s->text[pos])) ++pos;
    return pos;
}

// The position on the line delta lines away that stands nearest the caret's x.
int VerticalMove(HWND hwnd, EditState* s, int delta) {
    const int line = LineOf(s, s->caret);
    const int target = std::clamp(line + delta, 0, static_cast<int>(s->lines.size()) - 1);
    if (target == line) return delta < 0 ? s->lines[0].start : s->lines.back().end;
    Measure m(hwnd, s);
    const int x = PositionX(hwnd, s, m.dc(), s->caret);
    const int oldTop = s->topLine;
    // Measured as if the target line were in view.
    s->topLine = std::clamp(target, 0, MaxTopLine(hwnd, s));
    const int y = LineTop(hwnd, s, target);
    const int pos = PositionAt(hwnd, s, m.dc(), x, y);
    s->topLine = oldTop;
    return pos;
}

std::u16string Selected(const EditState* s) {
    return s->text.substr(static_cast<std::size_t>(SelStart(s)),
                          static_cast<std::size_t>(SelEnd(s) - SelStart(s)));
}

void Copy(const EditState* s) {
    if (SelStart(s) == SelEnd(s)) return;
    const std::u16string sel = Selected(s);
    GetScreenBackend()->SetClipboardText(Utf8FromUtf16(sel.data(), static_cast<int>(sel.size())));
}

bool ReadOnly(HWND hwnd) {
    return (StyleOf(hwnd) & ES_READONLY) != 0;
}

void Cut(HWND hwnd, EditState* s) {
    if (ReadOnly(hwnd) || SelStart(s) == SelEnd(s)) return;
    Copy(s);
    DeleteRange(hwnd, s, s->anchor, s->caret);
}

// Clipboard text as the control takes it: one line stops at the first line break; many lines
// have every break as CR LF.
std::u16string PastedText(HWND hwnd) {
    const std::u16string in = Utf16FromUtf8(GetScreenBackend()->ClipboardText());
    std::u16string out;
    const bool multi = IsMultiline(hwnd);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char16_t c = in[i];
        if (c == u'\r' || c == u'\n') {
            if (!multi) break;
            out += u"\r\n";
            if (c == u'\r' && i + 1 < in.size() && in[i + 1] == u'\n') ++i;
            continue;
        }
        if (c == 0) break;
        out += c;
    }
    return out;
}

void Paste(HWND hwnd, EditState* s) {
    if (ReadOnly(hwnd)) return;
    std::u16string text = PastedText(hwnd);
    if (text.empty()) return;
    s->typing = false;
    Notify(hwnd, ReplaceSelection(hwnd, s, std::move(text), true, false));
}

bool Undo(HWND hwnd, EditState* s) {
    if (!s->canUndo || ReadOnly(hwnd)) return false;
    std::swap(s->text, s->undoText);
    std::swap(s->anchor, s->undoAnchor);
    std::swap(s->caret, s->undoCaret);
    s->typing = false;
    s->modified = true;
    Relayout(hwnd, s);
    Notify(hwnd, true);
    return true;
}

std::u16string CharText(HWND hwnd, WPARAM ch) {
    char16_t c = static_cast<char16_t>(ch);
    const DWORD style = StyleOf(hwnd);
    if ((style & ES_NUMBER) && !(c >= u'0' && c <= u'9')) return u"";
    if ((style & ES_UPPERCASE) && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    if ((style & ES_LOWERCASE) && c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return std::u16string(1, c);
}

void OnChar(HWND hwnd, EditState* s, WPARAM ch) {
    if (ReadOnly(hwnd) || ch > 0xFFFF) return;
    if (ch == 0x08) {  // Backspace: the selection, or the unit before the caret
        if (SelStart(s) != SelEnd(s)) {
            DeleteRange(hwnd, s, s->anchor, s->caret);
        } else if (s->caret > 0) {
            DeleteRange(hwnd, s, PreviousPosition(s, s->caret), s->caret);
        }
        return;
    }
    if (ch == u'\r' || ch == u'\n') {
        if (!IsMultiline(hwnd)) return;
        Notify(hwnd, ReplaceSelection(hwnd, s, u"\r\n", true, false));
        return;
    }
    // Other control characters (Tab, Escape, and the Ctrl letters some loops turn keys into)
    // are not text; Ctrl+C, X, V, Z and A are taken as keys, in OnKeyDown.
    if (ch < 0x20 || ch == 0x7F) return;
    std::u16string t = CharText(hwnd, ch);
    if (t.empty()) return;
    Notify(hwnd, ReplaceSelection(hwnd, s, std::move(t), true, true));
}

// The keys with Ctrl held: the clipboard, undo and select-all.
bool OnControlKey(HWND hwnd, EditState* s, WPARAM vk) {
    switch (vk) {
        case 'C':
            Copy(s);
            return true;
        case 'X':
            Cut(hwnd, s);
            return true;
        case 'V':
            Paste(hwnd, s);
            return true;
        case 'Z':
            Undo(hwnd, s);
            return true;
        case 'A':
            SetSelection(hwnd, s, 0, Length(s));
            return true;
        case VK_INSERT:
            Copy(s);
            return true;
        default:
            return false;
    }
}

void OnKeyDown(HWND hwnd, EditState* s, WPARAM vk) {
    const bool shift = KeyIsDown(VK_SHIFT);
    const bool ctrl = KeyIsDown(VK_CONTROL);
    if (ctrl && OnControlKey(hwnd, s, vk)) return;
    const bool multi = IsMultiline(hwnd);
    const bool hasSelection = SelStart(s) != SelEnd(s);
    const EditLine& line = s->lines[static_cast<std::size_t>(LineOf(s, s->caret))];
    switch (vk) {
        case VK_LEFT:
        case VK_UP:
            if (vk == VK_UP && multi) {
                MoveCaret(hwnd, s, VerticalMove(hwnd, s, -1), shift);
            } else if (hasSelection && !shift) {
                MoveCaret(hwnd, s, SelStart(s), false);  // the selection collapses to its start
            } else {
                MoveCaret(hwnd, s, ctrl ? PreviousWord(s, s->caret) : PreviousPosition(s, s->caret),
                          shift);
            }
            return;
        case VK_RIGHT:
        case VK_DOWN:
            if (vk == VK_DOWN && multi) {
                MoveCaret(hwnd, s, VerticalMove(hwnd, s, +1), shift);
            } else if (hasSelection && !shift) {
                MoveCaret(hwnd, s, SelEnd(s), false);
            } else {
                MoveCaret(hwnd, s, ctrl ? NextWord(s, s->caret) : NextPosition(s, s->caret), shift);
            }
            return;
        case VK_HOME:
            MoveCaret(hwnd, s, ctrl ? 0 : line.start, shift);
            return;
        case VK_END:
            MoveCaret(hwnd, s, ctrl ? Length(s) : line.end, shift);
            return;
        case VK_PRIOR:
        case VK_NEXT:
            if (multi) {
                const int page = std::max(1, VisibleLines(hwnd, s) - 1);
                MoveCaret(hwnd, s, VerticalMove(hwnd, s, vk == VK_PRIOR ? -page : page), shift);
            }
            return;
        case VK_DELETE:
            if (ReadOnly(hwnd)) return;
            if (shift) {
                Cut(hwnd, s);
            } else if (hasSelection) {
                DeleteRange(hwnd, s, s->anchor, s->caret);
            } else if (s->caret < Length(s)) {
                DeleteRange(hwnd, s, s->caret, NextPosition(s, s->caret));
            }
            return;
        case VK_INSERT:
            if (shift) Paste(hwnd, s);
            return;
        default:
            return;
    }
}

int PointPosition(HWND hwnd, EditState* s, LPARAM lParam) {
    Measure m(hwnd, s);
    return PositionAt(hwnd, s, m.dc(), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

void OnButtonDown(HWND hwnd, EditState* s, LPARAM lParam) {
    SetFocus(hwnd);
    if (!IsWindow(hwnd)) return;
    s->tracking = true;
    SetCapture(hwnd);
    MoveCaret(hwnd, s, PointPosition(hwnd, s, lParam), KeyIsDown(VK_SHIFT));
}

void OnDoubleClick(HWND hwnd, EditState* s, LPARAM lParam) {
    const int pos = PointPosition(hwnd, s, lParam);
    int from = pos, to = pos;
    while (from > 0 && !IsSpace(s->text[from - 1])) --from;
    while (to < Length(s) && !IsSpace(s->text[to])) ++to;
    SetSelection(hwnd, s, from, to);
}

void OnMouseMove(HWND hwnd, EditState* s, LPARAM lParam) {
    if (!s->tracking || GetCapture() != hwnd) return;
    const int pos = PointPosition(hwnd, s, lParam);
    if (pos != s->caret) MoveCaret(hwnd, s, pos, true);
}

void OnButtonUp(HWND hwnd, EditState* s) {
    if (!s->tracking) return;
    s->tracking = false;
    if (GetCapture() == hwnd) ReleaseCapture();
}

// Draws text[from, to) of one line at x, highlighted or not; gives the x after it.
int DrawRun(HDC dc, const EditState* s, int from, int to, int x, int y, int heightPx,
            bool highlighted) {
    if (to <= from) return x;
    SIZE size{};
    GetTextExtentPoint32W(dc, s->text.data() + from, to - from, &size);
    if (highlighted) {
        FillBox(dc, RECT{x, y, x + size.cx, y + heightPx}, GetSysColor(COLOR_HIGHLIGHT));
    }
    const COLORREF old = highlighted ? SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT)) : 0;
    ExtTextOutW(dc, x, y, 0, nullptr, s->text.data() + from, static_cast<UINT>(to - from), nullptr);
    if (highlighted) SetTextColor(dc, old);
    return x + size.cx;
}

void PaintLine(HWND hwnd, HDC dc, const EditState* s, int index, bool showSelection) {
    const EditLine& l = s->lines[static_cast<std::size_t>(index)];
    const int y = LineTop(hwnd, s, index);
    int x = LineLeft(hwnd, s, dc, l);
    const int a = showSelection ? std::clamp(SelStart(s), l.start, l.end) : l.start;
    const int b = showSelection ? std::clamp(SelEnd(s), l.start, l.end) : l.start;
    x = DrawRun(dc, s, l.start, a, x, y, s->lineHeightPx, false);
    x = DrawRun(dc, s, a, b, x, y, s->lineHeightPx, true);
    DrawRun(dc, s, b, l.end, x, y, s->lineHeightPx, false);
}

void PaintCaret(HWND hwnd, HDC dc, const EditState* s) {
    const int line = LineOf(s, s->caret);
    if (IsMultiline(hwnd) && (line < s->topLine || line >= s->topLine + VisibleLines(hwnd, s))) {
        return;
    }
    const int x = PositionX(hwnd, s, dc, s->caret);
    const int y = LineTop(hwnd, s, line);
    const int widthPx = std::max(ScaledPx(1), s->lineHeightPx / 24);  // thicker for large text
    FillBox(dc, RECT{x, y, x + widthPx, y + s->lineHeightPx}, InkColour());
}

void Paint(HWND hwnd, EditState* s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT client;
    GetClientRect(hwnd, &client);
    const UINT colorMsg = ReadOnly(hwnd) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    FillRect(dc, &client, ControlColors(hwnd, dc, colorMsg));
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(s->font));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const bool showSelection = s->focused || (StyleOf(hwnd) & ES_NOHIDESEL);
    const int first = IsMultiline(hwnd) ? s->topLine : 0;
    const int last = IsMultiline(hwnd) ? std::min(static_cast<int>(s->lines.size()),
                                                  s->topLine + VisibleLines(hwnd, s) + 1)
                                       : 1;
    for (int i = first; i < last; ++i) PaintLine(hwnd, dc, s, i, showSelection);
    if (s->focused) PaintCaret(hwnd, dc, s);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

LRESULT SetText(HWND hwnd, EditState* s, const WCHAR* text) {
    s->text = text ? std::u16string(text) : std::u16string();
    s->anchor = s->caret = 0;
    s->scrollXPx = 0;
    s->topLine = 0;
    s->canUndo = false;
    s->typing = false;
    s->modified = false;
    Relayout(hwnd, s);
    Notify(hwnd, true);
    return TRUE;
}

LRESULT GetText(const EditState* s, WPARAM max, WCHAR* out) {
    if (!out || max == 0) return 0;
    const std::size_t n = std::min<std::size_t>(s->text.size(), max - 1);
    std::copy_n(s->text.data(), n, out);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT GetSel(const EditState* s, WPARAM wParam, LPARAM lParam) {
    const int start = SelStart(s), end = SelEnd(s);
    if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
    if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
    if (start > 0xFFFF || end > 0xFFFF) return -1;
    return MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end));
}

// EM_SETSEL: start -1 drops the selection (the caret stays); end -1 (or past the text) is the
// end; start after end is allowed, and the caret goes to end.
void SetSel(HWND hwnd, EditState* s, WPARAM wParam, LPARAM lParam) {
    const int start = static_cast<int>(static_cast<LONG_PTR>(wParam));
    const int end = static_cast<int>(lParam);
    if (start == -1) {
        SetSelection(hwnd, s, s->caret, s->caret);
        return;
    }
    const int n = Length(s);
    SetSelection(hwnd, s, start < 0 ? n : start, end < 0 ? n : end);
}

int LineIndex(const EditState* s, WPARAM wParam) {
    const int line = static_cast<int>(static_cast<LONG_PTR>(wParam));
    if (line == -1) return s->lines[static_cast<std::size_t>(LineOf(s, s->caret))].start;
    if (line < 0 || line >= static_cast<int>(s->lines.size())) return -1;
    return s->lines[static_cast<std::size_t>(line)].start;
}

LRESULT LineLength(const EditState* s, WPARAM wParam) {
    const int pos = static_cast<int>(static_cast<LONG_PTR>(wParam));
    if (pos < 0) {
        // The units of the caret's lines that the selection leaves unselected.
        const EditLine& a = s->lines[static_cast<std::size_t>(LineOf(s, SelStart(s)))];
        const EditLine& b = s->lines[static_cast<std::size_t>(LineOf(s, SelEnd(s)))];
        return (SelStart(s) - a.start) + (b.end - SelEnd(s));
    }
    const EditLine& l = s->lines[static_cast<std::size_t>(LineOf(s, std::min(pos, Length(s))))];
    return l.end - l.start;
}

// EM_GETLINE: the first WORD of the buffer holds its size in units; no terminating zero.
LRESULT GetLine(const EditState* s, WPARAM wParam, LPARAM lParam) {
    auto* out = reinterpret_cast<WCHAR*>(lParam);
    const int line = static_cast<int>(static_cast<LONG_PTR>(wParam));
    if (!out || line < 0 || line >= static_cast<int>(s->lines.size())) return 0;
    const int room = static_cast<int>(*reinterpret_cast<const WORD*>(out));
    const EditLine& l = s->lines[static_cast<std::size_t>(line)];
    const int n = std::min(room, l.end - l.start);
    std::copy_n(s->text.data() + l.start, n, out);
    return n;
}

void OnVScroll(HWND hwnd, EditState* s, WPARAM wParam) {
    if (!IsMultiline(hwnd)) return;
    const int page = std::max(1, VisibleLines(hwnd, s) - 1);
    int top = s->topLine;
    switch (LOWORD(wParam)) {
        case SB_LINEUP:
            --top;
            break;
        case SB_LINEDOWN:
            ++top;
            break;
        case SB_PAGEUP:
            top -= page;
            break;
        case SB_PAGEDOWN:
            top += page;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            top = static_cast<short>(HIWORD(wParam));
            break;
        case SB_TOP:
            top = 0;
            break;
        case SB_BOTTOM:
            top = MaxTopLine(hwnd, s);
            break;
        default:
            return;
    }
    top = std::clamp(top, 0, MaxTopLine(hwnd, s));
    if (top == s->topLine) return;
    s->topLine = top;
    SyncScrollBar(hwnd, s);
    Repaint(hwnd);
}

void OnFocus(HWND hwnd, EditState* s, bool gained) {
    s->focused = gained;
    if (!gained) OnButtonUp(hwnd, s);
    Repaint(hwnd);
    NotifyParent(hwnd, gained ? EN_SETFOCUS : EN_KILLFOCUS);
}

LRESULT DialogCode(HWND hwnd) {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (IsMultiline(hwnd) && (StyleOf(hwnd) & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
    return code;
}

LRESULT OnCreate(HWND hwnd, const CREATESTRUCTW* cs) {
    auto* s = new (std::nothrow) EditState;
    if (!s) return -1;
    s->limit = kDefaultLimit;
    if (cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) s->text = cs->lpszName;
    SetControlRecord(hwnd, s);
    Relayout(hwnd, s);
    return 0;
}

LRESULT EditMessage(HWND hwnd, EditState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case EM_GETSEL:
            return GetSel(s, wParam, lParam);
        case EM_SETSEL:
            SetSel(hwnd, s, wParam, lParam);
            return 0;
        case EM_REPLACESEL: {
            const auto* text = reinterpret_cast<const WCHAR*>(lParam);
            s->typing = false;
            Notify(hwnd, ReplaceSelection(hwnd, s, text ? std::u16string(text) : u"", wParam != 0,
                                          false));
            return 0;
        }
        case EM_LIMITTEXT: {
            const auto limit = static_cast<LONG_PTR>(wParam);
            s->limit =
                limit <= 0 || limit > kDefaultLimit ? kDefaultLimit : static_cast<int>(limit);
            return 0;
        }
        case EM_GETLIMITTEXT:
            return s->limit;
        case EM_CANUNDO:
            return s->canUndo ? TRUE : FALSE;
        case EM_UNDO:
            return Undo(hwnd, s) ? TRUE : FALSE;
        case EM_EMPTYUNDOBUFFER:
            s->canUndo = false;
            return 0;
        case EM_GETMODIFY:
            return s->modified ? TRUE : FALSE;
        case EM_SETMODIFY:
            s->modified = wParam != 0;
            return 0;
        case EM_SETREADONLY: {
            const DWORD style = StyleOf(hwnd);
            SetWindowLongW(
                hwnd, GWL_STYLE,
                static_cast<LONG_PTR>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
            Repaint(hwnd);
            return TRUE;
        }
        case EM_SCROLLCARET: {
            Measure m(hwnd, s);
            ScrollToCaret(hwnd, s, m.dc());
            Repaint(hwnd);
            return TRUE;
        }
        case EM_GETRECT:
            if (lParam) *reinterpret_cast<RECT*>(lParam) = FormatRect(hwnd);
            return 0;
        case EM_GETLINECOUNT:
            return static_cast<LRESULT>(s->lines.size());
        case EM_LINEINDEX:
            return LineIndex(s, wParam);
        case EM_LINELENGTH:
            return LineLength(s, wParam);
        case EM_LINEFROMCHAR: {
            const auto pos = static_cast<LONG_PTR>(wParam);
            return LineOf(
                s, pos < 0 ? SelStart(s) : static_cast<int>(std::min<LONG_PTR>(pos, Length(s))));
        }
        case EM_GETLINE:
            return GetLine(s, wParam, lParam);
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CREATE) return OnCreate(hwnd, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    auto* s = RecordOf<EditState>(hwnd);
    if (!s) return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_DESTROY:
            delete s;
            SetControlRecord(hwnd, nullptr);
            return 0;
        case WM_SIZE:
            Relayout(hwnd, s);
            return 0;
        case WM_GETDLGCODE:
            return DialogCode(hwnd);
        case WM_ERASEBKGND:
            return 1;  // the paint fills the whole client area
        case WM_PAINT:
            Paint(hwnd, s);
            return 0;
        case WM_SETTEXT:
            return SetText(hwnd, s, reinterpret_cast<const WCHAR*>(lParam));
        case WM_GETTEXT:
            return GetText(s, wParam, reinterpret_cast<WCHAR*>(lParam));
        case WM_GETTEXTLENGTH:
            return Length(s);
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wParam);
            Relayout(hwnd, s);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s->font);
        case WM_SETFOCUS:
            OnFocus(hwnd, s, true);
            return 0;
        case WM_KILLFOCUS:
            OnFocus(hwnd, s, false);
            return 0;
        case WM_ENABLE:
            Repaint(hwnd);
            return 0;
        case WM_CHAR:
            OnChar(hwnd, s, wParam);
            return 0;
        case WM_KEYDOWN:
            OnKeyDown(hwnd, s, wParam);
            return 0;
        case WM_LBUTTONDOWN:
            OnButtonDown(hwnd, s, lParam);
            return 0;
        case WM_LBUTTONDBLCLK:
            OnDoubleClick(hwnd, s, lParam);
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(hwnd, s, lParam);
            return 0;
        case WM_LBUTTONUP:
            OnButtonUp(hwnd, s);
            return 0;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lParam) != hwnd) s->tracking = false;
            return 0;
        case WM_VSCROLL:
            OnVScroll(hwnd, s, wParam);
            return 0;
        case WM_CUT:
            Cut(hwnd, s);
            return 0;
        case WM_COPY:
            Copy(s);
            return 0;
        case WM_PASTE:
            Paste(hwnd, s);
            return 0;
        case WM_CLEAR:
            if (!ReadOnly(hwnd) && SelStart(s) != SelEnd(s))
                DeleteRange(hwnd, s, s->anchor, s->caret);
            return 0;
        case WM_UNDO:
            return Undo(hwnd, s) ? TRUE : FALSE;
        default:
            return EditMessage(hwnd, s, msg, wParam, lParam);
    }
}
