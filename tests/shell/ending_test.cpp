// The program ended from outside saves its settings as the close box does: the signals of a
// logout or a kill (pelmora-script, mid-sleep, with and without a message box open), and the
// real window's display going away or its window destroyed (pelmora on a private X server).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/script_driver.h"
#include "tests/support/script_fixture.h"
#if defined(PELMORA_PATH)
#include "tests/support/x_server.h"
#endif

namespace {

namespace fs = std::filesystem;
using testsupport::ReadWhole;
using testsupport::WriteWhole;

constexpr char kSettingsKeyLine[] = "[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)]";

using testsupport::WaitExit;
using testsupport::WaitFor;

// Starts argv in dir with the private config and run folders and any extra environment;
// standard output and error go to out.txt and err.txt there.
pid_t Start(const fs::path& dir, const std::vector<std::string>& argv,
            std::vector<std::string> environment = {}) {
    environment.push_back("XDG_CONFIG_HOME=" + (dir / "config").string());
    environment.push_back("XDG_RUNTIME_DIR=" + (dir / "run").string());
    return testsupport::StartIn(dir, argv, environment);
}

// The value line name=... of the settings key, or empty.
std::string StoredLine(const fs::path& file, const std::string& name) {
    const std::string text = ReadWhole(file);
    const std::size_t key = text.find(kSettingsKeyLine);
    if (key == std::string::npos) return "";
    const std::size_t at = text.find("\"" + name + "\"=", key);
    if (at == std::string::npos) return "";
    return text.substr(at, text.find('\n', at) - at);
}

class EndingTest : public testsupport::ScriptRunTest<> {
  protected:
    EndingTest() : ScriptRunTest("pelmora-ending") {}
};

TEST_F(EndingTest, EndSignalsCloseTheProgramWithTheReadingPlaceSaved) {
    for (int signal : {SIGHUP, SIGTERM, SIGQUIT, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        std::error_code ignored;
        fs::remove(RegistryFile(), ignored);
        fs::remove(dir_ / "out.txt", ignored);  // the last round's state is not this one's
        // Nothing stored: the first start's Choose Font comes first, and Cancel puts it away.
        WriteWhole(dir_ / "script.txt",
                   "click 2\nkey NEXT\nkey NEXT\nstate\nsleep 30000\nkey NEXT\n");
        const pid_t child = Start(dir_, {PELMORA_SCRIPT_PATH, "script.txt"});
        ASSERT_GT(child, 0);
        ASSERT_TRUE(WaitFor(
            [&] { return ReadWhole(dir_ / "out.txt").find("MatchEnd=") != std::string::npos; },
            10000))
            << ReadWhole(dir_ / "err.txt");
        kill(child, signal);
        ASSERT_EQ(WaitExit(child), 0) << ReadWhole(dir_ / "err.txt");

        const std::string out = ReadWhole(dir_ / "out.txt");
        const std::size_t at = out.find("TopRow=");
        ASSERT_NE(at, std::string::npos) << out;
        const int top = std::stoi(out.substr(at + 7));
        ASSERT_GT(top, 0) << "two page keys moved the view";
        char expected[64];
        std::snprintf(expected, sizeof expected, "\"LastPosition\"=dword:%08x", top);
        EXPECT_EQ(StoredLine(RegistryFile(), "LastPosition"), expected)
            << "the position at the signal, not after the step the sleep held back";
    }
}

TEST_F(EndingTest, AnEndSignalWhileAMessageBoxIsOpenStillSaves) {
    // A stored article that does not exist opens a warning at start, inside the main window's
    // creation; the signal comes while it waits for an answer.
    WriteWhole(RegistryFile(), std::string("Windows Registry Editor Version 5.00\n\n") +
                                   kSettingsKeyLine + "\n\"Lesson\"=dword:00000013\n");
    WriteWhole(dir_ / "script.txt", "sleep 30000\n");
    const pid_t child = Start(dir_, {PELMORA_SCRIPT_PATH, "script.txt"});
    ASSERT_GT(child, 0);
    ASSERT_TRUE(
        WaitFor([&] { return ReadWhole(dir_ / "out.txt").find("messagebox") != std::string::npos; },
                10000));
    kill(child, SIGTERM);
    ASSERT_EQ(WaitExit(child), 0) << ReadWhole(dir_ / "err.txt");
    EXPECT_NE(StoredLine(RegistryFile(), "Flags"), "") << ReadWhole(RegistryFile());
}

#if defined(PELMORA_PATH)
// pelmora on a private X server of its own, found on PATH as the packages install it.
class DisplayLossTest : public EndingTest {
  protected:
    void SetUp() override {
        EndingTest::SetUp();
        if (std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") != 0)
            GTEST_SKIP() << "Xvfb and xdotool are not installed (scripts/packages.sh has them)";
        ASSERT_EQ(server_.Start(640, 480), "");
        display_ = server_.Name();
    }
    void TearDown() override {
        server_.Stop();
        EndingTest::TearDown();
    }
    // Runs xdotool on the private display; gives what it printed, or "" when it failed.
    std::string XdoTool(const std::string& arguments) {
        const std::string command =
            "DISPLAY=" + display_ + " xdotool " + arguments + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return "";
        std::string out;
        char chunk[256];
        while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) out += chunk;
        return pclose(pipe) == 0 ? out + "\n" : "";
    }
    // Asks again until the answer comes or 20 s pass: xdotool gives up on any X error, which a
    // window being made or unmade while it walks the tree raises.
    std::string XdoToolUntilAnswered(const std::string& arguments) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            const std::string out = XdoTool(arguments);
            if (!out.empty() || std::chrono::steady_clock::now() > deadline) return out;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    testsupport::XServer server_;
    std::string display_;
};

TEST_F(DisplayLossTest, TheDisplayGoingAwayOrTheWindowDestroyedSavesTheSettingsAndTheSize) {
    const std::string kPosition = "\"LastPosition\"=dword:00000005";
    for (const bool destroyWindow : {true, false}) {
        SCOPED_TRACE(destroyWindow ? "window destroyed" : "server gone");
        // The stored file has no Flags: only the program's shut-down writes them.
        WriteWhole(RegistryFile(), std::string("Windows Registry Editor Version 5.00\n\n") +
                                       kSettingsKeyLine + "\n\"Lesson\"=dword:00000002\n" +
                                       kPosition + "\n");
        const pid_t child =
            Start(dir_, {PELMORA_PATH}, {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11"});
        ASSERT_GT(child, 0);
        // Shown, not only made: SDL waits for a window it maps to appear.
        const std::string window = XdoToolUntilAnswered("search --onlyvisible --name Pelmora");
        ASSERT_NE(window, "") << ReadWhole(dir_ / "err.txt");
        const std::string id = window.substr(0, window.find('\n'));
        // The size the window has on the screen, which the next start is to open again.
        const std::string shape = XdoToolUntilAnswered("getwindowgeometry --shell " + id);
        const std::size_t w = shape.find("WIDTH=");
        const std::size_t h = shape.find("HEIGHT=");
        ASSERT_TRUE(w != std::string::npos && h != std::string::npos) << shape;
        const std::string size = std::to_string(std::stoi(shape.substr(w + 6))) + "x" +
                                 std::to_string(std::stoi(shape.substr(h + 7)));
        if (destroyWindow) {
            ASSERT_NE(XdoTool("windowclose " + id), "");
        } else {
            server_.Stop();
        }
        ASSERT_EQ(WaitExit(child), 0) << ReadWhole(dir_ / "err.txt");
        EXPECT_NE(StoredLine(RegistryFile(), "Flags"), "") << ReadWhole(RegistryFile());
        EXPECT_EQ(StoredLine(RegistryFile(), "LastPosition"), kPosition);
        EXPECT_EQ(StoredLine(RegistryFile(), "WindowSize"), "\"WindowSize\"=\"" + size + "\"")
            << ReadWhole(RegistryFile());
        EXPECT_EQ(StoredLine(RegistryFile(), "WindowDisplay"), "\"WindowDisplay\"=dword:00000000");
    }
}
#endif

}  // namespace
