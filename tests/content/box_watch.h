// A screen for tests that show message boxes: it records every announced line and answers each
// box by pressing Enter when the box's loop waits for input.
#pragma once

#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/screen_backend.h"

class BoxWatch : public ScreenBackend {
  public:
    BoxWatch() { SetScreenBackend(this); }
    ~BoxWatch() override { SetScreenBackend(nullptr); }

    void Present(const Surface&, const RECT&) override {}
    void WaitForInput(int, const int*, int) override {
        InjectKey(VK_RETURN, true);
        InjectKey(VK_RETURN, false);
    }
    void Announce(const char* line) override { lines.push_back(line); }

    std::vector<std::string> lines;
};
