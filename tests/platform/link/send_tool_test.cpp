// pelmora-send against a running copy: what reaches the copy and the exit status.
#include "tests/platform/link/link_fixture.h"

namespace {

struct SendCase {
    std::vector<std::string> args;
    // 0 when the message was delivered, 1 when no copy runs, 2 for arguments that cannot be read,
    // 3 for a message the link refuses.
    int exitCode;
    const char* copyPrints;  // the copy's next line, or null when nothing reaches it
};

class SendTool : public LinkTest, public testing::WithParamInterface<SendCase> {};

TEST_P(SendTool, ExitStatusTellsWhatHappened) {
    const SendCase& c = GetParam();
    ChildProcess server;
    StartServer(&server, "main");
    ChildProcess send;
    ASSERT_TRUE(send.Start(PELMORA_SEND_PATH, c.args));
    EXPECT_EQ(send.Wait(), c.exitCode);
    if (c.copyPrints) {
        EXPECT_EQ(server.ReadLine(), c.copyPrints);
    }

    // A barrier: nothing else reached the copy before this.
    ChildProcess barrier;
    ASSERT_TRUE(barrier.Start(PELMORA_SEND_PATH, {"command", "107"}));
    EXPECT_EQ(barrier.Wait(), 0);
    EXPECT_EQ(server.ReadLine(), "command 107");
}

// 0x111 and 273 are both WM_COMMAND, and 0x6b is 107. 16 and 40005 are well-formed numbers that
// the link refuses, hence 3; signs, spaces, a bare 0x, a missing command number and a fourth
// number are argument errors, hence 2. The word close is not accepted as a name for 1023 either.
INSTANTIATE_TEST_SUITE_P(
    Args, SendTool,
    testing::Values(SendCase{{"command", "119"}, 0, "command 119"},
                    SendCase{{"0x111", "119"}, 0, "command 119"},
                    SendCase{{"273", "107", "0"}, 0, "command 107"},
                    SendCase{{"command", "40005"}, 3, nullptr}, SendCase{{"16"}, 3, nullptr},
                    SendCase{{"1023", "1"}, 3, nullptr}, SendCase{{}, 2, nullptr},
                    SendCase{{"command"}, 2, nullptr}, SendCase{{"close"}, 2, nullptr},
                    SendCase{{"-5"}, 2, nullptr}, SendCase{{"+119"}, 2, nullptr},
                    SendCase{{" 1023"}, 2, nullptr}, SendCase{{"1023 "}, 2, nullptr},
                    SendCase{{"0x"}, 2, nullptr}, SendCase{{"command", "0x6b"}, 0, "command 107"},
                    // Leading zeros are decimal, never octal: 0167 is 167, not 119.
                    SendCase{{"command", "0167"}, 3, nullptr},
                    SendCase{{"command", "00119"}, 0, "command 119"},
                    SendCase{{"1023", "0", "0", "0"}, 2, nullptr}));

TEST_F(LinkTest, SendToolClosesTheCopyWithItsSettingsSaved) {
    ChildProcess server;
    StartServer(&server, "main");
    ChildProcess send;
    ASSERT_TRUE(send.Start(PELMORA_SEND_PATH, {"1023"}));
    EXPECT_EQ(send.Wait(), 0);
    // Checked before the copy is waited for, so the settings must be on disk by the time the tool
    // exits.
    EXPECT_TRUE(std::filesystem::exists(root_ + "/config/pelmora/registry.reg"));
    EXPECT_EQ(server.ReadLine(), "close");
    EXPECT_EQ(server.Wait(), 0);

    // The first copy has been waited for, so nothing serves the link any longer and the same
    // message now ends in status 1.
    ChildProcess again;
    ASSERT_TRUE(again.Start(PELMORA_SEND_PATH, {"1023"}));
    EXPECT_EQ(again.Wait(), 1) << "no copy runs any more";
}

}  // namespace
