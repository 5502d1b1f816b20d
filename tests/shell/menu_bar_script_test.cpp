// The command bar's menus in the real program, reached the way a user reaches them: F10 and
// the arrows, a mnemonic, a tap on a title; a tap outside closes the menu and pages nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/script_driver.h"
#include "tests/support/script_fixture.h"

namespace {

namespace fs = std::filesystem;

class MenuBarScript : public testsupport::ScriptRunTest<> {
  protected:
    MenuBarScript() : ScriptRunTest("pelmora-menubar") {}
};

TEST_F(MenuBarScript, KeysAndTapsReachTheCommands) {
    struct Case {
        const char* name;
        const char* steps;
        const char* checked;  // Checked= after the steps
        const char* lesson;
        const char* topRow;
    };
    const Case cases[] = {
        // File: About, Check For Updates, Choose Article, -, Font, Reverse: four steps down.
        {"F10 and arrows", "key F10\nkey DOWN\nkey DOWN\nkey DOWN\nkey DOWN\nkey RETURN", "122",
         "1", "0"},
        {"a mnemonic", "key F10\nkey V", "122", "1", "0"},
        // Right to Go, then Previous Article: article 1 goes round to 18.
        {"across to Go", "key F10\nkey RIGHT\nkey DOWN\nkey DOWN\nkey RETURN", "", "18", "0"},
        {"a title tap, then Escape", "tap 10 12\nkey ESCAPE", "", "1", "0"},
        // The tap in the view's lower half would page it, were it not eaten by the menu.
        {"a tap outside", "key F10\ntap 120 300", "", "1", "0"},
    };
    for (const Case& c : cases) {
        // A face already chosen, so the first run's Choose Font does not take the keys.
        testsupport::WriteWhole(dir_ / "config" / "pelmora" / "registry.reg",
                                "Windows Registry Editor Version 5.00\n\n"
                                "[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)]\n"
                                "\"FontName\"=\"DejaVu Sans\"\n");
        const testsupport::ScriptRun run =
            testsupport::RunPelmoraScript(dir_, std::string(c.steps) + "\nstate\n");
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        EXPECT_EQ(run.state.at("Checked"), c.checked) << c.name;
        EXPECT_EQ(run.state.at("Lesson"), c.lesson) << c.name;
        EXPECT_EQ(run.state.at("TopRow"), c.topRow) << c.name;
        EXPECT_EQ(run.state.at("ActiveWindow"), "Pelmora (Vowels)") << c.name;
        fs::remove_all(dir_ / "config");  // each case starts from a first run
    }
}

}  // namespace
