// The commands through build/pelmora-script: moving between articles with the wrap-around, the
// arrows, Reverse, Bookmark with its question, Exit with the settings saved, and numbers that
// are not commands.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/shell/chosen_face_fixture.h"
#include "tests/support/script_driver.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadWhole;
using testsupport::ScriptRun;
using testsupport::State;

using CommandsTest = shell_test::ChosenFaceTest;

// A state without the field gives "?" instead of a throw from at(), so the positions still match
// the steps and the comparison shows which state lacked it.
std::vector<std::string> Column(const std::vector<State>& states, const std::string& name) {
    std::vector<std::string> out;
    for (const State& s : states) out.push_back(s.count(name) ? s.at(name) : "?");
    return out;
}

TEST_F(CommandsTest, ArticleMovesWrapAndStartAtTheTop) {
    struct Case {
        const char* name;
        const char* lesson;  // stored, as eight hex digits
        const char* steps;
        // One entry for each printed state, counting the one the loop adds at the end: the arrows
        // case has two state steps of its own and so expects three lessons.
        std::vector<std::string> lessons;
    };
    // 0x12 is 18, the last article. 0x19 is 25, past the end, and is expected to read 1 after a
    // move in either direction, not 26 or 24.
    const Case cases[] = {
        {"next on 18 is 1", "00000012", "command 109", {"1"}},
        {"previous on 1 is 18", "00000001", "command 110", {"18"}},
        {"the arrows", "00000005", "key RIGHT\nstate\nkey LEFT\nstate\nkey LEFT", {"6", "5", "4"}},
        {"above 18 gives 1 forward", "00000019", "command 109", {"1"}},
        {"above 18 gives 1 back", "00000019", "command 110", {"1"}},
    };
    for (const Case& c : cases) {
        // The stored position 4 gives the move something to reset: with 0 stored, the TopRow check
        // below could pass even if a move left the row alone.
        Store(std::string("\"Lesson\"=dword:") + c.lesson + "\n\"LastPosition\"=dword:00000004\n");
        const ScriptRun run = Run(std::string(c.steps) + "\nstate\n");
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        EXPECT_EQ(Column(run.states, "Lesson"), c.lessons) << c.name;
        EXPECT_EQ(run.state.at("TopRow"), "0") << c.name << ": a new article starts at its top";
    }
}

