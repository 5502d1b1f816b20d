// The script language: which lines parse and which stop the run (with their line number and
// exit code 2), and a small program driven through every step on the headless screen.
#include <cstdint>
#include <filesystem>

#include "tests/platform/platform_fixture.h"

namespace {

// Checks the script language at two levels: ParseScript, which turns text into steps or stops at a
// line number, and whole programs run under a script. In the run tests the window procedures
// append what reaches them to the list behind Seen, so comparing that list shows both the content
// and the order of the steps. That list and the screen size outlive a single test, so the list is
// cleared before it is compared and the size is set back after a run that changes it.
TEST(ScriptParse, GoodLines) {
    struct Case {
        const char* line;
        const char* verb;
        // For key, the key code and then the held modifiers; for post and send, the message,
        // wParam and lParam. Steps whose argument is text leave it empty.
        std::vector<long long> numbers;
    };
    // Numbers end up as signed 64-bit values, so 0xFFFFFFFFFFFFFFFF becomes -1. Letters become
    // their upper-case key code: "key a" gives 'A'.
    const Case cases[] = {
        {"key NEXT", "key", {0x22}},
        {"key 0x22", "key", {0x22}},
        {"key a", "key", {'A'}},
        {"key F2", "key", {0x71}},
        // Modifiers held around the key: the key first, then the modifiers as written.
        {"key ctrl+OEM_PLUS", "key", {0xBB, 0x11}},
        {"key ctrl+shift+N", "key", {'N', 0x11, 0x10}},
        {"key CTRL+0", "key", {'0', 0x11}},
        {"key Shift+Alt+ADD", "key", {0x6B, 0x10, 0x12}},
        {"key control+OEM_MINUS", "key", {0xBD, 0x11}},
        {"tap 10 -3", "tap", {10, -3}},
        {"post WM_COMMAND 109 0", "post", {0x111, 109, 0}},
        {"send 0x3FF 0 0", "send", {0x3FF, 0, 0}},
        {"post 0x400 -9223372036854775808 -0x8000000000000000",
         "post",
         {0x400, INT64_MIN, INT64_MIN}},
        {"post 0x400 0xFFFFFFFFFFFFFFFF 9223372036854775807", "post", {0x400, -1, INT64_MAX}},
        {"click 1", "click", {1}},
        {"sleep 0", "sleep", {0}},
        {"close", "close", {}},
        {"  screenshot   out dir/a.png  ", "screenshot", {}},
        {"screen 320x240", "screen", {320, 240}},  // after another step it resizes
    };
    for (const Case& c : cases) {
        ScriptSteps steps;
        int line = 0;
        std::string error;
        // The close in front makes the case step two on line two. Without it the screen case would
        // be a leading size, which is stored apart and yields no step.
        ASSERT_TRUE(ParseScript(std::string("close\n") + c.line, &steps, &line, &error))
            << c.line << ": " << error;
        ASSERT_EQ(steps.steps.size(), 2u);
        EXPECT_EQ(steps.steps[1].verb, c.verb);
        EXPECT_EQ(steps.steps[1].numbers, c.numbers) << c.line;
        EXPECT_EQ(steps.steps[1].line, 2);
    }
}

TEST(ScriptParse, TypeDecodesUtf8AndLeadingScreenSizesTheScreen) {
    ScriptSteps steps;
    int line = 0;
    std::string error;
    // The literal is split before the b because b is a hex digit and would be read as part of the
    // \x90 escape.
    ASSERT_TRUE(
        ParseScript("# comment\n\nscreen 480x640\ntype \xD7\x90"
                    "b \xF0\x9F\x98\x80\r\n",
                    &steps, &line, &error));
    EXPECT_EQ(steps.screenWidth, 480);
    EXPECT_EQ(steps.screenHeight, 640);
    ASSERT_EQ(steps.steps.size(), 1u);
    EXPECT_EQ(steps.steps[0].text, u"\u05D0b \U0001F600");
    EXPECT_EQ(steps.steps[0].line, 4);
}

TEST(ScriptParse, BadLinesReportTheirNumber) {
    // Near misses rather than plain nonsense: a modifier held twice, a number one below the 64-bit
    // minimum, a UTF-8 lead byte with nothing after it, an encoded surrogate. Messages that carry
    // pointers are refused by number as well as by name.
    const char* bad[] = {
        "frobnicate 1",
        "key",
        "key NOSUCHKEY",
        "key 0x1FF",
        "key ctrl+",
        "key ctrl+ctrl+A",
        "key meta+A",
        "key ctrl+NOSUCHKEY",
        "key +A",
        "key ctrl+ A",
        "tap 1",
        "tap 1 2 3",
        "tap x 2",
        "post WM_NOPE 0 0",
        "send 1 2",
        "click",
        "click -1",
        "sleep -4",
        "sleep soon",
        "screenshot",
        "close now",
        "screen 0x10",
        "screen 100",
        "type",
        "type \xC3",
        "type \xED\xA0\x80",
        "tap 99999999999999999999 1",
        "post 0x400 -9223372036854775809 0",
        "post 0x400 0 -0xFFFFFFFFFFFFFFFF",
        // Parameters that are pointers cannot come from a script.
        "send WM_WINDOWPOSCHANGED 0 1",
        "send WM_SETTEXT 0 8",
        "post 0x000D 10 8",
        "send 0x0081 0 0",
    };
    for (const char* b : bad) {
        ScriptSteps steps;
        int line = 0;
        std::string error;
        // The bad line stands between good ones, after a comment. Reporting 3 shows that comments
        // are counted and that the good line after it does not move the number.
        EXPECT_FALSE(ParseScript(std::string("key UP\n# fine\n") + b + "\nkey DOWN\n", &steps,
                                 &line, &error))
            << b;
        EXPECT_EQ(line, 3) << b;
        EXPECT_FALSE(error.empty());
    }
}

// The program under the script: one main window that records what reaches it, and a
// dialog-like owned window opened by WM_USER that answers WM_COMMAND IDOK by closing.
std::vector<std::string>& Seen() {
    static std::vector<std::string> seen;
    return seen;
}

// Only IDOK destroys the window, so "click 5" is recorded and leaves it open for "click 1" to
// close.
LRESULT DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) {
        Seen().push_back("dialog command " + std::to_string(LOWORD(wParam)) + " code " +
                         std::to_string(HIWORD(wParam)));
        if (LOWORD(wParam) == IDOK) DestroyWindow(hwnd);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_KEYDOWN:
            Seen().push_back("key " + std::to_string(wParam));
            return 0;
        case WM_CHAR:
            Seen().push_back("char " + std::to_string(wParam));
            return 0;
        case WM_LBUTTONDOWN:
            Seen().push_back("down " + std::to_string(GET_X_LPARAM(lParam)) + "," +
                             std::to_string(GET_Y_LPARAM(lParam)));
            return 0;
        case WM_LBUTTONUP:
            Seen().push_back("up");
            return 0;
        case WM_COMMAND:
            Seen().push_back("command " + std::to_string(wParam));
            return 0;
        case WM_USER:
            Seen().push_back("user " + std::to_string(wParam) + " " + std::to_string(lParam));
            // Passing hwnd without WS_CHILD makes this an owned top-level window. The handler
            // returns while the window is still open, so the next click steps find it.
            CreateWindowExW(0, u"ScriptDialog", u"Dialog", WS_VISIBLE, 20, 20, 100, 100, hwnd,
                            nullptr, nullptr, nullptr);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            // A black square in one corner of a white window gives the screenshot check one pixel
            // of each colour to look at.
            RECT r{0, 0, 10, 10};
            FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_DESTROY:
            // The 7 differs from 0 and from the script error code 2, so getting it back proves
            // that the program's own exit code is passed on.
            PostQuitMessage(7);
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

int ProgramMain(HINSTANCE instance, int cmdShow) {
    static bool registered = false;
    // More than one test runs this program in the same process, and registering a class name a
    // second time would fail.
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = MainProc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = u"ScriptMain";
        RegisterClassW(&wc);
        wc.lpfnWndProc = DialogProc;
        wc.lpszClassName = u"ScriptDialog";
        RegisterClassW(&wc);
        registered = true;
    }
    HWND w = CreateWindowExW(0, u"ScriptMain", u"Main", 0, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    ShowWindow(w, cmdShow);
    UpdateWindow(w);
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT, whose wParam is the code given to PostQuitMessage.
    // TranslateMessage turns the RETURN key into a character, hence "key 13" followed by "char
    // 13".
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

std::vector<std::string>& VerbLog() {
    static std::vector<std::string> log;
    return log;
}

TEST(ScriptRun, EveryStepReachesTheProgram) {
    // The rest of the line arrives as one argument with its spaces, so "note hello there" adds a
    // single entry.
    RegisterScriptVerb(ScriptVerb{"note", [](const char* a) { return a[0] != 0; },
                                  [](const char* a) { VerbLog().push_back(a); }});
    const auto shot = std::filesystem::path(testing::TempDir()) / "script_shot.png";
    // A picture left by an earlier run would let the checks below pass although nothing was
    // written.
    std::filesystem::remove(shot);
    Seen().clear();
    const std::string script =
        "screen 200x150\n"
        "key RETURN\n"
        "type hi\n"
        "tap 30 40\n"
        "post WM_COMMAND 109 0\n"
        "send WM_USER 3 4\n"
        "click 5\n"
        "click 1\n"
        "note hello there\n"
        "sleep 1\n"
        "screenshot " +
        shot.string() + "\n";
    // The script has no close step, yet the program ends with its own code: it is closed once the
    // steps run out.
    EXPECT_EQ(RunScriptedProgramSource(script, "test", ProgramMain), 7);
    // Typed text arrives as characters without key entries, unlike a key step. After WM_USER has
    // opened the dialog, the clicks go to it and no longer to the main window.
    const std::vector<std::string> expected = {"key 13",
                                               "char 13",
                                               "char 104",
                                               "char 105",
                                               "down 30,40",
                                               "up",
                                               "command 109",
                                               "user 3 4",
                                               "dialog command 5 code 0",
                                               "dialog command 1 code 0"};
    EXPECT_EQ(Seen(), expected);
    EXPECT_EQ(VerbLog(), (std::vector<std::string>{"hello there"}));
    Surface s;
    ASSERT_TRUE(ReadPng(shot.c_str(), &s));
    EXPECT_EQ(s.width, 200);
    EXPECT_EQ(s.height, 150);
    // Row takes y and the index is x, so this is the point (5, 5) inside the black square, and the
    // next one is x 150, y 50 on the white background.
    EXPECT_EQ(s.Row(5)[5], 0x00000000u);
    EXPECT_EQ(s.Row(50)[150], 0x00FFFFFFu);
    SetScreenSize(240, 320);
}

TEST(ScriptRun, ABadLineStopsTheRunWithExitCode2) {
    Seen().clear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunScriptedProgramSource("key UP\nkey NOPE\n", "bad.script", ProgramMain), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "bad.script:2: key needs a key name or code\n");
    EXPECT_TRUE(Seen().empty()) << "the program must not start";
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunScriptedProgram("/nonexistent/script", ProgramMain), 2);
    testing::internal::GetCapturedStderr();
}

