// The reader's comfort options: the zoom steps over Choose Font's sizes, the keys with Ctrl,
// Ctrl+wheel, the default size that follows the chrome's scale, the line measure with its
// margins, and the points switch, through build/pelmora-script and the stored settings.
#include "shell/view_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/shell/chosen_face_fixture.h"
#include "tests/support/script_driver.h"

namespace {

using testsupport::ReadWhole;
using testsupport::ScriptRun;
using testsupport::State;

TEST(ZoomedFontSize, StepsThroughTheOfferedSizesAndBackToTheDefault) {
    struct Case {
        int size;
        int defaultPx;
        int step;
        int expected;
    };
    const Case cases[] = {
        {0, 16, +1, 18},    {0, 16, -1, 14},   {0, 32, +1, 52},  {0, 32, -1, 28},
        {18, 16, +1, 20},   {18, 16, -1, 16},  {10, 16, -1, 10},  // no size below 10
        {72, 16, +1, 72},                                         // none above 72
        {15, 16, +1, 16},   {15, 16, -1, 14},                     // a size between two
        {-20, 16, +1, 22},  {-20, 16, -1, 18},                    // a character height
        {100, 16, +1, 100}, {100, 16, -1, 72}, {44, 16, 0, 0},   {0, 16, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomedFontSize(c.size, c.defaultPx, c.step), c.expected)
            << "size " << c.size << " default " << c.defaultPx << " step " << c.step;
    }
}

// Article 1 unless the values name another.
class ViewOptionsTest : public shell_test::ChosenFaceTest {
  protected:
    void Store(const std::string& values) {
        ChosenFaceTest::Store("\"Lesson\"=dword:00000001\n" + values);
    }
    bool StoredHas(const std::string& line) const {
        return ReadWhole(RegistryFile()).find(line + "\n") != std::string::npos;
    }
};

int Number(const State& s, const char* name) {
    return s.count(name) ? std::stoi(s.at(name)) : -99999;
}

TEST_F(ViewOptionsTest, KeysWithCtrlGiveTheirCommands) {
    struct Case {
        const char* name;
        const char* stored;
        const char* steps;
        const char* field;
        const char* expected;
    };
    const Case cases[] = {
        {"Ctrl+plus", "", "key ctrl+OEM_PLUS", "FontSize", "18"},
        {"Ctrl+Shift+plus", "", "key ctrl+shift+OEM_PLUS", "FontSize", "18"},
        {"Ctrl and the keypad's plus", "", "key ctrl+ADD", "FontSize", "18"},
        {"Ctrl+minus", "", "key ctrl+OEM_MINUS", "FontSize", "14"},
        {"Ctrl and the keypad's minus", "", "key ctrl+SUBTRACT", "FontSize", "14"},
        {"Ctrl+0", "\"FontSize\"=dword:00000014\n", "key ctrl+0", "FontSize", "0"},
        {"plus without Ctrl", "", "key OEM_PLUS", "FontSize", "0"},
        {"Ctrl+P", "", "key ctrl+P", "ShowPoints", "0"},
        {"Ctrl+P twice", "", "key ctrl+P\nkey ctrl+P", "ShowPoints", "1"},
        {"Ctrl+D", "", "key ctrl+D", "Bookmarks", "1"},
        {"Ctrl+I", "", "key ctrl+I", "ActiveWindow", "Choose Section"},
        {"F3", "\"SearchString\"=hex:61,00\n", "key F3", "MatchStart", "?"},
        {"Ctrl+F", "", "key ctrl+F", "Control", "?"},
        {"D without Ctrl", "", "key D", "Bookmarks", ""},
        {"Ctrl+Shift+D", "", "key ctrl+shift+D", "Bookmarks", ""},
    };
    for (const Case& c : cases) {
        Store(c.stored);
        const ScriptRun run = Run(std::string(c.steps) + "\nstate\n");
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        ASSERT_EQ(run.state.count(c.field), 1u) << c.name << ": no " << c.field << "\n" << run.out;
        if (std::string(c.expected) == "?") {
            EXPECT_NE(run.state.at(c.field), "0") << c.name;  // a match shown, a dialog open
        } else {
            EXPECT_EQ(run.state.at(c.field), c.expected) << c.name;
        }
    }
}

TEST_F(ViewOptionsTest, CtrlQEndsTheProgramWithTheSettingsSaved) {
    Store("");
    const ScriptRun run = Run("key ctrl+OEM_PLUS\nkey ctrl+Q\nstate\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.states.empty()) << "the program had ended:\n" << run.out;
    EXPECT_TRUE(StoredHas("\"FontSize\"=dword:00000012")) << ReadWhole(RegistryFile());
}

TEST_F(ViewOptionsTest, CtrlWheelZoomsAndThePlainWheelScrolls) {
    Store("\"FontSize\"=dword:00000010\n");
    const ScriptRun run =
        Run("post WM_MOUSEWHEEL 0x00780008 0\nstate\n"  // forward, Ctrl
            "post WM_MOUSEWHEEL 0xFF880008 0\n"         // back, Ctrl
            "post WM_MOUSEWHEEL 0xFF880008 0\nstate\n"  // and once more
            "post WM_MOUSEWHEEL 0x003C0008 0\n"         // half a notch twice is one notch
            "post WM_MOUSEWHEEL 0x003C0008 0\nstate\n"
            "post WM_MOUSEWHEEL 0xFF880000 0\nstate\n");  // no Ctrl: three rows down
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 4u) << run.out;
    EXPECT_EQ(run.states[0].at("FontSize"), "18");
    EXPECT_EQ(run.states[1].at("FontSize"), "14");
    EXPECT_EQ(run.states[2].at("FontSize"), "16");
    EXPECT_EQ(run.states[3].at("FontSize"), "16");
    EXPECT_EQ(run.states[3].at("TopRow"), "3");
}

// The text read at the top stays at the top through a zoom: the place stored at the end is
// the one stored before, though the row is another.
TEST_F(ViewOptionsTest, ZoomKeepsThePlaceAndStoresTheSize) {
    Store("\"LastPosition\"=dword:0000000c\n");
    ASSERT_EQ(Run("state\n").exitCode, 0);
    const std::string before = ReadWhole(RegistryFile());
    const auto offsetAt = before.find("\"LastOffset\"=dword:");
    ASSERT_NE(offsetAt, std::string::npos) << before;
    const std::string offset = before.substr(offsetAt, before.find('\n', offsetAt) - offsetAt);

    const ScriptRun run = Run("state\nkey ctrl+OEM_PLUS\nkey ctrl+OEM_PLUS\nstate\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.state.at("FontSize"), "20");
    EXPECT_NE(Number(run.state, "TopRow"), Number(run.states[0], "TopRow"))
        << "larger text: other rows above the place";
    EXPECT_EQ(Number(run.state, "TextHeight"), 20);
    EXPECT_TRUE(StoredHas(offset)) << "before: " << offset << "\n" << ReadWhole(RegistryFile());
    EXPECT_TRUE(StoredHas("\"FontSize\"=dword:00000014")) << ReadWhole(RegistryFile());

    // Back to the default: stored as 0, so the next start has the default size again.
    ASSERT_EQ(Run("key ctrl+0\n").exitCode, 0);
    EXPECT_TRUE(StoredHas("\"FontSize\"=dword:00000000")) << ReadWhole(RegistryFile());
    EXPECT_EQ(Run("state\n").state.at("TextHeight"), "16");
}

// With no size stored the text takes the chrome's scale; a stored size stays as it is.
TEST_F(ViewOptionsTest, TheDefaultSizeFollowsTheChromeScale) {
    struct Case {
        const char* screen;
        const char* stored;
        int textHeight;
        int barHeight;  // a tool button's height: the chrome's scale
    };
    const Case cases[] = {
        {"240x320", "", 16, 22},
        {"480x800", "", 16, 22},
        {"1080x1920", "", 32, 44},
        {"1920x1080", "", 32, 44},
        {"1080x1920", "\"FontSize\"=dword:00000014\n", 20, 44},
    };
    for (const Case& c : cases) {
        Store(c.stored);
        const ScriptRun run = Run(std::string("screen ") + c.screen + "\nstate\n");
        ASSERT_EQ(run.exitCode, 0) << c.screen << ": " << run.err;
        EXPECT_EQ(Number(run.state, "TextHeight"), c.textHeight) << c.screen << " " << c.stored;
        const std::string button = run.state.at("Button");  // COMMAND,X,Y,W,H
        EXPECT_EQ(std::stoi(button.substr(button.rfind(',') + 1)), c.barHeight) << c.screen;
    }
}

// A resize across the scale's step makes the fonts again, even at the same height; the
// outline's rows take the scale too.
TEST_F(ViewOptionsTest, TheDefaultSizeFollowsAResizeAndTheOutline) {
    Store("");
    const ScriptRun run =
        Run("screen 480x800\nstate\nscreen 1080x800\nstate\ncommand 119\nstate\n"
            "key ESCAPE\nscreen 480x800\ncommand 119\nstate\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 4u) << run.out;
    EXPECT_EQ(Number(run.states[0], "TextHeight"), 16);
    EXPECT_EQ(Number(run.states[1], "TextHeight"), 32);
    const auto firstRowHeight = [](const State& s) {
        const std::string rows = s.at("IndexRows");  // ID:Y:H,...
        const std::string first = rows.substr(0, rows.find(','));
        return std::stoi(first.substr(first.rfind(':') + 1));
    };
    EXPECT_EQ(firstRowHeight(run.states[2]), 32);
    EXPECT_EQ(firstRowHeight(run.states[3]), 16);
    EXPECT_EQ(Number(run.states[3], "TextHeight"), 16);
}

// A wide window centres the text column at the measure; a narrower one keeps today's place.
TEST_F(ViewOptionsTest, AWideWindowCentresTheColumnAtTheMeasure) {
    struct Case {
        const char* name;
        const char* screen;
        const char* stored;
        bool centred;
    };
    const Case cases[] = {
        {"narrow: the whole view", "240x320", "", false},
        {"portrait at the measure's edge", "480x800", "", false},
        {"wide", "1920x1080", "", true},
        {"wide, measure off", "1920x1080", "\"MaxLineWidth\"=dword:00000000\n", false},
        {"wide, a shorter measure", "1920x1080", "\"MaxLineWidth\"=dword:00000028\n", true},
    };
    for (const Case& c : cases) {
        Store(c.stored);
        const ScriptRun run = Run(std::string("screen ") + c.screen + "\nstate\n");
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        const int left = Number(run.state, "TextLeft");
        const int right = Number(run.state, "TextRight");
        const int width = std::stoi(c.screen) - 13 * (std::stoi(c.screen) >= 1080 ? 2 : 1);
        if (c.centred) {
            EXPECT_GT(left, 100) << c.name;
            EXPECT_LE(std::abs(left - (width - right)), 1) << c.name << ": equal margins";
        } else {
            EXPECT_EQ(left, 0) << c.name;
            EXPECT_EQ(right, width) << c.name << ": up to the scroll bar";
        }
    }
    Store("\"MaxLineWidth\"=dword:00000028\n");
    const int shorter = [&] {
        const State s = Run("screen 1920x1080\nstate\n").state;
        return Number(s, "TextRight") - Number(s, "TextLeft");
    }();
    Store("");
    const State wide = Run("screen 1920x1080\nstate\n").state;
    EXPECT_LT(shorter, Number(wide, "TextRight") - Number(wide, "TextLeft"));
}

// Taps in the margins page as taps on the text do: forward on the lower half of the left
// margin, back on the upper half of the right one.
TEST_F(ViewOptionsTest, TapsInTheMarginsPage) {
    Store("");
    const ScriptRun run = Run("screen 1920x300\nstate\ntap 40 280\nstate\ntap 1880 60\nstate\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 3u);
    ASSERT_GT(Number(run.states[0], "TextLeft"), 40);
    ASSERT_LT(Number(run.states[0], "TextRight"), 1880);
    EXPECT_GT(Number(run.states[1], "TopRow"), 0);
    EXPECT_LT(Number(run.states[2], "TopRow"), Number(run.states[1], "TopRow"));
}

TEST_F(ViewOptionsTest, PointsOffKeepTheLinesAndAreStored) {
    Store("\"LastPosition\"=dword:00000005\n");
    const ScriptRun run =
        Run("state\nscreenshot with.png\ncommand 40023\nstate\n"
            "screenshot without.png\ncommand 40005\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 2u);
    for (const char* field : {"TopRow", "LineCount", "DisplayRows", "PaintedRows", "TextLeft"}) {
        EXPECT_EQ(run.states[0].at(field), run.states[1].at(field)) << field;
    }
    EXPECT_EQ(run.states[0].at("ShowPoints"), "1");
    EXPECT_EQ(run.states[1].at("ShowPoints"), "0");
    EXPECT_NE(ReadWhole(dir_ / "with.png"), ReadWhole(dir_ / "without.png"));
    EXPECT_TRUE(StoredHas("\"ShowPoints\"=dword:00000000")) << ReadWhole(RegistryFile());
    EXPECT_EQ(Run("state\n").state.at("ShowPoints"), "0") << "stored for the next start";
}

// A stored measure or points switch out of range or of another type is taken as its default,
// and every other setting is read as usual.
TEST_F(ViewOptionsTest, BadStoredValuesAreTakenAsTheirDefaults) {
    Store("");
    const State normal = Run("screen 1920x1080\nstate\n").state;
    const char* bad[] = {
        "\"MaxLineWidth\"=dword:00000005\n",
        "\"MaxLineWidth\"=dword:ffffffff\n",
        "\"MaxLineWidth\"=dword:000186a0\n",
        "\"MaxLineWidth\"=\"40\"\n",
        "\"MaxLineWidth\"=hex:28,00,00,00,00\n",
        "\"ShowPoints\"=dword:00000002\n",
        "\"ShowPoints\"=\"0\"\n",
        "\"ShowPoints\"=hex:00\n",
        "\"ShowPoints\"=dword:ffffffff\n\"MaxLineWidth\"=\"x\"\n",
    };
    for (const char* value : bad) {
        Store(std::string(value) + "\"SearchString\"=hex:61,62,00\n\"Flags\"=dword:d1140840\n");
        const State s = Run("screen 1920x1080\nstate\n").state;
        EXPECT_EQ(s.at("ShowPoints"), "1") << value;
        EXPECT_EQ(s.at("TextLeft"), normal.at("TextLeft")) << value;
        EXPECT_EQ(s.at("TextRight"), normal.at("TextRight")) << value;
        EXPECT_EQ(s.at("SearchString"), "6162") << value;
        EXPECT_EQ(s.at("Flags"), "0xD1140840") << value;
    }
}

}  // namespace
