// The reader view through the whole program (build/pelmora-script on the headless screen, a
// private config folder, DejaVu Sans): paging keys, scroll-bar codes, taps in both zone modes,
// the gutter, the position across a restart and a stored position beyond the article's end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/screen.h"
#include "platform/surface.h"
#include "tests/support/script_driver.h"
#include "tests/support/script_fixture.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadWhole;
using testsupport::ScriptRun;
using testsupport::State;

// Where a scroll by delta from old lands, as the view keeps TopRow inside the document.
int ScrollModel(int old, int delta, int displayRows, int maxTopRow) {
    int row = old + delta;
    if (row < 0) return 0;
    if (row >= old && old >= maxTopRow) return old;
    if (row > displayRows) row = maxTopRow;
    return row;
}

// The TopRows a run of moves gives from the first state on: each move's rows come from the
// state before it (the page is the PaintedRows of the last paint).
template <typename Step>
std::vector<int> Expected(const std::vector<std::map<std::string, std::string>>& states, int moves,
                          Step rowsOfMove) {
    std::vector<int> rows;
    if (states.empty()) return rows;
    auto get = [](const std::map<std::string, std::string>& s, const char* name) {
        return std::stoi(s.at(name));
    };
    rows.push_back(get(states[0], "TopRow"));
    for (int i = 0; i < moves && i + 1 < static_cast<int>(states.size()); ++i) {
        const auto& before = states[i];
        const int top = get(before, "TopRow");
        rows.push_back(ScrollModel(top, rowsOfMove(i, get(before, "PaintedRows"), top),
                                   get(before, "DisplayRows"), get(before, "MaxTopRow")));
    }
    return rows;
}

std::string Dword(const char* name, unsigned long value) {
    char line[80];
    std::snprintf(line, sizeof(line), "\"%s\"=dword:%08lx\n", name, value);
    return line;
}

struct Settings {
    unsigned long flags = 0xD1140040;
    unsigned long lastPosition = 0;
    unsigned long gutter = 0;
};

class ReaderProgramTest : public testsupport::ScriptRunTest<> {
  protected:
    ReaderProgramTest() : ScriptRunTest("pelmora-reader") {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ScriptRunTest::SetUp());
        fs::create_directories(dir_ / "config" / "pelmora");
    }

    void Store(const Settings& s) {
        std::string text =
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)]\n"
            "\"FontName\"=\"DejaVu Sans\"\n" +
            Dword("FontSize", 16) + Dword("FontAsciiBase", 1488) + Dword("Lesson", 1) +
            Dword("Flags", s.flags) + Dword("LastPosition", s.lastPosition) + "\n" +
            "[HKEY_CURRENT_USER\\Software\\Quillmere]\n" + Dword("SurroundingGutter", s.gutter);
        std::ofstream(dir_ / "config" / "pelmora" / "registry.reg", std::ios::binary) << text;
    }

    ScriptRun RunScript(const std::string& script) {
        return testsupport::RunPelmoraScript(dir_, script);
    }

    // Runs the steps with a `state` step before the first and after each; gives those states.
    std::vector<State> States(const std::vector<std::string>& steps, ScriptRun* whole = nullptr) {
        std::string script = "state\n";
        for (const std::string& step : steps) script += step + "\nstate\n";
        ScriptRun run = RunScript(script);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.states.size(), steps.size() + 1) << run.out;
        if (whole) *whole = run;
        return run.states;
    }

    static int Get(const State& s, const char* name) {
        auto it = s.find(name);
        return it == s.end() ? -1 : std::stoi(it->second);
    }

    static std::vector<int> TopRows(const std::vector<State>& states) {
        std::vector<int> rows;
        for (const State& s : states) rows.push_back(Get(s, "TopRow"));
        return rows;
    }
};

