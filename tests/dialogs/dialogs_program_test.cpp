// Choose Font and About through the whole program (build/pelmora-script, a private settings
// folder, a stand-in xdg-open first on PATH): the first run's choice, command 40006, F1 and
// 40004, the link and Check For Updates with their `open` lines, and the MakerAddress setting.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/script_driver.h"
#include "tests/support/script_fixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadWhole;
using testsupport::ScriptRun;

// The name in the query is "Pelmora (Vowels)" encoded, with + for the space and %28 and %29 for
// the parentheses. The tail brings its own leading slash, so the address before it must end
// without one.
constexpr char kUpdateTail[] = "/cgi-bin/upgrade?p=mips/Quillmere/Pelmora+%28Vowels%29&v=1.83f";

class DialogsProgramTest : public testsupport::ScriptRunTest<> {
  protected:
    DialogsProgramTest() : ScriptRunTest("pelmora-dialogs") {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ScriptRunTest::SetUp());
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        const fs::path opener = dir_ / "bin" / "xdg-open";
        testsupport::WriteWhole(opener, "#!/bin/sh\nprintf '%s\\n' \"$@\" >>'" +
                                            (dir_ / "opened.txt").string() + "'\n");
        fs::permissions(opener, fs::perms::owner_all);
        setenv("PATH", ((dir_ / "bin").string() + ":" + oldPath_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        ScriptRunTest::TearDown();
    }
    void Store(const std::string& values) { testsupport::StoreSettings(dir_, values); }
    // The addresses the program opens reach the stand-in opener.
    ScriptRun Run(const std::string& script, const std::string& options = "--open-addresses") {
        return testsupport::RunPelmoraScript(dir_, script, false, options);
    }
    // What the stand-in opener was given, one argument a line; it runs on its own, so it is
    // waited for here (up to five seconds) until lines lines have come.
    std::string Opened(std::size_t lines) const {
        std::string text;
        for (int i = 0; i < 500; ++i) {
            text = ReadWhole(dir_ / "opened.txt");
            if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= lines)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return text;
    }

    std::string oldPath_;
};

TEST_F(DialogsProgramTest, FirstRunAsksForAFontAndOkStoresTheChoice) {
    // No Store comes first, so Choose Font is already up at the first state. 1006 is its size
    // list, 1001 its face list, and click 1 is OK.
    const ScriptRun run = Run("state\nselect 1006 20\nselect 1001 DejaVu Sans\nclick 1\nstate\n");
    // Nothing stored: the platform's face (one with the Hebrew points) is the one offered.
    EXPECT_NE(run.out.find(",\"DejaVu Sans\"\nControl=1006,"), std::string::npos) << run.out;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 2u) << run.out;
    EXPECT_EQ(run.states[0].at("ActiveWindow"), "Choose Font");
    EXPECT_EQ(run.states[0].at("CodeBase"), "1488") << "0 is 1488 once the dialog opens";
    EXPECT_EQ(run.state.at("ActiveWindow"), "Pelmora (Vowels)");
    EXPECT_EQ(run.state.at("FontFace"), "DejaVu Sans");
    EXPECT_EQ(run.state.at("FontSize"), "20");
    const std::string stored = ReadWhole(RegistryFile());
    EXPECT_NE(stored.find("\"FontName\"=\"DejaVu Sans\""), std::string::npos) << stored;
    // Hex 14 is 20, the size picked. Hex 5d0 is 1488, which no step picked: it is the base the
    // dialog put in place of 0.
    EXPECT_NE(stored.find("\"FontSize\"=dword:00000014"), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"FontAsciiBase\"=dword:000005d0"), std::string::npos) << stored;
}

