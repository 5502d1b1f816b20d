// One implementation for both unit types, so the content tool's bytes and the edit's UTF-16
// units cannot drift apart.
#include "glyphs/text_order.h"

#include <algorithm>

namespace {

template <typename Unit>
bool IsRunMember(Unit c) {
    return (c >= '0' && c <= '9') || c == '%';
}
template <typename Unit>
bool IsRunSeparator(Unit c) {
    return c == '.' || c == ',' || c == ':' || c == '/' || c == '+' || c == '-';
}

template <typename Unit>
Unit Mirror(Unit c) {
    switch (c) {
        case '(':
            return ')';
        case ')':
            return '(';
        case '[':
            return ']';
        case ']':
            return '[';
        default:
            return c;
    }
}

// Works in two passes: the first reverses and mirrors everything, the second finds each digit run
// in out and turns it back. "ab 12.5" becomes "5.21 ba", then "12.5 ba".
template <typename Unit>
void Reorder(const Unit* in, std::int32_t n, Unit* out, std::int32_t* from, bool* inRun) {
    for (std::int32_t i = 0; i < n; ++i) {
        out[i] = Mirror(in[n - 1 - i]);
        if (from != nullptr) from[i] = n - 1 - i;
        // Indexed by position in in, whereas from is indexed by position in out.
        if (inRun != nullptr) inRun[i] = false;
    }
    std::int32_t i = 0;
    while (i < n) {
        if (!IsRunMember(out[i])) {
            ++i;
            continue;
        }
        std::int32_t j = i + 1;
        while (j < n) {
            if (IsRunMember(out[j])) {
                ++j;
            } else if (IsRunSeparator(out[j]) && j + 1 < n && IsRunMember(out[j + 1])) {
                // Taking a separator only together with the member after it makes every run end in
                // a member, so "1,,2" is two runs. Testing j + 1 < n first keeps the read inside
                // out.
                j += 2;
            } else {
                break;
            }
        }
        // Mirror leaves digits, '%' and separators alone, so this second reversal restores the run
        // exactly as in holds it.
        std::reverse(out + i, out + j);
        // The same swap keeps from[i] naming the source of out[i].
        if (from != nullptr) std::reverse(from + i, from + j);
        // Units i .. j - 1 of out came from n - j .. n - 1 - i of in, in some order.
        if (inRun != nullptr) std::fill(inRun + (n - j), inRun + (n - i), true);
        i = j;
    }
}

}  // namespace

void ReverseKeepingDigitRuns(const ReaderCode* in, std::int32_t n, ReaderCode* out,
                             std::int32_t* from, bool* inRun) {
    Reorder(in, n, out, from, inRun);
}

void ReverseKeepingDigitRuns(const WCHAR* in, std::int32_t n, WCHAR* out, std::int32_t* from,
                             bool* inRun) {
    Reorder(in, n, out, from, inRun);
}
