// Pieces several benchmarks build their scene from.
#pragma once

#include <string>
#include <vector>

#include "platform/api.h"

// Face-like names in a scrambled order (the seed picks it), so sorted insertion lands all over
// a list.
inline std::vector<std::u16string> ScrambledFaceNames(int count, unsigned seed) {
    std::vector<std::u16string> names;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        std::u16string n = u"Face ";
        for (int k = 0; k < 10; ++k) {
            n += static_cast<char16_t>((k == 0 ? u'A' : u'a') + (seed >> (k * 3)) % 26);
        }
        names.push_back(n);
    }
    return names;
}

// A visible white top-level window of class className, width x height, that a dialog under
// measurement is opened over; proc is its window procedure.
inline HWND MakeDialogOwner(LPCWSTR className, int width, int height, WNDPROC proc) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    return CreateWindowExW(0, className, u"owner", WS_VISIBLE, 0, 0, width, height, nullptr,
                           nullptr, nullptr, nullptr);
}
