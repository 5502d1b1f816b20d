// The z-order: top-level windows bottom to top (owned windows above their owner), children
// bottom to top within their parent, and the sibling walk GetWindow gives.
#include "platform/window/internal/z_order.h"

#include <algorithm>

#include "platform/system/internal/display.h"
#include "platform/window.h"
#include "platform/window/internal/paint.h"

// Stacking order is held as position in vectors, Wm().topLevels for top-level windows and the
// parent's children for the others, with the back as the topmost. A move takes the record out and
// puts it in again at its new position. The top-level moves mark the screen changed themselves,
// while RaiseChild leaves that to its caller, as in BringWindowToTop. GetWindow changes nothing
// and answers sibling questions from a copy turned top first.
void RaiseTopLevel(WindowRecord* w) {
    auto& tl = Wm().topLevels;
    if (w->parent) return;
    EraseRecord(tl, w);
    tl.push_back(w);
    // Owned windows stay above their owner.
    std::vector<WindowRecord*> owned;
    for (WindowRecord* t : tl) {
        if (t != w && t->owner == w) owned.push_back(t);
    }
    // The owned windows are gathered first because this call reorders the vector the loop above
    // walks. Raising A in [A, B, C], where A owns B, gives [B, C, A] and then [C, A, B].
    for (WindowRecord* t : owned) RaiseTopLevel(t);
    MarkScreenChanged();
}

void LowerTopLevel(WindowRecord* w) {
    auto& tl = Wm().topLevels;
    EraseRecord(tl, w);
    tl.insert(tl.begin(), w);
    MarkScreenChanged();
}

void PlaceTopLevelBelow(WindowRecord* w, WindowRecord* above) {
    auto& tl = Wm().topLevels;
    EraseRecord(tl, w);
    // The search runs after the erase, so the position is right for the shortened list. With [A,
    // B, C], placing A below C gives [B, A, C]; when above is not in the list, w goes on top.
    tl.insert(std::find(tl.begin(), tl.end(), above), w);
    MarkScreenChanged();
}

void RaiseChild(WindowRecord* w) {
    // The parent is used unchecked, so callers must pass a child window.
    auto& sib = w->parent->children;
    EraseRecord(sib, w);
    sib.push_back(w);
}

WindowRecord* TopmostEnabledOther(WindowRecord* skip) {
    auto& tl = Wm().topLevels;
    for (auto it = tl.rbegin(); it != tl.rend(); ++it) {
        if (*it != skip && (*it)->alive && (*it)->visible && (*it)->enabled) return *it;
    }
    return nullptr;
}

BOOL BringWindowToTop(HWND hwnd) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return FALSE;
    if (!w->parent) {
        RaiseTopLevel(w);
    } else {
        RaiseChild(w);
        InvalidateWindow(w, nullptr, true, true);
    }
    MarkScreenChanged();
    return TRUE;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return nullptr;
    if (relation == GW_OWNER) return HandleOf(w->owner);
    if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.back()->handle;
    // Siblings in z-order from the top, as Win32 lists them.
    std::vector<WindowRecord*> sib;
    if (w->parent) {
        sib.assign(w->parent->children.rbegin(), w->parent->children.rend());
    } else {
        sib.assign(Wm().topLevels.rbegin(), Wm().topLevels.rend());
    }
    // The copy runs from the top, so next means one lower. For children stored as [A, B, C], the
    // copy is [C, B, A]: GW_HWNDNEXT of B is A, and GW_HWNDPREV is C.
    auto it = std::find(sib.begin(), sib.end(), w);
    switch (relation) {
        case GW_HWNDFIRST:
            return sib.front()->handle;
        case GW_HWNDLAST:
            return sib.back()->handle;
        case GW_HWNDNEXT:
            return (it + 1 < sib.end()) ? (*(it + 1))->handle : nullptr;
        case GW_HWNDPREV:
            return (it > sib.begin()) ? (*(it - 1))->handle : nullptr;
        default:
            return nullptr;
    }
}
