// The real window's size policy: reading PELMORA_WINDOW_SIZE and the stored values, the fit
// inside the display, and the values stored at the end from what the real screen reports (SDL's
// offscreen driver, whose display is 1024 x 768).
#include "shell/window_size.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/api.h"
#include "state/registry_values.h"
#include "tests/support/user_folder_fixture.h"

#if defined(PELMORA_PATH)
#include "platform/sdl/sdl_screen.h"
#endif

namespace {

TEST(WindowSize, ReadingTheSetting) {
    struct Case {
        const char* text;
        bool readable;
        int width, height;
    };
    const Case cases[] = {
        {nullptr, true, 480, 800},      {"720x1280", true, 720, 1280},
        {"64x16384", true, 64, 16384},  {"640X480", false, 480, 800},
        {"480x", false, 480, 800},      {"63x500", false, 480, 800},
        {"500x16385", false, 480, 800}, {"480x800 ", false, 480, 800},
        {"", false, 480, 800},
    };
    for (const Case& c : cases) {
        int w = 0;
        int h = 0;
        EXPECT_EQ(ParseWindowSize(c.text, &w, &h), c.readable) << (c.text ? c.text : "unset");
        EXPECT_EQ(w, c.width) << (c.text ? c.text : "unset");
        EXPECT_EQ(h, c.height) << (c.text ? c.text : "unset");
    }
}

TEST(WindowSize, FittedInsideTheUsableArea) {
    struct Case {
        int width, height, areaW, areaH;
        int fittedW, fittedH;
    };
    const Case cases[] = {
        {480, 800, 1366, 732, 439, 732},    // a 1366 x 768 screen less its title and panel
        {1080, 1920, 1272, 988, 555, 988},  // a 1280 x 1024 screen
        {480, 800, 1920, 1040, 480, 800},   // fits: unchanged
        {4000, 100, 1000, 1000, 1000, 64},  // never below 64 a side
    };
    for (const Case& c : cases) {
        int w = c.width;
        int h = c.height;
        FitWindowSize(&w, &h, c.areaW, c.areaH);
        EXPECT_EQ(w, c.fittedW) << c.width << "x" << c.height << " in " << c.areaW << "x"
                                << c.areaH;
        EXPECT_EQ(h, c.fittedH) << c.width << "x" << c.height << " in " << c.areaW << "x"
                                << c.areaH;
    }
}

class WindowPlacementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(config_.Path().empty());
        unsetenv("PELMORA_WINDOW_SIZE");
    }
    void TearDown() override { unsetenv("PELMORA_WINDOW_SIZE"); }
    static void Store(LPCWSTR size, DWORD display) {
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        if (size != nullptr) {
            DWORD bytes = 0;
            while (size[bytes / sizeof(WCHAR)] != 0) bytes += sizeof(WCHAR);
            RegSetValueExW(k, u"WindowSize", 0, REG_SZ, reinterpret_cast<const BYTE*>(size),
                           bytes + sizeof(WCHAR));
        }
        RegSetValueExW(k, u"WindowDisplay", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&display),
                       sizeof display);
        RegCloseKey(k);
    }
    testsupport::TemporaryUserFolder config_{"XDG_CONFIG_HOME", "pelmora-window-size"};
};

// PELMORA_WINDOW_SIZE wins over what is stored; without it the stored size and display come
// back; anything unreadable means the default.
TEST_F(WindowPlacementTest, TheFirstSizeIsTheVariableThenTheStoredOneThenTheDefault) {
    struct Case {
        const char* variable;  // null: unset
        LPCWSTR stored;        // null: no WindowSize
        DWORD storedDisplay;
        WindowPlacement expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, 0, {480, 800, 0}},
        {nullptr, u"300x400", 1, {300, 400, 1}},
        {"720x1280", u"300x400", 1, {720, 1280, 0}},
        {"720 x 1280", u"300x400", 1, {480, 800, 0}},
        {nullptr, u"300x", 0, {480, 800, 0}},
        {nullptr, u"300x400", 64, {300, 400, 0}},  // no such display number
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.variable ? c.variable : "unset") + " / stored " +
                                 (c.stored ? "yes" : "no");
        std::filesystem::remove_all(config_.Path() + "/pelmora");
        if (c.stored != nullptr) Store(c.stored, c.storedDisplay);
        if (c.variable != nullptr) {
            setenv("PELMORA_WINDOW_SIZE", c.variable, 1);
        } else {
            unsetenv("PELMORA_WINDOW_SIZE");
        }
        const WindowPlacement got = FirstWindowPlacement();
        EXPECT_EQ(got.width, c.expected.width) << what;
        EXPECT_EQ(got.height, c.expected.height) << what;
        EXPECT_EQ(got.display, c.expected.display) << what;
    }
}

TEST_F(WindowPlacementTest, NothingIsStoredFromAScreenWithoutARealWindow) {
    StoreWindowPlacement();  // the built-in screen
    EXPECT_FALSE(std::filesystem::exists(config_.Path() + "/pelmora/registry.reg"));
}

#if defined(PELMORA_PATH)
// The program's ending, in short: a window, then the placement stored as the shut-down does.
int StoreAtTheEnd(HINSTANCE instance, int) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.lpszClassName = u"WindowSizeTest";
    RegisterClassW(&wc);
    HWND hwnd =
        CreateWindowExW(0, u"WindowSizeTest", u"Size", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    StoreWindowPlacement();
    DestroyWindow(hwnd);
    UnregisterClassW(u"WindowSizeTest", instance);
    return 7;
}

// A stored size the display cannot hold opens fitted, and the fitted size is what is stored.
TEST_F(WindowPlacementTest, TheFittedSizeOfTheRealWindowIsStoredAndComesBack) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Store(u"2000x3000", 0);
    EXPECT_EQ(RunOnSdlScreen(StoreAtTheEnd, SW_SHOW, FirstWindowPlacement(), FitWindowSize), 7);
    const WindowPlacement stored = FirstWindowPlacement();
    EXPECT_LE(stored.height, 768);
    EXPECT_GT(stored.height, 600);
    EXPECT_NEAR(stored.width * 3000.0 / stored.height, 2000.0, 8.0)
        << stored.width << "x" << stored.height;
    EXPECT_EQ(RunOnSdlScreen(StoreAtTheEnd, SW_SHOW, FirstWindowPlacement(), FitWindowSize), 7);
    const WindowPlacement again = FirstWindowPlacement();
    EXPECT_EQ(again.width, stored.width) << "a fitted size fits: it comes back as it was";
    EXPECT_EQ(again.height, stored.height);
    unsetenv("SDL_VIDEODRIVER");
}
#endif

}  // namespace