TEST_F(ReaderProgramTest, ArticleOneIsLaidOutAndPainted) {
    Store({});
    const ScriptRun run = RunScript("state\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 1u) << run.out;
    const State& s = run.states[0];
    EXPECT_EQ(s.at("Lesson"), "1");
    EXPECT_EQ(s.at("TopRow"), "0");
    EXPECT_GT(std::stoi(s.at("LineCount")), 10);
    EXPECT_GT(std::stoi(s.at("DisplayRows")), std::stoi(s.at("LineCount")));
    EXPECT_GT(std::stoi(s.at("PaintedRows")), 3);
    EXPECT_GT(std::stoi(s.at("MaxTopRow")), 0);
    EXPECT_EQ(s.at("MatchStart"), "0");
    EXPECT_EQ(s.at("MatchEnd"), "0");
}

// The command bar's height on a 96-dpi screen: the view starts below it.
constexpr int kCommandBarPx = 26;

// The screenshot of the first page: the title in blue about the view's centre, the paragraphs
// in black reaching the right edge (their number words stand in the column there).
TEST_F(ReaderProgramTest, FirstPagePixels) {
    Store({});
    const ScriptRun run = RunScript("screenshot shot.png\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Surface shot;
    ASSERT_TRUE(ReadPng((dir_ / "shot.png").c_str(), &shot));
    ASSERT_EQ(shot.width, 240);
    ASSERT_EQ(shot.height, 320);
    auto isBlue = [](std::uint32_t p) { return (p & 0xFF) > 0xC0 && ((p >> 16) & 0xFF) < 0x40; };
    auto isDark = [](std::uint32_t p) {
        return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
    };
    long blue = 0;
    long blueX = 0;
    int darkInTitle = 0;
    for (int y = kCommandBarPx; y < kCommandBarPx + 22; ++y) {
        for (int x = 0; x < 220; ++x) {
            const std::uint32_t p = shot.Row(y)[x];
            if (isBlue(p)) {
                ++blue;
                blueX += x;
            }
            if (isDark(p)) ++darkInTitle;
        }
    }
    ASSERT_GT(blue, 100) << "a blue title";
    EXPECT_EQ(darkInTitle, 0) << "nothing black in the title's rows";
    const int viewRight = 240 - GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_NEAR(blueX / blue, viewRight / 2, 20) << "centred";
    int rightmostDark = -1;
    for (int y = kCommandBarPx + 40; y < kCommandBarPx + 60; ++y) {
        for (int x = 0; x < viewRight; ++x) {
            if (isDark(shot.Row(y)[x])) rightmostDark = std::max(rightmostDark, x);
        }
    }
    EXPECT_GE(rightmostDark, viewRight - 4) << "the first paragraph ends at the right edge";
}

TEST_F(ReaderProgramTest, PagingKeys) {
    struct Case {
        const char* name;
        unsigned long flags;
        bool half;  // the key page is half of PaintedRows, else PaintedRows - 1
    };
    const Case cases[] = {
        {"default: a page less one row", 0xD1140040, false},
        {"key page field 2: half a page", (0xD1140040 & ~0x700000ul) | 0x200000, true},
        {"key page field 4: half a page", (0xD1140040 & ~0x700000ul) | 0x400000, true},
        {"key page field 3: a page less one", (0xD1140040 & ~0x700000ul) | 0x300000, false},
    };
    // Forward twice, back three times (the last is stopped at row 0), then keys that do not move.
    const std::vector<std::string> keys = {"key NEXT", "key DOWN", "key PRIOR", "key UP",
                                           "key UP",   "key A",    "key RETURN"};
    const int direction[] = {1, 1, -1, -1, -1, 0, 0};
    for (const Case& c : cases) {
        Store({c.flags, 0, 0});
        const std::vector<State> states = States(keys);
        const std::vector<int> expected = Expected(states, 7, [&](int i, int painted, int) {
            return direction[i] * (c.half ? painted / 2 : painted - 1);
        });
        EXPECT_EQ(TopRows(states), expected) << c.name;
        ASSERT_GE(expected.size(), 3u);
        EXPECT_GT(expected[2], expected[1]) << c.name << ": the keys moved the view";
        EXPECT_EQ(expected.back(), 0) << c.name;
    }
}

TEST_F(ReaderProgramTest, ScrollBarCodes) {
    Store({});
    const std::vector<std::string> steps = {
        "send WM_VSCROLL 1 0",  // line down
        "send WM_VSCROLL 1 0",
        "send WM_VSCROLL 0 0",                                      // line up
        "send WM_VSCROLL 3 0",                                      // page down
        "send WM_VSCROLL 2 0",                                      // page up
        "send WM_VSCROLL " + std::to_string((7 << 16) | 5) + " 0",  // thumb track to 7
        "send WM_VSCROLL " + std::to_string((3 << 16) | 4) + " 0",  // thumb position 3
        "send WM_VSCROLL 7 0",                                      // bottom: one line down
        "send WM_VSCROLL 6 0",                                      // top
        "send WM_VSCROLL 8 0",                                      // end scroll: nothing
    };
    const std::vector<State> states = States(steps);
    const std::vector<int> expected = Expected(states, 10, [](int i, int painted, int top) {
        const int moves[] = {1, 1, -1, painted - 1, 1 - painted, 7 - top, 3 - top, 1, -top, 0};
        return moves[i];
    });
    EXPECT_EQ(TopRows(states), expected);
    ASSERT_EQ(expected.size(), 11u);
    EXPECT_EQ((std::vector<int>(expected.begin() + 6, expected.end())),
              (std::vector<int>{7, 3, 4, 0, 0}))
        << "thumb to 7, thumb to 3, one down, top, nothing";
}

TEST_F(ReaderProgramTest, TapsInBothZoneModes) {
    struct Case {
        const char* name;
        unsigned long flags;
        std::vector<std::string> taps;
        std::vector<int> direction;
        bool half;
    };
    // 240 x 320 screen: the view's middle is about y 160 and x 115.
    const unsigned long base = 0xD1140040;
    const Case cases[] = {
        {"upper and lower halves",
         base,
         {"tap 100 250", "tap 100 250", "tap 100 40"},
         {1, 1, -1},
         false},
        {"left and right halves",
         base & ~0x10000000ul,
         {"tap 200 40", "tap 200 300", "tap 20 300"},
         {1, 1, -1},
         false},
        {"tap paging off", base & ~0x80000000ul, {"tap 100 250", "tap 200 40"}, {0, 0}, false},
        {"half a page a tap",
         (base & ~0x7000000ul) | 0x2000000,
         {"tap 100 250", "tap 100 40"},
         {1, -1},
         true},
    };
    for (const Case& c : cases) {
        Store({c.flags, 0, 0});
        const std::vector<State> states = States(c.taps);
        const std::vector<int> expected =
            Expected(states, static_cast<int>(c.taps.size()), [&](int i, int painted, int) {
                return c.direction[i] * (c.half ? painted / 2 : painted - 1);
            });
        EXPECT_EQ(TopRows(states), expected) << c.name;
    }
}

TEST_F(ReaderProgramTest, GutterWidensTapsExceptBelow) {
    // Gutter 10: the view starts at x 10 and 10 below the command bar, and ends 10 above the
    // client's bottom.
    Store({0xD1140040, 0, 10});
    const std::string above = "tap 120 " + std::to_string(kCommandBarPx + 2);
    const std::vector<State> states = States({"tap 3 250", "tap 120 315", above});
    const int direction[] = {1, 0, -1};
    const std::vector<int> expected =
        Expected(states, 3, [&](int i, int painted, int) { return direction[i] * (painted - 1); });
    EXPECT_EQ(TopRows(states), expected)
        << "the left gutter pages, the strip below does not, the gutter above does";
    ASSERT_EQ(expected.size(), 4u);
    EXPECT_GT(expected[1], 0);
    EXPECT_LT(expected[3], expected[2]);
}

TEST_F(ReaderProgramTest, PositionKeptAcrossARestart) {
    Store({});
    const std::vector<int> first = TopRows(States({"key NEXT", "key NEXT", "send WM_VSCROLL 1 0"}));
    ASSERT_EQ(first.size(), 4u);
    ASSERT_GT(first.back(), 2);
    EXPECT_EQ(TopRows(States({})), (std::vector<int>{first.back()}));
}

// The place is kept as text across runs at other sizes: a run in a window where the article
// fits, or one of another shape, does not lose it, and the next run at the first size returns
// to the same row.
TEST_F(ReaderProgramTest, PlaceKeptAcrossRunsAtOtherSizes) {
    Store({});
    const ScriptRun first =
        RunScript("screen 480x800\nkey RIGHT\nkey RIGHT\nkey NEXT\nsend WM_VSCROLL 1 0\nstate\n");
    ASSERT_EQ(first.states.size(), 1u) << first.err;
    const int row = std::stoi(first.states[0].at("TopRow"));
    ASSERT_GT(row, 0);
    ASSERT_LT(row, std::stoi(first.states[0].at("MaxTopRow"))) << "a row of a full page";
    for (const char* other : {"1080x1920", "800x600"}) {
        const ScriptRun there = RunScript(std::string("screen ") + other + "\nstate\n");
        ASSERT_EQ(there.states.size(), 1u) << there.err;
        const ScriptRun back = RunScript("screen 480x800\nstate\n");
        ASSERT_EQ(back.states.size(), 1u) << back.err;
        EXPECT_EQ(std::stoi(back.states[0].at("TopRow")), row)
            << "after a run at " << other << " (TopRow " << there.states[0].at("TopRow") << ")";
    }
}

TEST_F(ReaderProgramTest, StoredPositionBeyondTheEndIsCorrected) {
    Store({0xD1140040, 5000, 0});
    const std::vector<State> states = States({"key NEXT", "key PRIOR"});
    ASSERT_EQ(states.size(), 3u);
    const int maxTop = Get(states[0], "MaxTopRow");
    ASSERT_GT(maxTop, 0);
    EXPECT_EQ(Get(states[0], "TopRow"), maxTop) << "the first paint put the view on its last page";
    EXPECT_EQ(Get(states[1], "TopRow"), maxTop) << "no move forward from the end";
    EXPECT_EQ(Get(states[2], "TopRow"), maxTop - (Get(states[1], "PaintedRows") - 1));
}

}  // namespace
