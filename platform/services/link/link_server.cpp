// The running copy's side of the link: the listening socket and its connections, served from
// the message loop through watched descriptors (no threads). Requests are answered at once,
// except a sent message, which is acknowledged, handled, then answered; while its procedure
// runs (a modal dialog, say), the nested loop keeps answering pings and other clients.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/link.h"
#include "platform/screen_backend.h"
#include "platform/services/internal/link_internal.h"
#include "platform/window.h"

namespace linkimpl {
namespace {

using linkframe::Frame;
using linkframe::Kind;

constexpr std::size_t kMaxHandedOut = 1024;  // window ids given to clients in one run
// A caller that has said nothing for this long while others wait is dropped: a sender asks at
// once, so only an idle or hostile connection sits silent.
constexpr long long kIdleConnectionMs = 3000;

struct Connection {
    int fd = -1;
    int watchId = 0;
    std::vector<std::uint8_t> in;
    long long lastHeardMs = 0;  // when it last sent anything (monotonic)
    bool busy = false;          // its sent message is being handled
    bool dead = false;          // to be freed once no call for it is on the stack
    int depth = 0;
};

struct Server {
    int listenFd = -1;
    int listenWatch = 0;
    int lockFd = -1;
    pid_t owner = 0;
    std::string socketPath;
    ino_t socketIno = 0;
    std::vector<std::unique_ptr<Connection>> connections;
    std::vector<HWND> handedOut;  // id n stands for handedOut[n - 1]
};

Server gServer;

std::uint32_t IdFor(HWND hwnd) {
    if (!hwnd) return 0;
    for (std::size_t i = 0; i < gServer.handedOut.size(); ++i)
        if (gServer.handedOut[i] == hwnd) return static_cast<std::uint32_t>(i + 1);
    if (gServer.handedOut.size() >= kMaxHandedOut) return 0;
    gServer.handedOut.push_back(hwnd);
    return static_cast<std::uint32_t>(gServer.handedOut.size());
}

HWND WindowFor(std::uint32_t id) {
    if (id == 0 || id > gServer.handedOut.size()) return nullptr;
    HWND hwnd = gServer.handedOut[id - 1];
    return IsWindow(hwnd) ? hwnd : nullptr;
}

void Drop(Connection* c) {
    if (c->dead) return;
    c->dead = true;
    PlatformUnwatchFd(c->watchId);
    close(c->fd);
    c->fd = -1;
}

long long NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void FreeDead() {
    std::erase_if(gServer.connections,
                  [](const std::unique_ptr<Connection>& c) { return c->dead && c->depth == 0; });
}

void Reply(Connection* c, const Frame& f) {
    if (!c->dead && !SendFrame(c->fd, f, 0)) Drop(c);
}

void HandleSend(Connection* c, const Frame& req) {
    Frame reply;
    reply.kind = Kind::Result;
    HWND hwnd = WindowFor(req.window);
    const auto msg = static_cast<UINT>(req.message);
    const auto wParam = static_cast<WPARAM>(req.wParam);
    const auto lParam = static_cast<LPARAM>(req.lParam);
    if (!hwnd) {
        reply.flag = static_cast<std::uint8_t>(linkframe::SendStatus::NoWindow);
    } else if (!LinkAllowsMessage(msg, wParam, lParam)) {
        reply.flag = static_cast<std::uint8_t>(linkframe::SendStatus::Refused);
    } else {
        Reply(c, linkframe::Make(Kind::Accepted));
        c->busy = true;
        reply.result = SendMessageW(hwnd, msg, wParam, lParam);
        c->busy = false;
        reply.flag = static_cast<std::uint8_t>(linkframe::SendStatus::Delivered);
    }
    Reply(c, reply);
}

// One request. Only a ping is taken while the connection's own message is being handled.
void Handle(Connection* c, const Frame& req) {
    if (c->busy && req.kind != Kind::Ping) {
        Drop(c);
        return;
    }
    Frame reply;
    switch (req.kind) {
        case Kind::Find:
            reply.kind = Kind::Found;
            reply.window = IdFor(FindWindowW(req.hasClass ? req.className.c_str() : nullptr,
                                             req.hasTitle ? req.title.c_str() : nullptr));
            break;
        case Kind::Foreground:
            reply.kind = Kind::ForegroundIs;
            reply.window = IdFor(GetForegroundWindow());
            break;
        case Kind::Parent:
            reply.kind = Kind::ParentIs;
            if (HWND hwnd = WindowFor(req.window)) {
                reply.flag = 1;
                reply.window = IdFor(GetParent(hwnd));
            }
            break;
        case Kind::SetForeground:
            reply.kind = Kind::Done;
            if (HWND hwnd = WindowFor(req.window)) reply.flag = SetForegroundWindow(hwnd) ? 1 : 0;
            break;
        case Kind::Send:
            HandleSend(c, req);
            return;
        case Kind::Ping:
            reply.kind = Kind::Pong;
            break;
        default:  // replies have no business coming this way
            Drop(c);
            return;
    }
    Reply(c, reply);
}

void OnConnectionReadable(void* ctx) {
    auto* c = static_cast<Connection*>(ctx);
    if (c->dead) return;
    ++c->depth;
    std::uint8_t buf[1024];
    ssize_t n = recv(c->fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        Drop(c);
    } else if (n > 0) {
        c->lastHeardMs = NowMs();
        c->in.insert(c->in.end(), buf, buf + n);
        while (!c->dead) {
            Frame f;
            std::size_t used = 0;
            linkframe::Decoded d = linkframe::Decode(c->in.data(), c->in.size(), &f, &used);
            if (d == linkframe::Decoded::NeedMore) break;
            if (d == linkframe::Decoded::Bad) {
                Drop(c);
                break;
            }
            c->in.erase(c->in.begin(), c->in.begin() + static_cast<std::ptrdiff_t>(used));
            Handle(c, f);
        }
    }
    --c->depth;
    FreeDead();
}

// Makes room for a new caller: connections silent for kIdleConnectionMs go; when every place
// is still taken, the one silent longest that is not waiting for its message goes too, so idle
// connections can never lock a new caller out.
std::size_t MakeRoom() {
    const long long now = NowMs();
    Connection* quietest = nullptr;
    std::size_t live = 0;
    for (const auto& c : gServer.connections) {
        if (c->dead) continue;
        if (!c->busy && now - c->lastHeardMs >= kIdleConnectionMs) {
            Drop(c.get());
            continue;
        }
        ++live;
        if (!c->busy && (!quietest || c->lastHeardMs < quietest->lastHeardMs)) quietest = c.get();
    }
    if (live >= kMaxConnections && quietest) {
        Drop(quietest);
        --live;
    }
    FreeDead();
    return live;
}

void OnListenReadable(void*) {
    for (;;) {
        int fd = accept4(gServer.listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        const std::size_t live = PeerIsThisUser(fd) ? MakeRoom() : kMaxConnections;
        if (live >= kMaxConnections) {
            close(fd);
            continue;
        }
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        c->lastHeardMs = NowMs();
        c->watchId = PlatformWatchFd(fd, OnConnectionReadable, c.get());
        if (c->watchId == 0) {
            close(fd);
            continue;
        }
        gServer.connections.push_back(std::move(c));
    }
}

void StopAtExit() {
    StopServing();
}

}  // namespace

bool Serving() {
    return gServer.listenFd >= 0 && gServer.owner == getpid();
}

Claim StartServing() {
    if (Serving()) return Claim::Serving;
    std::string dir = Folder();
    if (dir.empty()) return Claim::Failed;
    std::string path = dir + "/link.sock";
    sockaddr_un addr{};
    if (path.size() >= sizeof addr.sun_path) return Claim::Failed;

    // The lock says who the running copy is; the kernel drops it when that process dies, so a
    // socket left by a dead copy is recognised as stale and replaced.
    int lockFd =
        open((dir + "/link.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd < 0) return Claim::Failed;
    if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        close(lockFd);
        return errno == EWOULDBLOCK ? Claim::Taken : Claim::Failed;
    }
    unlink(path.c_str());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    struct stat st;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        chmod(path.c_str(), 0600) != 0 || listen(fd, kMaxConnections) != 0 ||
        stat(path.c_str(), &st) != 0) {
        if (fd >= 0) close(fd);
        close(lockFd);
        return Claim::Failed;
    }
    int watch = PlatformWatchFd(fd, OnListenReadable, nullptr);
    if (watch == 0) {
        close(fd);
        unlink(path.c_str());
        close(lockFd);
        return Claim::Failed;
    }
    gServer.listenFd = fd;
    gServer.listenWatch = watch;
    gServer.lockFd = lockFd;
    gServer.owner = getpid();
    gServer.socketPath = path;
    gServer.socketIno = st.st_ino;
    static bool atExitSet = false;
    if (!atExitSet) {
        std::atexit(StopAtExit);
        atExitSet = true;
    }
    return Claim::Serving;
}

void StopServing() {
    if (gServer.listenFd < 0) return;
    if (gServer.owner == getpid()) {
        // Remove the socket only while it is still ours: a later copy may have replaced it.
        struct stat st;
        if (stat(gServer.socketPath.c_str(), &st) == 0 && st.st_ino == gServer.socketIno)
            unlink(gServer.socketPath.c_str());
        PlatformUnwatchFd(gServer.listenWatch);
        for (auto& c : gServer.connections) Drop(c.get());
        FreeDead();
    }
    close(gServer.listenFd);
    close(gServer.lockFd);
    gServer.listenFd = -1;
    gServer.lockFd = -1;
    gServer.handedOut.clear();
}

}  // namespace linkimpl
