// Two copies of the program at once, each a pelmora-script process sharing one config and one
// runtime folder: the second copy hands over to the first and ends without touching the
// settings, and message 1023 from another program closes the first with its settings saved.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/script_driver.h"
#include "tests/support/script_fixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A generous bound on waiting for output, so a broken program fails the test instead of
// hanging it; never a measure of speed.
constexpr int kPatienceMs = 60000;
// The last line of a `state` block when the program has its view.
constexpr char kBlockEnd[] = "MatchEnd=";

using testsupport::ReadWhole;

// A child process whose standard output the test reads as it comes.
class Child {
  public:
    bool Start(const std::vector<std::string>& argv) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        const int rc = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
        if (rc != 0) pid_ = -1;
        return rc == 0;
    }
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }

    // Reads until the output holds text `count` times, or the output ends.
    bool WaitForOutput(const std::string& text, int count = 1) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
        while (Count(text) < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            char buffer[4096];
            const ssize_t n = read(out_, buffer, sizeof buffer);
            if (n <= 0) return Count(text) >= count;
            output_.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }
    // Waits for the end; the exit code, or 128 + signal.
    int Wait() {
        WaitForOutput("\x01never\x01");  // drains the pipe to its end
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    const std::string& Output() const { return output_; }

    // The name=value lines of the last `state` block printed so far (wait for its last line,
    // MatchEnd, first).
    std::map<std::string, std::string> LastState() const {
        std::map<std::string, std::string> state;
        std::istringstream lines(output_);
        std::string line;
        while (std::getline(lines, line)) {
            const auto eq = line.find('=');
            if (eq == std::string::npos || line.find(' ') < eq) continue;
            const std::string name = line.substr(0, eq);
            if (name == "Lesson") state.clear();
            state[name] = line.substr(eq + 1);
        }
        return state;
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (auto at = output_.find(text); at != std::string::npos; at = output_.find(text, at + 1))
            ++n;
        return n;
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string output_;
};

class RunningCopyTest : public testsupport::ScriptRunTest<> {
  protected:
    RunningCopyTest() : ScriptRunTest("pelmora-copies") {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ScriptRunTest::SetUp());
        setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
    }

    void StoreSettings(const std::string& values) {
        fs::create_directories(RegistryFile().parent_path());
        std::ofstream(RegistryFile(), std::ios::binary)
            << "Windows Registry Editor Version 5.00\n\n"
               "[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)]\n"
               "\"FontName\"=\"DejaVu Sans\"\n"  // chosen: no first-run Choose Font
            << values;
    }
    // A script file; the first copy keeps printing its state while it waits, so the test can
    // look at it after the second copy is done.
    std::string Script(const std::string& name, const std::string& text) {
        const fs::path path = dir_ / name;
        std::ofstream(path) << text;
        return path.string();
    }
    // afterState runs after each state: the link's messages are taken while the script sleeps,
    // so each state after a sleep shows what the hand-over opened before that step ends it.
    static std::string WatchingScript(const std::string& first,
                                      const std::string& afterState = "") {
        std::string text = first;
        for (int i = 0; i < 300; ++i) text += "sleep 200\nstate\n" + afterState;
        return text;
    }
    static std::string Program() { return PELMORA_SCRIPT_PATH; }
    static std::string Sender() { return PELMORA_SEND_PATH; }
};

struct HandOverCase {
    const char* what;
    std::string stored;      // settings before the first copy starts
    const char* frontTitle;  // the first copy's active window while it waits
    const char* opened;      // the window the hand-over opens there, or none
    const char* afterState;  // the first copy's step after each state (OK for that window)
};