TEST_F(DialogsProgramTest, FontCommandAppliesOnOkOnly) {
    struct Case {
        const char* steps;
        const char* base;
    } cases[] = {
        {"command 40006\nclick 1004\nclick 1\n", "224"},
        {"command 40006\nclick 1015\nclick 2\n", "1488"},
        {"command 40006\nclick 1015\nclick 1\n", "128"},
    };
    // 1004 is the button for 224 and 1015 the one for 128. The last two cases press the same
    // button, so only click 2 (Cancel) against click 1 (OK) decides between 1488 and 128.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        // The settings are written anew for each case, since an OK in the case before has stored
        // another base.
        Store("\"FontName\"=\"DejaVu Sans\"\n\"FontAsciiBase\"=dword:000005d0\n");
        const ScriptRun run = Run(std::string(c.steps) + "state\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.state.at("ActiveWindow"), "Pelmora (Vowels)");
        EXPECT_EQ(run.state.at("CodeBase"), c.base);
    }
}

TEST_F(DialogsProgramTest, AboutOpensByF1And40004AndItsLinkOpensTheMakerSite) {
    // A stored face keeps the first run's Choose Font away, so F1 reaches the main window.
    Store("\"FontName\"=\"DejaVu Sans\"\n");
    const ScriptRun run =
        Run("key F1\nstate\nclick 1025\nstate\nclick 1\ncommand 40004\nstate\nclick 1\nstate\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\"Version 1.83f\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Control=1025,Button"), std::string::npos) << "F1 opened About";
    EXPECT_NE(run.out.find("open https://www.quillmere.example/\n"), std::string::npos) << run.out;
    // The link left the dialog open: the state after it still lists the link.
    std::size_t links = 0;
    // Four states are printed and the last comes after the closing OK, so a count of four would
    // mean that About was still open.
    for (std::size_t at = run.out.find("Control=1025,"); at != std::string::npos;
         at = run.out.find("Control=1025,", at + 1))
        ++links;
    EXPECT_EQ(links, 3u) << "open after F1, after the link, and after 40004; closed by OK";
    EXPECT_EQ(Opened(1), "https://www.quillmere.example/\n");
}

TEST_F(DialogsProgramTest, CheckForUpdatesUsesAUsableMakerAddressOnly) {
    // An https address is taken and its closing slash dropped, so that the tail does not make two.
    // One with another scheme, or with a space in it, gives way to the built-in address, as does a
    // missing one.
    struct Case {
        const char* stored;  // the MakerAddress line, or none
        std::string opened;
    } cases[] = {
        {"", std::string("https://www.quillmere.example") + kUpdateTail},
        {"\"MakerAddress\"=\"https://mirror.example/\"\n",
         std::string("https://mirror.example") + kUpdateTail},
        {"\"MakerAddress\"=\"file:///etc/passwd\"\n",
         std::string("https://www.quillmere.example") + kUpdateTail},
        {"\"MakerAddress\"=\"https://a.example/ --help\"\n",
         std::string("https://www.quillmere.example") + kUpdateTail},
    };
    // opened.txt is kept from case to case, so the nth case must wait for n lines.
    std::size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Store(std::string("\"FontName\"=\"DejaVu Sans\"\n") + c.stored);
        const ScriptRun run = Run("command 129\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("open " + c.opened + "\n"), std::string::npos) << run.out;
        const std::string opened = Opened(++n);
        // Takes the last line. The search starts before the final newline: in "a\nb\n" it starts
        // at 2, finds the newline at 1 and cuts from 2, giving "b\n". With a single line rfind
        // returns npos, and npos + 1 wraps to 0, so the whole text is taken.
        EXPECT_EQ(opened.substr(opened.rfind('\n', opened.size() - 2) + 1), c.opened + "\n");
    }
}

// A scripted run records the addresses the program opens and starts nothing, unless asked to:
// the run with the option opens Check For Updates; About's link, opened first by a run without
// it, never reaches the opener.
TEST_F(DialogsProgramTest, AScriptOpensAnAddressOnlyWhenAsked) {
    Store("\"FontName\"=\"DejaVu Sans\"\n");
    const ScriptRun quiet = Run("command 40004\nclick 1025\nclick 1\n", "");
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_NE(quiet.out.find("open https://www.quillmere.example/\n"), std::string::npos)
        << quiet.out;
    const ScriptRun asked = Run("command 129\n");
    ASSERT_EQ(asked.exitCode, 0) << asked.err;
    EXPECT_EQ(Opened(1), std::string("https://www.quillmere.example") + kUpdateTail + "\n");
}

}  // namespace
