// The update request and the maker address: the encoder's table, the request's fixed end, the
// 200-unit limit, and the addresses refused so that a settings file can only name a web page.
#include "dialogs/web_links.h"

#include <gtest/gtest.h>

#include <string>

#include "pelmora_version.h"

namespace {

// Space becomes a plus, while letters, digits, dots and slashes pass unchanged. The other
// characters here become a percent sign and uppercase hex of at least two digits, so U+05D0 gives
// three.
TEST(WebLinksTest, EncoderFollowsItsTable) {
    struct Case {
        std::u16string in;
        std::u16string out;
    } cases[] = {
        {u"a b", u"a+b"},
        {u"v1.83/x", u"v1.83/x"},
        {u"(Vowels)", u"%28Vowels%29"},
        {u"&=?%", u"%26%3D%3F%25"},
        {u"\u05D0", u"%5D0"},  // above 0xFF: more than two digits
        {u"\u00E9", u"%E9"},
        {u"Quillmere/Pelmora (Vowels)", u"Quillmere/Pelmora+%28Vowels%29"},
    };
    for (const Case& c : cases) {
        WCHAR out[64];
        // The return value counts the units written without the terminating zero.
        EXPECT_EQ(EncodeProductIdentifier(c.in.c_str(), out, 64), static_cast<int>(c.out.size()));
        EXPECT_EQ(std::u16string(out), c.out);
    }
    WCHAR small[4];
    // The encoded text needs seven units and a zero, so four cannot hold it. Failure is -1 with an
    // empty string, not a cut-off one.
    EXPECT_EQ(EncodeProductIdentifier(u"(a)", small, 4), -1) << "\"%28a%29\" does not fit";
    EXPECT_EQ(small[0], 0);
}

TEST(WebLinksTest, UpdateRequestEndsTheSameWhateverTheAddress) {
    const std::u16string tail = u"/cgi-bin/upgrade?p=mips/Quillmere/Pelmora+%28Vowels%29&v=" +
                                std::u16string(u"" PELMORA_VERSION);
    // The tail is built from the same macro and would follow a changed version unnoticed, so the
    // version text is pinned here.
    EXPECT_EQ(std::u16string(u"" PELMORA_VERSION), u"1.83f");
    for (const std::u16string maker : {u"https://www.quillmere.example/",
                                       u"https://www.quillmere.example", u"http://h.example//"}) {
        WCHAR request[kWebAddressUnits];
        ASSERT_TRUE(BuildUpdateRequest(maker.c_str(), request));
        std::u16string base = maker;
        while (base.back() == u'/') base.pop_back();
        EXPECT_EQ(std::u16string(request), base + tail);
    }
}

TEST(WebLinksTest, MakerAddressesOtherThanWebPagesAreRefused) {
    // 63 is the fixed end with version "1.83f" (62 units) plus the terminating zero. That leaves
    // 137 units for the address: 8 for the scheme and 129 letters. A version of another length
    // moves this limit.
    const std::u16string longest = u"https://" + std::u16string(200 - 63 - 8, u'a');
    struct Case {
        std::u16string address;
        bool usable;
    } cases[] = {
        {u"https://www.quillmere.example/", true},
        {u"HTTP://mirror.example/path", true},
        {longest, true},  // the request fills its 200 units exactly
        {longest + u"a", false},
        {u"ftp://www.quillmere.example/", false},
        {u"file:///etc/passwd", false},
        {u"/usr/bin/xterm", false},
        {u"-https://x.example", false},
        {u"https://", false},
        {u"https:///etc/passwd", false},
        {u"https://a b.example/", false},
        {u"https://a.example/\n", false},
        {u"https://a.example/\u05D0", false},
        {u"javascript:alert(1)", false},
        {u"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsUsableMakerAddress(c.address.c_str()), c.usable)
            << std::string(c.address.begin(), c.address.end());
    }
    // Null needs its own check because c_str() in the table never yields it.
    EXPECT_FALSE(IsUsableMakerAddress(nullptr));
    EXPECT_TRUE(IsUsableMakerAddress(DefaultMakerAddress()));
    EXPECT_EQ(std::u16string(DefaultMakerAddress()), u"https://www.quillmere.example/");
}

TEST(WebLinksTest, LinkLabelDropsSchemeAndTrailingSlash) {
    WCHAR label[100];
    MakerAddressLabel(u"https://www.quillmere.example/", label, 100);
    EXPECT_EQ(std::u16string(label), u"www.quillmere.example");
    // Only the final slash is dropped; the one before the path stays.
    MakerAddressLabel(u"http://mirror.example/pelmora/", label, 100);
    EXPECT_EQ(std::u16string(label), u"mirror.example/pelmora");
}

}  // namespace
