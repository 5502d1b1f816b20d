// A long random run of the whole program (pelmora-script): keys, taps, commands, dialogs opened
// and closed in any order, resizes. It must end by itself with exit code 0 (under the sanitized
// build: no leak, no memory error, no undefined behaviour), and the resident memory sampled at
// each `state` line must not grow once the first thousand steps have warmed every cache.
//
// The suite plays a short run; PELMORA_RANDOM_SEED and PELMORA_RANDOM_STEPS play any other
// (bench/random_run.sh does, and prints the figures).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/random_script.h"
#include "tests/support/sanitizers.h"
#include "tests/support/script_driver.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStateEvery = 100;
constexpr int kWarmUpSteps = 1000;

long EnvNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

// The process's resident memory in kB, or -1.
long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

struct Played {
    int exitCode = -1;
    std::vector<long> residentKb;  // at each state line, in order
    std::string err;
};

// Runs pelmora-script on the script file in dir, sampling its memory at each state block.
Played Play(const fs::path& dir) {
    Played played;
    int out[2];
    if (pipe(out) != 0) return played;
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        const std::string errPath = (dir / "err.txt").string();
        std::freopen(errPath.c_str(), "w", stderr);
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
        const std::string program = PELMORA_BINARY_DIR "/pelmora-script";
        const std::string script = (dir / "script.txt").string();
        execl(program.c_str(), program.c_str(), script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char buffer[4096];
    while (lines && std::fgets(buffer, sizeof buffer, lines)) {
        if (std::string(buffer).rfind("Lesson=", 0) == 0) {
            played.residentKb.push_back(ResidentKb(child));
        }
    }
    if (lines) std::fclose(lines);
    int status = 0;
    waitpid(child, &status, 0);
    played.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    played.err = testsupport::ReadWhole(dir / "err.txt");
    return played;
}

TEST(RandomRunTest, EndsCleanlyAndMemoryStaysFlatAfterTheWarmUp) {
    const auto seed = static_cast<std::uint32_t>(EnvNumber("PELMORA_RANDOM_SEED", 1));
    const int steps = static_cast<int>(EnvNumber("PELMORA_RANDOM_STEPS", 3000));
    const fs::path dir = testsupport::MakePrivateFolder("pelmora-random");
    ASSERT_FALSE(dir.empty());
    testsupport::WriteWhole(dir / "config" / "pelmora" / "registry.reg",
                            "Windows Registry Editor Version 5.00\n\n"
                            "[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)]\n"
                            "\"FontName\"=\"DejaVu Sans\"\n");
    testsupport::WriteWhole(dir / "script.txt",
                            testsupport::RandomScript(seed, steps, kStateEvery));
    const Played played = Play(dir);
    std::error_code ignored;
    fs::remove_all(dir, ignored);

    EXPECT_EQ(played.exitCode, 0) << "seed " << seed << ", " << steps << " steps\n" << played.err;
    ASSERT_EQ(played.residentKb.size(), static_cast<std::size_t>(steps / kStateEvery));
    // Each sample is taken on the same ground (see RandomScript). After the warm-up the samples
    // fall in windows of a thousand steps; a window's median may not stand above the first's.
    const std::size_t perWindow = kWarmUpSteps / kStateEvery;
    std::vector<long> medians;
    for (std::size_t at = perWindow; at + perWindow <= played.residentKb.size(); at += perWindow) {
        std::vector<long> window(played.residentKb.begin() + static_cast<long>(at),
                                 played.residentKb.begin() + static_cast<long>(at + perWindow));
        std::nth_element(window.begin(), window.begin() + perWindow / 2, window.end());
        medians.push_back(window[perWindow / 2]);
    }
    if (medians.empty()) return;
    const long highest = *std::max_element(medians.begin(), medians.end());
    std::printf(
        "seed %u, %d steps: median resident %ld kB over steps %d-%d, at most %ld kB in any "
        "later thousand, %ld kB in the last\n",
        seed, steps, medians.front(), kWarmUpSteps, 2 * kWarmUpSteps, highest, medians.back());
#ifndef PELMORA_UNDER_ASAN
    // The sanitizer's quarantine holds freed blocks for a while: its resident memory is no measure.
    EXPECT_LT(highest - medians.front(), 8 * 1024) << "resident memory grew after the warm-up";
#endif
}

}  // namespace
