// Start-up inside one process: the single-instance rule (with a window of the program's class and
// title already there, InitInstance hands over as the foreground dictates, loading no setting),
// and the main window's style and exit code when the whole program runs under a script.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/api.h"
#include "platform/script.h"
#include "shell/program_main.h"
#include "state/app_state.h"
#include "state/registry_values.h"

namespace {

// These are plain globals because a window procedure cannot reach the fixture's members; SetUp
// zeroes both, so each case counts from nothing.
int gCommands119 = 0;
int gOtherMessages = 0;

LRESULT RunningCopyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        // The whole wParam is compared, so 119 with a notification code in its high word counts as
        // another message, as does a non-zero lParam.
        if (wParam == 119 && lParam == 0)
            ++gCommands119;
        else
            ++gOtherMessages;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class HandOverTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = RunningCopyProc;
        wc.lpszClassName = kMainWindowClass;
        RegisterClassW(&wc);
        wc.lpszClassName = u"Another Program";
        RegisterClassW(&wc);
    }
    static void TearDownTestSuite() {
        // The program registers the class with its own procedure.
        UnregisterClassW(kMainWindowClass, nullptr);
        UnregisterClassW(u"Another Program", nullptr);
    }
    void SetUp() override {
        char pattern[] = "/tmp/pelmora-handover-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        gCommands119 = gOtherMessages = 0;
        gApp = AppState{};
        running_ = CreateWindowExW(0, kMainWindowClass, kMainWindowClass, WS_VISIBLE, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                   nullptr, nullptr);
        ASSERT_NE(running_, nullptr);
    }
    void TearDown() override {
        // Destroying a window also destroys the windows it owns, so dialog_ goes before its owner
        // running_; the other way round, its handle would be stale. The handles are cleared
        // because the test calls TearDown itself and the framework calls it again at the end.
        for (HWND* w : {&dialog_, &other_, &running_}) {
            if (*w) DestroyWindow(*w);
            *w = nullptr;
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        gApp = AppState{};
    }
    HWND MakeWindow(LPCWSTR className, LPCWSTR title, HWND owner) {
        return CreateWindowExW(0, className, title, WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, owner,
                               nullptr, nullptr, nullptr);
    }

    std::string dir_;
    HWND running_ = nullptr;
    HWND dialog_ = nullptr;
    HWND other_ = nullptr;
};

enum class Front { RunningCopy, ItsDialog, AnotherProgram };

struct HandOverCase {
    const char* what;
    Front front;
    int wantCommands;
    bool wantRunningInFront;
};

TEST_F(HandOverTest, ForegroundDecidesCommandOrActivation) {
    const HandOverCase cases[] = {
        {"running copy in front: it opens Choose Section", Front::RunningCopy, 1, true},
        {"its own dialog in front: nothing", Front::ItsDialog, 0, false},
        {"another program in front: brought forward only", Front::AnotherProgram, 0, true},
    };
    for (const HandOverCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once, so that window and folder are dropped before
        // each case makes its own, with the counters and gApp cleared.
        TearDown();
        SetUp();
        HWND front = running_;
        if (c.front == Front::ItsDialog) {
            // Its class is that of the unrelated window below, so it is the owner, running_, that
            // ties it to the running copy.
            dialog_ = MakeWindow(u"Another Program", u"Choose Section", running_);
            front = dialog_;
        } else if (c.front == Front::AnotherProgram) {
            other_ = MakeWindow(u"Another Program", u"Elsewhere", nullptr);
            front = other_;
        }
        ASSERT_NE(front, nullptr);
        SetForegroundWindow(front);
        // SetForegroundWindow may be refused; without this check a case could go on with the wrong
        // window in front and test another row's rule.
        ASSERT_EQ(GetForegroundWindow(), front);

        EXPECT_EQ(InitInstance(SW_SHOW), nullptr);
        // No message loop runs here after the call, so the command must have reached
        // RunningCopyProc by the time InitInstance returns.
        EXPECT_EQ(gCommands119, c.wantCommands);
        EXPECT_EQ(gOtherMessages, 0);
        EXPECT_EQ(GetForegroundWindow(), c.wantRunningInFront ? running_ : front);
        EXPECT_EQ(gApp.Lesson, 0) << "no setting loaded";
        // SetUp left 0 here, while a load with nothing stored would give DefaultFlags, which has
        // bit 6 set.
        EXPECT_EQ(gApp.Flags, 0u) << "no setting loaded";
        EXPECT_FALSE(std::filesystem::exists(dir_ + "/pelmora")) << "nothing written";
    }
}

struct StartCase {
    const char* what;
    // When false, the value is left absent, flags is not used and the run is expected to go by
    // DefaultFlags.
    bool storeFlags;
    DWORD flags;
    bool wantScrollBar;
};

// -1 means that the probe has not run; the test restores it before each run, so a style left by
// the previous case cannot pass for a new one.
LONG_PTR gStyleSeen = -1;
void ProbeStyle(const char*) {
    gStyleSeen = GetWindowLongW(gApp.MainWindow, GWL_STYLE);
}

// The whole program under a script: the scroll bar follows the stored Flags' bits 6 and 7.
TEST(StartUpTest, ScrollBarFollowsTheStoredFlags) {
    RegisterScriptVerb({"probe", nullptr, ProbeStyle});
    // Bits 6 and 7 are 0x40 and 0x80; 0xFFFFFF3F is every bit but those, so the last row shows
    // that no other bit brings the bar.
    const StartCase cases[] = {
        {"nothing stored: the default has bit 6", false, 0, true},
        {"bit 7 alone", true, 0x80, true},
        {"bit 6 alone", true, 0x40, true},
        {"both clear", true, 0x00000000, false},
        {"every other bit set", true, 0xFFFFFF3F, false},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        char pattern[] = "/tmp/pelmora-start-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        setenv("XDG_CONFIG_HOME", pattern, 1);
        if (c.storeFlags) {
            // 0xFFFFFF3F goes in as the signed number -193 and is cast back to DWORD when read
            // below, so all 32 bits are compared.
            ASSERT_EQ(WriteNumber(u"Flags", static_cast<std::int32_t>(c.flags)), 0);
        }
        gStyleSeen = -1;
        // A run whose window was closed while it was being created ends before its loop and
        // leaves the quit message behind; the next run must not take it.
        MSG stale;
        while (PeekMessageW(&stale, nullptr, 0, 0, PM_REMOVE)) {
        }
        EXPECT_EQ(RunScriptedProgramSource("probe\n", "start", ProgramMain), 0);
        ASSERT_NE(gStyleSeen, -1) << "the probe ran";
        EXPECT_EQ((gStyleSeen & WS_VSCROLL) != 0, c.wantScrollBar);
        const DWORD read = c.storeFlags ? c.flags : DefaultFlags;
        EXPECT_EQ(static_cast<DWORD>(ReadNumber(SettingsKey, u"Flags", 0)), read)
            << "Flags written back as read";
        std::error_code ignored;
        std::filesystem::remove_all(pattern, ignored);
    }
    UnregisterClassW(kMainWindowClass, nullptr);  // leave the class free for other tests
}

}  // namespace
