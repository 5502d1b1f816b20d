// The asking side of the link and the hooks behind the window calls. A process keeps at most
// one connection to the running copy; windows of that copy get stand-in handles that point
// into a private table and are never dereferenced. Every wait is bounded by kLinkTimeoutMs,
// except the wait for a sent message's result, which lasts while the copy answers pings.
#include "platform/link.h"

#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/services/internal/link_internal.h"
#include "platform/window.h"

namespace {

using linkframe::Frame;
using linkframe::Kind;

constexpr int kMaxRemoteWindows = 64;
constexpr int kClaimRetryMs = 50;

struct Client {
    LinkRole role = LinkRole::Sender;
    int fd = -1;
    pid_t peer = 0;         // the running copy's process, from the socket's credentials
    long long limitMs = 0;  // every wait ends by this time (monotonic ms); 0: no bound
    bool ranOut = false;    // a wait was cut by limitMs
    std::vector<std::uint8_t> in;
    std::uint32_t ids[kMaxRemoteWindows] = {};  // remote window id per stand-in slot; 0: free
};

Client gClient;
// The stand-in handles: addresses in this table, one per slot.
alignas(16) unsigned char gStandIns[kMaxRemoteWindows];

int SlotOf(HWND hwnd) {
    auto* p = reinterpret_cast<unsigned char*>(hwnd);
    if (p < gStandIns || p >= gStandIns + kMaxRemoteWindows) return -1;
    int slot = static_cast<int>(p - gStandIns);
    return gClient.ids[slot] != 0 && gClient.fd >= 0 ? slot : -1;
}

HWND StandInFor(std::uint32_t id) {
    if (id == 0) return nullptr;
    int free = -1;
    for (int i = 0; i < kMaxRemoteWindows; ++i) {
        if (gClient.ids[i] == id) return reinterpret_cast<HWND>(gStandIns + i);
        if (gClient.ids[i] == 0 && free < 0) free = i;
    }
    if (free < 0) return nullptr;
    gClient.ids[free] = id;
    return reinterpret_cast<HWND>(gStandIns + free);
}

void Disconnect() {
    if (gClient.fd >= 0) close(gClient.fd);
    gClient.fd = -1;
    gClient.in.clear();
    for (std::uint32_t& id : gClient.ids) id = 0;
}

long long NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

enum class Wait { Got, Timeout, Broken };

// timeoutMs, or less when the bound of LinkLimitWaits comes first.
int Budget(int timeoutMs) {
    if (gClient.limitMs == 0) return timeoutMs;
    const long long left = gClient.limitMs - NowMs();
    return static_cast<int>(std::max(0LL, std::min<long long>(left, timeoutMs)));
}

// Whether the process pid is there and running or waiting: not stopped, traced or dead.
bool ProcessRunning(pid_t pid) {
    if (pid <= 0) return false;
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    FILE* f = std::fopen(path, "r");
    if (!f) return false;
    char line[512];
    const bool got = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    const char* close = got ? std::strrchr(line, ')') : nullptr;  // the name may hold spaces
    return close && close[1] == ' ' && std::strchr("RSD", close[2]) != nullptr;
}

// The next frame from the running copy within timeoutMs.
Wait NextFrame(Frame* out, int timeoutMs) {
    const long long deadline = NowMs() + Budget(timeoutMs);
    for (;;) {
        std::size_t used = 0;
        linkframe::Decoded d = linkframe::Decode(gClient.in.data(), gClient.in.size(), out, &used);
        if (d == linkframe::Decoded::Frame) {
            gClient.in.erase(gClient.in.begin(),
                             gClient.in.begin() + static_cast<std::ptrdiff_t>(used));
            return Wait::Got;
        }
        if (d == linkframe::Decoded::Bad) return Wait::Broken;
        const long long left = deadline - NowMs();
        if (left <= 0) {
            if (gClient.limitMs != 0 && NowMs() >= gClient.limitMs) gClient.ranOut = true;
            return Wait::Timeout;
        }
        pollfd p{gClient.fd, POLLIN, 0};
        int r = poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) continue;  // the deadline check above ends it
        std::uint8_t buf[512];
        ssize_t n = recv(gClient.fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return Wait::Broken;
        if (n > 0) gClient.in.insert(gClient.in.end(), buf, buf + n);
    }
}

// One request and its reply of the expected kind; false (and the link dropped) otherwise.
bool Ask(const Frame& request, Kind replyKind, Frame* reply) {
    if (gClient.fd < 0) return false;
    if (!linkimpl::SendFrame(gClient.fd, request, Budget(kLinkTimeoutMs)) ||
        NextFrame(reply, kLinkTimeoutMs) != Wait::Got || reply->kind != replyKind) {
        Disconnect();
        return false;
    }
    return true;
}

// Notices a running copy that has gone away since the last exchange.
void DropIfClosed() {
    if (gClient.fd < 0) return;
    pollfd p{gClient.fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return;
    std::uint8_t byte;
    if ((p.revents & (POLLHUP | POLLERR)) ||
        recv(gClient.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
        Disconnect();
}

enum class Look { Found, NotFound, NoCopy, NoAnswer };

Look AskRunningCopy(LPCWSTR className, LPCWSTR windowName, HWND* found) {
    // A name longer than a frame carries can match no window over there.
    if ((className && std::u16string_view(className).size() > linkframe::kMaxNameUnits) ||
        (windowName && std::u16string_view(windowName).size() > linkframe::kMaxNameUnits))
        return Look::NotFound;
    DropIfClosed();  // a copy that has gone since is asked afresh
    if (gClient.fd < 0) {
        gClient.fd = linkimpl::Connect(LinkSocketPath());
        if (gClient.fd < 0) {
            return (errno == ENOENT || errno == ECONNREFUSED) ? Look::NoCopy : Look::NoAnswer;
        }
        struct ucred cred {};
        socklen_t len = sizeof cred;
        gClient.peer =
            getsockopt(gClient.fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 ? cred.pid : 0;
    }
    Frame req = linkframe::Make(Kind::Find);
    req.hasClass = className != nullptr;
    req.hasTitle = windowName != nullptr;
    if (className) req.className = className;
    if (windowName) req.title = windowName;
    Frame reply;
    if (!Ask(req, Kind::Found, &reply)) return Look::NoAnswer;
    *found = StandInFor(reply.window);
    return *found ? Look::Found : Look::NotFound;
}

HWND HookFind(LPCWSTR className, LPCWSTR windowName) {
    if (linkimpl::Serving()) return nullptr;                     // this process is the running copy
    if (className && IS_INTRESOURCE(className)) return nullptr;  // atoms mean nothing over there
    const long long deadline = NowMs() + kLinkTimeoutMs;
    for (;;) {
        HWND found = nullptr;
        Look look = AskRunningCopy(className, windowName, &found);
        if (look == Look::Found) return found;
        if (look != Look::NoCopy || gClient.role != LinkRole::Program) return nullptr;
        // Nobody listens: become the running copy, unless another copy is just starting and
        // holds the lock, in which case ask again shortly.
        linkimpl::Claim claim = linkimpl::StartServing();
        if (claim != linkimpl::Claim::Taken || NowMs() >= deadline) return nullptr;
        usleep(kClaimRetryMs * 1000);
    }
}

bool HookSend(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (!LinkIsRemote(hwnd)) return false;
    *result = 0;
    LinkSendMessage(hwnd, msg, wParam, lParam, result);
    return true;
}

bool HookGetParent(HWND hwnd, HWND* parent) {
    int slot = SlotOf(hwnd);
    if (slot < 0) return false;
    *parent = nullptr;
    Frame reply;
    if (Ask(linkframe::Make(Kind::Parent, gClient.ids[slot]), Kind::ParentIs, &reply) && reply.flag)
        *parent = StandInFor(reply.window);
    return true;
}

bool HookSetForeground(HWND hwnd) {
    int slot = SlotOf(hwnd);
    if (slot < 0) return false;
    Frame reply;
    return Ask(linkframe::Make(Kind::SetForeground, gClient.ids[slot]), Kind::Done, &reply) &&
           reply.flag == 1;
}

bool HookIsWindow(HWND hwnd) {
    DropIfClosed();
    return SlotOf(hwnd) >= 0;
}

// The foreground window, when this process has none of its own and talks to a running copy.
bool HookGetForeground(HWND* out) {
    if (linkimpl::Serving() || gClient.fd < 0) return false;
    Frame reply;
    if (!Ask(linkframe::Make(Kind::Foreground), Kind::ForegroundIs, &reply)) return false;
    *out = StandInFor(reply.window);
    return true;
}

}  // namespace

void LinkInstall(LinkRole role) {
    gClient.role = role;
    ForeignWindowHooks hooks{};
    hooks.find = HookFind;
    hooks.send = HookSend;
    hooks.getParent = HookGetParent;
    hooks.setForeground = HookSetForeground;
    hooks.isWindow = HookIsWindow;
    hooks.getForeground = HookGetForeground;
    SetForeignWindowHooks(&hooks);
}

void LinkShutdown() {
    Disconnect();
    linkimpl::StopServing();
}

bool LinkIsServing() {
    return linkimpl::Serving();
}

void LinkLimitWaits(int totalMs) {
    gClient.limitMs = totalMs > 0 ? NowMs() + totalMs : 0;
    gClient.ranOut = false;
}

bool LinkWaitsRanOut() {
    return gClient.ranOut;
}

bool LinkIsRemote(HWND hwnd) {
    DropIfClosed();
    return SlotOf(hwnd) >= 0;
}

LinkSendResult LinkSendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    int slot = SlotOf(hwnd);
    if (slot < 0) return LinkSendResult::NotRemote;
    if (!LinkAllowsMessage(msg, wParam, lParam)) return LinkSendResult::Refused;
    Frame req = linkframe::Make(Kind::Send, gClient.ids[slot]);
    req.message = msg;
    req.wParam = wParam;
    req.lParam = lParam;
    Frame reply;
    if (!linkimpl::SendFrame(gClient.fd, req, kLinkTimeoutMs) ||
        NextFrame(&reply, kLinkTimeoutMs) != Wait::Got) {
        Disconnect();
        return LinkSendResult::NoAnswer;
    }
    if (reply.kind == Kind::Accepted) {
        // Handling may take as long as the user keeps a dialog open; the copy is alive while
        // it answers pings, or while its process runs on outside its loop (saving the settings
        // as it closes), for a while.
        bool pinged = false;
        const long long busyUntil = NowMs() + kLinkBusyCopyMs;
        for (;;) {
            Wait w = NextFrame(&reply, kLinkTimeoutMs);
            if (w == Wait::Got && reply.kind == Kind::Pong && pinged) {
                pinged = false;
                continue;
            }
            if (w == Wait::Timeout && !pinged) {
                pinged =
                    linkimpl::SendFrame(gClient.fd, linkframe::Make(Kind::Ping), kLinkTimeoutMs);
                if (pinged) continue;
            }
            if (w == Wait::Timeout && pinged && gClient.limitMs == 0 && NowMs() < busyUntil &&
                ProcessRunning(gClient.peer))
                continue;
            if (w != Wait::Got || reply.kind != Kind::Result) {
                Disconnect();
                return LinkSendResult::NoAnswer;
            }
            break;
        }
    }
    if (reply.kind != Kind::Result) {
        Disconnect();
        return LinkSendResult::NoAnswer;
    }
    switch (static_cast<linkframe::SendStatus>(reply.flag)) {
        case linkframe::SendStatus::Delivered:
            if (result) *result = static_cast<LRESULT>(reply.result);
            return LinkSendResult::Delivered;
        case linkframe::SendStatus::Refused:
            return LinkSendResult::Refused;
        case linkframe::SendStatus::NoWindow:
            break;
    }
    return LinkSendResult::NotRemote;
}
