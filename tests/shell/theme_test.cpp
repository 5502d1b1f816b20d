// Night colours: the contrast of the dark colours, the light set as the layer starts, the stored
// "Theme" with the desktop's preference and bad values, and the command through the real program
// (every window follows, the light look comes back pixel for pixel, the choice is stored).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/reset.h"
#include "platform/surface.h"
#include "platform/surface_png.h"
#include "state/palette.h"
#include "tests/shell/chosen_face_fixture.h"
#include "tests/support/script_driver.h"

namespace {

using testsupport::ReadWhole;
using testsupport::ScriptRun;

// WCAG 2 relative luminance and contrast ratio.
double Channel(int c) {
    const double s = c / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}
double Luminance(COLORREF c) {
    return 0.2126 * Channel(GetRValue(c)) + 0.7152 * Channel(GetGValue(c)) +
           0.0722 * Channel(GetBValue(c));
}
double Contrast(COLORREF a, COLORREF b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

COLORREF DarkSys(int element) {
    for (const SysColour& c : kDarkSysColours) {
        if (c.Element == element) return c.Value;
    }
    ADD_FAILURE() << "no dark colour for element " << element;
    return 0;
}

TEST(ThemeColours, TheFormulaGivesTheKnownEnds) {
    EXPECT_NEAR(Contrast(kBlack, kWhite), 21.0, 1e-9);
    EXPECT_NEAR(Contrast(kWhite, kWhite), 1.0, 1e-9);
    EXPECT_NEAR(Contrast(RGB(118, 118, 118), kWhite), 4.54, 0.01);  // the usual 4.5:1 grey
}

TEST(ThemeColours, DarkColoursAreLegible) {
    constexpr double kBody = 7.0, kRest = 4.5;
    const Palette& p = kDarkPalette;
    const struct {
        const char* name;
        COLORREF ink;
        COLORREF ground;
        double least;
    } pairs[] = {
        {"body text", p.Text, p.Ground, kBody},
        {"title", p.Title, p.Ground, kRest},
        {"rule", p.Rule, p.Ground, kRest},
        {"search match", p.MatchText, p.MatchGround, kRest},
        {"banner text", p.BannerText, p.BannerGround, kRest},
        {"banner outer frame", p.BannerOuter, p.Ground, kRest},
        {"banner inner frame", p.BannerInner, p.Ground, kRest},
        {"link", p.Link, DarkSys(COLOR_WINDOW), kRest},
        {"window text", DarkSys(COLOR_WINDOWTEXT), DarkSys(COLOR_WINDOW), kBody},
        {"menu text", DarkSys(COLOR_MENUTEXT), DarkSys(COLOR_MENU), kRest},
        {"menu bar text", DarkSys(COLOR_MENUTEXT), DarkSys(COLOR_BTNFACE), kRest},
        {"grey text in a menu", DarkSys(COLOR_GRAYTEXT), DarkSys(COLOR_MENU), kRest},
        {"grey text in the bar", DarkSys(COLOR_GRAYTEXT), DarkSys(COLOR_BTNFACE), kRest},
        {"grey text in a dialog", DarkSys(COLOR_GRAYTEXT), DarkSys(COLOR_WINDOW), kRest},
        {"highlighted text", DarkSys(COLOR_HIGHLIGHTTEXT), DarkSys(COLOR_HIGHLIGHT), kRest},
        {"button text", DarkSys(COLOR_BTNTEXT), DarkSys(COLOR_BTNFACE), kRest},
        {"caption", DarkSys(COLOR_CAPTIONTEXT), DarkSys(COLOR_ACTIVECAPTION), kRest},
        {"inactive caption", DarkSys(COLOR_CAPTIONTEXT), DarkSys(COLOR_INACTIVECAPTION), kRest},
        {"tooltip", DarkSys(COLOR_INFOTEXT), DarkSys(COLOR_INFOBK), kRest},
        {"scroll thumb", DarkSys(COLOR_BTNTEXT), DarkSys(COLOR_SCROLLBAR), kRest},
        {"frames", DarkSys(COLOR_WINDOWFRAME), DarkSys(COLOR_WINDOW), kRest},
    };
    for (const auto& pair : pairs) {
        EXPECT_GE(Contrast(pair.ink, pair.ground), pair.least) << pair.name;
    }
}

// The light set is exactly what the layer starts with, so the light look is the one it always
// had; the dark set names the same elements, each once.
TEST(ThemeColours, TheSetsCoverEverySystemColourOnce) {
    ResetPlatform();
    ASSERT_EQ(std::size(kLightSysColours), std::size(kDarkSysColours));
    std::set<int> seen;
    for (std::size_t i = 0; i < std::size(kLightSysColours); ++i) {
        const SysColour& light = kLightSysColours[i];
        EXPECT_EQ(GetSysColor(light.Element), light.Value) << "element " << light.Element;
        EXPECT_EQ(kDarkSysColours[i].Element, light.Element) << "entry " << i;
        seen.insert(light.Element);
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(COLOR_INFOBK + 1));
}

class ThemeProgramTest : public shell_test::ChosenFaceTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ChosenFaceTest::SetUp());
        const char* kept = std::getenv("GTK_THEME");
        if (kept) keptGtkTheme_ = kept;
        hadGtkTheme_ = kept != nullptr;
        unsetenv("GTK_THEME");
    }
    void TearDown() override {
        if (hadGtkTheme_) {
            setenv("GTK_THEME", keptGtkTheme_.c_str(), 1);
        } else {
            unsetenv("GTK_THEME");
        }
        ChosenFaceTest::TearDown();
    }
    void Store(const std::string& values) {
        ChosenFaceTest::Store("\"FontSize\"=dword:00000014\n" + values);
    }
    Surface Shot(const char* name) {
        Surface s;
        EXPECT_TRUE(ReadPng((dir_ / name).c_str(), &s)) << name;
        return s;
    }

    std::string keptGtkTheme_;
    bool hadGtkTheme_ = false;
};

