// ShellExecuteExW over a stand-in xdg-open put first on PATH: the address arrives as one
// argument untouched by any shell, the call does not wait for the opener, no child is left to
// reap, and records the layer refuses never start anything.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/api.h"

namespace {

namespace fs = std::filesystem;

// A backend that draws nothing and waits for nothing; it keeps the announced lines in order, so a
// test can tell a request that was announced from one refused before that point.
class Lines : public ScreenBackend {
  public:
    std::vector<std::string> lines;
    void Present(const Surface&, const RECT&) override {}
    void WaitForInput(int, const int*, int) override {}
    // The text is copied into a string, so the entry stays good after the caller's pointer is
    // gone.
    void Announce(const char* line) override { lines.emplace_back(line); }
};

// A file that cannot be opened reads as an empty string, so a missing args.txt shows up as a
// failed comparison and not as an exception.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Waits up to five seconds for the opener to have written its file.
std::string WaitFor(const fs::path& p) {
    // 500 rounds of 10 ms make the limit. The loop watches the .done marker and not args.txt
    // itself, because the script creates the marker after its last argument and args.txt may be
    // half written before that.
    for (int i = 0; i < 500 && !fs::exists(p.string() + ".done"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ReadAll(p);
}

class ShellExecuteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable
        // array.
        char pattern[] = "/tmp/pelmora-shell-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Copied into a string, because the setenv in InstallOpener may invalidate the pointer
        // getenv returned.
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        SetScreenBackend(&screen_);
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        // The backend is a member of the fixture, so it is unhooked before the fixture is
        // destroyed.
        SetScreenBackend(nullptr);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // An opener that writes each argument on a line of args.txt, then sleeps (the caller must
    // not wait for it), then marks itself done.
    void InstallOpener(const std::string& extra = "") {
        const fs::path opener = dir_ / "bin" / "xdg-open";
        fs::create_directories(opener.parent_path());
        // The temporary stream closes at the end of this statement, so the script is complete and
        // no longer open for writing when it is run. The extra text runs before the argument loop
        // and must end its own line.
        std::ofstream(opener) << "#!/bin/sh\n"
                              << extra << "for a in \"$@\"; do printf '%s\\n' \"$a\" >>'"
                              << (dir_ / "args.txt").string() << "'; done\n: >'"
                              << (dir_ / "args.txt").string() << ".done'\n";
        fs::permissions(opener, fs::perms::owner_all);
        setenv("PATH", ((dir_ / "bin").string() + ":" + oldPath_).c_str(), 1);
    }
    BOOL Open(const char16_t* file, const char16_t* verb = u"Open") {
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = SEE_MASK_FLAG_NO_UI;
        info.lpVerb = verb;
        info.lpFile = file;
        return ShellExecuteExW(&info);
    }

    fs::path dir_;
    std::string oldPath_;
    Lines screen_;
};

TEST_F(ShellExecuteTest, AddressReachesTheOpenerAsOneArgumentWithoutWaiting) {
    // The script sleeps a full second before writing anything, so a call that waited for it could
    // not return within the 800 ms allowed below.
    InstallOpener("sleep 1\n");
    const char16_t* address = u"https://www.quillmere.example/a b;$(touch x)`y`&c=\"d\"";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Open(address));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(800))
        << "the opener is not waited for";
    // Cleared first so that ECHILD can come only from this waitpid. With WNOHANG a child still
    // running would give 0 and a finished one its pid; -1 with ECHILD means there is none.
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "no child of ours is left to reap";
    EXPECT_EQ(errno, ECHILD);
    EXPECT_EQ(WaitFor(dir_ / "args.txt"),
              "https://www.quillmere.example/a b;$(touch x)`y`&c=\"d\"\n");
    // Had a shell expanded the address, touch would have left x in the working directory.
    EXPECT_FALSE(fs::exists("x"));
    ASSERT_EQ(screen_.lines.size(), 1u);
    EXPECT_EQ(screen_.lines[0], "open https://www.quillmere.example/a b;$(touch x)`y`&c=\"d\"");
}

TEST_F(ShellExecuteTest, RefusedRecordsStartNothing) {
    InstallOpener();
    EXPECT_FALSE(Open(u"-v"));
    EXPECT_FALSE(Open(u""));
    EXPECT_FALSE(Open(u"https://x.example/\nrm"));
    EXPECT_FALSE(Open(u"https://x.example/", u"print"));
    SHELLEXECUTEINFOW bad{};
    bad.lpFile = u"https://x.example/";
    EXPECT_FALSE(ShellExecuteExW(&bad)) << "cbSize not set";
    EXPECT_FALSE(ShellExecuteExW(nullptr));
    // Nothing signals that a process was not started, so a wrongly started opener gets 100 ms to
    // leave its file; this one has no sleep in it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(dir_ / "args.txt"));
    EXPECT_TRUE(screen_.lines.empty());
}

TEST_F(ShellExecuteTest, NoOpenerOnPathFailsQuietly) {
    // PATH is replaced here, not extended, so an installed xdg-open cannot be found either.
    setenv("PATH", (dir_ / "nothing").c_str(), 1);
    EXPECT_FALSE(Open(u"https://x.example/"));
    // The announcement is made even though the launch fails, unlike for the refused records above,
    // which leave no line.
    EXPECT_EQ(screen_.lines, std::vector<std::string>{"open https://x.example/"});
}

}  // namespace
