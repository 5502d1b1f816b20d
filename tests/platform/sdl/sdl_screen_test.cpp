// The interactive screen under SDL's offscreen driver: a program starts, draws, takes synthetic
// keys, text and clicks, ends with WM_QUIT's code, and sleeps while it waits.
#include "platform/sdl/sdl_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/api.h"

namespace {

struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Seen> gSeen;
int gPaints = 0;
std::vector<bool> gForegroundAtKey;  // whether this program had the foreground at each key
void (*gAfterShow)() = nullptr;
void (*gOnKey)(WPARAM vk) = nullptr;  // runs after a key has been recorded

LRESULT CALLBACK_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_KEYDOWN:
        case WM_CHAR:
        case WM_LBUTTONDOWN:
        case WM_SIZE:
            gSeen.push_back({msg, wParam, lParam});
            if (msg == WM_KEYDOWN) gForegroundAtKey.push_back(GetForegroundWindow() != nullptr);
            if (msg == WM_KEYDOWN && gOnKey != nullptr) gOnKey(wParam);
            if (msg == WM_KEYDOWN && wParam == VK_ESCAPE) PostQuitMessage(7);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT r{10, 10, 50, 50};
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            FillRect(dc, &r, red);
            DeleteObject(red);
            EndPaint(hwnd, &ps);
            ++gPaints;
            return 0;
        }
        case WM_CLOSE:
            gSeen.push_back({msg, wParam, lParam});
            PostQuitMessage(3);
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

int SmallProgram(HINSTANCE instance, int show) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = CALLBACK_Proc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"SdlSmoke";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, u"SdlSmoke", u"Smoke", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (hwnd == nullptr) return 99;
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    if (gAfterShow != nullptr) gAfterShow();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    GetScreenBackend()->StorePlacement();  // as the program's shut-down does
    DestroyWindow(hwnd);
    UnregisterClassW(u"SdlSmoke", instance);
    return static_cast<int>(msg.wParam);
}

void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
}

void PushSyntheticInput() {
    PushKey(SDLK_PAGEDOWN);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "\xD7\xA9", sizeof text.text.text);  // shin
    SDL_PushEvent(&text);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 30;
    click.button.y = 40;
    SDL_PushEvent(&click);
    PushKey(SDLK_ESCAPE);
}

class SdlScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("PELMORA_WINDOW_SIZE", "240x320", 1);
        gSeen.clear();
        gPaints = 0;
        gForegroundAtKey.clear();
    }
};

TEST_F(SdlScreenTest, RunsDrawsTakesInputAndEndsWithQuitCode) {
    gAfterShow = PushSyntheticInput;
    EXPECT_EQ(RunOnSdlScreen(SmallProgram, SW_SHOW), 7);
    gAfterShow = nullptr;
    EXPECT_GE(gPaints, 1);

    std::vector<UINT> keys;
    std::vector<WPARAM> chars;
    LPARAM click = -1;
    for (const Seen& s : gSeen) {
        if (s.message == WM_KEYDOWN) keys.push_back(static_cast<UINT>(s.wParam));
        if (s.message == WM_CHAR) chars.push_back(s.wParam);
        if (s.message == WM_LBUTTONDOWN) click = s.lParam;
    }
    EXPECT_EQ(keys, (std::vector<UINT>{VK_NEXT, VK_ESCAPE}));
    ASSERT_FALSE(chars.empty());
    EXPECT_EQ(chars.front(), 0x05E9u) << "typed Hebrew arrives as one UTF-16 WM_CHAR";
    EXPECT_EQ(click, MAKELPARAM(30, 40));
}

