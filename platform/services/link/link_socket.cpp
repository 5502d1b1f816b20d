// The link's private folder and socket plumbing: a folder only this user can enter, peer
// credentials checked on every connection, frames written whole without SIGPIPE.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/link.h"
#include "platform/messages.h"
#include "platform/services/internal/link_internal.h"
#include "platform/user_folders.h"
#include "platform/window.h"

namespace linkimpl {

// Without a runtime folder the socket goes below the user's own state folder, never into a
// shared one such as /tmp, where another user could make the folder first.
std::string Folder() {
    const std::string runtime = ProgramFolder(UserFolder::Runtime);
    if (runtime.empty()) return PrivateProgramFolder(UserFolder::State);
    return MakePrivateFolder(runtime) ? runtime : std::string();
}

bool PeerIsThisUser(int fd) {
    struct ucred cred {};
    socklen_t len = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && len == sizeof cred &&
           cred.uid == geteuid();
}

int Connect(const std::string& path) {
    sockaddr_un addr{};
    if (path.empty() || path.size() >= sizeof addr.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    // A Unix connect completes at once or fails; EAGAIN means a backlog that nobody accepts.
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        int e = errno == EAGAIN ? ETIMEDOUT : errno;
        close(fd);
        errno = e;
        return -1;
    }
    if (!PeerIsThisUser(fd)) {
        close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

bool SendFrame(int fd, const linkframe::Frame& f, int waitMs) {
    std::vector<std::uint8_t> bytes = linkframe::Encode(f);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            // Frames are tiny; a peer that cannot take one in time is hung.
            pollfd p{fd, POLLOUT, 0};
            if (waitMs <= 0 || poll(&p, 1, waitMs) <= 0) return false;
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace linkimpl

namespace {

// The program's list; empty (everything refused) until it hands one in.
std::vector<LinkMessage>& AllowedMessages() {
    static std::vector<LinkMessage> allowed;
    return allowed;
}

}  // namespace

void LinkSetAllowedMessages(const LinkMessage* messages, int count) {
    std::vector<LinkMessage>& allowed = AllowedMessages();
    allowed.clear();
    if (messages && count > 0) allowed.assign(messages, messages + count);
}

bool LinkAllowsMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (lParam != 0) return false;
    for (const LinkMessage& m : AllowedMessages()) {
        if (m.Message == msg && m.WParam == wParam) return true;
    }
    return false;
}

std::string LinkSocketPath() {
    std::string dir = linkimpl::Folder();
    return dir.empty() ? dir : dir + "/link.sock";
}
