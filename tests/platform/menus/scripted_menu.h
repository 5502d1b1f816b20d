// Driving a menu loop from a test: the headless screen plays a script while the loop waits,
// and the script's `do` steps run the test's own actions (look at the open drop-downs, tap an
// item, take a picture) one per step.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/screen.h"
#include "platform/script.h"
#include "platform/ui/internal/menu_popup.h"
#include "platform/window/internal/window_record.h"

inline std::deque<std::function<void()>>& PendingActions() {
    static std::deque<std::function<void()>> actions;
    return actions;
}

inline void RunNextAction(const char*) {
    if (PendingActions().empty()) return;
    auto action = std::move(PendingActions().front());
    PendingActions().pop_front();
    action();
}

// Installs a headless screen playing script (with `do` for the next action) until destroyed.
class ScriptedScreen {
  public:
    explicit ScriptedScreen(const std::string& script) {
        RegisterScriptVerb({"do", nullptr, RunNextAction});
        int line = 0;
        std::string error;
        parsed_ = ParseScript(script, &steps_, &line, &error);
        EXPECT_TRUE(parsed_) << "line " << line << ": " << error;
        screen_.echo = false;
        previous_ = GetScreenBackend();
        SetScreenBackend(&screen_);
    }
    ~ScriptedScreen() {
        SetScreenBackend(previous_);
        PendingActions().clear();
    }
    HeadlessScreen& screen() { return screen_; }

  private:
    ScriptSteps steps_;
    bool parsed_ = false;
    HeadlessScreen screen_{&steps_};
    ScreenBackend* previous_ = nullptr;
};

// The visible drop-downs, bottom to top (outermost first).
inline std::vector<HWND> OpenDropDowns() {
    std::vector<HWND> out;
    for (WindowRecord* w : Wm().topLevels) {
        if (w->alive && w->visible && w->cls && w->cls->name == kMenuPopupClass)
            out.push_back(w->handle);
    }
    return out;
}

// Presses and releases the left button at the middle of item index of the innermost drop-down.
inline void TapItem(int index) {
    const std::vector<HWND> open = OpenDropDowns();
    ASSERT_FALSE(open.empty());
    const RECT r = PopupItemScreenRect(open.back(), index);
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    InjectMouseButton(true, x, y);
    InjectMouseButton(false, x, y);
}

inline std::uint32_t ComposedPixel(int x, int y) {
    return ComposeScreen().Row(y)[x];
}
