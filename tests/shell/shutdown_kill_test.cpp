// Shut-down killed with SIGKILL at random moments leaves the settings file wholly as it was or
// wholly as the shut-down writes it: every value of the shut-down goes out in one rewrite. Alone
// in its process, so the registry's first read in each child is of the file this test wrote.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "platform/api.h"
#include "shell/settings.h"
#include "state/app_state.h"
#include "tests/support/script_driver.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadWhole;
using testsupport::WriteWhole;

constexpr int kRounds = 100;

// Another program's large value makes the rewrite many system calls long, so kills land
// inside it as well as before and after.
std::string OldFile() {
    std::string payload;
    for (int i = 0; i < 96 * 1024; ++i) payload += (i ? ",5a" : "5a");
    return "Windows Registry Editor Version 5.00\n\n"
           "[HKEY_CURRENT_USER\\Software\\Other Program]\n\"Blob\"=hex:" +
           payload +
           "\n\n[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)]\n"
           "\"Lesson\"=dword:00000002\n\"FontSize\"=dword:0000000c\n\"Flags\"=dword:d1140040\n";
}

// In the child: reads the settings, changes every value the shut-down writes, tells the parent
// through readyFd and shuts down.
[[noreturn]] void ShutDownChanged(int readyFd) {
    gApp = AppState{};
    gApp.Instance = GetModuleHandleW(nullptr);
    LoadSettings();
    gApp.Lesson = 7;
    gApp.Font.Size = 18;
    gApp.Flags ^= 0x40;
    gApp.SearchString[0] = 0xE0;
    const char one = 1;
    if (write(readyFd, &one, 1) != 1) _exit(1);
    ShutDown();
    _exit(0);
}

// Runs the shut-down in a child, killed killAfterUs after it is ready (never when negative);
// gives how long the child ran after ready, in microseconds.
long long RunShutDown(long long killAfterUs) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) ShutDownChanged(ready[1]);
    close(ready[1]);
    char byte = 0;
    const bool started = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    const auto start = std::chrono::steady_clock::now();
    if (started && killAfterUs >= 0) {
        usleep(static_cast<useconds_t>(killAfterUs));
        kill(child, SIGKILL);
    }
    waitpid(child, nullptr, 0);
    if (!started) return -1;
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

TEST(ShutDownKill, AKillAtAnyMomentLeavesTheOldFileOrTheNewOne) {
    const fs::path dir = testsupport::MakePrivateFolder("pelmora-shutdown-kill");
    ASSERT_FALSE(dir.empty());
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    const fs::path file = dir / "config" / "pelmora" / "registry.reg";
    const std::string oldText = OldFile();

    WriteWhole(file, oldText);
    const long long fullUs = RunShutDown(-1);
    ASSERT_GT(fullUs, 0) << "the shut-down child failed";
    const std::string newText = ReadWhole(file);
    ASSERT_NE(newText, oldText);
    ASSERT_NE(newText.find("\"Lesson\"=dword:00000007"), std::string::npos);

    // Kills spread over the shut-down and a little past it; both ends must be reached.
    std::mt19937 rng(20261218);
    std::uniform_int_distribution<long long> delayUs(0, fullUs + fullUs / 2);
    int sawOld = 0;
    int sawNew = 0;
    for (int round = 0; round < kRounds; ++round) {
        WriteWhole(file, oldText);
        ASSERT_GE(RunShutDown(delayUs(rng)), 0) << "round " << round;
        const std::string text = ReadWhole(file);
        const bool isOld = text == oldText;
        const bool isNew = text == newText;
        ASSERT_TRUE(isOld || isNew) << "round " << round << ": a file of " << text.size()
                                    << " bytes is neither the old one nor the new one";
        sawOld += isOld;
        sawNew += isNew;
    }
    EXPECT_GT(sawOld, 0) << "no kill landed before the rewrite";
    EXPECT_GT(sawNew, 0) << "no kill landed after it";
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

}  // namespace
