// Typing in reading order over the edit's stored order. Both orders come from
// ReverseKeepingDigitRuns, the rule the content tool stores articles by; its permutation says
// where each unit went and which units stand in a left-to-right digit run.
#include "search/typed_order.h"

#include <algorithm>

#include "glyphs/display_text.h"
#include "glyphs/text_order.h"

namespace {

constexpr int kMax = kSearchPatternMax + 1;  // room for one unit more while inserting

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
    ReverseKeepingDigitRuns(stored, n, reading, from, ltr);
    int readingOf[kMax] = {};
    for (int i = 0; i < n; ++i) readingOf[from[i]] = i;
    int r = edit->ReadingCaret;
    if (r < 0 || r > n) r = ReadingPosition(caret, n, readingOf, ltr);

    std::copy_backward(reading + r, reading + n, reading + n + 1);
    reading[r] = unit;
    WCHAR next[kMax + 1] = {};
    bool nextLtr[kMax] = {};
    ReverseKeepingDigitRuns(reading, n + 1, next, from, nextLtr);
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
