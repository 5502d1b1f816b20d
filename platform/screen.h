// The headless screen: the composed screen in memory, PNG screenshots, and scripted input
// played one step each time the loop goes idle. Tests and the script driver use it. The screen
// plays its steps through the dialog manager, so it lives with the script driver
// (platform/script/headless_screen.cpp); the PNG calls are the window manager's (surface_png.h).
#pragma once

#include <string>
#include <vector>

#include "platform/screen_backend.h"
#include "platform/script.h"
#include "platform/surface_png.h"

class HeadlessScreen : public ScreenBackend {
  public:
    // Steps are played in order, one per idle, then the main window is closed. With steps
    // null the screen only waits on watched descriptors (and ends a loop that has none).
    explicit HeadlessScreen(const ScriptSteps* steps = nullptr);
    void Present(const Surface& composed, const RECT& dirty) override;
    void WaitForInput(int timeoutMs, const int* fds, int fdCount) override;
    void Announce(const char* utf8Line) override;

    // When true, announcements also go to stdout (the script driver); always recorded.
    bool echo = true;
    // When true, an opened address also starts the desktop's opener; by default it is only
    // announced as `open ADDRESS`.
    bool startsOpeners = false;
    bool StartsOpeners() const override { return startsOpeners; }
    std::vector<std::string> announcements;
    int presentCount = 0;
    // Set when a step failed while playing (a screenshot that could not be written): the
    // message, and the script's line.
    std::string failure;
    int failureLine = 0;

  private:
    void PlayStep(const ScriptStep& step);
    void Finish();
    const ScriptSteps* steps_;
    std::size_t next_ = 0;
    bool closed_ = false;
    int idleAfterClose_ = 0;
    long long sleepUntilMs_ = -1;
    bool pendingRelease_ = false;  // a tap's release, given on the next idle
    POINT releaseAt_{0, 0};
};
