// The signals that ask a program to end (a logout's SIGHUP, SIGTERM, SIGINT, SIGQUIT) end it as
// its close box does. The handler only writes a byte to a pipe; the loop watches the pipe and
// closes the main window from there, so the settings are saved by the usual shut-down.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "platform/screen_backend.h"

namespace {

constexpr int kEndSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

int gPipe[2] = {-1, -1};
int gWatchId = 0;

void OnEndSignal(int) {
    const int saved = errno;
    const char byte = 1;
    ssize_t ignored = write(gPipe[1], &byte, 1);  // a full pipe already holds a request
    (void)ignored;
    errno = saved;
}

void OnPipeReadable(void*) {
    char bytes[64];
    while (read(gPipe[0], bytes, sizeof bytes) > 0) {
    }
    // Before the main window exists nothing is lost: the byte waits for the loop, which runs
    // only once the window is there. After it is gone the program is ending anyway.
    InjectClose();
}

}  // namespace

bool PlatformCloseOnEndSignals() {
    if (gPipe[0] < 0 && pipe2(gPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        gPipe[0] = gPipe[1] = -1;
        return false;
    }
    // ResetPlatform drops every watch; a second call puts this one back.
    PlatformUnwatchFd(gWatchId);
    gWatchId = PlatformWatchFd(gPipe[0], OnPipeReadable, nullptr);
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // the registry's writes and the link's reads carry on
    bool all = gWatchId != 0;
    for (int signal : kEndSignals) all &= sigaction(signal, &action, nullptr) == 0;
    return all;
}
