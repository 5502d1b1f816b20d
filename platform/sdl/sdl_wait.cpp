// The wait loop: blocking in SDL where the driver has an event source, otherwise in poll() on
// the X server's socket and a wake-up descriptor SDL's queue writes to; the program's watched
// descriptors either way. Nothing here spins.
#include <SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <thread>
#include <vector>

#include "platform/sdl/internal/sdl_backend.h"

namespace sdlscreen {
namespace {

// Wakes a thread blocked in poll() on the eventfd whenever SDL queues an event; used with the
// video drivers that have no blocking wait of their own (offscreen, dummy).
int SDLCALL WakeOnEvent(void* userdata, SDL_Event* event) {
    // SDL queues a sentinel at every poll; waking on it would turn the wait into a spin.
    if (event->type == SDL_POLLSENTINEL) return 1;
    const std::uint64_t one = 1;
    ssize_t ignored = write(*static_cast<int*>(userdata), &one, sizeof one);
    (void)ignored;
    return 1;
}

void DrainEventFd(int fd) {
    std::uint64_t count = 0;
    ssize_t ignored = read(fd, &count, sizeof count);
    (void)ignored;
}

bool AnyReadable(const int* fds, int fdCount, int timeoutMs,
                 std::initializer_list<int> extra = {}) {
    std::vector<pollfd> polls;
    for (int i = 0; i < fdCount; ++i) polls.push_back({fds[i], POLLIN, 0});
    for (int fd : extra) {
        if (fd >= 0) polls.push_back({fd, POLLIN, 0});
    }
    if (polls.empty()) return false;
    return poll(polls.data(), polls.size(), timeoutMs) > 0;
}

}  // namespace

bool SdlScreen::StartWaiting() {
    const char* driver = SDL_GetCurrentVideoDriver();
    nativeWait_ = driver == nullptr ||
                  (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0);
    connectionFd_ = WatchDisplayLoss(window_);
    if (connectionFd_ >= 0) nativeWait_ = false;
    if (!nativeWait_) {
        wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (wakeFd_ < 0) return false;
        SDL_AddEventWatch(WakeOnEvent, &wakeFd_);
    }
    return true;
}

void SdlScreen::StopWaiting() {
    if (wakeFd_ >= 0) {
        SDL_DelEventWatch(WakeOnEvent, &wakeFd_);
        close(wakeFd_);
        wakeFd_ = -1;
    }
}

void SdlScreen::WaitForInput(int timeoutMs, const int* fds, int fdCount) {
    if (gDisplayLost) {
        // No screen any more: only the shut-down and other programs remain.
        if (!HandlePending()) AnyReadable(fds, fdCount, timeoutMs < 0 ? 100 : timeoutMs);
        return;
    }
    if (HandlePending() || AnyReadable(fds, fdCount, 0)) return;
    if (nativeWait_) {
        WaitNative(timeoutMs, fds, fdCount);
    } else {
        WaitPolling(timeoutMs, fds, fdCount);
    }
    HandlePending();
}

// Drivers with a real event source block in SDL itself; watched descriptors get a helper
// thread for the length of the wait, which wakes SDL with an event when one turns readable.
void SdlScreen::WaitNative(int timeoutMs, const int* fds, int fdCount) {
    SDL_Event e;
    if (fdCount == 0) {
        const int got = timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs);
        if (got == 1) HandleEvent(e);
        return;
    }
    const int stopFd = eventfd(0, EFD_CLOEXEC);
    if (stopFd < 0) {
        AnyReadable(fds, fdCount, timeoutMs);
        return;
    }
    std::vector<int> watched(fds, fds + fdCount);
    std::thread watcher([&watched, stopFd] {
        std::vector<pollfd> polls;
        for (int fd : watched) polls.push_back({fd, POLLIN, 0});
        polls.push_back({stopFd, POLLIN, 0});
        if (poll(polls.data(), polls.size(), -1) > 0 && (polls.back().revents & POLLIN) == 0) {
            SDL_Event wake{};
            wake.type = SDL_USEREVENT;
            SDL_PushEvent(&wake);
        }
    });
    const int got = timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs);
    const std::uint64_t one = 1;
    ssize_t ignored = write(stopFd, &one, sizeof one);
    (void)ignored;
    watcher.join();
    close(stopFd);
    if (got == 1) HandleEvent(e);
}

// Offscreen and dummy drivers only poll; events reach them only through SDL's queue, whose
// watch writes to wakeFd_, so one poll() covers both. On X11 the server's socket joins them:
// HandlePending has just emptied Xlib's queue, so anything new arrives on the socket.
void SdlScreen::WaitPolling(int timeoutMs, const int* fds, int fdCount) {
    AnyReadable(fds, fdCount, timeoutMs, {wakeFd_, connectionFd_});
    DrainEventFd(wakeFd_);
}

}  // namespace sdlscreen
