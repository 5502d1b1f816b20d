// The message queue and loop: SendMessageW, PostMessageW, GetMessageW/PeekMessageW with the
// idle step (compose, present, wait for the backend or a watched descriptor), dispatch and quit;
// WM_PAINT and WM_TIMER as the loop makes them up, and the timers.
#include "platform/window/internal/message_loop.h"

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/screen_backend.h"
#include "platform/system/internal/display.h"
#include "platform/system/internal/rect.h"
#include "platform/window.h"
#include "platform/window/internal/compose.h"

namespace {

// Feeds one thread's window messages from several sources, tried in a fixed order: the posted
// queue, the quit flag, paint, then timers. TakeMessage makes one pass over them, and GetMessageW
// repeats it with WaitIdle between passes, while PeekMessageW tries once. Only posted messages sit
// in the queue; WM_QUIT, WM_PAINT and WM_TIMER are made up on demand from flags, update boxes and
// due times. Watched descriptors are polled at the start of each pass, so what their callbacks
// post can be taken in that same pass. SendMessageW bypasses all this and calls the procedure
// directly.
struct WatchedFd {
    int id;
    int fd;
    void (*onReadable)(void*);
    void* ctx;
};

std::vector<WatchedFd>& Watched() {
    static std::vector<WatchedFd> w;
    return w;
}
int gNextWatchId = 1;

// Runs the callbacks of readable descriptors; gives whether any ran.
bool RunReadyDescriptors() {
    auto& watched = Watched();
    if (watched.empty()) return false;
    std::vector<pollfd> fds;
    for (const WatchedFd& w : watched) fds.push_back(pollfd{w.fd, POLLIN, 0});
    // A timeout of 0 only looks; the waiting is done in WaitIdle.
    if (poll(fds.data(), fds.size(), 0) <= 0) return false;
    // Copies, because a callback may watch or unwatch descriptors and so move the elements of
    // Watched().
    std::vector<WatchedFd> ready;
    for (std::size_t i = 0; i < fds.size(); ++i) {
        // A hang-up or error counts as readable, so the callback gets to run and find out.
        if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) ready.push_back(watched[i]);
    }
    for (const WatchedFd& r : ready) {
        // A callback may unwatch another descriptor; run only those still watched.
        bool still = false;
        for (const WatchedFd& w : Watched()) still |= (w.id == r.id);
        if (still) r.onReadable(r.ctx);
    }
    return !ready.empty();
}

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapseMs;
    long long dueMs;
    TIMERPROC proc;
};

std::vector<Timer>& Timers() {
    static std::vector<Timer> timers;
    return timers;
}
UINT_PTR gNextTimerId = 1;

long long SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
long long (*gClock)() = SteadyMs;

long long NowMs() {
    return gClock();
}

// The timer due first among those the filter lets through, or null.
Timer* DueTimer(HWND hwnd, long long now) {
    Timer* best = nullptr;
    for (Timer& t : Timers()) {
        // A window filter also lets through the timers of its descendants; null lets all through.
        if (hwnd && t.hwnd != hwnd && !IsInTree(LiveWindow(hwnd), t.hwnd)) continue;
        if (t.dueMs <= now && (!best || t.dueMs < best->dueMs)) best = &t;
    }
    return best;
}

bool Matches(const PostedMessage& m, HWND hwnd, UINT lo, UINT hi) {
    if (hwnd && m.hwnd != hwnd && !IsInTree(LiveWindow(hwnd), m.hwnd)) return false;
    // Both bounds 0 mean no message filter, as in Win32.
    if (lo == 0 && hi == 0) return true;
    return m.message >= lo && m.message <= hi;
}

WindowRecord* FirstInvalid(WindowRecord* w) {
    if (!w->visible) return nullptr;
    // Done during the search, so a frame gets drawn even when no client area below it is invalid.
    if (w->ncDirty) PaintNonClient(w);
    // A parent is found before its children, so its paint cannot land on top of what they have
    // just drawn.
    if (!IsRectEmptyValue(w->update)) return w;
    for (WindowRecord* c : w->children) {
        if (WindowRecord* f = FirstInvalid(c)) return f;
    }
    return nullptr;
}

POINT CursorPos() {
    return Wm().lastMouse;
}

