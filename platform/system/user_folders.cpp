// The program's identity as handed in at start, and the one rule for the user's folders (see
// platform/user_folders.h).
#include "platform/user_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

ProgramIdentity gIdentity;  // all null until the program hands one in

// A null, empty or relative path fails, and callers then fall through to the next source.
bool Absolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

const char* XdgVariable(UserFolder kind) {
    switch (kind) {
        case UserFolder::Config:
            return "XDG_CONFIG_HOME";
        case UserFolder::Cache:
            return "XDG_CACHE_HOME";
        case UserFolder::State:
            return "XDG_STATE_HOME";
        case UserFolder::Runtime:
            return "XDG_RUNTIME_DIR";
    }
    return "";
}

// The kind's place below the home folder; null where it has none.
const char* BelowHome(UserFolder kind) {
    switch (kind) {
        case UserFolder::Config:
            return "/.config";
        case UserFolder::Cache:
            return "/.cache";
        case UserFolder::State:
            return "/.local/state";
        case UserFolder::Runtime:
            return nullptr;
    }
    return nullptr;
}

}  // namespace

void PlatformSetIdentity(const ProgramIdentity& identity) {
    gIdentity = identity;
}

const char* ProgramName() {
    return gIdentity.Name != nullptr ? gIdentity.Name : program_invocation_short_name;
}

const char* ProgramTitle() {
    return gIdentity.Title != nullptr ? gIdentity.Title : ProgramName();
}

// Works from its arguments alone, without reading the environment. An absolute xdg wins and is
// used as it is; otherwise the kind's subfolder is added to home, then to passwdHome. Config with
// no xdg and home "/home/u" gives "/home/u/.config". Runtime has no place below home, so without
// xdg it is empty.
std::string UserFolderFrom(UserFolder kind, const char* xdg, const char* home,
                           const char* passwdHome) {
    if (Absolute(xdg)) return xdg;
    const char* below = BelowHome(kind);
    if (below == nullptr) return std::string();
    if (Absolute(home)) return std::string(home) + below;
    if (Absolute(passwdHome)) return std::string(passwdHome) + below;
    return std::string();
}

std::string UserFolderPath(UserFolder kind) {
    const char* xdg = std::getenv(XdgVariable(kind));
    if (Absolute(xdg)) return xdg;  // the settings file is found afresh at every registry call
    const char* home = std::getenv("HOME");
    const char* passwdHome = nullptr;
    // The password database is consulted only when HOME cannot be used.
    if (!Absolute(home)) {
        const passwd* pw = getpwuid(geteuid());
        passwdHome = pw != nullptr ? pw->pw_dir : nullptr;
    }
    std::string folder = UserFolderFrom(kind, xdg, home, passwdHome);
    static bool told = false;
    // Reported once per process, whichever kind is asked for first. Runtime is left out because
    // having no fallback is normal for it.
    if (folder.empty() && BelowHome(kind) != nullptr && !told) {
        told = true;
        std::fprintf(stderr,
                     "%s: no home folder (HOME is unset and this user has no entry in the "
                     "password database); nothing is saved\n",
                     ProgramName());
    }
    return folder;
}

std::string ProgramFolder(UserFolder kind) {
    // Without a folder name the result is empty, not the bare user folder shared with other
    // programs.
    if (gIdentity.Folder == nullptr || gIdentity.Folder[0] == 0) return std::string();
    std::string folder = UserFolderPath(kind);
    if (!folder.empty()) folder.append("/").append(gIdentity.Folder);
    return folder;
}

bool MakePrivateFolder(const std::string& dir) {
    // An existing entry is not yet accepted; the checks below decide whether it will do.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st;
    // lstat does not follow links, so a symbolic link standing here is refused, as is a folder
    // owned by another user.
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    // Any group or other permission is removed: mode 0755 has 055 under the mask, so it is changed
    // to 0700.
    return (st.st_mode & 077) == 0 || chmod(dir.c_str(), 0700) == 0;
}

// Creates missing parents first, by recursion: for "/a/b/c" with only "/a" present, "/a/b" is made
// before "/a/b/c". The slash > 0 test ends the recursion at the root or at a relative path's first
// part.
bool MakeFolders(const std::string& dir) {
    if (dir.empty()) return false;
    struct stat st;
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const std::size_t slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(dir.substr(0, slash))) return false;
    // EEXIST covers a folder that another process created after the stat above.
    return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string PrivateProgramFolder(UserFolder kind) {
    const std::string folder = ProgramFolder(kind);
    // The parents are only created if missing, and existing ones keep their mode; the program's
    // own folder must also pass the ownership and permission checks. The slash is there to find
    // because ProgramFolder puts one before the name.
    if (folder.empty() || !MakeFolders(folder.substr(0, folder.rfind('/'))) ||
        !MakePrivateFolder(folder)) {
        return std::string();
    }
    return folder;
}
