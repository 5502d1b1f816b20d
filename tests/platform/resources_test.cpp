// The resource table: files embedded by the CMake function, tables registered from C++, and
// the lookups by type and id.
#include <cstring>
#include <fstream>
#include <sstream>

#include "tests/platform/platform_fixture.h"

namespace {

std::string FileBytes(const char* relative) {
    std::ifstream in(std::string(PELMORA_SOURCE_DIR) + "/tests/platform/" + relative,
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Resources, EmbeddedFilesKeepEveryByte) {
    struct Case {
        WORD id;
        const char* file;
    };
    for (const Case& c : {Case{7, "data/sample.txt"}, Case{8, "data/empty.txt"},
                          Case{9, "data/sample.txt"} /* generated as a copy at build time */}) {
        HMODULE self = GetModuleHandleW(nullptr);
        HRSRC r = FindResourceW(self, MAKEINTRESOURCEW(c.id), RT_RCDATA);
        ASSERT_NE(r, nullptr) << c.file;
        const std::string want = FileBytes(c.file);
        ASSERT_EQ(SizeofResource(self, r), want.size()) << c.file;
        const void* bytes = LockResource(LoadResource(self, r));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::memcmp(bytes, want.data(), want.size()), 0) << c.file;
    }
}

TEST(Resources, LookupIsByTypeAndId) {
    static const char a[] = "first";
    static const char b[] = "second";
    static const ResourceEntry table[] = {{10, 500, a, sizeof a}, {2, 500, b, sizeof b}};
    RegisterResources(table, 2);
    HRSRC r = FindResourceW(nullptr, MAKEINTRESOURCEW(500), RT_RCDATA);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(static_cast<const char*>(LockResource(LoadResource(nullptr, r))), "first");
    r = FindResourceW(nullptr, MAKEINTRESOURCEW(500), RT_BITMAP);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, r), sizeof b);
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(501), RT_RCDATA), nullptr);
    EXPECT_EQ(FindResourceW(nullptr, u"named", RT_RCDATA), nullptr);
    // "#N" names the number N, for the name and for the type.
    ASSERT_NE(FindResourceW(nullptr, u"#500", u"#10"), nullptr);
    EXPECT_EQ(FindResourceW(nullptr, u"#500", u"#10"),
              FindResourceW(nullptr, MAKEINTRESOURCEW(500), RT_RCDATA));
    for (const char16_t* bad : {u"#", u"#5x0", u"#70000", u"500"}) {
        EXPECT_EQ(FindResourceW(nullptr, bad, RT_RCDATA), nullptr);
    }
    // A later registration of the same type and id replaces the earlier one.
    static const ResourceEntry replacement{10, 500, b, sizeof b};
    RegisterResources(&replacement, 1);
    r = FindResourceW(nullptr, MAKEINTRESOURCEW(500), RT_RCDATA);
    EXPECT_STREQ(static_cast<const char*>(LockResource(LoadResource(nullptr, r))), "second");
    EXPECT_TRUE(UnregisterResource(10, 500));
    EXPECT_TRUE(UnregisterResource(2, 500));
    EXPECT_FALSE(UnregisterResource(2, 500));
}

TEST(Resources, IconsFromTheTableAndTheSystem) {
    static const char ico[] = "icon bytes";
    static const ResourceEntry entry{14, 101, ico, sizeof ico};
    RegisterResources(&entry, 1);
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->size, sizeof ico);
    // Shared, as a window class keeps it: a second load is the same handle, and destroying it
    // leaves it whole for whoever else holds it.
    EXPECT_EQ(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101)), icon);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(icon->data, ico);
    EXPECT_EQ(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101)), icon);
    // The entry registered anew (other bytes) is another icon.
    static const char other[] = "other icon";
    static const ResourceEntry replaced{14, 101, other, sizeof other};
    RegisterResources(&replaced, 1);
    HICON second = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, icon);
    EXPECT_EQ(second->data, other);
    EXPECT_EQ(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(102)), nullptr);
    EXPECT_NE(LoadIconW(nullptr, IDI_EXCLAMATION), nullptr);
    UnregisterResource(14, 101);
}

}  // namespace