// Takes the next message without waiting; false when there is none.
bool TakeMessage(MSG* msg, HWND hwnd, UINT lo, UINT hi, bool remove) {
    WindowManager& wm = Wm();
    // Records of destroyed windows are freed here, so a WindowRecord pointer must not be kept
    // across a call that takes messages.
    CollectGraveyard();
    RunReadyDescriptors();
    // Cleared before the search, so that a paint, timer or quit message does not inherit the
    // modifiers of an earlier key.
    if (remove) wm.handlingInput = false;
    for (auto it = wm.queue.begin(); it != wm.queue.end(); ++it) {
        if (!Matches(*it, hwnd, lo, hi)) continue;
        *msg = MSG{it->hwnd, it->message, it->wParam, it->lParam, it->time, CursorPos()};
        if (remove) {
            wm.handlingInput = it->fromInput;
            wm.handledModifiers = it->modifiers;
            wm.queue.erase(it);
        }
        return true;
    }
    // Reached only when no queued message matches, so messages posted before the quit are still
    // delivered. The filters are not applied to WM_QUIT.
    if (wm.quitPosted) {
        *msg =
            MSG{nullptr, WM_QUIT, static_cast<WPARAM>(wm.quitCode), 0, GetTickCount(), CursorPos()};
        if (remove) wm.quitPosted = false;
        return true;
    }
    if (lo == 0 || (lo <= WM_PAINT && hi >= WM_PAINT)) {
        // Nothing is removed here: WM_PAINT comes back on each pass until BeginPaint or
        // ValidateRect empties the window's update box.
        if (WindowRecord* w = NextWindowToPaint()) {
            if (!hwnd || IsInTree(LiveWindow(hwnd), w->handle)) {
                *msg = MSG{w->handle, WM_PAINT, 0, 0, GetTickCount(), CursorPos()};
                return true;
            }
        }
    }
    // Timers come last, one WM_TIMER per due timer however late it is, as in Win32.
    if (lo == 0 || (lo <= WM_TIMER && hi >= WM_TIMER)) {
        const long long now = NowMs();
        if (Timer* t = DueTimer(hwnd, now)) {
            *msg = MSG{t->hwnd,        WM_TIMER,   t->id, reinterpret_cast<LPARAM>(t->proc),
                       GetTickCount(), CursorPos()};
            // The next due time counts from now, not from the missed one: a 100 ms timer due at
            // 1100 but taken at 1350 is next due at 1450, and the ticks between are dropped.
            if (remove) t->dueMs = now + t->elapseMs;
            return true;
        }
    }
    return false;
}

void WaitIdle() {
    // Shows finished drawing before the thread sleeps.
    PresentIfChanged();
    std::vector<int> fds;
    for (const WatchedFd& w : Watched()) fds.push_back(w.fd);
    // -1 means no timeout; it stays so only when there are no timers.
    int timeoutMs = -1;
    const long long now = NowMs();
    for (const Timer& t : Timers()) {
        const long long left = t.dueMs > now ? t.dueMs - now : 0;
        // Keeps the shortest wait: at 1000, timers due at 1250 and 1100 give 250, then 100. An
        // overdue timer gives 0, so the wait does not block.
        if (timeoutMs < 0 || left < timeoutMs) timeoutMs = static_cast<int>(left);
    }
    if (!Display().backend && fds.empty() && timeoutMs < 0) {
        // The built-in backend could never wake the loop: end it rather than hang.
        std::fputs("platform: the loop waits with no input source; quitting\n", stderr);
        // GetMessageW's next pass finds the quit flag and returns FALSE with -1 in wParam.
        PostQuitMessage(-1);
        return;
    }
    GetScreenBackend()->WaitForInput(timeoutMs, fds.data(), static_cast<int>(fds.size()));
}

}  // namespace

WindowRecord* NextWindowToPaint() {
    auto& tl = Wm().topLevels;
    // Top-levels are stored bottom to top, so the reverse walk paints the topmost window first.
    for (auto it = tl.rbegin(); it != tl.rend(); ++it) {
        if (WindowRecord* w = FirstInvalid(*it)) return w;
    }
    return nullptr;
}

void PaintNonClient(WindowRecord* w) {
    // Cleared before the send, so a request made while the frame is being drawn is kept for
    // another round.
    w->ncDirty = false;
    SendMessageW(w->handle, WM_NCPAINT, 1, 0);
}

int PlatformWatchFd(int fd, void (*onReadable)(void* ctx), void* ctx) {
    // 0 reports failure; real ids start at 1.
    if (fd < 0 || !onReadable) return 0;
    const int id = gNextWatchId++;
    Watched().push_back(WatchedFd{id, fd, onReadable, ctx});
    return id;
}

