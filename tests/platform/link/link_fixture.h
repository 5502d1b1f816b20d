// Two-process link tests: private XDG_RUNTIME_DIR and XDG_CONFIG_HOME for each test, and a
// child process (the test server or pelmora-send) with its standard output read line by line.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/link.h"
#include "shell/link_messages.h"

class ChildProcess {
  public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }

    // Starts program with args; its standard output comes back through ReadLine.
    bool Start(const std::string& program, const std::vector<std::string>& args) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 1);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(program.c_str()));
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
        return pid_ > 0;
    }

    // The next line, without its newline; "" at the end of the output. The 30 s limit only
    // keeps a broken child from hanging the suite.
    std::string ReadLine() {
        std::string line;
        for (;;) {
            std::size_t nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 30000) <= 0) return "";
            char buf[256];
            ssize_t n = read(out_, buf, sizeof buf);
            if (n <= 0) return "";
            buffer_.append(buf, static_cast<std::size_t>(n));
        }
    }

    // The exit code, or 128 + signal.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    void Signal(int sig) { kill(pid_, sig); }
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
};

class LinkTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        AllowLinkMessages();
        LinkInstall(LinkRole::Sender);
    }

    void SetUp() override {
        char pattern[] = "/tmp/pelmora-link-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        std::filesystem::create_directories(root_ + "/run");
        setenv("XDG_RUNTIME_DIR", (root_ + "/run").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    }
    void TearDown() override {
        LinkShutdown();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Starts the test server and waits for its first line.
    static void StartServer(ChildProcess* server, const char* mode,
                            const char* expect = "ready serving") {
        ASSERT_TRUE(server->Start(LINK_TEST_SERVER_PATH, {mode}));
        ASSERT_EQ(server->ReadLine(), expect);
    }

    std::string root_;
};
