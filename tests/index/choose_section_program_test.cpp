// Choose Section through the whole program (build/pelmora-script on the headless screen, a
// private config folder, the synthetic face at 16: rows 16 high, the client from y 22, the
// scroll bar in x 227..239 at 240 x 320): opening, taps, OK and Cancel, the keys, the scroll
// bar, the current article's mark, a resize while open, and a second copy handing over.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/surface.h"
#include "platform/surface_png.h"
#include "tests/support/script_driver.h"
#include "tests/support/script_fixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

using testsupport::ReadWhole;
using testsupport::ScriptRun;
using testsupport::State;

constexpr int kTapX = 211;  // on every row's text end or marker, level 1 or 2

struct IndexRowInfo {
    int id;
    int y;
    int height;
};

std::vector<IndexRowInfo> ParseRows(const State& s) {
    std::vector<IndexRowInfo> rows;
    auto it = s.find("IndexRows");
    if (it == s.end()) return rows;
    std::istringstream in(it->second);
    std::string item;
    while (std::getline(in, item, ',')) {
        IndexRowInfo r{};
        if (std::sscanf(item.c_str(), "0x%x:%d:%d", &r.id, &r.y, &r.height) == 3) rows.push_back(r);
    }
    return rows;
}

int Get(const State& s, const char* name) {
    auto it = s.find(name);
    return it == s.end() ? -1 : std::stoi(it->second);
}

class ChooseSectionProgramTest : public testsupport::ScriptRunTest<> {
  protected:
    ChooseSectionProgramTest() : ScriptRunTest("pelmora-index") {}

    // bookmarks: the stored value's hex bytes, e.g. "03,00,05,00,00,00".
    void Store(int lesson, int lastPosition, const std::string& bookmarks = "") {
        char numbers[256];
        std::snprintf(numbers, sizeof numbers,
                      "\"FontSize\"=dword:00000010\n\"FontAsciiBase\"=dword:000005d0\n"
                      "\"Lesson\"=dword:%08x\n\"LastPosition\"=dword:%08x\n",
                      lesson, lastPosition);
        std::string text =
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)]\n"
            "\"FontName\"=\"Synthetic Test Boxes\"\n" +
            std::string(numbers);
        if (!bookmarks.empty()) text += "\"Bookmarks\"=hex:" + bookmarks + "\n";
        testsupport::WriteWhole(RegistryFile(), text);
    }

    ScriptRun Run(const std::string& script) {
        ScriptRun run = testsupport::RunPelmoraScript(dir_, script);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run;
    }

    // The outline as it opens, from a run of its own.
    State Opened() {
        const ScriptRun run = Run("command 119\nstate\nclick 2\n");
        EXPECT_EQ(run.states.size(), 1u) << run.out;
        return run.states.empty() ? State{} : run.states[0];
    }

    // A tap on the first row of item id in the opened outline.
    static std::string TapOn(const State& opened, int id) {
        for (const IndexRowInfo& r : ParseRows(opened)) {
            if (r.id == id) {
                return "tap " + std::to_string(kTapX) + " " + std::to_string(r.y + r.height / 2);
            }
        }
        ADD_FAILURE() << "no row 0x" << std::hex << id << " shown";
        return "";
    }
};

TEST_F(ChooseSectionProgramTest, OpensAtTheTopWithEveryTitleAndATapChooses) {
    Store(3, 5);
    const State opened = Opened();
    EXPECT_EQ(opened.at("ActiveWindow"), "Choose Section");
    EXPECT_EQ(Get(opened, "IndexTopRow"), 0);
    const std::vector<IndexRowInfo> rows = ParseRows(opened);
    ASSERT_EQ(static_cast<int>(rows.size()), Get(opened, "IndexPaintedRows"));
    ASSERT_FALSE(rows.empty());
    // From the top of the client area down, 16 pixels each, the articles in order.
    int y = 22;
    int lastId = 0x4000;
    for (const IndexRowInfo& r : rows) {
        EXPECT_EQ(r.y, y);
        EXPECT_EQ(r.height, 16);
        EXPECT_TRUE(r.id == lastId || r.id == lastId + 1) << std::hex << r.id;
        lastId = r.id;
        y += 16;
    }
    EXPECT_GE(Get(opened, "IndexVisibleRows"), 18);
    EXPECT_GT(Get(opened, "IndexMaxTopRow"), 2);

    const ScriptRun run = Run("command 119\n" + TapOn(opened, 0x4007) + "\nstate\n");
    ASSERT_EQ(run.states.size(), 1u) << run.out;
    EXPECT_EQ(run.state.at("ActiveWindow"), "Pelmora (Vowels)");
    EXPECT_EQ(run.state.at("Lesson"), "7");
    EXPECT_EQ(run.state.at("TopRow"), "0");
    EXPECT_EQ(run.state.count("IndexRows"), 0u) << "the dialog is gone";
}

