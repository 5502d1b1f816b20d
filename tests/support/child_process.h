// Programs started by end-to-end tests: started in a folder with their own environment, waited
// for with a limit, and conditions polled until they hold.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// Waits up to limitMs for cond; gives whether it came true.
template <typename Cond>
bool WaitFor(Cond cond, int limitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The child's exit code (128 + the signal when one ended it), or -1 when it did not end in
// time, in which case it is killed.
inline int WaitExit(pid_t child, int limitMs = 10000) {
    int status = 0;
    if (!WaitFor([&] { return waitpid(child, &status, WNOHANG) == child; }, limitMs)) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Starts argv (a path, or a name looked up on PATH) in dir with the extra environment
// ("NAME=value"; "NAME" alone removes it); standard output and error go to out.txt and err.txt
// there.
inline pid_t StartIn(const std::filesystem::path& dir, const std::vector<std::string>& argv,
                     const std::vector<std::string>& environment) {
    const pid_t child = fork();
    if (child != 0) return child;
    if (chdir(dir.c_str()) != 0) _exit(127);
    for (const std::string& pair : environment) {
        if (pair.find('=') == std::string::npos) {
            unsetenv(pair.c_str());
        } else {
            putenv(const_cast<char*>(pair.c_str()));
        }
    }
    const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

}  // namespace testsupport
