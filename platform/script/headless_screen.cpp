// The headless screen: presents into memory, and plays a script one step per idle. A tap is
// a press on one idle and the release on the next, as a finger would give them.
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/screen.h"
#include "platform/ui/internal/dialog_script.h"
#include "platform/window.h"

namespace {

// Drives a program from a list of parsed steps instead of a person. The loop calls WaitForInput
// when it is idle, and one call does one thing: gives a tap's release, waits out part of a sleep,
// plays the next step through PlayStep, or lets Finish close the program. Steps act through the
// Inject calls and window messages, so their effects are handled before the next idle. A failed
// step sets failure, which skips the remaining steps and leads straight to Finish.
long long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Gives back no result: the caller only needs to wake, and which descriptor is readable is left to
// the loop. A timeout of -1 waits without limit.
void WaitOnFds(const int* fds, int fdCount, int timeoutMs) {
    std::vector<pollfd> p;
    for (int i = 0; i < fdCount; ++i) p.push_back(pollfd{fds[i], POLLIN, 0});
    poll(p.data(), p.size(), timeoutMs);
}

}  // namespace

HeadlessScreen::HeadlessScreen(const ScriptSteps* steps) : steps_(steps) {}

void HeadlessScreen::Present(const Surface&, const RECT&) {
    ++presentCount;
}

void HeadlessScreen::Announce(const char* utf8Line) {
    announcements.emplace_back(utf8Line);
    if (echo) ScreenBackend::Announce(utf8Line);
}

void HeadlessScreen::WaitForInput(int timeoutMs, const int* fds, int fdCount) {
    if (!steps_) {
        // No script: only other programs can wake the loop.
        if (fdCount == 0 && timeoutMs < 0) {
            // With no descriptor and no time limit poll would never return, so the loop is ended
            // instead.
            std::fputs("headless screen: the loop waits with no input source; quitting\n", stderr);
            PostQuitMessage(-1);
            return;
        }
        WaitOnFds(fds, fdCount, timeoutMs);
        return;
    }
    if (pendingRelease_) {
        // Cleared before the call, since the button-up handler may open a dialog whose own loop
        // idles here again.
        pendingRelease_ = false;
        InjectMouseButton(false, releaseAt_.x, releaseAt_.y);
        return;
    }
    if (sleepUntilMs_ >= 0) {
        const long long left = sleepUntilMs_ - NowMs();
        // With 500 ms left and a timeout of 100, this waits 100 and returns with the deadline
        // kept; a later idle waits for the rest.
        if (left > 0) {
            const int wait =
                timeoutMs >= 0 && timeoutMs < left ? timeoutMs : static_cast<int>(left);
            WaitOnFds(fds, fdCount, wait);
            return;
        }
        sleepUntilMs_ = -1;
    }
    if (steps_ && next_ < steps_->steps.size() && failure.empty()) {
        // next_ moves on before the step runs, so a loop started inside the step plays the
        // following steps, not this one again.
        PlayStep(steps_->steps[next_++]);
        return;
    }
    Finish();
}

void HeadlessScreen::Finish() {
    if (!closed_) {
        // Set first, so an idle in a dialog opened by WM_CLOSE counts as still running and does
        // not close twice.
        closed_ = true;
        InjectClose();
        return;
    }
    // Closed, and still nothing to do: nothing more can happen, so end the loop.
    if (++idleAfterClose_ == 1) {
        std::fputs("script: the program is still running after close; ending it\n", stderr);
    }
    PostQuitMessage(1);
}

void HeadlessScreen::PlayStep(const ScriptStep& step) {
    const auto& n = step.numbers;
    HWND main = GetMainWindow();
    // Comes first because a registered verb has no decoded numbers, which the branches below index
    // without checking.
    if (step.custom) {
        step.custom->run(step.argument.c_str());
    } else if (step.verb == "screen") {
        InjectResize(static_cast<int>(n[0]), static_cast<int>(n[1]));
    } else if (step.verb == "key") {
        // The modifiers go down before the key and up after it, the last named first.
        for (std::size_t i = 1; i < n.size(); ++i) InjectKey(static_cast<UINT>(n[i]), true);
        InjectKey(static_cast<UINT>(n[0]), true);
        InjectKey(static_cast<UINT>(n[0]), false);
        // For ctrl+shift+N, n is N, CONTROL, SHIFT: i takes 2, then 1, and stops before the key at
        // 0.
        for (std::size_t i = n.size(); i-- > 1;) InjectKey(static_cast<UINT>(n[i]), false);
    } else if (step.verb == "type") {
        for (char16_t c : step.text) InjectChar(c);
    } else if (step.verb == "tap") {
        const int x = static_cast<int>(n[0]), y = static_cast<int>(n[1]);
        InjectMouseButton(true, x, y);
        pendingRelease_ = true;
        releaseAt_ = POINT{x, y};
    } else if (step.verb == "post") {
        if (main) {
            PostMessageW(main, static_cast<UINT>(n[0]), static_cast<WPARAM>(n[1]),
                         static_cast<LPARAM>(n[2]));
        }
    } else if (step.verb == "send") {
        if (main) {
            SendMessageW(main, static_cast<UINT>(n[0]), static_cast<WPARAM>(n[1]),
                         static_cast<LPARAM>(n[2]));
        }
    } else if (step.verb == "click") {
        const int id = static_cast<int>(n[0]);
        if (!ScriptClickDialogControl(id)) {
            // No dialog control or caption button: the active window is told of the command.
            HWND target = GetActiveWindow();
            if (!target) target = main;
            if (target) {
                // Without such a control GetDlgItem gives null, and the message then looks like a
                // menu command.
                PostMessageW(target, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(target, id)));
            }
        }
    } else if (step.verb == "select") {
        std::string error;
        if (!ScriptSelectListItem(static_cast<int>(n[0]), step.text, &error)) {
            failure = error;
            failureLine = step.line;
        }
    } else if (step.verb == "sleep") {
        // Only the deadline is set here; the waiting happens in later idles.
        sleepUntilMs_ = NowMs() + n[0];
    } else if (step.verb == "screenshot") {
        if (!SaveScreenshot(step.argument.c_str())) {
            failure = "cannot write the screenshot " + step.argument;
            failureLine = step.line;
        }
    } else if (step.verb == "close") {
        InjectClose();
    }
}
