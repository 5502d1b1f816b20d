// The one rule for the user's folders (XDG variable, then HOME, then the password entry, never a
// shared folder) and the private folder made and checked for the link and the compose cache.
#include "platform/user_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The kind picks what goes below home: .config, .cache or .local/state. An empty or relative value
// counts as unset at each step, so Config with "relative", /home/u and /pw gives /home/u/.config,
// and with a relative home as well it would go on to /pw.
TEST(UserFolders, TheRuleTakesTheVariableThenHomeThenThePasswordEntry) {
    struct Case {
        UserFolder kind;
        const char* xdg;
        const char* home;
        const char* passwdHome;
        const char* expected;
    };
    const Case cases[] = {
        {UserFolder::Config, "/x/cfg", "/home/u", "/pw", "/x/cfg"},
        {UserFolder::Config, nullptr, "/home/u", "/pw", "/home/u/.config"},
        {UserFolder::Config, "", "/home/u", "/pw", "/home/u/.config"},
        {UserFolder::Config, "relative", "/home/u", "/pw", "/home/u/.config"},
        {UserFolder::Cache, nullptr, "/home/u", nullptr, "/home/u/.cache"},
        {UserFolder::State, nullptr, "/home/u", nullptr, "/home/u/.local/state"},
        {UserFolder::Config, nullptr, nullptr, "/pw", "/pw/.config"},
        {UserFolder::Config, nullptr, "relative", "/pw", "/pw/.config"},
        {UserFolder::State, nullptr, "", "/pw", "/pw/.local/state"},
        // No home known at all: no folder, not a shared one such as /tmp.
        {UserFolder::Config, nullptr, nullptr, nullptr, ""},
        {UserFolder::Cache, "", "", "", ""},
        {UserFolder::State, nullptr, "relative", "relative", ""},
        // The runtime folder is the variable's alone.
        {UserFolder::Runtime, "/run/user/1", "/home/u", "/pw", "/run/user/1"},
        {UserFolder::Runtime, nullptr, "/home/u", "/pw", ""},
    };
    for (const Case& c : cases) {
        // The message prints a missing argument as a word, so a failing row shows whether a
        // variable was unset or merely empty.
        EXPECT_EQ(UserFolderFrom(c.kind, c.xdg, c.home, c.passwdHome), c.expected)
            << static_cast<int>(c.kind) << " xdg=" << (c.xdg ? c.xdg : "unset")
            << " home=" << (c.home ? c.home : "unset")
            << " passwd=" << (c.passwdHome ? c.passwdHome : "none");
    }
}

TEST(UserFolders, TheProgramsFolderIsBelowTheUsersOne) {
    // ProgramFolder is given no values, so the variable has to be in the real environment; the 1
    // overwrites one already there. It is unset again so that later tests don't see it.
    setenv("XDG_CACHE_HOME", "/somewhere/cache", 1);
    EXPECT_EQ(ProgramFolder(UserFolder::Cache), "/somewhere/cache/pelmora");
    unsetenv("XDG_CACHE_HOME");
}

class PrivateFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's in place, so this must be a writable array
        // and is copied to root_ only afterwards.
        char pattern[] = "/tmp/pelmora-private-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    // Uses lstat, so a link reports its own mode and not its target's. The mask drops the file
    // type: a folder's 040700 comes out as 0700. A path that can't be read gives 0, which matches
    // no mode expected here.
    static unsigned Mode(const std::string& path) {
        struct stat st {};
        return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    std::string root_;
};

TEST_F(PrivateFolderTest, MadeForThisUserAloneAndLooseModesOfItsOwnTightened) {
    const std::string made = root_ + "/made";
    ASSERT_TRUE(MakePrivateFolder(made));
    EXPECT_EQ(Mode(made), 0700u);
    // Loosened on purpose: the next call finds the folder already there and must both accept it
    // and bring it back to 0700.
    ASSERT_EQ(chmod(made.c_str(), 0755), 0);
    ASSERT_TRUE(MakePrivateFolder(made));
    EXPECT_EQ(Mode(made), 0700u);
    EXPECT_FALSE(MakePrivateFolder(root_ + "/missing/below")) << "one level only";
}

TEST_F(PrivateFolderTest, APlantedLinkOrFileIsNotUsed) {
    const std::string target = root_ + "/elsewhere";
    std::filesystem::create_directory(target);
    const std::string link = root_ + "/link";
    // The link leads to a real folder of the same user, so a check that followed it would find
    // nothing wrong. Only looking at the link itself can refuse it.
    std::filesystem::create_directory_symlink(target, link);
    EXPECT_FALSE(MakePrivateFolder(link));
    const std::string dangling = root_ + "/dangling";
    ASSERT_EQ(symlink("/nowhere", dangling.c_str()), 0);
    EXPECT_FALSE(MakePrivateFolder(dangling));
    const std::string file = root_ + "/file";
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_FALSE(MakePrivateFolder(file));
}

TEST_F(PrivateFolderTest, AFolderOfAnotherUserIsNotUsed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a folder of another user";
    const std::string planted = root_ + "/planted";
    // The mode is already 0700, which leaves the owner as the only reason to refuse the folder.
    ASSERT_EQ(mkdir(planted.c_str(), 0700), 0);
    ASSERT_EQ(chown(planted.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(MakePrivateFolder(planted));
}

TEST_F(PrivateFolderTest, MakeFoldersMakesTheWholePathPrivately) {
    const std::string deep = root_ + "/a/b/c";
    ASSERT_TRUE(MakeFolders(deep));
    // The levels in between must be private too, not just the last one.
    for (const std::string& dir : {root_ + "/a", root_ + "/a/b", deep}) EXPECT_EQ(Mode(dir), 0700u);
    const std::string file = root_ + "/a/file";
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // A plain file is refused both as the last part of the path and as a parent of it.
    EXPECT_FALSE(MakeFolders(file));
    EXPECT_FALSE(MakeFolders(file + "/below"));
}

}  // namespace