TEST(ScriptRun, AScreenshotThatCannotBeWrittenFailsTheRun) {
    testing::internal::CaptureStderr();
    // The path is well formed, so the line parses and the step fails only while running. The
    // result is 2 and not the 7 of a normal end.
    EXPECT_EQ(
        RunScriptedProgramSource("screenshot /nonexistent/dir/x.png\nkey UP\n", "s", ProgramMain),
        2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("s:1: cannot write the screenshot"), std::string::npos) << err;
    SetScreenSize(240, 320);
}

TEST(ScriptRun, AnnouncementsArePrintedOnTheirOwnLine) {
    HeadlessScreen screen;
    // The screen is a local object, so the backend has to be reset before the test returns or it
    // would point at a dead object.
    SetScreenBackend(&screen);
    testing::internal::CaptureStdout();
    PlatformAnnounce("messagebox \"Error\" \"Resource not found\"");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "messagebox \"Error\" \"Resource not found\"\n");
    EXPECT_EQ(screen.announcements.size(), 1u);
    SetScreenBackend(nullptr);
}

}  // namespace

namespace {

LRESULT BoxAtCreateProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // MessageBoxW runs its own message loop, so CreateWindowExW does not return until the box is
    // gone.
    if (message == WM_CREATE) MessageBoxW(window, u"Resource not found", u"Error", MB_OK);
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
}