// Pixels of colour c in the rows from top down to bottom (the last row when -1).
long CountColour(const Surface& s, COLORREF c, int top = 0, int bottom = -1) {
    const std::uint32_t p = PixelFromColorRef(c);
    long n = 0;
    for (int y = top; y < (bottom < 0 ? s.height : bottom); ++y) {
        for (int x = 0; x < s.width; ++x) n += s.Row(y)[x] == p;
    }
    return n;
}

// White 3 x 3 squares in the rows from top down, left of right.
int WhiteBoxes(const Surface& s, int top, int right) {
    const std::uint32_t white = PixelFromColorRef(kWhite);
    int boxes = 0;
    for (int y = top; y + 3 <= s.height; ++y) {
        for (int x = 0; x + 3 <= std::min(right, s.width); ++x) {
            bool all = true;
            for (int i = 0; i < 9 && all; ++i) all = s.Row(y + i / 3)[x + i % 3] == white;
            boxes += all;
        }
    }
    return boxes;
}

// The stored value wins whatever the desktop says; with none stored GTK_THEME decides; a value
// of another type or an unknown text is light, and nothing else of the settings changes.
TEST_F(ThemeProgramTest, StoredValueAndDesktopPreference) {
    const struct {
        const char* stored;  // a value line, or empty
        const char* gtkTheme;
        const char* theme;
    } cases[] = {
        {"", nullptr, "light"},
        {"", "Adwaita:dark", "dark"},
        {"", "Adwaita", "light"},
        {"", "Adwaita:darker", "light"},
        {"", ":dark", "dark"},
        {"\"Theme\"=\"dark\"", nullptr, "dark"},
        {"\"Theme\"=\"DARK\"", nullptr, "dark"},
        {"\"Theme\"=\"light\"", "Adwaita:dark", "light"},
        {"\"Theme\"=dword:00000001", "Adwaita:dark", "light"},
        {"\"Theme\"=hex:64,00,61,00,72,00,6b,00,00,00", "Adwaita:dark", "light"},
        {"\"Theme\"=\"night\"", "Adwaita:dark", "light"},
        {"\"Theme\"=\"darkness\"", nullptr, "light"},
        {"\"Theme\"=\"\"", "Adwaita:dark", "light"},
    };
    for (const auto& c : cases) {
        const std::string line = c.stored[0] ? std::string(c.stored) + "\n" : "";
        Store(line + "\"Lesson\"=dword:00000004\n");
        if (c.gtkTheme) {
            setenv("GTK_THEME", c.gtkTheme, 1);
        } else {
            unsetenv("GTK_THEME");
        }
        const ScriptRun run = Run("state\n");
        ASSERT_EQ(run.exitCode, 0) << c.stored << ": " << run.err;
        EXPECT_EQ(run.state.at("Theme"), c.theme) << c.stored << " with " << (c.gtkTheme ?: "-");
        EXPECT_EQ(run.state.at("FontSize"), "20") << c.stored;
        EXPECT_EQ(run.state.at("Lesson"), "4") << c.stored;
        const std::string after = ReadWhole(RegistryFile());
        if (c.stored[0]) {
            EXPECT_NE(after.find(c.stored), std::string::npos)
                << c.stored << ": a value the user did not change stays as stored\n"
                << after;
        } else {
            EXPECT_EQ(after.find("\"Theme\""), std::string::npos)
                << "nothing chosen, nothing stored: the desktop keeps deciding\n"
                << after;
        }
    }
}