TEST_F(SdlScreenTest, WindowSizeSettingSetsTheScreen) {
    setenv("PELMORA_WINDOW_SIZE", "300x500", 1);
    gAfterShow = [] { PushKey(SDLK_ESCAPE); };
    EXPECT_EQ(RunOnSdlScreen(SmallProgram, SW_SHOW), 7);
    gAfterShow = nullptr;
    ASSERT_FALSE(gSeen.empty());
    EXPECT_EQ(gSeen.front().message, static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(gSeen.front().lParam, MAKELPARAM(300, 500));
}

// The window's own surface holds the composed screen once the loop has gone idle: the red
// square painted at 10,10 and the white class background around it.
TEST_F(SdlScreenTest, TheWindowSurfaceHoldsTheComposedScreen) {
    static std::uint32_t inside = 0;
    static std::uint32_t outside = 0;
    gAfterShow = [] { PushKey(SDLK_HOME); };
    gOnKey = [](WPARAM vk) {
        if (vk != VK_HOME) return;
        SDL_Surface* s = SDL_GetWindowSurface(SDL_GetWindowFromID(1));
        if (s == nullptr || s->format->BytesPerPixel != 4) return;
        auto pixel = [s](int x, int y) {
            const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(reinterpret_cast<const std::uint32_t*>(row)[x], s->format, &r, &g, &b);
            return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
        };
        inside = pixel(20, 20);
        outside = pixel(100, 100);
        PushKey(SDLK_ESCAPE);
    };
    EXPECT_EQ(RunOnSdlScreen(SmallProgram, SW_SHOW), 7);
    gAfterShow = nullptr;
    gOnKey = nullptr;
    EXPECT_EQ(inside, 0xFF0000u);
    EXPECT_EQ(outside, 0xFFFFFFu);
}

// The compose-table cache offered to libX11 during SDL's start: a folder of the user's alone
// under the cache folder, and the environment as it was once SDL has started, with a user's own
// XCOMPOSECACHE left as it is.
TEST_F(SdlScreenTest, OffersACachedComposeTableOnlyWhileSdlStarts) {
    char pattern[] = "/tmp/pelmora-compose-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    setenv("XDG_CACHE_HOME", pattern, 1);
    static std::string seen;
    for (const char* own : {static_cast<const char*>(nullptr), "/somewhere/of/mine"}) {
        if (own) {
            setenv("XCOMPOSECACHE", own, 1);
        } else {
            unsetenv("XCOMPOSECACHE");
        }
        gAfterShow = [] {
            const char* value = std::getenv("XCOMPOSECACHE");
            seen = value ? value : "";
            PushKey(SDLK_ESCAPE);
        };
        EXPECT_EQ(RunOnSdlScreen(SmallProgram, SW_SHOW), 7);
        EXPECT_EQ(seen, own ? own : "");
    }
    gAfterShow = nullptr;
    unsetenv("XCOMPOSECACHE");
    unsetenv("XDG_CACHE_HOME");
    struct stat st {};
    const std::string dir = std::string(pattern) + "/pelmora/compose";
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::filesystem::remove_all(pattern);
}

// A cache folder in a shared place: a folder or link planted there first, by another user or
// pointing elsewhere, is not offered to libX11, which would write its cache where it leads.
TEST_F(SdlScreenTest, APlantedComposeCacheFolderIsNotUsed) {
    char pattern[] = "/tmp/pelmora-compose-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    const std::string elsewhere = root + "/elsewhere";
    std::filesystem::create_directory(elsewhere);
    struct Case {
        const char* what;
        bool needsRoot;  // to give a folder to another user
        void (*plant)(const std::string& cache, const std::string& elsewhere);
    };
    const Case cases[] = {
        {"the program's folder a link", false,
         [](const std::string& cache, const std::string& to) {
             std::filesystem::create_directory_symlink(to, cache + "/pelmora");
         }},
        {"the compose folder a link", false,
         [](const std::string& cache, const std::string& to) {
             mkdir((cache + "/pelmora").c_str(), 0700);
             std::filesystem::create_directory_symlink(to, cache + "/pelmora/compose");
         }},
        {"the program's folder another user's", true,
         [](const std::string& cache, const std::string&) {
             mkdir((cache + "/pelmora").c_str(), 0777);
             chmod((cache + "/pelmora").c_str(), 0777);
             if (chown((cache + "/pelmora").c_str(), 65534, 65534) != 0) std::perror("chown");
         }},
    };
    static std::string seen;
    gAfterShow = [] {
        const char* value = std::getenv("XCOMPOSECACHE");
        seen = value ? value : "";
        PushKey(SDLK_ESCAPE);
    };
    unsetenv("XCOMPOSECACHE");
    int round = 0;
    for (const Case& c : cases) {
        if (c.needsRoot && geteuid() != 0) continue;
        const std::string cache = root + "/cache" + std::to_string(round++);
        ASSERT_EQ(mkdir(cache.c_str(), 0700), 0);
        c.plant(cache, elsewhere);
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        seen = "unset";
        EXPECT_EQ(RunOnSdlScreen(SmallProgram, SW_SHOW), 7) << c.what;
        EXPECT_EQ(seen, "") << c.what;
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere)) << c.what;
    }
    gAfterShow = nullptr;
    unsetenv("XDG_CACHE_HOME");
    std::filesystem::remove_all(root);
}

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