void PlatformUnwatchFd(int id) {
    // Matching by id lets one descriptor be watched twice and each watch be dropped on its own. An
    // unknown id does nothing.
    std::erase_if(Watched(), [id](const WatchedFd& w) { return w.id == id; });
}

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) {
        LRESULT r = 0;
        const auto& hooks = ForeignHooks();
        if (hwnd && hooks.send && hooks.send(hwnd, msg, wParam, lParam, &r)) return r;
        return 0;
    }
    WNDPROC proc = w->proc;
    // While the depth is above 0 the graveyard is not freed, so a procedure may destroy its own
    // window and its callers can still test the record with IsLive.
    ++Wm().sendDepth;
    const LRESULT r = proc(hwnd, msg, wParam, lParam);
    --Wm().sendDepth;
    return r;
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    ++Wm().sendDepth;
    const LRESULT r = proc(hwnd, msg, wParam, lParam);
    --Wm().sendDepth;
    return r;
}

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A null hwnd is accepted and queued as a message for no window, which DispatchMessageW then
    // drops unless it is a WM_TIMER carrying a procedure.
    if (hwnd && !LiveWindow(hwnd)) {
        const auto& hooks = ForeignHooks();
        if (hooks.post && hooks.post(hwnd, msg, wParam, lParam)) return TRUE;
        return FALSE;
    }
    Wm().queue.push_back(PostedMessage{hwnd, msg, wParam, lParam, GetTickCount()});
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    // A flag, not a queue entry: a second call before WM_QUIT is taken just replaces the exit
    // code.
    Wm().quitPosted = true;
    Wm().quitCode = exitCode;
}

BOOL GetMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg) return -1;
    for (;;) {
        if (TakeMessage(msg, hwnd, filterMin, filterMax, true)) {
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        WaitIdle();
    }
}

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg) return FALSE;
    if (TakeMessage(msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0)) return TRUE;
    // A program that polls may never reach WaitIdle, so its drawing is shown here whenever nothing
    // is pending.
    PresentIfChanged();
    return FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
    // Call this before taking another message: the modifiers copied below are those of the message
    // last removed.
    if (!msg || msg->message != WM_KEYDOWN) return FALSE;
    WCHAR ch = 0;
    UINT made = WM_CHAR;
    switch (msg->wParam) {
        case VK_F1:
            made = WM_KEYF1;
            break;
        case VK_BACK:
            ch = 0x08;
            break;
        case VK_TAB:
            ch = 0x09;
            break;
        case VK_RETURN:
            ch = 0x0D;
            break;
        case VK_ESCAPE:
            ch = 0x1B;
            break;
        default:
            return FALSE;
    }
    if (!LiveWindow(msg->hwnd)) return FALSE;
    // The character comes next, before anything queued after the key.
    WindowManager& wm = Wm();
    // It keeps the key's modifiers, as it stands for the same press.
    wm.queue.push_front(PostedMessage{msg->hwnd, made, ch, msg->lParam, msg->time, wm.handlingInput,
                                      wm.handledModifiers});
    return TRUE;
}

void SetTimerClock(long long (*nowMs)()) {
    // Timers already set keep due times read from the previous clock, so change the clock before
    // setting any.
    gClock = nowMs ? nowMs : SteadyMs;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    if (hwnd && !LiveWindow(hwnd)) return 0;
    // A timer without a window gets a fresh id, whatever the caller passed.
    if (!hwnd) id = gNextTimerId++;
    const long long due = NowMs() + elapseMs;
    for (Timer& t : Timers()) {
        if (t.hwnd == hwnd && t.id == id) {
            // Setting the same window and id again restarts the period instead of adding a second
            // timer.
            t = Timer{hwnd, id, elapseMs, due, proc};
            return id ? id : 1;
        }
    }
    Timers().push_back(Timer{hwnd, id, elapseMs, due, proc});
    // 0 means failure, so a window timer with id 0 reports 1, though it is stored, and must be
    // killed, under 0.
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    // As ticks are made up when asked for, killing the timer leaves none behind in the queue.
    return std::erase_if(Timers(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; })
               ? TRUE
               : FALSE;
}

void ResetMessageLoop() {
    // The id counters run on, so an id kept from before the reset does not name a later entry.
    Timers().clear();
    Watched().clear();
    gClock = SteadyMs;
}

void KillWindowTimers(HWND hwnd) {
    std::erase_if(Timers(), [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg) return 0;
    // A timer with a procedure is called directly, which also works when it has no window.
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!msg->hwnd) return 0;
    return SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
