// Reading order and stored order of the edit's units: the whole text reversed with ( ) and [ ]
// mirrored, except that a run of digits (with '%', and one of . , : / + - between two of them)
// keeps its order. The rule reads the same both ways, so one permutation serves both.
#include "search/typed_order.h"

#include <algorithm>

#include "glyphs/display_text.h"

namespace {

constexpr int kMax = kSearchPatternMax + 1;  // room for one unit more while inserting

bool IsRunMember(WCHAR c) {
    return (c >= u'0' && c <= u'9') || c == u'%';
}
bool IsRunSeparator(WCHAR c) {
    return c == u'.' || c == u',' || c == u':' || c == u'/' || c == u'+' || c == u'-';
}

WCHAR Mirror(WCHAR c) {
    switch (c) {
        case u'(':
            return u')';
        case u')':
            return u'(';
        case u'[':
            return u']';
        case u']':
            return u'[';
        default:
            return c;
    }
}

// The other order of in[0 .. n - 1]: out[i] = Mirror(in[from[i]]). ltr[k] tells whether unit k
// of in stands in a left-to-right run.
void OtherOrder(const WCHAR* in, int n, WCHAR* out, int* from, bool* ltr) {
    for (int i = 0; i < n; ++i) {
        from[i] = n - 1 - i;
        out[i] = Mirror(in[from[i]]);
        ltr[i] = false;
    }
    int i = 0;
    while (i < n) {
        if (!IsRunMember(out[i])) {
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < n) {
            if (IsRunMember(out[j])) {
                ++j;
            } else if (IsRunSeparator(out[j]) && j + 1 < n && IsRunMember(out[j + 1])) {
                j += 2;
            } else {
                break;
            }
        }
        std::reverse(out + i, out + j);
        std::reverse(from + i, from + j);
        for (int k = i; k < j; ++k) ltr[from[k]] = true;
        i = j;
    }
}

// The reading position of a caret between stored units left - 1 and left (drawn left to right):
// after a left-to-right unit on its left, after a right-to-left one on its right, before a
// right-to-left one on its left, before a left-to-right one on its right.
int ReadingPosition(int caret, int n, const int* readingOf, const bool* ltr) {
    const int left = caret - 1;
    const int right = caret;
    if (left >= 0 && ltr[left]) return readingOf[left] + 1;
    if (right < n && !ltr[right]) return readingOf[right] + 1;
    if (left >= 0) return readingOf[left];
    if (right < n) return readingOf[right];
    return 0;
}

}  // namespace

bool TypeInReadingOrder(TypedEdit* edit, WCHAR unit, bool reversed) {
    const int n = std::clamp(edit->Length, 0, kSearchPatternMax);
    if (n >= kSearchPatternMax) return false;
    // The edit's units in stored order.
    WCHAR stored[kMax + 1] = {};
    std::copy(edit->Text, edit->Text + n, stored);
    if (reversed) ReverseText(stored, n);
    int caret = std::clamp(edit->Caret, 0, n);
    if (reversed) caret = n - caret;

    WCHAR reading[kMax + 1] = {};
    int from[kMax] = {};
    bool ltr[kMax] = {};
    OtherOrder(stored, n, reading, from, ltr);
    int readingOf[kMax] = {};
    for (int i = 0; i < n; ++i) readingOf[from[i]] = i;
    int r = edit->ReadingCaret;
    if (r < 0 || r > n) r = ReadingPosition(caret, n, readingOf, ltr);

    std::copy_backward(reading + r, reading + n, reading + n + 1);
    reading[r] = unit;
    WCHAR next[kMax + 1] = {};
    bool nextLtr[kMax] = {};
    OtherOrder(reading, n + 1, next, from, nextLtr);
    // from[i] is the reading index of stored unit i; the new unit is reading index r.
    int at = 0;
    while (from[at] != r) ++at;
    const bool unitLtr = nextLtr[r];
    int newCaret = unitLtr ? at + 1 : at;  // where the next unit read goes, in stored order
    if (reversed) {
        ReverseText(next, n + 1);
        newCaret = n + 1 - newCaret;
    }
    std::copy(next, next + n + 1, edit->Text);
    edit->Text[n + 1] = 0;
    edit->Length = n + 1;
    edit->Caret = newCaret;
    edit->ReadingCaret = r + 1;
    return true;
}