// The offscreen driver's display is 1024 x 768: a window asked 1080 x 1920 opens inside it,
// with its shape.
TEST_F(SdlScreenTest, TooLargeAWindowIsFittedToTheDisplay) {
    setenv("PELMORA_WINDOW_SIZE", "1080x1920", 1);
    gAfterShow = [] { PushKey(SDLK_ESCAPE); };
    EXPECT_EQ(RunOnSdlScreen(SmallProgram, SW_SHOW), 7);
    gAfterShow = nullptr;
    ASSERT_FALSE(gSeen.empty());
    ASSERT_EQ(gSeen.front().message, static_cast<UINT>(WM_SIZE));
    const int w = LOWORD(gSeen.front().lParam);
    const int h = HIWORD(gSeen.front().lParam);
    EXPECT_LE(h, 768);
    EXPECT_LE(w, 1024);
    EXPECT_GT(h, 600);
    EXPECT_NEAR(w * 1920.0 / h, 1080.0, 8.0) << w << "x" << h;
}

// Without PELMORA_WINDOW_SIZE the window comes back at the size (and on the display) stored at
// the last end, and its size is stored again when the program ends.
TEST_F(SdlScreenTest, WindowSizeIsKeptAcrossRuns) {
    char pattern[] = "/tmp/pelmora-sdl-size-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    setenv("XDG_CONFIG_HOME", pattern, 1);
    unsetenv("PELMORA_WINDOW_SIZE");
    constexpr WCHAR key[] = u"Software\\Pelmora Test";
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                              nullptr),
              ERROR_SUCCESS);
    const WCHAR stored[] = u"300x400";
    RegSetValueExW(k, u"WindowSize", 0, REG_SZ, reinterpret_cast<const BYTE*>(stored),
                   sizeof stored);
    RegCloseKey(k);

    gAfterShow = [] { PushKey(SDLK_ESCAPE); };
    EXPECT_EQ(RunOnSdlScreen(SmallProgram, SW_SHOW, key), 7);
    ASSERT_FALSE(gSeen.empty());
    EXPECT_EQ(gSeen.front().lParam, MAKELPARAM(300, 400)) << "the stored size";

    // A stored size the display cannot hold is fitted, and the fitted size is stored.
    const WCHAR huge[] = u"2000x3000";
    RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
    RegSetValueExW(k, u"WindowSize", 0, REG_SZ, reinterpret_cast<const BYTE*>(huge), sizeof huge);
    RegCloseKey(k);
    gSeen.clear();
    EXPECT_EQ(RunOnSdlScreen(SmallProgram, SW_SHOW, key), 7);
    gAfterShow = nullptr;
    ASSERT_FALSE(gSeen.empty());
    const int w = LOWORD(gSeen.front().lParam);
    const int h = HIWORD(gSeen.front().lParam);
    EXPECT_LE(h, 768);
    WCHAR text[32] = {};
    DWORD bytes = sizeof text - sizeof(WCHAR);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &k), ERROR_SUCCESS);
    ASSERT_EQ(
        RegQueryValueExW(k, u"WindowSize", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &bytes),
        ERROR_SUCCESS);
    RegCloseKey(k);
    const std::string expected = std::to_string(w) + "x" + std::to_string(h);
    EXPECT_EQ(std::string(text, text + expected.size()), expected);
    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(pattern);
}

void PushFocus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
}