// In night colours the outline's black-on-white markers are drawn as light lines on the dark
// ground: no white box stands in the outline (the open group's marker was one, 7 x 7).
TEST_F(ThemeProgramTest, OutlineMarkersTakeTheDarkGround) {
    Store("\"Theme\"=\"dark\"\n\"Lesson\"=dword:00000003\n\"Bookmarks\"=hex:03,00,09,00,00,00\n");
    const ScriptRun run = Run("command 119\nscreenshot index.png\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Surface shot = Shot("index.png");
    constexpr int kBelowCaption = 22, kLeftOfScrollBar = 227;
    const std::uint32_t white = PixelFromColorRef(kWhite);
    EXPECT_EQ(WhiteBoxes(shot, kBelowCaption, kLeftOfScrollBar), 0);
    EXPECT_GT(CountColour(shot, white, kBelowCaption), 20) << "the markers' lines are drawn";
}

// In night colours the Search keyboard's white keys and black letters take the dialog's ground
// and text, at the scale it is drawn 1:1 and where it is enlarged.
TEST_F(ThemeProgramTest, SearchKeyboardTakesTheDialogColours) {
    Store("\"Theme\"=\"dark\"\n");
    for (const char* size : {"240x320", "480x800"}) {
        const ScriptRun run =
            Run(std::string("screen ") + size + "\ncommand 116\nscreenshot search.png\n");
        ASSERT_EQ(run.exitCode, 0) << size << ": " << run.err;
        const Surface shot = Shot("search.png");
        constexpr int kBelowTheBar = 26;
        EXPECT_EQ(WhiteBoxes(shot, kBelowTheBar, shot.width), 0) << size;
        EXPECT_GT(CountColour(shot, DarkSys(COLOR_WINDOWTEXT), kBelowTheBar), 500)
            << size << ": the keys' letters";
    }
}

// Ctrl+Shift+N gives the command; N with Ctrl alone, Shift alone or nothing does not.
TEST_F(ThemeProgramTest, CtrlShiftNSwitches) {
    Store("");
    const ScriptRun run =
        Run("key ctrl+shift+N\nstate\nkey ctrl+N\nstate\nkey shift+N\nstate\nkey N\nstate\n"
            "key ctrl+shift+N\nstate\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> themes;
    for (const auto& s : run.states) themes.push_back(s.at("Theme"));
    EXPECT_EQ(themes, (std::vector<std::string>{"dark", "dark", "dark", "dark", "light"}));
}

TEST_F(ThemeProgramTest, TheCommandTurnsEveryWindowDarkAndBackAndIsStored) {
    Store("");
    const ScriptRun run =
        Run("screenshot light.png\ncommand 40030\nstate\nscreenshot dark.png\n"
            "command 116\nscreenshot dialog.png\nclick 2\n"
            "command 40030\nstate\nscreenshot again.png\ncommand 40030\ncommand 40005\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 2u);
    EXPECT_EQ(run.states[0].at("Theme"), "dark");
    EXPECT_EQ(run.states[1].at("Theme"), "light");

    const Surface light = Shot("light.png");
    const Surface dark = Shot("dark.png");
    const Surface dialog = Shot("dialog.png");
    const Surface again = Shot("again.png");
    ASSERT_EQ(light.width, 240);
    EXPECT_EQ(light.Row(300)[5], PixelFromColorRef(kWhite));
    EXPECT_EQ(dark.Row(300)[5], PixelFromColorRef(kDarkPalette.Ground)) << "the page";
    EXPECT_EQ(dark.Row(3)[62], PixelFromColorRef(DarkSys(COLOR_BTNFACE))) << "the command bar";
    constexpr int kBelowTheBar = 26;
    for (const COLORREF drawn : {RGB(192, 192, 192), kWhite}) {
        EXPECT_GT(CountColour(light, drawn, 0, kBelowTheBar), 100);
        EXPECT_EQ(CountColour(dark, drawn, 0, kBelowTheBar), 0)
            << "the tool images' face and light parts take the dark bar's colours";
    }
    EXPECT_GT(CountColour(light, kBlack, kBelowTheBar), 1000) << "the page's text";
    EXPECT_EQ(CountColour(dark, kBlack, kBelowTheBar), 0) << "no black text left on the page";
    EXPECT_GT(CountColour(dark, kDarkPalette.Text, kBelowTheBar), 1000);
    EXPECT_GT(CountColour(dialog, DarkSys(COLOR_ACTIVECAPTION)), 0) << "the dialog's caption";
    EXPECT_TRUE(again.pixels == light.pixels) << "the light look comes back pixel for pixel";

    EXPECT_NE(ReadWhole(RegistryFile()).find("\"Theme\"=\"dark\""), std::string::npos)
        << ReadWhole(RegistryFile());
    const ScriptRun next = Run("state\nscreenshot next.png\n");
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(next.state.at("Theme"), "dark");
    EXPECT_TRUE(Shot("next.png").pixels == dark.pixels) << "a dark start looks as the switch did";
}

}  // namespace
