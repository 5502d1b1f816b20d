// The registry file on disk (see internal/reg_file.h): location, capped reading, atomic
// replacement, and removal of temporary files a killed writer left behind.
#include "platform/registry/internal/reg_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/system/internal/write_all.h"
#include "platform/user_folders.h"

namespace regfile {
namespace {

constexpr char kTempMark[] = ".tmp-";

// Whether the file at path is one of our temporary files: a plain file of this user that starts
// with the header every file we write starts with, or is empty (its writer died before the first
// write). Another program's file of the same name pattern is left alone.
bool IsOurTemporaryFile(const std::string& path) {
    constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st;
    char head[kHeader.size()];
    const bool ours =
        fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
        (st.st_size == 0 || (read(fd, head, sizeof head) == static_cast<ssize_t>(sizeof head) &&
                             std::string_view(head, sizeof head) == kHeader));
    close(fd);
    return ours;
}

// Temporary files are named "<file>.tmp-<pid>"; one of ours whose writer is gone is removed.
void RemoveStaleTemps(const std::string& dir, const std::string& base) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    std::string prefix = base + kTempMark;
    while (dirent* e = readdir(d)) {
        std::string_view name = e->d_name;
        if (name.substr(0, prefix.size()) != prefix) continue;
        std::string digits(name.substr(prefix.size()));
        char* end = nullptr;
        long pid = std::strtol(digits.c_str(), &end, 10);
        if (digits.empty() || *end != '\0' || pid <= 0) continue;
        const std::string path = dir + "/" + e->d_name;
        if ((pid == getpid() || (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) &&
            IsOurTemporaryFile(path))
            unlink(path.c_str());
    }
    closedir(d);
}

}  // namespace

std::string FilePath() {
    std::string path = ProgramFolder(UserFolder::Config);
    if (!path.empty()) path.append("/registry.reg");
    return path;
}

Identity Stat(const std::string& path) {
    Identity id;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return id;
    id.exists = true;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = static_cast<unsigned long long>(st.st_size);
    id.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.ctimeNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return id;
}

Loaded Load(const std::string& path) {
    Loaded out;
    // O_NONBLOCK so a FIFO put in the file's place cannot hang the start-up.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        out.state = (errno == ENOENT || errno == ENOTDIR) ? State::Missing : State::Unreadable;
        return out;
    }
    out.state = State::Unreadable;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) {
        close(fd);
        return out;
    }
    std::string text;
    text.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            if (text.size() > kMaxFileBytes) {  // grew past the cap while being read
                close(fd);
                return out;
            }
            text.resize(std::min(text.size() * 2, kMaxFileBytes + 1));
        }
        ssize_t n = read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return out;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    text.resize(got);
    out.state = State::Read;
    out.text = std::move(text);
    return out;
}

// Whether a missing file could be made at path: its nearest existing folder is a folder we may
// write in (the folders between are made on the way).
bool MayCreate(const std::string& path) {
    std::string dir = path;
    for (;;) {
        const std::size_t slash = dir.find_last_of('/');
        if (slash == std::string::npos) return false;
        dir = slash == 0 ? "/" : dir.substr(0, slash);
        struct stat st;
        if (stat(dir.c_str(), &st) == 0)
            return S_ISDIR(st.st_mode) && access(dir.c_str(), W_OK | X_OK) == 0;
        if (errno != ENOENT || dir == "/") return false;
    }
}

bool MayReplace(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return (errno == ENOENT || errno == ENOTDIR) && MayCreate(path);
    if (!S_ISREG(st.st_mode)) return false;
    // Even for root: a file without its owner's write bit was marked read-only on purpose.
    return (st.st_mode & S_IWUSR) && access(path.c_str(), W_OK) == 0;
}

bool ReplaceAtomically(const std::string& path, std::string_view text) {
    // Write through a symbolic link to its target, so a linked settings file stays linked;
    // a dangling link too, which then gets its file.
    std::string target = path;
    for (int hops = 0; hops < 40; ++hops) {
        char link[PATH_MAX];
        const ssize_t n = readlink(target.c_str(), link, sizeof link - 1);
        if (n < 0) break;
        link[n] = 0;
        const std::size_t at = target.find_last_of('/');
        target = link[0] == '/' || at == std::string::npos ? std::string(link)
                                                           : target.substr(0, at + 1) + link;
    }
    std::size_t slash = target.find_last_of('/');
    if (slash == std::string::npos) return false;
    std::string dir = slash == 0 ? "/" : target.substr(0, slash);
    std::string base = target.substr(slash + 1);
    if (!MakeFolders(dir)) return false;

    static std::string cleanedDir;
    if (cleanedDir != dir) {
        RemoveStaleTemps(dir, base);
        cleanedDir = dir;
    }

    std::string temp = target + kTempMark + std::to_string(getpid());
    unlink(temp.c_str());
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    // The new file keeps the old one's owner, group and mode: a run as root over another
    // user's file must not take it away from its owner.
    struct stat old;
    if (stat(target.c_str(), &old) == 0) {
        if ((old.st_uid != geteuid() || old.st_gid != getegid()) &&
            fchown(fd, old.st_uid, old.st_gid) != 0 && geteuid() == 0) {
            close(fd);
            unlink(temp.c_str());
            return false;
        }
        fchmod(fd, old.st_mode & 07777);
    }
    bool ok = WriteAll(fd, text) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temp.c_str(), target.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    // The rename itself is made durable by flushing the folder.
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return true;
}

}  // namespace regfile