TEST_F(ChooseSectionProgramTest, CancelOkAndTheCurrentRowKeepTheArticleAndItsPosition) {
    Store(3, 5);
    const State opened = Opened();
    const std::pair<const char*, std::string> endings[] = {
        {"Cancel", "click 2"},          {"OK in the caption", "click 1"},
        {"Escape", "key ESCAPE"},       {"the current article's own row", TapOn(opened, 0x4003)},
        {"command 107 and Cancel", ""},
    };
    for (const auto& [what, step] : endings) {
        const std::string open = step.empty() ? "command 107\nstate\nclick 2\n" : "command 119\n";
        const ScriptRun run = Run(open + step + "\nstate\n");
        ASSERT_FALSE(run.states.empty()) << what;
        EXPECT_EQ(run.states.front().at("ActiveWindow"),
                  step.empty() ? "Choose Section" : "Pelmora (Vowels)")
            << what;
        EXPECT_EQ(run.state.at("ActiveWindow"), "Pelmora (Vowels)") << what;
        EXPECT_EQ(run.state.at("Lesson"), "3") << what;
        EXPECT_EQ(run.state.at("TopRow"), "5") << what;
    }
}

TEST_F(ChooseSectionProgramTest, PageKeysAndArrowsMoveOneRow) {
    Store(1, 0);
    const ScriptRun run = Run(
        "command 119\nstate\nkey NEXT\nstate\nkey DOWN\nstate\nkey PRIOR\nstate\nkey UP\nstate\n"
        "key UP\nstate\n");
    ASSERT_EQ(run.states.size(), 6u) << run.out;
    std::vector<int> tops;
    for (const State& s : run.states) tops.push_back(Get(s, "IndexTopRow"));
    EXPECT_EQ(tops, (std::vector<int>{0, 1, 2, 1, 0, 0}));
    // The rows move up by one visible row each time.
    EXPECT_EQ(ParseRows(run.states[1]).front().id, ParseRows(run.states[0])[1].id);
}

TEST_F(ChooseSectionProgramTest, HomeAndEndGoToTheFirstAndTheLastRow) {
    Store(1, 0);
    const ScriptRun run =
        Run("command 119\nkey END\nstate\nkey END\nstate\nkey HOME\nstate\nkey HOME\nstate\n");
    ASSERT_EQ(run.states.size(), 4u) << run.out;
    const int last = Get(run.states[0], "IndexMaxTopRow");
    ASSERT_GT(last, 0);
    std::vector<int> tops;
    for (const State& s : run.states) tops.push_back(Get(s, "IndexTopRow"));
    EXPECT_EQ(tops, (std::vector<int>{last, last, 0, 0}));
    EXPECT_EQ(ParseRows(run.states[0]).back().id, 0x4012) << "the last article's row is shown";
    EXPECT_EQ(ParseRows(run.states[2]).front().id, 0x4001);
}

// The article being read is marked across the row in the match colours (yellow in the light
// look), in the list and in the bookmark group; no other row is.
TEST_F(ChooseSectionProgramTest, TheCurrentArticleIsMarkedInTheListAndTheBookmarkGroup) {
    Store(3, 0, "03,00,09,00,00,00");
    const ScriptRun run = Run("command 119\nstate\nscreenshot index.png\n");
    ASSERT_EQ(run.states.size(), 1u) << run.out;
    Surface shot;
    ASSERT_TRUE(ReadPng((dir_ / "index.png").c_str(), &shot));
    const std::vector<IndexRowInfo> rows = ParseRows(run.state);
    ASSERT_FALSE(rows.empty());
    constexpr std::uint32_t kYellow = 0x00FFFF00;  // 0x00RRGGBB
    int marked = 0;
    std::vector<int> seen;
    for (const IndexRowInfo& r : rows) {
        const std::uint32_t left = shot.Row(r.y + r.height / 2)[2];
        if (r.id == 0x4003) {
            EXPECT_EQ(left, kYellow) << "row at " << r.y;
            ++marked;
        } else {
            EXPECT_EQ(left, 0x00FFFFFFu)
                << "row 0x" << std::hex << r.id << " at " << std::dec << r.y;
        }
    }
    EXPECT_EQ(marked, 4) << "two rows of the title in the group, two in the list";
}

TEST_F(ChooseSectionProgramTest, ScrollBarPagesByTheRowsDrawnAndStepsByOne) {
    Store(1, 0);
    // A low screen: the client from y 22 to 160. The track below the thumb, the down arrow,
    // the up arrow.
    const ScriptRun run =
        Run("screen 240x160\ncommand 119\nstate\ntap 233 140\nstate\n"
            "tap 233 155\nstate\ntap 233 28\nstate\ntap 233 140\nstate\n"
            "tap 233 140\nstate\n");
    ASSERT_EQ(run.states.size(), 6u) << run.out;
    const int max = Get(run.states[0], "IndexMaxTopRow");
    ASSERT_GT(max, Get(run.states[0], "IndexPaintedRows")) << "room for one page and more";
    // Each step from the state before it: a page is the rows the last paint drew.
    const int steps[] = {0, 1, -1, 0, 0};  // 0: a page down
    std::vector<int> expected{0};
    for (int i = 0; i < 5; ++i) {
        const int delta = steps[i] != 0 ? steps[i] : Get(run.states[i], "IndexPaintedRows");
        expected.push_back(std::clamp(expected.back() + delta, 0, max));
    }
    std::vector<int> tops;
    for (const State& s : run.states) tops.push_back(Get(s, "IndexTopRow"));
    EXPECT_EQ(tops, expected);
    EXPECT_EQ(tops[5], max);
}

