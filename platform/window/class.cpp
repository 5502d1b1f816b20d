// Window classes: registration, lookup by name (without regard to case, as Win32 compares
// class names) and the class queries.
#include <algorithm>

#include "platform/case_fold.h"
#include "platform/window.h"
#include "platform/window/internal/window_class.h"
#include "platform/window/internal/window_hooks.h"

// Keeps window classes as separately allocated records in one shared list and answers queries
// about them. FindClass is the search behind registering, unregistering and class info, and it
// brings in the built-in classes first, so their names already count as taken. The class name
// query starts from a live window instead and reads the record that window points to.
bool ClassNameIs(const ClassRecord* c, LPCWSTR name) {
    return EqualIgnoringCase(c->name, std::u16string_view(name));
}

ClassRecord* FindClass(LPCWSTR name) {
    RegisterBuiltInClasses();  // the built-in classes exist before any lookup, as in Win32
    if (!name || IS_INTRESOURCE(name)) return nullptr;
    for (auto& c : Wm().classes) {
        if (ClassNameIs(c.get(), name)) return c.get();
    }
    return nullptr;
}

ATOM RegisterClassW(const WNDCLASSW* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || IS_INTRESOURCE(wc->lpszClassName)) {
        return 0;
    }
    if (FindClass(wc->lpszClassName)) return 0;
    auto rec = std::make_unique<ClassRecord>();
    rec->name = wc->lpszClassName;
    rec->wc = *wc;
    rec->wc.lpszClassName = nullptr;  // the caller's string need not outlive the call
    rec->wc.lpszMenuName = nullptr;
    Wm().classes.push_back(std::move(rec));
    return static_cast<ATOM>(0xC000 + Wm().classes.size());
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
    ClassRecord* c = FindClass(className);
    if (!c) return FALSE;
    // A window holds a bare pointer to its class record, so the record must stay while a live
    // window uses it.
    for (WindowRecord* w : Wm().live) {
        if (w->cls == c) return FALSE;
    }
    auto& cl = Wm().classes;
    // Only the owning pointers shift; the other records keep their addresses, so windows' cls
    // pointers stay valid.
    cl.erase(std::remove_if(cl.begin(), cl.end(), [c](auto& p) { return p.get() == c; }), cl.end());
    return TRUE;
}

BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, WNDCLASSW* out) {
    ClassRecord* c = FindClass(className);
    if (!c || !out) return FALSE;
    *out = c->wc;
    // The stored copy has a null name, so this points into the record and lasts only until the
    // class is unregistered.
    out->lpszClassName = c->name.c_str();
    return TRUE;
}

int GetClassNameW(HWND hwnd, LPWSTR out, int maxCount) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w || !out || maxCount <= 0) return 0;
    // maxCount includes the closing zero: 4 for "Button" copies "But" and gives 3.
    const int n = std::min<int>(static_cast<int>(w->cls->name.size()), maxCount - 1);
    std::copy_n(w->cls->name.data(), n, out);
    out[n] = 0;
    return n;
}
