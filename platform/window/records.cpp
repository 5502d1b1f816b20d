// The window records' home: the window manager's state, which handles name live windows, and
// freeing destroyed records once no window procedure is running. Also the hooks through which
// the running-copy link answers for windows of another process.
#include <algorithm>
#include <cstdint>

#include "platform/window.h"
#include "platform/window/internal/window_record.h"

namespace {

// Bit 48 lies above every user-space address (47 bits on Linux), so a window handle can never
// equal a pointer another part hands out as a handle (the link's stand-ins for remote windows).
constexpr std::uintptr_t kHandleTag = std::uintptr_t{1} << 48;
constexpr std::uintptr_t kHandleBits = 0xFFFFFFFF;  // generation << 16 | slot index
constexpr std::size_t kMaxWindowSlots = 0x10000;

ForeignWindowHooks gForeign{};

// The window manager's state for the whole run. A program may end with windows still open (as a
// Win32 program leaves them to the system) or with destroyed ones still waiting for a loop
// that never came; their records are freed here at exit, without messages, since the window
// procedures' own state may be gone by then.
struct WindowManagerHome {
    WindowManager wm;
    ~WindowManagerHome() {
        for (WindowRecord* w : wm.live) delete w;
        for (WindowRecord* w : wm.graveyard) delete w;
    }
};

}  // namespace

WindowManager& Wm() {
    static WindowManagerHome home;
    return home.wm;
}

HWND AllocateWindowHandle(WindowRecord* w) {
    WindowManager& wm = Wm();
    std::uint32_t index;
    if (!wm.freeSlots.empty()) {
        index = wm.freeSlots.front();
        wm.freeSlots.pop_front();
    } else {
        if (wm.slots.size() >= kMaxWindowSlots) return nullptr;
        index = static_cast<std::uint32_t>(wm.slots.size());
        wm.slots.emplace_back();
    }
    WindowSlot& slot = wm.slots[index];
    slot.record = w;
    w->handle = reinterpret_cast<HWND>(
        kHandleTag | (static_cast<std::uintptr_t>(slot.generation) << 16) | index);
    return w->handle;
}

void ReleaseWindowHandle(WindowRecord* w) {
    WindowManager& wm = Wm();
    const auto value = reinterpret_cast<std::uintptr_t>(w->handle);
    const std::uint32_t index = value & 0xFFFF;
    if (!w->handle || index >= wm.slots.size() || wm.slots[index].record != w) return;
    WindowSlot& slot = wm.slots[index];
    slot.record = nullptr;
    slot.generation = slot.generation == 0xFFFF ? 1 : slot.generation + 1;
    wm.freeSlots.push_back(index);
}

WindowRecord* LiveWindow(HWND hwnd) {
    const auto value = reinterpret_cast<std::uintptr_t>(hwnd);
    if ((value & ~kHandleBits) != kHandleTag) return nullptr;
    const WindowManager& wm = Wm();
    const std::uint32_t index = value & 0xFFFF;
    if (index >= wm.slots.size()) return nullptr;
    const WindowSlot& slot = wm.slots[index];
    if (!slot.record || slot.generation != ((value >> 16) & 0xFFFF)) return nullptr;
    return slot.record;
}

WindowRecord* TopLevelOf(WindowRecord* w) {
    while (w && w->parent) w = w->parent;
    return w;
}

bool IsInTree(WindowRecord* root, HWND hwnd) {
    for (WindowRecord* w = LiveWindow(hwnd); w; w = w->parent) {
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