TEST_F(RunningCopyTest, SecondCopyHandsOverAndEndsWithoutTouchingTheSettings) {
    const HandOverCase cases[] = {
        // Choose Section opens there; the second copy ends once it has ended (OK).
        {"its main window in front", "\"Lesson\"=dword:00000002\n", "Pelmora (Vowels)",
         "Choose Section", "click 1\n"},
        // A stored article that does not exist leaves a message box owned by the main window
        // in front: one of the running copy's own windows, so nothing is sent and nothing moves.
        {"its message box in front", "\"Lesson\"=dword:00011170\n", "Error", nullptr, ""},
    };
    for (const HandOverCase& c : cases) {
        SCOPED_TRACE(c.what);
        StoreSettings(c.stored);
        Child first;
        ASSERT_TRUE(
            first.Start({Program(), Script("first.txt", WatchingScript("state\n", c.afterState))}));
        ASSERT_TRUE(first.WaitForOutput(kBlockEnd)) << first.Output();
        ASSERT_EQ(first.LastState().at("ActiveWindow"), c.frontTitle);
        const std::string before = ReadWhole(RegistryFile());

        Child second;
        ASSERT_TRUE(second.Start({Program(), Script("second.txt", "state\n")}));
        EXPECT_EQ(second.Wait(), 0);
        EXPECT_EQ(second.Output(), "") << "the second copy ran no step";
        EXPECT_EQ(ReadWhole(RegistryFile()), before) << "the second copy saved nothing";

        if (c.opened) {
            const std::string opened = std::string("ActiveWindow=") + c.opened;
            ASSERT_TRUE(first.WaitForOutput(opened)) << first.Output();
            ASSERT_TRUE(first.WaitForOutput(kBlockEnd, first.Count(kBlockEnd)));
        }
        ASSERT_TRUE(first.WaitForOutput(kBlockEnd, first.Count(kBlockEnd) + 1))
            << "the first copy runs on";
        EXPECT_EQ(first.LastState().at("ActiveWindow"), c.frontTitle) << "the front stays";
        if (c.opened) {
            EXPECT_EQ(first.Count(std::string("ActiveWindow=") + c.opened), 1) << "opened once";
        }

        Child sender;
        ASSERT_TRUE(sender.Start({Sender(), "1023"}));
        EXPECT_EQ(sender.Wait(), 0) << sender.Output();
        EXPECT_EQ(first.Wait(), 0);
    }
}

TEST_F(RunningCopyTest, Message1023ClosesTheRunningCopyWithItsSettingsSaved) {
    StoreSettings("\"Lesson\"=dword:00000001\n\"FontSize\"=dword:00000000\n");
    Child first;
    ASSERT_TRUE(first.Start({Program(), Script("first.txt", WatchingScript("key NEXT\nstate\n"))}));
    ASSERT_TRUE(first.WaitForOutput(kBlockEnd)) << first.Output();
    const auto state = first.LastState();
    ASSERT_TRUE(state.count("TopRow")) << "no view: " << first.Output();

    Child sender;
    ASSERT_TRUE(sender.Start({Sender(), "1023"}));
    EXPECT_EQ(sender.Wait(), 0) << "the running copy answered";
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_LT(first.Count(kBlockEnd), 301) << "it ended before its script did";

    const std::string stored = ReadWhole(RegistryFile());
    char expected[64];
    std::snprintf(expected, sizeof expected, "\"LastPosition\"=dword:%08x",
                  static_cast<unsigned>(std::stoul(state.at("TopRow"))));
    EXPECT_NE(stored.find(expected), std::string::npos) << stored;

    Child nobody;
    ASSERT_TRUE(nobody.Start({Sender(), "1023"}));
    EXPECT_NE(nobody.Wait(), 0) << "no copy runs any more";
}

// Choose Section sent by another program while a box of the running copy is open does not open
// over it: the send is answered at once and the box stays in front, where the keys go.
TEST_F(RunningCopyTest, ChooseSectionFromAnotherProgramWaitsForNoOpenBox) {
    StoreSettings("\"Lesson\"=dword:00011170\n");  // no such article: an Error box at start
    Child first;
    ASSERT_TRUE(first.Start({Program(), Script("first.txt", WatchingScript("state\n"))}));
    ASSERT_TRUE(first.WaitForOutput(kBlockEnd)) << first.Output();
    ASSERT_EQ(first.LastState().at("ActiveWindow"), "Error");

    Child sender;
    ASSERT_TRUE(sender.Start({Sender(), "command", "119"}));
    EXPECT_EQ(sender.Wait(), 0) << sender.Output();
    ASSERT_TRUE(first.WaitForOutput(kBlockEnd, first.Count(kBlockEnd) + 1));
    EXPECT_EQ(first.LastState().at("ActiveWindow"), "Error");
    EXPECT_EQ(first.Count("ActiveWindow=Choose Section"), 0) << first.Output();

    Child closer;
    ASSERT_TRUE(closer.Start({Sender(), "1023"}));
    EXPECT_EQ(closer.Wait(), 0) << closer.Output();
    EXPECT_EQ(first.Wait(), 0);
}

}  // namespace