TEST_F(ChooseSectionProgramTest, ResizeWhileOpenLaysOutAgainAndKeepsTheOutline) {
    Store(1, 0, "03,00,05,00,00,00");
    const State opened = Opened();
    const std::vector<IndexRowInfo> rows = ParseRows(opened);
    ASSERT_FALSE(rows.empty());
    ASSERT_EQ(rows[0].id, 0x8877) << "the bookmark group on top";
    // Close the group; make the screen wide, then narrow; close and open the group; tap
    // article 5 in it.
    const ScriptRun run =
        Run("command 119\nstate\ntap 225 30\nstate\nscreen 480x320\nstate\n"
            "screen 240x320\nstate\ntap 225 30\nstate\ntap 225 30\nstate\n" +
            TapOn(opened, 0x4005) + "\nstate\n");
    ASSERT_EQ(run.states.size(), 7u) << run.out;
    const int all = Get(run.states[0], "IndexVisibleRows");
    EXPECT_LT(Get(run.states[1], "IndexVisibleRows"), all) << "the group closed";
    const std::vector<IndexRowInfo> wide = ParseRows(run.states[2]);
    // Wide, the titles take fewer rows; the group, stored open, is open again.
    ASSERT_FALSE(wide.empty());
    EXPECT_EQ(wide[0].id, 0x8877);
    EXPECT_EQ(wide[1].id, 0x4003);
    EXPECT_LT(Get(run.states[2], "IndexVisibleRows"), all);
    EXPECT_EQ(Get(run.states[3], "IndexVisibleRows"), all) << "narrow again: the same rows";
    EXPECT_EQ(run.states[3].at("IndexRows"), opened.at("IndexRows"));
    EXPECT_LT(Get(run.states[4], "IndexVisibleRows"), all) << "closed again by a tap";
    EXPECT_EQ(run.states[5].at("IndexRows"), opened.at("IndexRows")) << "and opened";
    EXPECT_EQ(run.state.at("Lesson"), "5");
    EXPECT_EQ(run.state.at("ActiveWindow"), "Pelmora (Vowels)");
}

// A second copy started while the first copy's main window is in front opens Choose Section
// in the first copy and ends once the dialog has ended there.
TEST_F(ChooseSectionProgramTest, SecondCopyOpensItInTheRunningCopy) {
    Store(2, 4);
    std::string watching = "state\n";
    // The link's messages are taken while the script sleeps; each state after a sleep shows
    // what the hand-over opened, and OK ends it.
    for (int i = 0; i < 150; ++i) watching += "sleep 200\nstate\nclick 1\n";
    testsupport::WriteWhole(dir_ / "first.txt", watching);
    testsupport::WriteWhole(dir_ / "second.txt", "state\n");
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);

    const std::string first = (dir_ / "first.out").string();
    pid_t pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, first.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    const std::string program = PELMORA_SCRIPT_PATH;
    const std::string script = (dir_ / "first.txt").string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(script.c_str()), nullptr};
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Until the first copy has printed its first state (a generous bound, not a timing).
    for (int i = 0; i < 600 && ReadWhole(first).find("MatchEnd=") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_NE(ReadWhole(first).find("MatchEnd="), std::string::npos);

    const std::string second = "cd '" + dir_.string() +
                               "' && '" PELMORA_SCRIPT_PATH
                               "' second.txt > second.out 2> second.err";
    const int status = std::system(second.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadWhole(dir_ / "second.out"), "") << "the second copy ran no step";

    const std::string send = "'" PELMORA_SEND_PATH "' 1023 > /dev/null 2>&1";
    EXPECT_EQ(std::system(send.c_str()), 0);
    int firstStatus = 0;
    waitpid(pid, &firstStatus, 0);
    EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_RUNTIME_DIR");

    const std::string out = ReadWhole(first);
    EXPECT_NE(out.find("ActiveWindow=Choose Section"), std::string::npos) << out;
    EXPECT_NE(out.find("IndexRows=0x4001:22:16"), std::string::npos);
    EXPECT_EQ(out.find("Lesson=1\n"), std::string::npos) << "the article stays";
    EXPECT_NE(ReadWhole(RegistryFile()).find("\"Lesson\"=dword:00000002"), std::string::npos);
}

}  // namespace
