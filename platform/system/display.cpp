// The display's state (size, draw generation, installed backend), the built-in backend used
// when none is installed (it presents nowhere and waits only on watched descriptors), and the
// announcements every backend prints unless it shows them itself, and the layer's drawing
// scale, which follows the display.
#include "platform/system/internal/display.h"

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/screen_backend.h"

namespace {

constexpr int kPixelsPerScaleStep = 400;

class NullBackend : public ScreenBackend {
  public:
    void Present(const Surface&, const RECT&) override {}
    void WaitForInput(int timeoutMs, const int* fds, int fdCount) override {
        std::vector<pollfd> p;
        for (int i = 0; i < fdCount; ++i) p.push_back(pollfd{fds[i], POLLIN, 0});
        poll(p.data(), p.size(), timeoutMs);
    }
};

}  // namespace

DisplayState& Display() {
    static DisplayState d;
    return d;
}

int UiScale() {
    const int dpi = GetScreenBackend()->Dpi();
    const int byDpi = (dpi + 48) / 96;
    const int shortSide = std::min(Display().widthPx, Display().heightPx);
    const int bySize = shortSide / kPixelsPerScaleStep;
    return std::clamp(std::max(byDpi, bySize), 1, kMaxUiScale);
}

void SetScreenBackend(ScreenBackend* backend) {
    ReclaimLentPicture();
    Display().backend = backend;
}

void ReclaimLentPicture() {
    if (Display().takeBackLent != nullptr) Display().takeBackLent();
}

ScreenBackend* GetScreenBackend() {
    static NullBackend null;
    return Display().backend ? Display().backend : &null;
}

void SetScreenSize(int width, int height) {
    Display().widthPx = std::max(1, width);
    Display().heightPx = std::max(1, height);
    MarkScreenChanged();
}

void ScreenBackend::Announce(const char* utf8Line) {
    std::fputs(utf8Line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void PlatformAnnounce(const char* utf8Line) {
    if (utf8Line) GetScreenBackend()->Announce(utf8Line);
}