// A program whose main window opens a message box while it is being created: the script's
// close reaches it inside the box's loop, and the program ends without running a loop of its
// own, as the reader does when its stored article does not exist.
int BoxAtCreateMain(HINSTANCE instance, int) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = BoxAtCreateProc;
    wc.hInstance = instance;
    wc.lpszClassName = u"BoxAtCreate";
    RegisterClassW(&wc);
    const HWND main =
        CreateWindowExW(0, u"BoxAtCreate", u"Main", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    // The window is destroyed while still being created, so the handle is expected to be null and
    // 0 is the good result; 1 means that the window came through alive.
    return main ? 1 : 0;
}

}  // namespace

TEST(ScriptRun, AMessageBoxOpenWhenTheProgramEndsLeavesNoWindowRecord) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunScriptedProgramSource("sleep 1\n", "box", BoxAtCreateMain), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("messagebox"), std::string::npos);
    // Two separate checks: a window that was destroyed but whose record was kept would show up
    // only in the graveyard.
    EXPECT_TRUE(Wm().live.empty()) << "the main window and the box are destroyed";
    EXPECT_TRUE(Wm().graveyard.empty()) << "and their records freed";
    // Frees the class name, so that the program can register it again if the test is repeated in
    // this process.
    UnregisterClassW(u"BoxAtCreate", nullptr);
}