TEST_F(CommandsTest, ReverseTwiceComesBackWithTheSameLineBreaks) {
    const ScriptRun run = Run("state\ncommand 122\nstate\ncommand 122\nstate\nclose\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 3u);
    // Reverse is the bit 0x800: 0xD1140040 becomes 0xD1140840 and then the first value again.
    EXPECT_EQ(Column(run.states, "Flags"),
              (std::vector<std::string>{"0xD1140040", "0xD1140840", "0xD1140040"}));
    EXPECT_EQ(Column(run.states, "LineCount")[0], Column(run.states, "LineCount")[1]);
    EXPECT_EQ(Column(run.states, "DisplayRows")[0], Column(run.states, "DisplayRows")[2]);
}

TEST_F(CommandsTest, ReverseIsStoredAndComesBackChecked) {
    ASSERT_EQ(Run("command 122\ncommand 40005\n").exitCode, 0);
    // The file spells a dword as eight lower-case digits, while the state prints 0x and capitals;
    // both are the same number.
    EXPECT_NE(ReadWhole(RegistryFile()).find("\"Flags\"=dword:d1140840"), std::string::npos)
        << ReadWhole(RegistryFile());
    const ScriptRun again = Run("state\ncommand 122\nstate\n");
    EXPECT_EQ(Column(again.states, "Flags"), (std::vector<std::string>{"0xD1140840", "0xD1140040"}))
        << "the stored bit sets the mark, and the command clears both";
}

TEST_F(CommandsTest, BookmarkAddsAsksBeforeRemovingAndIsSavedByExit) {
    const std::string question =
        "messagebox \"Bookmark\" \"Remove Bookmark?\\n\\nCancel - Don't ask again\"";
    Store("");  // a face chosen: no first-run Choose Font over the reader
    const ScriptRun run =
        Run("command 123\nstate\n"               // added, no question
            "command 123\nclick 7\nstate\n"      // No keeps it
            "command 109\ncommand 123\nstate\n"  // article 2 added too
            "command 40005\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Column(run.states, "Bookmarks"), (std::vector<std::string>{"1", "1", "1,2"}));
    EXPECT_NE(run.out.find(question), std::string::npos) << run.out;
    const std::string stored = ReadWhole(RegistryFile());
    EXPECT_NE(stored.find("\"Bookmarks\"=hex:01,00,02,00,00,00"), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"Lesson\"=dword:00000002"), std::string::npos) << stored;

    // Next run: Cancel removes it and stops asking for the rest of this run only.
    const ScriptRun next =
        Run("command 123\nclick 2\nstate\n"      // article 2 removed, do not ask again
            "command 110\ncommand 123\nstate\n"  // article 1 removed without a question
            "command 40005\n");
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(Column(next.states, "Bookmarks"), (std::vector<std::string>{"1", ""}));
    std::size_t asked = 0;
    for (std::size_t at = next.out.find(question); at != std::string::npos;
         at = next.out.find(question, at + 1))
        ++asked;
    EXPECT_EQ(asked, 1u);
    EXPECT_NE(ReadWhole(RegistryFile()).find("\"Bookmarks\"=hex:00,00"), std::string::npos);
}

TEST_F(CommandsTest, TheBarShowsAllSixButtonsAndTheCheckMarks) {
    Store("\"Flags\"=dword:d1140840\n");  // Reverse stored on
    const ScriptRun run = Run("state\ncommand 123\nstate\ncommand 109\nstate\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> buttons;
    // Seven characters are "Button=", and the number runs to the next comma: in "Button=110," the
    // comma is at 10, so 10 - 0 - 7 gives the three digits.
    for (std::size_t at = run.out.find("Button="); at != std::string::npos;
         at = run.out.find("Button=", at + 1))
        buttons.push_back(run.out.substr(at + 7, run.out.find(',', at) - at - 7));
    EXPECT_EQ(buttons.size() % 3, 0u);
    // Three states list the bar, and only the first one's six entries are compared; a shorter list
    // would be padded with empty strings and fail.
    buttons.resize(6);
    EXPECT_EQ(buttons, (std::vector<std::string>{"110", "119", "109", "40006", "116", "117"}))
        << "every tool button in order on a 240-pixel screen";
    // Article 1 is bookmarked by command 123, so 123 joins the marks; article 2 is not, so the
    // mark goes again after command 109.
    EXPECT_EQ(Column(run.states, "Checked"), (std::vector<std::string>{"122", "122,123", "122"}))
        << "Reverse from the stored Flags; Bookmark follows the current article";
}

TEST_F(CommandsTest, TheCloseBoxEndsTheProgramWithTheSettingsSaved) {
    // On a 240-pixel screen the bar spans the client beside the scroll bar (227 pixels); its
    // close box is the last 22 pixels before a 2-pixel margin.
    Store("");
    // The box covers 227 - 2 - 22 = 203 up to 225, and 214 is its middle. Moving to article 2
    // first gives the save something to show.
    const ScriptRun run = Run("command 109\ntap 214 12\nstate\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.states.empty()) << "the program had ended before the state step";
    EXPECT_NE(ReadWhole(RegistryFile()).find("\"Lesson\"=dword:00000002"), std::string::npos)
        << ReadWhole(RegistryFile());
}

TEST_F(CommandsTest, NumbersThatAreNotCommandsChangeNothing) {
    const ScriptRun run = Run("state\ncommand 4242\ncommand 0\nstate\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Whole states are compared, so a change in any printed field fails the test.
    EXPECT_EQ(run.states.front(), run.states.back());
}

}  // namespace

namespace {

// What is in front at a `state` step: the active window's caption and, while a dialog or box
// is active, its top control's id and class.
std::string InFront(const State& s) {
    std::string front = s.count("ActiveWindow") ? s.at("ActiveWindow") : "?";
    if (s.count("Control")) {
        const std::string& c = s.at("Control");
        front += " " + c.substr(0, c.find(',', c.find(',') + 1));
    }
    return front;
}

// A command that would open a dialog or box over an open one (from a script, or another program
// through the link) is refused: the one open stays in front, and closing it leaves the reader.
TEST_F(CommandsTest, NoDialogOpensOverAnOpenDialogOrBox) {
    const std::string reader = "Pelmora (Vowels)";
    struct Case {
        const char* name;
        bool firstRun;
        const char* steps;
        std::vector<std::string> fronts;
    };
    const Case cases[] = {
        {"Search over Search",
         false,
         "command 116\ncommand 116\nstate\nclick 2\nstate\n",
         {reader + " -1,Static", reader}},
        {"Choose Section over the first run's Choose Font",
         true,
         "command 119\nstate\nclick 2\nstate\n",
         {"Choose Font 1005,Button", reader}},
        {"Choose Font and About over Choose Section",
         false,
         "command 119\ncommand 40006\npost WM_HELP 0 0\ncommand 40004\nstate\nclick 2\nstate\n",
         {"Choose Section", reader}},
        {"Bookmark's question over Search",
         false,
         "command 123\ncommand 116\ncommand 123\nstate\nclick 2\nstate\n",
         {reader + " -1,Static", reader}},
        {"Choose Section and Search Again over Not Found!",
         false,
         "key RETURN\ncommand 119\ncommand 117\nstate\nclick 1\nstate\n",
         {reader + " 1,Button", reader}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove(RegistryFile(), ignored);
        if (!c.firstRun) Store("\"SearchString\"=hex:7b,7b,7b,7b,7b,7b,7b,00\n");
        const ScriptRun run = Run(c.steps);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::vector<std::string> fronts;
        for (const State& s : run.states) fronts.push_back(InFront(s));
        EXPECT_EQ(fronts, c.fronts) << run.out;
        EXPECT_EQ(run.out.find("messagebox", run.out.find("messagebox") + 1), std::string::npos)
            << "one box at most";
    }
}

}  // namespace

namespace {

// However the run ends (Exit, the close box, a quit the program did not ask for, even one
// inside a dialog's loop) the page moved to before it is saved.
TEST_F(CommandsTest, EveryEndSavesTheReadingPlace) {
    for (const char* end :
         {"command 40005", "close", "post WM_QUIT 0 0", "command 116\npost WM_QUIT 0 0"}) {
        SCOPED_TRACE(end);
        Store("\"Lesson\"=dword:00000003\n");
        const ScriptRun run = Run(std::string("key NEXT\nstate\n") + end + "\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const int top = std::stoi(run.state.at("TopRow"));
        ASSERT_GT(top, 0);
        char line[40];
        std::snprintf(line, sizeof line, "\"LastPosition\"=dword:%08x", top);
        const std::string stored = ReadWhole(RegistryFile());
        EXPECT_NE(stored.find(line), std::string::npos) << stored;
    }
}

}  // namespace
