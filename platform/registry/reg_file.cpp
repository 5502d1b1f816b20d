// The registry file on disk (see reg_file.h): location, capped reading, atomic replacement,
// and removal of temporary files a killed writer left behind.
#include "platform/registry/reg_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace regfile {
namespace {

constexpr char kTempMark[] = ".tmp-";

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

bool MakeFolders(const std::string& dir) {
    if (dir.empty()) return false;
    struct stat st;
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::size_t slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(dir.substr(0, slash)))
        return false;
    return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Temporary files are named "<file>.tmp-<pid>"; one whose writer is gone is removed.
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
        if (pid == getpid() || (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH))
            unlink((dir + "/" + e->d_name).c_str());
    }
    closedir(d);
}

}  // namespace

std::string FilePath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base = (xdg && xdg[0] == '/') ? std::string(xdg) : HomeFolder() + "/.config";
    return base + "/pelmora/registry.reg";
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

bool MayReplace(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
    if (!S_ISREG(st.st_mode)) return false;
    // Even for root: a file without its owner's write bit was marked read-only on purpose.
    return (st.st_mode & S_IWUSR) && access(path.c_str(), W_OK) == 0;
}

bool ReplaceAtomically(const std::string& path, std::string_view text) {
    // Write through a symbolic link to its target, so a linked settings file stays linked.
    std::string target = path;
    if (char* real = realpath(path.c_str(), nullptr)) {
        target = real;
        std::free(real);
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
    struct stat old;
    if (stat(target.c_str(), &old) == 0) fchmod(fd, old.st_mode & 07777);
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
