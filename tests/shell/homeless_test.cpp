// A user with no home folder (HOME unset and no password entry, as for a uid without one): the
// program says so, runs, and saves nothing, least of all into a shared folder such as /tmp.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/script_driver.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadWhole;
using testsupport::WriteWhole;

// The first uid from 60000 up that has no password entry.
uid_t UidWithoutEntry() {
    uid_t uid = 60000;
    while (getpwuid(uid) != nullptr) ++uid;
    return uid;
}

// In the child: a /tmp of its own (an empty tmpfs in a mount namespace of its own), then the
// program as uid with no HOME and no XDG folders; afterwards what landed in that /tmp is listed
// into tmp.txt. The exit code says which step failed. The program and the test's folder are
// held open (the program's file, the working folder) before the mount, since either may lie
// below the /tmp it hides.
[[noreturn]] void RunHomeless(const fs::path& dir, uid_t uid) {
    if (chdir(dir.c_str()) != 0) _exit(10);
    const int program_file = open(PELMORA_SCRIPT_PATH, O_RDONLY | O_CLOEXEC);
    if (program_file < 0) _exit(10);
    if (unshare(CLONE_NEWNS) != 0) _exit(11);
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(11);
    if (mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0) _exit(11);
    const pid_t program = fork();
    if (program == 0) {
        const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(12);
        if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0) _exit(13);
        clearenv();
        setenv("PATH", "/usr/bin:/bin", 1);
        char name[] = "pelmora-script";
        char script[] = "script.txt";
        char* args[] = {name, script, nullptr};
        fexecve(program_file, args, environ);
        _exit(14);
    }
    int status = 0;
    if (program < 0 || waitpid(program, &status, 0) != program) _exit(15);
    std::error_code failed;
    std::ofstream landed("tmp.txt");  // by its own name: the folder's path is in the hidden /tmp
    for (fs::recursive_directory_iterator e("/tmp", failed), end; !failed && e != end;
         e.increment(failed))
        landed << e->path().string() << "\n";
    landed.close();
    if (failed || !landed) _exit(16);
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 100);
}

TEST(HomelessTest, NoHomeFolderAndNoPasswordEntryWritesNothingToASharedFolder) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run as a uid without a password entry";
    const fs::path dir = testsupport::MakePrivateFolder("pelmora-homeless");
    ASSERT_FALSE(dir.empty());
    const uid_t uid = UidWithoutEntry();
    ASSERT_EQ(chown(dir.c_str(), uid, uid), 0);
    // Cancel the first run's Choose Font and move: the end has settings to store.
    WriteWhole(dir / "script.txt", "click 2\nkey NEXT\nstate\n");
    const pid_t child = fork();
    if (child == 0) RunHomeless(dir, uid);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 11) GTEST_SKIP() << "no mount namespace here for a /tmp of its own";
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadWhole(dir / "err.txt");
    EXPECT_NE(ReadWhole(dir / "out.txt").find("TopRow="), std::string::npos) << "it ran";
    ASSERT_TRUE(fs::exists(dir / "tmp.txt"));
    EXPECT_EQ(ReadWhole(dir / "tmp.txt"), "") << "landed in /tmp";
    EXPECT_NE(ReadWhole(dir / "err.txt").find("no home folder"), std::string::npos)
        << ReadWhole(dir / "err.txt");
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

}  // namespace