// Another program in front of the real window means this one has no foreground window, so the
// start-up rule brings it forward instead of handing it a command.
TEST_F(SdlScreenTest, DesktopFocusFeedsTheForegroundWindow) {
    gAfterShow = [] { PushKey(SDLK_a); };
    gOnKey = [](WPARAM vk) {
        if (vk == 'A') {
            PushFocus(false);
            PushKey(SDLK_b);
        } else if (vk == 'B') {
            PushFocus(true);
            PushKey(SDLK_ESCAPE);
        }
    };
    EXPECT_EQ(RunOnSdlScreen(SmallProgram, SW_SHOW), 7);
    gAfterShow = nullptr;
    gOnKey = nullptr;
    EXPECT_EQ(gForegroundAtKey, (std::vector<bool>{true, false, true}));
}

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// A program waiting for input must sleep: over two idle seconds it may use only a trace of CPU
// (a busy loop would use all two seconds).
TEST_F(SdlScreenTest, IdleProgramUsesNoMeasurableCpu) {
    static double cpuAtIdle = 0;
    static double cpuAtEnd = 0;
    gAfterShow = [] {
        std::thread([] {
            // Let the first frame reach the window before counting.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            cpuAtIdle = ProcessCpuSeconds();
            std::this_thread::sleep_for(std::chrono::seconds(2));
            cpuAtEnd = ProcessCpuSeconds();
            PushKey(SDLK_ESCAPE);
        }).detach();
    };
    EXPECT_EQ(RunOnSdlScreen(SmallProgram, SW_SHOW), 7);
    gAfterShow = nullptr;
    std::printf("CPU used over 2 s idle: %.4f s\n", cpuAtEnd - cpuAtIdle);
    EXPECT_LT(cpuAtEnd - cpuAtIdle, 0.1) << "CPU seconds used while idle for 2 s";
}

// An edit on the real screen: Hebrew typed through the desktop's text input, and Ctrl+A, C and
// V from a Hebrew layout, whose letter keys carry Hebrew key codes, found by their places.
std::string gClipboardAtClose;
std::u16string gEditTextAtClose;
HWND gEdit = nullptr;

LRESULT EditHostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CLOSE) {
        gClipboardAtClose = GetScreenBackend()->ClipboardText();
        WCHAR text[64] = {};
        GetWindowTextW(gEdit, text, 64);
        gEditTextAtClose = text;
        PostQuitMessage(5);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

int EditProgram(HINSTANCE instance, int show) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = EditHostProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"SdlEditHost";
    RegisterClassW(&wc);
    HWND hwnd =
        CreateWindowExW(0, u"SdlEditHost", u"Edit", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    gEdit = CreateWindowExW(0, kEditClass, u"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 200,
                            24, hwnd, nullptr, instance, nullptr);
    ShowWindow(hwnd, show);
    SetFocus(gEdit);
    if (gAfterShow != nullptr) gAfterShow();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    DestroyWindow(hwnd);
    UnregisterClassW(u"SdlEditHost", instance);
    return static_cast<int>(msg.wParam);
}

void PushKeyAt(SDL_Keycode key, SDL_Scancode place, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = place;
    SDL_PushEvent(&e);
}

// Ctrl with the key at a place that a Hebrew layout gives a Hebrew letter's code.
void PushHebrewLayoutChord(SDL_Keycode hebrewLetter, SDL_Scancode place) {
    PushKeyAt(SDLK_LCTRL, SDL_SCANCODE_LCTRL, true);
    PushKeyAt(hebrewLetter, place, true);
    PushKeyAt(hebrewLetter, place, false);
    PushKeyAt(SDLK_LCTRL, SDL_SCANCODE_LCTRL, false);
}

TEST_F(SdlScreenTest, EditTakesHebrewTextAndTheClipboardKeysOfAHebrewLayout) {
    gAfterShow = [] {
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        SDL_strlcpy(text.text.text, "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", sizeof text.text.text);
        SDL_PushEvent(&text);
        PushHebrewLayoutChord(0x05E9, SDL_SCANCODE_A);  // shin on the A key: select all
        PushHebrewLayoutChord(0x05D1, SDL_SCANCODE_C);  // bet on the C key: copy
        PushKey(SDLK_END);
        PushHebrewLayoutChord(0x05D4, SDL_SCANCODE_V);  // he on the V key: paste
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    };
    EXPECT_EQ(RunOnSdlScreen(EditProgram, SW_SHOW), 5);
    gAfterShow = nullptr;
    EXPECT_EQ(gClipboardAtClose, "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");
    EXPECT_EQ(gEditTextAtClose, u"\u05E9\u05DC\u05D5\u05DD\u05E9\u05DC\u05D5\u05DD");
}

}  // namespace
