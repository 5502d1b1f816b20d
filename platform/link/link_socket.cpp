// The link's private folder and socket plumbing: a folder only this user can enter, peer
// credentials checked on every connection, frames written whole without SIGPIPE.
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/link.h"
#include "platform/link/link_internal.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace linkimpl {
namespace {

// A folder of ours that nobody else can enter; made when missing.
bool PrivateFolder(const std::string& dir) {
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st;
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    if ((st.st_mode & 077) != 0 && chmod(dir.c_str(), 0700) != 0) return false;
    return true;
}

bool Absolute(const char* path) {
    return path && path[0] == '/';
}

// Makes the folders of path that are missing, each one private; true when path is a folder.
bool MakeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        if (mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// Without a runtime folder the socket goes below the user's own state folder, never into a
// shared one such as /tmp, where another user could make the folder first.
std::string StateFolder() {
    if (const char* state = std::getenv("XDG_STATE_HOME"); Absolute(state))
        return std::string(state) + "/pelmora";
    const char* home = std::getenv("HOME");
    if (!Absolute(home)) {
        const passwd* pw = getpwuid(geteuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    return Absolute(home) ? std::string(home) + "/.local/state/pelmora" : std::string();
}

}  // namespace

std::string Folder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (Absolute(runtime)) {
        const std::string dir = std::string(runtime) + "/pelmora";
        return PrivateFolder(dir) ? dir : std::string();
    }
    const std::string dir = StateFolder();
    if (dir.empty() || !MakeFolders(dir.substr(0, dir.rfind('/')))) return std::string();
    return PrivateFolder(dir) ? dir : std::string();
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
