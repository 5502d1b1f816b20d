// The link against running copies written here, on the loopback socket only: one that sits
// idle, one that lies about its windows, one that dawdles over every answer and one that stops
// answering pings while it saves. None may hang a new copy or a sender.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/internal/frame.h"
#include "tests/support/child_process.h"
#include "tests/support/script_driver.h"
#include "tests/support/script_fixture.h"

namespace {

namespace fs = std::filesystem;
using linkframe::Frame;
using linkframe::Kind;

// A stand-in for the running copy: it listens on the link's socket and answers each frame
// through answer(frame, send), from a thread of its own, until stopped.
class FakeCopy {
  public:
    using Answer = std::function<void(const Frame&, const std::function<void(const Frame&)>&)>;
    FakeCopy(const fs::path& path, Answer answer) : answer_(std::move(answer)) {
        fs::create_directories(path.parent_path());
        fs::permissions(path.parent_path(), fs::perms::owner_all, fs::perm_options::replace);
        listen_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
        bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listen_, 16);
        thread_ = std::thread([this] { Serve(); });
    }
    ~FakeCopy() {
        stop_ = true;
        shutdown(listen_, SHUT_RDWR);
        close(listen_);
        thread_.join();
    }
    std::atomic<int> questions{0};

  private:
    void Serve() {
        while (!stop_) {
            const int fd = accept(listen_, nullptr, nullptr);
            if (fd < 0) return;
            std::vector<std::uint8_t> in;
            std::uint8_t buf[512];
            for (ssize_t n; !stop_ && (n = recv(fd, buf, sizeof buf, 0)) > 0;) {
                in.insert(in.end(), buf, buf + n);
                Frame f;
                std::size_t used = 0;
                while (linkframe::Decode(in.data(), in.size(), &f, &used) ==
                       linkframe::Decoded::Frame) {
                    in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(used));
                    ++questions;
                    answer_(f, [fd](const Frame& reply) {
                        const std::vector<std::uint8_t> bytes = linkframe::Encode(reply);
                        send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
                    });
                }
            }
            close(fd);
        }
    }
    int listen_ = -1;
    std::atomic<bool> stop_{false};
    Answer answer_;
    std::thread thread_;
};

class LyingPeerTest : public testsupport::ScriptRunTest<> {
  protected:
    LyingPeerTest() : ScriptRunTest("pelmora-peer") {}
    fs::path Socket() const { return dir_ / "run" / "pelmora" / "link.sock"; }
    std::string Env() const {
        return "XDG_CONFIG_HOME='" + (dir_ / "config").string() + "' XDG_RUNTIME_DIR='" +
               (dir_ / "run").string() + "' ";
    }
    int Sh(const std::string& command) const {
        const int status = std::system((Env() + command).c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// Answers the hand-over's questions: the copy's main window is 1, and asked for any window's
// parent it names that window itself, a chain that never ends.
void SelfParenting(const Frame& f, const std::function<void(const Frame&)>& reply) {
    Frame r;
    switch (f.kind) {
        case Kind::Find:
            r = linkframe::Make(Kind::Found, 1);
            break;
        case Kind::Foreground:
            r = linkframe::Make(Kind::ForegroundIs, 2);
            break;
        case Kind::Parent:
            r = linkframe::Make(Kind::ParentIs, f.window);
            r.flag = 1;
            break;
        case Kind::SetForeground:
            r = linkframe::Make(Kind::Done);
            r.flag = 1;
            break;
        case Kind::Ping:
            r = linkframe::Make(Kind::Pong);
            break;
        default:
            return;
    }
    reply(r);
}

TEST_F(LyingPeerTest, AWindowThatIsItsOwnParentEndsTheWalk) {
    FakeCopy copy(Socket(), SelfParenting);
    testsupport::WriteWhole(dir_ / "script.txt", "state\n");
    EXPECT_EQ(Sh(std::string("'" PELMORA_SCRIPT_PATH "' '") + (dir_ / "script.txt").string() +
                 "' >/dev/null 2>&1"),
              0);
    EXPECT_LT(copy.questions.load(), 40) << "the walk over the peer's answers is bounded";
}

TEST_F(LyingPeerTest, ADawdlingCopyGetsOneDeadlineForTheWholeHandOver) {
    // Each answer comes just inside the single-answer timeout; four of them would take 7.6 s.
    FakeCopy copy(Socket(), [](const Frame& f, const std::function<void(const Frame&)>& reply) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1900));
        SelfParenting(f, reply);
    });
    const testsupport::ScriptRun run = [&] {
        return testsupport::RunPelmoraScript(dir_, "state\n");
    }();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(run.states.empty()) << "past the deadline the new copy starts on its own";
}

TEST_F(LyingPeerTest, ASenderWaitsForACopyThatIsAliveButBusy) {
    // The copy takes the message, then answers no ping for five seconds (saving a large
    // settings file as it closes), then reports the message handled.
    FakeCopy copy(Socket(), [](const Frame& f, const std::function<void(const Frame&)>& reply) {
        if (f.kind == Kind::Find) reply(linkframe::Make(Kind::Found, 1));
        if (f.kind == Kind::Send) {
            reply(linkframe::Make(Kind::Accepted));
            std::this_thread::sleep_for(std::chrono::seconds(5));
            Frame done = linkframe::Make(Kind::Result);
            done.flag = static_cast<std::uint8_t>(linkframe::SendStatus::Delivered);
            reply(done);
        }
    });
    EXPECT_EQ(Sh(std::string("'" PELMORA_SEND_PATH "' 1023 >/dev/null 2>&1")), 0);
}

TEST_F(LyingPeerTest, IdleConnectionsNeverLockASenderOut) {
    // A real running copy, asked only once its loop runs (its first step has printed the
    // state): while it is still starting it has no window to find, which is another matter.
    const fs::path side = dir_ / "first";
    fs::create_directories(side);
    testsupport::WriteWhole(side / "script.txt", "state\nsleep 60000\n");
    const pid_t first =
        testsupport::StartIn(side, {PELMORA_SCRIPT_PATH, (side / "script.txt").string()},
                             {"XDG_CONFIG_HOME=" + (dir_ / "config").string(),
                              "XDG_RUNTIME_DIR=" + (dir_ / "run").string()});
    ASSERT_GT(first, 0);
    const bool running = testsupport::WaitFor(
        [&] {
            return testsupport::ReadWhole(side / "out.txt").find("Lesson=") != std::string::npos;
        },
        60000);
    if (!running) kill(first, SIGKILL);
    ASSERT_TRUE(running) << testsupport::ReadWhole(side / "err.txt");
    // More silent connections than it serves at once.
    std::vector<int> idle;
    for (int i = 0; i < 12; ++i) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", Socket().c_str());
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << i;
        idle.push_back(fd);
    }
    EXPECT_EQ(Sh(std::string("'" PELMORA_SEND_PATH "' 1023 >/dev/null 2>&1")), 0);
    for (int fd : idle) close(fd);
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
}

}  // namespace
