// Frames of the link: every kind survives encoding, and malformed bytes are refused before
// anything is read from them.
#include <gtest/gtest.h>

#include "platform/link.h"
#include "platform/messages.h"
#include "platform/services/internal/frame.h"
#include "shell/link_messages.h"

namespace {

using linkframe::Decode;
using linkframe::Decoded;
using linkframe::Frame;
using linkframe::Kind;

// The window number has four different bytes, so a swapped or dropped byte shows up. Kinds without
// a case below keep just that number.
Frame Sample(Kind k) {
    Frame f = linkframe::Make(k, 0x01020304);
    switch (k) {
        case Kind::Find:
            f.hasClass = true;
            f.className = u"Pelmora (Vowels)";
            f.hasTitle = false;
            break;
        case Kind::Send:
            f.message = WM_COMMAND;
            // All 64 bits set, beside a negative lParam: a wParam cut to 32 bits or an lParam
            // widened without its sign would come back different.
            f.wParam = 0xFFFFFFFFFFFFFFFFull;
            f.lParam = -2;
            break;
        case Kind::Result:
            f.flag = 1;
            f.result = -123456789012345;
            break;
        case Kind::ParentIs:
        case Kind::Done:
            f.flag = 1;
            break;
        default:
            break;
    }
    return f;
}

TEST(LinkFrame, EveryKindRoundTrips) {
    // out is new for each kind, so fields that its payload does not carry must still equal the
    // sample's defaults. The prefix loop starts at 0 bytes, which also means a frame still
    // arriving.
    for (int k = 1; k <= 13; ++k) {
        Frame in = Sample(static_cast<Kind>(k));
        std::vector<std::uint8_t> bytes = linkframe::Encode(in);
        Frame out;
        std::size_t used = 0;
        ASSERT_EQ(Decode(bytes.data(), bytes.size(), &out, &used), Decoded::Frame) << "kind " << k;
        EXPECT_EQ(used, bytes.size());
        EXPECT_EQ(out.kind, in.kind);
        // The kinds whose window number must come back. For the others the number in the sample is
        // not compared.
        bool hasWindow = k == 2 || k == 3 || k == 7 || k == 8 || k == 9 || k == 10;
        if (hasWindow) {
            EXPECT_EQ(out.window, in.window) << "kind " << k;
        }
        EXPECT_EQ(out.hasClass, in.hasClass);
        EXPECT_EQ(out.className, in.className);
        EXPECT_EQ(out.hasTitle, in.hasTitle);
        EXPECT_EQ(out.message, in.message);
        EXPECT_EQ(out.wParam, in.wParam);
        EXPECT_EQ(out.lParam, in.lParam);
        EXPECT_EQ(out.result, in.result);
        EXPECT_EQ(out.flag, in.flag);

        // Every shorter prefix is a frame still arriving.
        for (std::size_t n = 0; n < bytes.size(); ++n)
            EXPECT_EQ(Decode(bytes.data(), n, &out, &used), Decoded::NeedMore)
                << "kind " << k << ", " << n << " bytes";
    }
}

// Decode stops after one frame even when more bytes follow. used is the length of the first, so
// moving the pointer on by it lands on the second header.
TEST(LinkFrame, FramesBackToBackDecodeInOrder) {
    std::vector<std::uint8_t> bytes = linkframe::Encode(linkframe::Make(Kind::Ping));
    std::vector<std::uint8_t> second = linkframe::Encode(Sample(Kind::Find));
    bytes.insert(bytes.end(), second.begin(), second.end());
    Frame f;
    std::size_t used = 0;
    ASSERT_EQ(Decode(bytes.data(), bytes.size(), &f, &used), Decoded::Frame);
    EXPECT_EQ(f.kind, Kind::Ping);
    ASSERT_EQ(Decode(bytes.data() + used, bytes.size() - used, &f, &used), Decoded::Frame);
    EXPECT_EQ(f.kind, Kind::Find);
    EXPECT_EQ(f.className, u"Pelmora (Vowels)");
}

// Encode shortens the title so that the frame still decodes. Decode itself does not cut: a name
// length over the limit makes it answer Bad, as below.
TEST(LinkFrame, LongNamesAreCutToTheLimit) {
    Frame in = linkframe::Make(Kind::Find);
    in.hasTitle = true;
    in.title.assign(1000, u'x');
    std::vector<std::uint8_t> bytes = linkframe::Encode(in);
    Frame out;
    std::size_t used = 0;
    ASSERT_EQ(Decode(bytes.data(), bytes.size(), &out, &used), Decoded::Frame);
    EXPECT_EQ(out.title.size(), linkframe::kMaxNameUnits);
}

// Builds a frame by hand, broken ones included: four fixed bytes, the kind, the reserved byte and
// the payload length, low byte first. A 25-byte payload gives 25, 0 as its length.
std::vector<std::uint8_t> Raw(std::uint8_t kind, std::vector<std::uint8_t> payload,
                              std::uint8_t reserved = 0) {
    std::vector<std::uint8_t> b = {0x50,
                                   0x4C,
                                   0x4B,
                                   0x31,
                                   kind,
                                   reserved,
                                   static_cast<std::uint8_t>(payload.size()),
                                   static_cast<std::uint8_t>(payload.size() >> 8)};
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

struct BadCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
};

TEST(LinkFrame, MalformedFramesAreRefused) {
    // The header claims 0xFFFF = 65535 payload bytes and none follow. The answer must be Bad, not
    // NeedMore, or a receiver would go on collecting bytes for it.
    std::vector<std::uint8_t> overlong = Raw(1, {});
    overlong[6] = 0xFF;
    overlong[7] = 0xFF;
    // A send carries a window, a message and two 64-bit values, 4 + 4 + 8 + 8 = 24 bytes, so 23
    // and 25 are both refused. In the find cases the first two bytes are a name length, low byte
    // first: 1, 1 is 257 units, and 2, 0 promises two units where one follows.
    const BadCase cases[] = {
        {"wrong magic", {0x50, 0x4C, 0x4B, 0x32, 12, 0, 0, 0}},
        {"junk, refused from its first byte", {'G'}},
        {"kind 0", Raw(0, {})},
        {"kind 14", Raw(14, {})},
        {"reserved byte set", Raw(12, {}, 1)},
        {"payload over the limit", overlong},
        {"ping with a payload", Raw(12, {0})},
        {"send too short", Raw(3, std::vector<std::uint8_t>(23))},
        {"send too long", Raw(3, std::vector<std::uint8_t>(25))},
        {"find shorter than its lengths", Raw(1, {2, 0, 0, 0, 'a', 0})},
        {"find longer than its lengths", Raw(1, {0, 0, 0, 0, 'a', 0})},
        {"find name over the limit", Raw(1, {1, 1, 0xFF, 0xFF})},
        {"find without its lengths", Raw(1, {0, 0})},
        {"find with a zero unit", Raw(1, {1, 0, 0xFF, 0xFF, 0, 0})},
        {"result of unknown status", Raw(5, {3, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"parent flag 2", Raw(9, {2, 0, 0, 0, 0})},
        {"done flag 7", Raw(11, {7})},
    };
    for (const BadCase& c : cases) {
        Frame f;
        std::size_t used = 0;
        EXPECT_EQ(Decode(c.bytes.data(), c.bytes.size(), &f, &used), Decoded::Bad) << c.what;
    }
}

TEST(LinkFrame, OnlyTheProgramsOwnMessagesAreAllowed) {
    struct Case {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        bool allowed;
    };
    // wParam is compared whole: 0x10000 | 119 has the same low word as the allowed 119 and is
    // still refused. An lParam other than 0 refuses even an allowed pair.
    const Case cases[] = {
        {WM_COMMAND, 107, 0, true},
        {WM_COMMAND, 119, 0, true},
        {1023, 0, 0, true},
        {WM_COMMAND, 119, 5, false},
        {WM_COMMAND, 108, 0, false},
        {WM_COMMAND, 40005, 0, false},
        {WM_COMMAND, 0x10000 | 119, 0, false},
        {1023, 0, 1, false},
        {1023, 7, 0, false},
        {WM_CLOSE, 0, 0, false},
        {WM_DESTROY, 0, 0, false},
        {WM_USER, 0, 0, false},
    };
    // The list belongs to the process and another test replaces it, so it is set here and not
    // taken from an earlier test.
    AllowLinkMessages();
    for (const Case& c : cases)
        EXPECT_EQ(LinkAllowsMessage(c.msg, c.wParam, c.lParam), c.allowed)
            << "message " << c.msg << " wParam " << c.wParam << " lParam " << c.lParam;
}

// The link holds no list of its own: it refuses everything until the program hands one in, and
// then exactly what was handed in.
TEST(LinkFrame, TheAllowedListIsTheOneHandedIn) {
    LinkSetAllowedMessages(nullptr, 0);
    EXPECT_FALSE(LinkAllowsMessage(WM_COMMAND, 119, 0)) << "no list: nothing passes";
    EXPECT_FALSE(LinkAllowsMessage(1023, 0, 0)) << "no list: nothing passes";
    const LinkMessage other[] = {{WM_USER, 5}};
    LinkSetAllowedMessages(other, 1);
    EXPECT_TRUE(LinkAllowsMessage(WM_USER, 5, 0));
    EXPECT_FALSE(LinkAllowsMessage(WM_USER, 5, 1)) << "lParam must be 0";
    EXPECT_FALSE(LinkAllowsMessage(WM_COMMAND, 119, 0)) << "a new list replaces the old one";
    // Puts the program's list back, so tests that run later in this process do not meet the
    // one-entry list.
    AllowLinkMessages();
    EXPECT_TRUE(LinkAllowsMessage(WM_COMMAND, 119, 0));
}

}  // namespace
