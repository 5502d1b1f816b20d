// ShellExecuteExW over xdg-open. The opener runs as a grandchild: the child forks it and ends at
// once, and is reaped here, so the program neither waits for the browser nor keeps a zombie.
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/screen_backend.h"
#include "platform/shell.h"
#include "platform/unicode.h"

namespace {

bool IsOpenVerb(LPCWSTR verb) {
    if (!verb || verb[0] == 0) return true;
    static const char kOpen[] = "open";
    int i = 0;
    for (; kOpen[i] != 0; ++i) {
        WCHAR c = verb[i];
        if (c >= u'A' && c <= u'Z') c = static_cast<WCHAR>(c - u'A' + u'a');
        if (c != static_cast<WCHAR>(kOpen[i])) return false;
    }
    return verb[i] == 0;
}

bool IsAcceptableAddress(LPCWSTR file) {
    if (!file || file[0] == 0 || file[0] == u'-') return false;
    for (const WCHAR* p = file; *p; ++p) {
        if (*p < 0x20 || *p == 0x7F) return false;
    }
    return true;
}

// The first executable xdg-open along PATH; empty when there is none. An empty PATH entry is
// the current folder, as the shell reads it.
std::string FindOpener() {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string entries = path;
    std::size_t start = 0;
    while (start <= entries.size()) {
        std::size_t end = entries.find(':', start);
        if (end == std::string::npos) end = entries.size();
        const std::string candidate =
            (end > start ? entries.substr(start, end - start) : std::string(".")) + "/xdg-open";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// Between fork and exec only calls that are safe there: no allocation, no locks.
[[noreturn]] void RunOpener(const char* opener, char* const* argv) {
    const pid_t grandchild = fork();
    if (grandchild < 0) _exit(1);
    if (grandchild > 0) _exit(0);  // the child ends at once; the grandchild goes on
    setsid();
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, STDIN_FILENO);
        if (null > STDERR_FILENO) close(null);
    }
#ifdef SYS_close_range
    syscall(SYS_close_range, 3U, ~0U, 0U);
#else
    for (int fd = 3; fd < 1024; ++fd) close(fd);
#endif
    execv(opener, argv);
    _exit(127);
}

}  // namespace

BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info) {
    if (!info || info->cbSize != sizeof(SHELLEXECUTEINFOW)) return FALSE;
    info->hInstApp = nullptr;
    if (!IsOpenVerb(info->lpVerb) || !IsAcceptableAddress(info->lpFile)) return FALSE;
    if (info->lpParameters && info->lpParameters[0] != 0) return FALSE;

    const std::string address = Utf8FromUtf16(info->lpFile);
    PlatformAnnounce(("open " + address).c_str());
    if (!GetScreenBackend()->StartsOpeners()) {  // a scripted run: the line is the opening
        info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(42));
        return TRUE;
    }
    const std::string opener = FindOpener();
    if (opener.empty()) return FALSE;

    std::string argv0 = "xdg-open";
    std::string argv1 = address;
    char* argv[] = {argv0.data(), argv1.data(), nullptr};
    const pid_t child = fork();
    if (child < 0) return FALSE;
    if (child == 0) RunOpener(opener.c_str(), argv);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return FALSE;
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(42));
    return TRUE;
}
