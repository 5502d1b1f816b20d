// Reversal with mirrored brackets and left-to-right digit runs kept in their order.
#include "tools/pelmora-content/reading_order.h"

#include <algorithm>

namespace {

bool IsRunMember(std::uint8_t c) {
    return (c >= '0' && c <= '9') || c == '%';
}
bool IsRunSeparator(std::uint8_t c) {
    return c == '.' || c == ',' || c == ':' || c == '/' || c == '+' || c == '-';
}

// Only ( ) [ ] mirror: '{' is the letter tav in ReaderCode and '}' has no code.
std::uint8_t Mirror(std::uint8_t c) {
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

Codes Reverse(const Codes& in) {
    Codes out(in.rbegin(), in.rend());
    for (auto& c : out) c = Mirror(c);
    std::size_t i = 0;
    while (i < out.size()) {
        if (!IsRunMember(out[i])) {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < out.size()) {
            if (IsRunMember(out[j])) {
                ++j;
            } else if (IsRunSeparator(out[j]) && j + 1 < out.size() && IsRunMember(out[j + 1])) {
                j += 2;
            } else {
                break;
            }
        }
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(i),
                     out.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
    }
    return out;
}

}  // namespace

Codes ToStoredOrder(const Codes& reading) {
    return Reverse(reading);
}
Codes ToReadingOrder(const Codes& stored) {
    return Reverse(stored);
}
