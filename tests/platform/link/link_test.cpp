// The link between two processes: the single-instance hand-over as start-up performs it,
// message 1023, the message filter, hostile clients, a hung copy, a dead copy's socket and
// two copies starting at once.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/messages.h"
#include "platform/services/internal/frame.h"
#include "platform/window.h"
#include "tests/platform/link/link_fixture.h"

namespace {

// Serves as both window class and title, and must equal the test server's kName, or no lookup here
// finds its window.
constexpr char16_t kName[] = u"Pelmora (Vowels)";

// Start-up's hand-over to a running copy, step by step.
void HandOver(HWND running) {
    HWND foreground = GetForegroundWindow();
    // Climbs from the window in front to its outermost owner. With the main window in front both
    // are running, so 119 goes out and nothing is raised; with its dialog in front only topmost is
    // running, so neither happens; with another program in front running is raised without 119.
    HWND topmost = foreground;
    while (HWND parent = topmost ? GetParent(topmost) : nullptr) topmost = parent;
    if (running == foreground) SendMessageW(running, WM_COMMAND, 119, 0);
    if (running != topmost) SetForegroundWindow(running);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct HandOverCase {
    // Passed to the test server and also used as the test's name suffix, so it may hold only
    // letters, digits and underscores.
    const char* mode;
    bool opensChooseSection;
    const char* foregroundAfter;  // "main" or "dialog"
};

class LinkHandOver : public LinkTest, public testing::WithParamInterface<HandOverCase> {};

TEST_P(LinkHandOver, FollowsTheSingleInstanceRule) {
    const HandOverCase& c = GetParam();
    ChildProcess server;
    StartServer(&server, c.mode);

    HWND running = FindWindowW(kName, kName);
    ASSERT_NE(running, nullptr);
    EXPECT_TRUE(LinkIsRemote(running));
    EXPECT_TRUE(IsWindow(running));
    EXPECT_EQ(GetParent(running), nullptr);
    HandOver(running);

    // Command 107 goes last: whatever the hand-over delivered is printed before it.
    EXPECT_EQ(SendMessageW(running, WM_COMMAND, 107, 0), 0);
    // Output is read in order. When no 119 is expected, the first line must already be command
    // 107, which shows that none was delivered.
    if (c.opensChooseSection) {
        EXPECT_EQ(server.ReadLine(), "command 119");
    }
    EXPECT_EQ(server.ReadLine(), "command 107");

    HWND foreground = GetForegroundWindow();
    ASSERT_NE(foreground, nullptr);
    if (std::strcmp(c.foregroundAfter, "main") == 0) {
        EXPECT_EQ(foreground, running);
    } else {
        EXPECT_NE(foreground, running);
        EXPECT_EQ(GetParent(foreground), running);
    }

    // 1023 returns once the copy has saved its settings.
    SendMessageW(running, 1023, 0, 0);
    EXPECT_NE(ReadText(root_ + "/config/pelmora/registry.reg").find("\"Saved\"=dword:00000001"),
              std::string::npos);
    EXPECT_EQ(server.ReadLine(), "close");
    // Waiting for the exit comes before the socket check, so the server's own cleanup has finished
    // when the file is looked for.
    EXPECT_EQ(server.Wait(), 0);
    EXPECT_FALSE(std::filesystem::exists(root_ + "/run/pelmora/link.sock"))
        << "the copy removes its socket";
    EXPECT_FALSE(IsWindow(running));
}

INSTANTIATE_TEST_SUITE_P(Foreground, LinkHandOver,
                         testing::Values(HandOverCase{"main", true, "main"},
                                         HandOverCase{"dialog", false, "dialog"},
                                         HandOverCase{"other", false, "main"}),
                         [](const testing::TestParamInfo<HandOverCase>& info) {
                             return info.param.mode;
                         });

TEST_F(LinkTest, WithNoRunningCopyNothingIsFoundAndASenderClaimsNothing) {
    EXPECT_EQ(FindWindowW(kName, kName), nullptr);
    EXPECT_FALSE(LinkIsServing());
    EXPECT_FALSE(std::filesystem::exists(root_ + "/run/pelmora/link.sock"));
    // The fixture makes only the run folder, so the calls above created pelmora inside it, and it
    // must be open to its owner alone. The mask leaves out mode bits beyond 0777.
    EXPECT_EQ(
        std::filesystem::status(root_ + "/run/pelmora").permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_all);
}

TEST_F(LinkTest, OnlyTheAcceptedMessagesPass) {
    ChildProcess server;
    StartServer(&server, "main");
    HWND running = FindWindowW(kName, kName);
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(FindWindowW(u"Other class", kName), nullptr);
    EXPECT_EQ(FindWindowW(kName, u"Other title"), nullptr);
    EXPECT_EQ(FindWindowW(nullptr, kName), running);

    struct Case {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    // 0x10077 is 119 (0x77) with a higher bit set, so matching the low word alone would let it
    // through. The other entries pair an accepted message with a wrong parameter, or are not
    // accepted at all.
    const Case refused[] = {{WM_CLOSE, 0, 0},
                            {WM_DESTROY, 0, 0},
                            {WM_COMMAND, 40005, 0},
                            {WM_COMMAND, 119, 1234},
                            {WM_COMMAND, 0x10077, 0},
                            {1023, 1, 0},
                            {1023, 0, 1},
                            {1022, 0, 0}};
    for (const Case& c : refused) {
        LRESULT r = 99;
        EXPECT_EQ(LinkSendMessage(running, c.msg, c.wParam, c.lParam, &r), LinkSendResult::Refused)
            << "message " << c.msg << " wParam " << c.wParam;
    }

    // The running copy refuses them too when a client skips its own check.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string path = LinkSocketPath();
    std::strcpy(addr.sun_path, path.c_str());
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // One request, one reply on the same connection. If the server closed it or recv failed, zero
    // bytes are decoded, which gives NeedMore and fails the check.
    auto exchange = [fd](const linkframe::Frame& f) {
        std::vector<std::uint8_t> bytes = linkframe::Encode(f);
        EXPECT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
        std::uint8_t buf[64];
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        linkframe::Frame reply;
        std::size_t used = 0;
        EXPECT_EQ(linkframe::Decode(buf, n > 0 ? static_cast<std::size_t>(n) : 0, &reply, &used),
                  linkframe::Decoded::Frame);
        return reply;
    };
    linkframe::Frame find = linkframe::Make(linkframe::Kind::Find);
    find.hasClass = find.hasTitle = true;
    find.className = find.title = kName;
    linkframe::Frame found = exchange(find);
    ASSERT_EQ(found.kind, linkframe::Kind::Found);
    for (const Case& c : refused) {
        linkframe::Frame req = linkframe::Make(linkframe::Kind::Send, found.window);
        req.message = c.msg;
        req.wParam = c.wParam;
        req.lParam = c.lParam;
        // A refused message is answered with a status and the connection stays open, unlike
        // malformed bytes, which end it. That lets the whole list go through one socket.
        linkframe::Frame reply = exchange(req);
        EXPECT_EQ(reply.kind, linkframe::Kind::Result);
        EXPECT_EQ(reply.flag, static_cast<std::uint8_t>(linkframe::SendStatus::Refused))
            << "message " << c.msg;
    }
    // Message and wParam are allowed here, so the window number is the only reason left to refuse,
    // and the status must tell the two reasons apart.
    linkframe::Frame unknown = linkframe::Make(linkframe::Kind::Send, found.window + 100);
    unknown.message = WM_COMMAND;
    unknown.wParam = 119;
    EXPECT_EQ(exchange(unknown).flag, static_cast<std::uint8_t>(linkframe::SendStatus::NoWindow));
    close(fd);

    // The server prints each command it receives, so a leaked 40005 would have come out as the
    // first line instead; a leaked close or destroy would have ended the window.
    EXPECT_EQ(SendMessageW(running, WM_COMMAND, 107, 0), 0);
    EXPECT_EQ(server.ReadLine(), "command 107") << "nothing refused reached the window";
}

// Bytes a hostile or broken client might send; each gets its connection dropped.
struct BadClientCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
};

// Writes a header that claims length payload bytes without adding them: 0xFFFF becomes FF FF, 4
// becomes 04 00. The server has to judge these cases on the 8 header bytes alone.
std::vector<std::uint8_t> Header(std::uint8_t kind, std::uint16_t length) {
    return {0x50,
            0x4C,
            0x4B,
            0x31,
            kind,
            0,
            static_cast<std::uint8_t>(length),
            static_cast<std::uint8_t>(length >> 8)};
}

class LinkBadClient : public LinkTest, public testing::WithParamInterface<BadClientCase> {};

TEST_P(LinkBadClient, IsDroppedAndTheCopyServesOn) {
    ChildProcess server;
    StartServer(&server, "main");
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, LinkSocketPath().c_str());
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const auto& bytes = GetParam().bytes;
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    std::uint8_t buf[16];
    EXPECT_EQ(recv(fd, buf, sizeof buf, 0), 0) << "the copy closes the connection";
    close(fd);

    HWND running = FindWindowW(kName, kName);
    ASSERT_NE(running, nullptr);
    SendMessageW(running, WM_COMMAND, 107, 0);
    EXPECT_EQ(server.ReadLine(), "command 107");
}

// oversized and wrong_length send no payload, so a server that waited for it would never close.
// Kind 13 is within the range of known kinds, unlike 99, but does not count as a request.
INSTANTIATE_TEST_SUITE_P(Frames, LinkBadClient,
                         testing::Values(BadClientCase{"text", {'h', 'e', 'l', 'l', 'o', '\n'}},
                                         BadClientCase{"unknown_kind", Header(99, 0)},
                                         BadClientCase{"oversized", Header(1, 0xFFFF)},
                                         BadClientCase{"wrong_length", Header(6, 4)},
                                         BadClientCase{"a_reply_as_a_request", Header(13, 0)}),
                         [](const testing::TestParamInfo<BadClientCase>& info) {
                             return info.param.what;
                         });

TEST_F(LinkTest, ASentMessageWaitsAsLongAsTheCopyIsAlive) {
    ChildProcess server;
    StartServer(&server, "modal");
    HWND running = FindWindowW(kName, kName);
    ASSERT_NE(running, nullptr);

    // The child sends 119, which keeps the copy in a nested loop until 107 comes; the child
    // must still be waiting well past the timeout, kept going by the copy's pongs.
    pid_t child = fork();
    if (child == 0) {
        // Drops the link inherited through fork, then looks the window up again. Sharing the
        // parent's connection would let the two processes take each other's replies.
        LinkShutdown();
        HWND w = FindWindowW(kName, kName);
        LRESULT r = 0;
        _exit(w && LinkSendMessage(w, WM_COMMAND, 119, 0, &r) == LinkSendResult::Delivered ? 0 : 1);
    }
    EXPECT_EQ(server.ReadLine(), "command 119");
    // The line read above means the server is in its handler for 119, so the child is already
    // blocked. The pause is twice the limit plus 500 ms, turned into microseconds.
    usleep((kLinkTimeoutMs * 2 + 500) * 1000);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "the sender gave up on a copy that was alive";
    // 107 ends the nested loop, the handler of 119 returns, and only then does the child get its
    // answer and exit with 0.
    EXPECT_EQ(SendMessageW(running, WM_COMMAND, 107, 0), 0);
    EXPECT_EQ(server.ReadLine(), "command 107");
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(LinkTest, AHungCopyTimesOutAndTheNewCopyStartsOnItsOwn) {
    ChildProcess hung;
    StartServer(&hung, "main");
    // A stopped process keeps its listening socket, so connecting can still work while no answer
    // comes; the lookup must end by its time limit.
    hung.Signal(SIGSTOP);

    EXPECT_EQ(FindWindowW(kName, kName), nullptr);
    ChildProcess second;
    // "ready alone" means it runs without serving: the socket still belongs to the stopped copy.
    // That is why the lookup after SIGCONT reaches hung and not second.
    StartServer(&second, "main", "ready alone");

    hung.Signal(SIGCONT);
    HWND running = FindWindowW(kName, kName);
    ASSERT_NE(running, nullptr) << "the first copy answers again once it runs";
    SendMessageW(running, WM_COMMAND, 107, 0);
    EXPECT_EQ(hung.ReadLine(), "command 107");
}

TEST_F(LinkTest, ADeadCopysSocketIsReplaced) {
    {
        ChildProcess dead;
        StartServer(&dead, "main");
        // SIGKILL leaves no chance to remove the socket file, which the check below relies on.
        // Wait also clears the pid, so the destructor does not signal a process already collected.
        dead.Signal(SIGKILL);
        dead.Wait();
    }
    ASSERT_TRUE(std::filesystem::exists(root_ + "/run/pelmora/link.sock"));
    // The file is there but nobody listens, so the lookup finds nothing, and the next copy must
    // take the path over to report "ready serving".
    EXPECT_EQ(FindWindowW(kName, kName), nullptr);

    ChildProcess fresh;
    StartServer(&fresh, "main");
    HWND running = FindWindowW(kName, kName);
    ASSERT_NE(running, nullptr);
    SendMessageW(running, WM_COMMAND, 107, 0);
    EXPECT_EQ(fresh.ReadLine(), "command 107");

    // That one dies too; this process notices its connection is gone and finds the next copy.
    fresh.Signal(SIGKILL);
    fresh.Wait();
    ChildProcess third;
    StartServer(&third, "main");
    running = FindWindowW(kName, kName);
    ASSERT_NE(running, nullptr);
    SendMessageW(running, WM_COMMAND, 107, 0);
    EXPECT_EQ(third.ReadLine(), "command 107");
}

TEST_F(LinkTest, OfTwoCopiesStartingTogetherOneRuns) {
    // Which copy wins depends on timing, hence several rounds. The loser must find the winner and
    // exit with 3; running alone or serving as well would both fail.
    for (int round = 0; round < 5; ++round) {
        ChildProcess a, b;
        ASSERT_TRUE(a.Start(LINK_TEST_SERVER_PATH, {"main"}));
        ASSERT_TRUE(b.Start(LINK_TEST_SERVER_PATH, {"main"}));
        std::string la = a.ReadLine(), lb = b.ReadLine();
        const bool aRuns = la == "ready serving";
        EXPECT_EQ(aRuns ? lb : la, "found a running copy") << la << " / " << lb;
        EXPECT_EQ(aRuns ? la : lb, "ready serving") << la << " / " << lb;
        EXPECT_EQ((aRuns ? b : a).Wait(), 3);
        HWND running = FindWindowW(kName, kName);
        ASSERT_NE(running, nullptr);
        SendMessageW(running, 1023, 0, 0);
        EXPECT_EQ((aRuns ? a : b).Wait(), 0);
        LinkShutdown();
    }
}

TEST_F(LinkTest, AnotherUserIsTurnedAway) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    ChildProcess server;
    StartServer(&server, "main");
    // Open the way for the other user, so only the credential check can stop it. (Asking for
    // the path makes the folder private again, so ask first.)
    const std::string path = LinkSocketPath();
    chmod((root_ + "/run/pelmora").c_str(), 0755);
    chmod(path.c_str(), 0777);
    chmod(root_.c_str(), 0755);
    pid_t child = fork();
    if (child == 0) {
        // The group goes first: after setuid gives up root, setgid would no longer be permitted.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, path.c_str());
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) _exit(3);
        linkframe::Frame find = linkframe::Make(linkframe::Kind::Find);
        std::vector<std::uint8_t> bytes = linkframe::Encode(find);
        send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        std::uint8_t buf[16];
        _exit(recv(fd, buf, sizeof buf, 0) <= 0 ? 0 : 1);  // closed or reset: no answer
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: answered, 2: could not switch user, 3: could not connect";
}

TEST_F(LinkTest, AFolderOfAnotherUserIsNotUsed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a folder of another user";
    std::filesystem::create_directories(root_ + "/run/pelmora");
    // Only root can give a folder away. The path must then come back empty, and the lookup finds
    // nothing instead of using the folder.
    ASSERT_EQ(chown((root_ + "/run/pelmora").c_str(), 65534, 65534), 0);
    EXPECT_EQ(LinkSocketPath(), "");
    EXPECT_EQ(FindWindowW(kName, kName), nullptr);
}

// Without a runtime folder the socket lives below the user's own state folder, never in a shared
// one that another user could make first.
TEST_F(LinkTest, WithoutARuntimeFolderTheSocketIsInTheUsersStateFolder) {
    const std::string home = root_ + "/home";
    std::filesystem::create_directories(home);
    const char* savedHome = std::getenv("HOME");
    // Copied, because the pointer from getenv may not survive the setenv calls below.
    const std::string oldHome = savedHome ? savedHome : "";
    unsetenv("XDG_RUNTIME_DIR");
    struct Case {
        const char* state;  // XDG_STATE_HOME, or null for unset
        std::string folder;
    };
    // A relative or empty XDG_STATE_HOME counts as unset, so all three cases give
    // .local/state/pelmora below home. The first call creates it, as only home exists, and the
    // later ones find it in place with mode 0700.
    const Case cases[] = {
        {nullptr, home + "/.local/state/pelmora"},
        {"relative/state", home + "/.local/state/pelmora"},
        {"", home + "/.local/state/pelmora"},
    };
    setenv("HOME", home.c_str(), 1);
    for (const Case& c : cases) {
        if (c.state) {
            setenv("XDG_STATE_HOME", c.state, 1);
        } else {
            unsetenv("XDG_STATE_HOME");
        }
        EXPECT_EQ(LinkSocketPath(), c.folder + "/link.sock") << (c.state ? c.state : "unset");
        struct stat st {};
        ASSERT_EQ(stat(c.folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    setenv("XDG_STATE_HOME", (root_ + "/state").c_str(), 1);
    EXPECT_EQ(LinkSocketPath(), root_ + "/state/pelmora/link.sock");
    unsetenv("XDG_STATE_HOME");
    // The environment is shared by the whole process, and SetUp does not set HOME, so it must be
    // put back here.
    setenv("HOME", oldHome.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root_ + "/run").c_str(), 1);
}

}  // namespace
