// The window records' home: the window manager's state, which handles name live windows, and
// freeing destroyed records once no window procedure is running. Also the hooks through which
// the running-copy link answers for windows of another process.
#include <algorithm>

#include "platform/internal/window_record.h"
#include "platform/window.h"

namespace {

ForeignWindowHooks gForeign{};

}  // namespace

WindowManager& Wm() {
    static WindowManager wm;
    return wm;
}

WindowRecord* LiveWindow(HWND hwnd) {
    if (!hwnd) return nullptr;
    auto& live = Wm().live;
    return std::find(live.begin(), live.end(), hwnd) != live.end() ? hwnd : nullptr;
}

WindowRecord* TopLevelOf(WindowRecord* w) {
    while (w && w->parent) w = w->parent;
    return w;
}

bool IsInTree(WindowRecord* root, HWND hwnd) {
    for (WindowRecord* w = LiveWindow(hwnd); w; w = w->parent ? LiveWindow(w->parent) : nullptr) {
        if (w == root) return true;
    }
    return false;
}

void CollectGraveyard() {
    WindowManager& wm = Wm();
    if (wm.sendDepth != 0) return;
    for (WindowRecord* w : wm.graveyard) delete w;
    wm.graveyard.clear();
}

void SetForeignWindowHooks(const ForeignWindowHooks* hooks) {
    gForeign = hooks ? *hooks : ForeignWindowHooks{};
}

const ForeignWindowHooks& ForeignHooks() {
    return gForeign;
}
