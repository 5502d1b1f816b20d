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
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/api.h"
#include "platform/sdl/internal/session_bus.h"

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
WindowPlacement gReported;            // where the screen said the window is, at the end

constexpr WindowPlacement kSmall{240, 320, 0};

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
    gReported = {};
    GetScreenBackend()->ReportPlacement(&gReported);  // as the program's shut-down asks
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
        gSeen.clear();
        gPaints = 0;
        gForegroundAtKey.clear();
    }
};

TEST_F(SdlScreenTest, RunsDrawsTakesInputAndEndsWithQuitCode) {
    gAfterShow = PushSyntheticInput;
    EXPECT_EQ(RunOnSdlScreen(SmallProgram, SW_SHOW, kSmall), 7);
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

// The window opens at the size it is given, which is the screen's, and reports it at the end.
TEST_F(SdlScreenTest, TheGivenSizeSetsTheScreenAndIsReported) {
    gAfterShow = [] { PushKey(SDLK_ESCAPE); };
    EXPECT_EQ(RunOnSdlScreen(SmallProgram, SW_SHOW, {300, 500, 0}), 7);
    gAfterShow = nullptr;
    ASSERT_FALSE(gSeen.empty());
    EXPECT_EQ(gSeen.front().message, static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(gSeen.front().lParam, MAKELPARAM(300, 500));
    EXPECT_EQ(gReported.width, 300);
    EXPECT_EQ(gReported.height, 500);
    EXPECT_EQ(gReported.display, 0);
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
    EXPECT_EQ(RunOnSdlScreen(SmallProgram, SW_SHOW, kSmall), 7);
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
        EXPECT_EQ(RunOnSdlScreen(SmallProgram, SW_SHOW, kSmall), 7);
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
        EXPECT_EQ(RunOnSdlScreen(SmallProgram, SW_SHOW, kSmall), 7) << c.what;
        EXPECT_EQ(seen, "") << c.what;
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere)) << c.what;
    }
    gAfterShow = nullptr;
    unsetenv("XDG_CACHE_HOME");
    std::filesystem::remove_all(root);
}

// The offscreen driver's display is 1024 x 768: the fit is asked with an area inside it, and
// the window opens at the size the fit gives.
TEST_F(SdlScreenTest, TheWindowOpensAtTheSizeTheFitGives) {
    static int areaW = 0;
    static int areaH = 0;
    gAfterShow = [] { PushKey(SDLK_ESCAPE); };
    const FitWindowFn halve = [](int* w, int* h, int aw, int ah) {
        areaW = aw;
        areaH = ah;
        *w = aw / 2;
        *h = ah / 2;
    };
    EXPECT_EQ(RunOnSdlScreen(SmallProgram, SW_SHOW, {1080, 1920, 0}, halve), 7);
    gAfterShow = nullptr;
    EXPECT_GT(areaW, 900);
    EXPECT_LE(areaW, 1024);
    EXPECT_GT(areaH, 600);
    EXPECT_LE(areaH, 768);
    ASSERT_FALSE(gSeen.empty());
    ASSERT_EQ(gSeen.front().message, static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(gSeen.front().lParam, MAKELPARAM(areaW / 2, areaH / 2));
    EXPECT_EQ(gReported.width, areaW / 2);
    EXPECT_EQ(gReported.height, areaH / 2);
}

// A display that is gone since the size was stored: the window opens on the first one.
TEST_F(SdlScreenTest, AGoneDisplayMeansTheFirst) {
    gAfterShow = [] { PushKey(SDLK_ESCAPE); };
    EXPECT_EQ(RunOnSdlScreen(SmallProgram, SW_SHOW, {240, 320, 5}), 7);
    gAfterShow = nullptr;
    EXPECT_EQ(gReported.display, 0);
    EXPECT_EQ(gReported.width, 240);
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
    EXPECT_EQ(RunOnSdlScreen(SmallProgram, SW_SHOW, kSmall), 7);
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
    EXPECT_EQ(RunOnSdlScreen(SmallProgram, SW_SHOW, kSmall), 7);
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
    EXPECT_EQ(RunOnSdlScreen(EditProgram, SW_SHOW, kSmall), 5);
    gAfterShow = nullptr;
    EXPECT_EQ(gClipboardAtClose, "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");
    EXPECT_EQ(gEditTextAtClose, u"\u05E9\u05DC\u05D5\u05DD\u05E9\u05DC\u05D5\u05DD");
}

// When libdbus would fork dbus-launch at SDL's start: only where nothing names a session bus,
// none is in the runtime folder, and neither a bus that dbus-launch started for this display
// nor an IBus daemon of this display has left its address.
TEST(SessionBusTest, SearchedOnlyWhereNothingSaysABusIsThere) {
    char pattern[] = "/tmp/pelmora-bus-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    const std::string withBus = root + "/run-with-bus";
    const std::string home = root + "/home";
    const std::string config = root + "/config";
    std::filesystem::create_directories(withBus);
    std::filesystem::create_directories(home + "/.dbus/session-bus");
    std::filesystem::create_directories(config + "/ibus/bus");
    std::ofstream(withBus + "/bus").put('\n');
    std::ofstream(home + "/.dbus/session-bus/abc-3").put('\n');
    std::ofstream(config + "/ibus/bus/abc-unix-5").put('\n');
    const std::string emptyRun = root + "/run";
    std::filesystem::create_directories(emptyRun);
    struct Case {
        const char* address;
        const char* runtimeDir;
        const char* display;
        const char* machineId;
        bool searched;
    };
    const Case cases[] = {
        {"unix:path=/run/user/1000/bus", emptyRun.c_str(), ":3", "abc", false},
        {nullptr, withBus.c_str(), ":7", "abc", false},
        {nullptr, emptyRun.c_str(), ":3", "abc", false},        // dbus-launch's record
        {nullptr, emptyRun.c_str(), "host:3.0", "abc", false},  // the same display
        {nullptr, emptyRun.c_str(), ":5", "abc", false},        // an IBus daemon's address
        {nullptr, emptyRun.c_str(), ":13", "abc", true},
        {nullptr, emptyRun.c_str(), ":3", "other", true},  // a record of another machine
        {"", nullptr, ":7", "abc", true},
        {nullptr, emptyRun.c_str(), nullptr, "abc", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.display ? c.display : "(no display)") + " " + c.machineId);
        EXPECT_EQ(sdlscreen::SessionBusNeedsSearch(c.address, c.runtimeDir, home.c_str(),
                                                   config.c_str(), c.display, c.machineId),
                  c.searched);
    }
    std::filesystem::remove_all(root);
}

}  // namespace
