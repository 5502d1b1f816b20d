// The real program in a real X window shows what the headless screen shows: each case runs its
// steps once through pelmora-script (a screenshot after each) and once as real X input to
// pelmora on a private Xvfb, and after every step the window's pixels must equal the headless
// picture of the same size. The window is read from the server, so what is compared is what a
// user sees. The close paths store every setting, the window's size included, in one rewrite.
#include <gtest/gtest.h>
#include <sys/inotify.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "tests/support/x_server.h"

namespace {

namespace fs = std::filesystem;
using namespace testsupport;
using testsupport::ReadWhole;
using testsupport::WriteWhole;

constexpr char kSettingsKey[] = "[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)]";

// A reader who has been here before: a face chosen, no window size stored.
const std::string kReturning = std::string("Windows Registry Editor Version 5.00\n\n") +
                               kSettingsKey + "\n\"FontName\"=\"DejaVu Sans\"\n" +
                               "\"FontAsciiBase\"=dword:000005d0\n\"Lesson\"=dword:00000001\n";

// A reader who ended with the window at 400x600.
const std::string kStoredSize = kReturning + "\"WindowSize\"=\"400x600\"\n";

// One step: the headless script's lines for it, and the same input as real X input.
//   key NAMES    xdotool key (X key names: Return, Escape, F1, alt+f)
//   click X Y    the left button at X, Y of the window, the pointer then taken off it
//   focusclick X Y  the same click giving the window the keyboard focus back
//   size W H     the window resized from outside (xdotool windowsize)
//   remap        the window unmapped and mapped again
//   cover        another window mapped over it, then taken away
//   layout L     the keyboard layout L for every key after it (setxkbmap)
//   desktopclip T  another program puts T on the desktop's clipboard (xclip)
struct Step {
    const char* script;  // "" when the headless screen sees nothing of the step
    const char* x;
};

struct Size {
    int w, h;
};

// How the program starts: the X screen, the settings file (null for a first run),
// PELMORA_WINDOW_SIZE (or null) and the window size that gives, the headless screen's.
struct Begin {
    Size screen;
    const std::string* stored;
    const char* envSize;
    Size window;
};

struct Case {
    const char* name;
    const char* checks;  // what the case shows
    Begin begin;
    std::vector<Step> steps;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class RealWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!Installed("Xvfb") || !Installed("xdotool"))
            GTEST_SKIP() << "Xvfb and xdotool are not installed (scripts/packages.sh has them)";
        dir_ = testsupport::MakePrivateFolder("pelmora-real-window");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        for (pid_t p : {child_, compositor_}) {
            if (p > 0) {
                kill(p, SIGKILL);
                waitpid(p, nullptr, 0);
            }
        }
        server_.Stop();
        // A failure keeps the pictures for a look, as PELMORA_KEEP_PICTURES=1 always does.
        if (HasFailure() || Keep()) {
            std::printf("pictures and output kept in %s\n", dir_.c_str());
        } else if (!dir_.empty()) {
            std::error_code ignored;
            fs::remove_all(dir_, ignored);
        }
    }

    static bool Keep() {
        const char* keep = std::getenv("PELMORA_KEEP_PICTURES");
        return keep != nullptr && std::strcmp(keep, "1") == 0;
    }
    fs::path Side(const char* side) const { return dir_ / side; }
    fs::path Registry(const char* side) const {
        return Side(side) / "config" / "pelmora" / "registry.reg";
    }
    std::vector<std::string> Environment(const char* side) const {
        const std::string d = Side(side).string();
        return {"XDG_CONFIG_HOME=" + d + "/config", "XDG_RUNTIME_DIR=" + d + "/run",
                "XDG_CACHE_HOME=" + d + "/cache", "DISPLAY=" + server_.Name(),
                "SDL_VIDEODRIVER=x11"};
    }
    void MakeSide(const char* side, const std::string* stored) {
        fs::create_directories(Side(side) / "config" / "pelmora");
        fs::create_directories(Side(side) / "run");
        fs::permissions(Side(side) / "run", fs::perms::owner_all, fs::perm_options::replace);
        if (stored != nullptr) WriteWhole(Registry(side), *stored);
    }

    // Plays the steps on the headless screen, a picture after the start and after each step;
    // then the script's end closes the program, which stores its settings.
    void RunHeadless(const Case& c) {
        MakeSide("headless", c.begin.stored);
        std::string script = "screen " + std::to_string(c.begin.window.w) + "x" +
                             std::to_string(c.begin.window.h) + "\nscreenshot expected-0.png\n";
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            if (*c.steps[i].script) script += std::string(c.steps[i].script) + "\n";
            script += "screenshot expected-" + std::to_string(i + 1) + ".png\n";
        }
        WriteWhole(Side("headless") / "script.txt", script);
        const pid_t child =
            StartIn(Side("headless"), {PELMORA_SCRIPT_PATH, "script.txt"}, Environment("headless"));
        ASSERT_EQ(WaitExit(child, kLimitMs), 0) << ReadWhole(Side("headless") / "err.txt");
    }

    void StartServer(int width, int height) {
        const std::string why = server_.Start(width, height);
        ASSERT_EQ(why, "");
        // The pointer rests off the window, so no tool tip waits under it.
        ASSERT_TRUE(server_.XdoTool("mousemove 0 0"));
    }

    // Starts pelmora on the server and waits for its window; the window gets the keyboard
    // (there is no window manager to give it).
    void StartReal(const Case& c) {
        MakeSide("real", c.begin.stored);
        std::vector<std::string> env = Environment("real");
        env.push_back(c.begin.envSize != nullptr
                          ? std::string("PELMORA_WINDOW_SIZE=") + c.begin.envSize
                          : "PELMORA_WINDOW_SIZE");
        child_ = StartIn(Side("real"), {PELMORA_PATH}, env);
        ASSERT_GT(child_, 0);
        ASSERT_TRUE(WaitLong([&] { return (window_ = WindowOf(server_.X(), child_)) != 0; }))
            << "no window: " << ReadWhole(Side("real") / "err.txt");
        XSetInputFocus(server_.X(), window_, RevertToPointerRoot, CurrentTime);
        XSync(server_.X(), False);
    }

    std::string Win() const { return std::to_string(window_); }

    void Act(const std::string& x) {
        const std::size_t space = x.find(' ');
        const std::string verb = x.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : x.substr(space + 1);
        if (verb == "key") {
            ASSERT_TRUE(server_.XdoTool("key --delay 20 " + rest));
        } else if (verb == "click") {
            ASSERT_TRUE(server_.XdoTool("mousemove --sync --window " + Win() + " " + rest +
                                        " click 1 mousemove 0 0"));
        } else if (verb == "focusclick") {
            // The focus elsewhere, then given back with the click, as a click-to-focus desktop
            // does: both reach the program together.
            XSetInputFocus(server_.X(), DefaultRootWindow(server_.X()), RevertToNone, CurrentTime);
            XSync(server_.X(), False);
            ASSERT_TRUE(server_.XdoTool("windowfocus " + Win() + " mousemove --sync --window " +
                                        Win() + " " + rest + " click 1 mousemove 0 0"));
        } else if (verb == "size") {
            ASSERT_TRUE(server_.XdoTool("windowsize --sync " + Win() + " " + rest));
        } else if (verb == "remap") {
            ASSERT_TRUE(server_.XdoTool("windowunmap --sync " + Win()));
            ASSERT_TRUE(server_.XdoTool("windowmap --sync " + Win()));
        } else if (verb == "desktopclip") {
            // Another program owns the desktop's clipboard with rest; it serves it until the
            // clipboard changes hands.
            ASSERT_TRUE(server_.Run("sh -c 'printf %s \"$0\" | xclip -selection clipboard' '" +
                                    rest + "'"));
        } else if (verb == "layout") {
            ASSERT_TRUE(server_.Run("setxkbmap " + rest));
        } else if (verb == "cover") {
            Cover();
        } else {
            FAIL() << "unknown step " << x;
        }
    }

    // Another window over the whole of ours, seen there, then taken away: ours is exposed.
    void Cover() {
        Display* x = server_.X();
        XWindowAttributes a;
        ASSERT_TRUE(XGetWindowAttributes(x, window_, &a));
        const unsigned long grey = 0x808080;
        const Window over =
            XCreateSimpleWindow(x, DefaultRootWindow(x), a.x, a.y, a.width, a.height, 0, 0, grey);
        XSetWindowAttributes attributes;
        attributes.override_redirect = True;
        XChangeWindowAttributes(x, over, CWOverrideRedirect, &attributes);
        XMapRaised(x, over);
        XSync(x, False);
        const bool seen = WaitLong([&] {
            const Surface s = Grab(x, window_);
            return !s.pixels.empty() && s.pixels.front() == grey && s.pixels.back() == grey;
        });
        XDestroyWindow(x, over);
        XSync(x, False);
        ASSERT_TRUE(seen) << "the covering window did not show over ours";
    }

    // Waits until the window shows the headless picture; on a failure both are kept.
    void ExpectPicture(const fs::path& expectedPng, const std::string& label) {
        Surface expected;
        ASSERT_TRUE(ReadPng(expectedPng.c_str(), &expected)) << expectedPng;
        for (std::uint32_t& p : expected.pixels) p &= 0xFFFFFF;
        Surface seen;
        const bool same = WaitLong([&] {
            seen = Grab(server_.X(), window_);
            return Differing(seen, expected) == 0;
        });
        const fs::path got = dir_ / (expectedPng.stem().string() + "-real.png");
        if (same) {
            if (Keep()) WriteSurfacePng(seen, got.c_str());
            return;
        }
        WriteSurfacePng(seen, got.c_str());
        ADD_FAILURE() << label << ": the window (" << seen.width << "x" << seen.height << ", "
                      << Painted(seen) << " pixels not white) differs from the headless picture ("
                      << expected.width << "x" << expected.height << ", " << Painted(expected)
                      << " not white) in " << Differing(seen, expected) << " pixels; see " << got
                      << " and " << expectedPng;
    }

    // The whole case: the headless run, then the real one compared after every step.
    void Play(const Case& c) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(RunHeadless(c));
        ASSERT_NO_FATAL_FAILURE(StartServer(c.begin.screen.w, c.begin.screen.h));
        ASSERT_NO_FATAL_FAILURE(StartReal(c));
        const fs::path expected = Side("headless");
        ExpectPicture(expected / "expected-0.png", "at start");
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            ASSERT_NO_FATAL_FAILURE(Act(c.steps[i].x));
            ExpectPicture(expected / ("expected-" + std::to_string(i + 1) + ".png"),
                          "after " + std::string(c.steps[i].x));
        }
    }

    XServer server_;
    fs::path dir_;
    pid_t child_ = -1;
    pid_t compositor_ = -1;  // a Wayland compositor the case started
    Window window_ = 0;
};

class RealWindowCases : public RealWindowTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RealWindowCases, ShowsTheHeadlessPictureAfterEveryStep) {
    RecordProperty("checks", GetParam().checks);
    Play(GetParam());
}

// Where the screens start.
constexpr Begin kLaptopReturning{{1366, 768}, &kReturning, nullptr, {460, 768}};
constexpr Begin kLaptopFirstRun{{1366, 768}, nullptr, nullptr, {460, 768}};
constexpr Begin kWideReturning{{1920, 1080}, &kReturning, nullptr, {480, 800}};
constexpr Begin kSmallReturning{{800, 600}, &kReturning, nullptr, {360, 600}};
constexpr Begin kLaptopStoredSize{{1366, 768}, &kStoredSize, nullptr, {400, 600}};
constexpr Begin kWideAskedSize{{1920, 1080}, &kStoredSize, "720x1280", {607, 1080}};

// The command bar at 1x: the menu titles, then the tool buttons from x 64, 22 pixels apart.
const Case kCases[] = {
    {"ShrunkToFitReturning",
     "the default 480x800 window shrunk to 460x768 on a laptop screen is painted at start and "
     "after an unmap and map",
     kLaptopReturning,
     {{"", "remap"}}},
    {"ShrunkToFitFirstRun",
     "a first run on a laptop screen: Choose Font, and after Enter the reader with its command "
     "bar and scroll bar",
     kLaptopFirstRun,
     {{"key RETURN", "key Return"}}},
    {"HelpKeyOpensOneAbout",
     "F1 opens one About, and Escape leaves none on screen",
     kWideReturning,
     {{"key F1", "key F1"}, {"key ESCAPE", "key Escape"}}},
    {"WideScreenFirstRun",
     "a first run where the default window fits: Choose Font at 480x800",
     {{1920, 1080}, nullptr, nullptr, {480, 800}},
     {{"key RETURN", "key Return"}}},
    {"SmallScreenFirstRun",
     "a first run on an 800x600 screen, shrunk to 360x600, pages by keys",
     {{800, 600}, nullptr, nullptr, {360, 600}},
     {{"key RETURN", "key Return"}, {"key NEXT", "key Next"}, {"key END", "key End"}}},
    {"StoredSize",
     "the size stored at the last end comes back, and the view pages",
     kLaptopStoredSize,
     {{"key NEXT", "key Next"}, {"key RIGHT", "key Right"}}},
    {"AskedSizeShrunk",
     "PELMORA_WINDOW_SIZE wins over the stored size and is shrunk to fit (1x chrome: a 607-pixel "
     "short side is under the 800 of 2x)",
     kWideAskedSize,
     {{"key NEXT", "key Next"}, {"key F10", "key F10"}, {"key ESCAPE", "key Escape"}}},
    {"MenusByKey",
     "the menu bar by F10, the arrows and a mnemonic, and Alt with a title's letter",
     kLaptopReturning,
     {{"key F10", "key F10"},
      {"key RIGHT", "key Right"},
      {"key DOWN", "key Down"},
      {"key ESCAPE\nkey ESCAPE", "key Escape Escape"},
      {"key alt+G", "key alt+g"}}},
    {"MenusByMouse",
     "a click on a menu title opens its drop-down, a click outside closes it, a click on an item "
     "runs it (another title is not clicked while a menu is open: the real pointer passes over "
     "it first and opens it, so the click closes it, where a headless tap has no such pass)",
     kLaptopReturning,
     {{"tap 16 12", "click 16 12"},
      {"tap 300 600", "click 300 600"},
      {"tap 44 12", "click 44 12"},
      {"tap 60 37", "click 60 37"},
      {"key ESCAPE", "key Escape"}}},
    {"DialogsByKey",
     "About, Choose Section, Choose Font and Search opened from the menus by key",
     kLaptopReturning,
     {{"key F10\nkey A", "key F10 a"},
      {"key ESCAPE", "key Escape"},
      {"key F10\nkey C", "key F10 c"},
      {"key ESCAPE", "key Escape"},
      {"key F10\nkey O", "key F10 o"},
      {"key ESCAPE", "key Escape"},
      {"key F10\nkey RIGHT\nkey S", "key F10 Right s"},
      {"key ESCAPE", "key Escape"}}},
    {"DialogsByMouse",
     "About from the File menu (closed by its OK) and Choose Section, Choose Font and Search from "
     "their tool "
     "buttons, all by mouse",
     kLaptopReturning,
     {{"tap 16 12", "click 16 12"},
      {"tap 30 37", "click 30 37"},
      {"tap 290 314", "click 290 314"},  // About's OK
      {"tap 97 13", "click 97 13"},
      {"key ESCAPE", "key Escape"},
      {"tap 141 13", "click 141 13"},
      {"key ESCAPE", "key Escape"},
      {"tap 163 13", "click 163 13"},
      {"key ESCAPE", "key Escape"}}},
    {"ResizedWithADialogOpen",
     "the window resized from outside while Choose Font or a menu is open lays out again under "
     "it",
     kLaptopReturning,
     {{"key F10\nkey O", "key F10 o"},
      {"screen 400x600", "size 400 600"},
      {"key ESCAPE", "key Escape"},
      {"screen 460x700", "size 460 700"},
      {"key F10", "key F10"},
      {"screen 420x640", "size 420 640"},
      {"key ESCAPE", "key Escape"}}},
    {"MessageBox",
     "removing a bookmark asks in a message box; Escape answers it",
     kLaptopReturning,
     {{"key ctrl+D", "key ctrl+d"}, {"key ctrl+D", "key ctrl+d"}, {"key ESCAPE", "key Escape"}}},
    {"ResizedAlone",
     "the reader alone, drawn straight into the window's own picture, resized from outside "
     "and paged at each size shows every step whole",
     kLaptopReturning,
     {{"key NEXT", "key Next"},
      {"screen 400x600", "size 400 600"},
      {"key NEXT", "key Next"},
      {"screen 460x700", "size 460 700"},
      {"key PRIOR", "key Prior"}}},
    {"ExposedAfterCovered",
     "another window over the reader, an open menu and a dialog, then taken away, leaves each "
     "as it was",
     kLaptopReturning,
     {{"", "cover"},
      {"key F10", "key F10"},
      {"", "cover"},
      {"key ESCAPE\nkey ESCAPE\nkey F10\nkey A", "key Escape Escape F10 a"},
      {"", "cover"}}},
    {"ShortcutsAndNightColours",
     "the keyboard's shortcuts: night colours over the reader, a dialog and a menu, bigger text, "
     "points hidden, a bookmark, Search",
     kSmallReturning,
     {{"key ctrl+shift+N", "key ctrl+shift+n"},
      {"key ctrl+OEM_PLUS", "key ctrl+equal"},
      {"key ctrl+P", "key ctrl+p"},
      {"key ctrl+D", "key ctrl+d"},
      {"key ctrl+F", "key ctrl+f"},
      {"key ESCAPE\nkey alt+F", "key Escape alt+f"},
      {"key ESCAPE\nkey ctrl+shift+N", "key Escape ctrl+shift+n"},
      {"tap 180 450", "click 180 450"}}},
    {"FocusingClickActs",
     "a click that gives the window the focus acts as any click: the tool button opens Search",
     kLaptopReturning,
     {{"tap 163 13", "focusclick 163 13"}, {"key ESCAPE", "key Escape"}}},
    {"HebrewLayoutTypesInSearch",
     "with a Hebrew keyboard layout the keys type their Hebrew letters into Search, and Enter "
     "finds them",
     kLaptopReturning,
     {{"", "layout il"},
      // The mnemonic's key is the one marked S, which types dalet in this layout.
      {"key F10\nkey RIGHT\nkey S", "key F10 Right hebrew_dalet"},
      {"type \u05e9\u05de\u05d9\u05dd", "key hebrew_shin hebrew_mem hebrew_yod hebrew_finalmem"},
      {"key RETURN", "key Return"}}},
};

INSTANTIATE_TEST_SUITE_P(, RealWindowCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// The settings key's values, name to value, from a settings file.
std::map<std::string, std::string> StoredValues(const fs::path& file) {
    std::map<std::string, std::string> values;
    const std::string text = ReadWhole(file);
    std::size_t at = text.find(kSettingsKey);
    if (at == std::string::npos) return values;
    at = text.find('\n', at);
    while (at != std::string::npos && at + 1 < text.size() && text[at + 1] == '"') {
        const std::size_t end = text.find('\n', at + 1);
        const std::string line = text.substr(at + 1, end - at - 1);
        const std::size_t eq = line.find("\"=");
        if (eq != std::string::npos) values[line.substr(1, eq - 1)] = line.substr(eq + 2);
        at = end;
    }
    return values;
}

// The frame a window manager put around w (left, right, top, bottom), or false when it has
// said none yet.
bool FrameOf(Display* x, Window w, long frame[4]) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool got =
        XGetWindowProperty(x, w, XInternAtom(x, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                           XA_CARDINAL, &type, &format, &items, &after, &data) == Success &&
        data != nullptr && items == 4 && format == 32;
    if (got) std::copy_n(reinterpret_cast<long*>(data), 4, frame);
    if (data != nullptr) XFree(data);
    return got;
}

// Under a window manager the window is framed only once it is shown, after the fit at start:
// the default window, shrunk to fit a laptop screen, must be fitted again so that it and its
// frame stay on the screen, and it then shows the headless picture of its new size.
TEST_F(RealWindowTest, UnderAWindowManagerTheWindowAndItsFrameFitTheScreen) {
    if (!Installed("openbox"))
        GTEST_SKIP() << "openbox is not installed (scripts/packages.sh has it)";
    RecordProperty("checks", "the fitted window and its frame inside a 1366x768 screen");
    ASSERT_NO_FATAL_FAILURE(StartServer(1366, 768));
    fs::create_directories(Side("desktop"));
    compositor_ = StartIn(Side("desktop"), {"openbox", "--config-file", "/dev/null"},
                          {"DISPLAY=" + server_.Name()});
    Display* x = server_.X();
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    ASSERT_TRUE(WaitLong([&] {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        const bool up = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW,
                                           &type, &format, &items, &after, &data) == Success &&
                        items == 1;
        if (data != nullptr) XFree(data);
        return up;
    })) << "the window manager did not start: "
        << ReadWhole(Side("desktop") / "err.txt");
    Case c{"Framed", "", kLaptopReturning, {}};
    ASSERT_NO_FATAL_FAILURE(StartReal(c));
    XWindowAttributes a{};
    int left = 0, top = 0;
    const bool inside = WaitLong([&] {
        long frame[4] = {};
        Window child = 0;
        return FrameOf(x, window_, frame) && frame[2] > 0 && XGetWindowAttributes(x, window_, &a) &&
               XTranslateCoordinates(x, window_, DefaultRootWindow(x), 0, 0, &left, &top, &child) &&
               left - frame[0] >= 0 && left + a.width + frame[1] <= 1366 && top - frame[2] >= 0 &&
               top + a.height + frame[3] <= 768;
    });
    ASSERT_TRUE(inside) << "the window " << a.width << "x" << a.height << " at " << left << ","
                        << top << " and its frame do not fit the screen";
    c.begin.window = {a.width, a.height};
    ASSERT_NO_FATAL_FAILURE(RunHeadless(c));
    ExpectPicture(Side("headless") / "expected-0.png", "framed, at start");
}

// The Search edit takes text another program put on the desktop's clipboard.
TEST_F(RealWindowTest, SearchPastesFromTheDesktopsClipboard) {
    if (!Installed("xclip")) GTEST_SKIP() << "xclip is not installed (scripts/packages.sh has it)";
    RecordProperty("checks", "text from another program's clipboard pasted into Search");
    const Case c{"Clipboard",
                 "",
                 kLaptopReturning,
                 {{"key F10\nkey RIGHT\nkey S", "key F10 Right s"},
                  {"", "desktopclip \u05e9\u05de\u05d9\u05dd"},
                  {"type \u05e9\u05de\u05d9\u05dd", "key ctrl+v"},
                  {"key RETURN", "key Return"}}};
    Play(c);
}

// What is cut from the Search edit reaches another program as it is read, in Unicode, though
// the edit shows it in stored order.
TEST_F(RealWindowTest, SearchCutsToTheDesktopsClipboardInReadingOrder) {
    if (!Installed("xclip")) GTEST_SKIP() << "xclip is not installed (scripts/packages.sh has it)";
    RecordProperty("checks", "text cut from Search read by another program in reading order");
    const Case c{"ClipboardCut",
                 "",
                 kLaptopReturning,
                 {{"key F10\nkey RIGHT\nkey S", "key F10 Right s"},
                  {"", "desktopclip \u05e9\u05de\u05d9\u05dd"},
                  {"type \u05e9\u05de\u05d9\u05dd", "key ctrl+v"},
                  {"key ctrl+A", "key ctrl+a"},
                  {"key ctrl+X", "key ctrl+x"}}};
    Play(c);
    const fs::path read = dir_ / "read.txt";
    std::string got;
    const bool same = WaitLong([&] {
        got = server_.Run("xclip -o -selection clipboard > '" + read.string() + "'")
                  ? ReadWhole(read)
                  : "(xclip failed)";
        return got == "\u05e9\u05de\u05d9\u05dd";
    });
    EXPECT_TRUE(same) << "another program read \"" << got << "\"";
}

// Where picture shows whole inside screen, or false.
bool Contains(const Surface& screen, const Surface& picture) {
    for (int y = 0; y + picture.height <= screen.height; ++y) {
        for (int x = 0; x + picture.width <= screen.width; ++x) {
            bool same = true;
            for (int row = 0; row < picture.height && same; ++row) {
                same = std::equal(picture.Row(row), picture.Row(row) + picture.width,
                                  screen.Row(y + row) + x);
            }
            if (same) return true;
        }
    }
    return false;
}

// On Wayland the program runs under weston, whose output is itself a window on the private X
// server (weston's headless backend offers no seat, and SDL 2.26 fails to start without one):
// it opens, shows the headless picture, takes a key through the compositor and stores its
// settings, the window's size included, when asked to close.
TEST_F(RealWindowTest, OnWaylandItOpensPaintsTakesAKeyAndSavesItsSettings) {
    if (!Installed("weston"))
        GTEST_SKIP() << "weston is not installed (scripts/packages.sh has it)";
    RecordProperty("checks", "the real window on Wayland");
    const Case c{"Wayland",
                 "",
                 {{1366, 768}, &kReturning, "400x600", {400, 600}},
                 {{"key NEXT", "key Next"}}};
    ASSERT_NO_FATAL_FAILURE(RunHeadless(c));
    ASSERT_NO_FATAL_FAILURE(StartServer(1366, 768));
    MakeSide("real", c.begin.stored);
    fs::create_directories(Side("compositor"));
    const std::string run = (Side("real") / "run").string();
    compositor_ =
        StartIn(Side("compositor"),
                {"weston", "--backend=x11-backend.so", "--use-pixman", "--socket=wayland-pelmora",
                 "--width=1000", "--height=740", "--idle-time=0"},
                {"DISPLAY=" + server_.Name(), "XDG_RUNTIME_DIR=" + run});
    ASSERT_GT(compositor_, 0);
    Window output = 0;
    ASSERT_TRUE(WaitLong([&] {
        return fs::exists(run + "/wayland-pelmora") && (output = WindowOf(server_.X(), 0)) != 0;
    })) << ReadWhole(Side("compositor") / "err.txt");
    // The compositor's window has the X keyboard, and hands it to the program's surface.
    XSetInputFocus(server_.X(), output, RevertToPointerRoot, CurrentTime);
    XSync(server_.X(), False);

    std::vector<std::string> env = Environment("real");
    env.insert(env.end(), {"DISPLAY", "SDL_VIDEODRIVER=wayland", "WAYLAND_DISPLAY=wayland-pelmora",
                           "PELMORA_WINDOW_SIZE=400x600"});
    // A sanitized build checks no leaks here: the decorations' plugin (cairo, pango, fontconfig)
    // is unloaded before the check, so its leaks name no library a suppression could list.
    // The program's own code is the same as on X11, whose cases check it.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":detect_leaks=0");
    child_ = StartIn(Side("real"), {PELMORA_PATH}, env);
    ASSERT_GT(child_, 0);
    for (int step = 0; step < 2; ++step) {
        if (step == 1) {
            ASSERT_TRUE(server_.XdoTool("key --delay 20 Next"));
        }
        Surface expected;
        const fs::path png = Side("headless") / ("expected-" + std::to_string(step) + ".png");
        ASSERT_TRUE(ReadPng(png.c_str(), &expected));
        for (std::uint32_t& p : expected.pixels) p &= 0xFFFFFF;
        Surface seen;
        const bool shown = WaitLong([&] {
            seen = Grab(server_.X(), output);
            return Contains(seen, expected);
        });
        if (!shown) {
            const fs::path got = dir_ / ("wayland-" + std::to_string(step) + ".png");
            WriteSurfacePng(seen, got.c_str());
            FAIL() << "the compositor's output " << got << " does not hold " << png << " whole; "
                   << ReadWhole(Side("real") / "err.txt");
        }
    }
    const pid_t send = StartIn(Side("real"), {PELMORA_SEND_PATH, "1023"}, Environment("real"));
    ASSERT_EQ(WaitExit(send, kLimitMs), 0);
    ASSERT_EQ(WaitExit(child_, kLimitMs), 0) << ReadWhole(Side("real") / "err.txt");
    child_ = -1;
    std::map<std::string, std::string> real = StoredValues(Registry("real"));
    EXPECT_EQ(real["WindowSize"], "\"400x600\"") << ReadWhole(Registry("real"));
    real.erase("WindowSize");
    real.erase("WindowDisplay");
    EXPECT_EQ(real, StoredValues(Registry("headless")));
}

struct Ending {
    const char* name;
    const char* checks;
    const char* how;  // delete, windowclose, exit, send, term, server
    bool aboutOpen;   // About is open when the program is told to end
};

class RealWindowEndings : public RealWindowTest, public ::testing::WithParamInterface<Ending> {
  protected:
    // Renames onto the settings file (each a whole rewrite) seen since Watch.
    void Watch() {
        watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch_, 0);
        ASSERT_GE(inotify_add_watch(watch_, Registry("real").parent_path().c_str(), IN_MOVED_TO),
                  0);
    }
    int Rewrites() {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = read(watch_, buffer, sizeof buffer);
            if (got <= 0) break;
            for (ssize_t at = 0; at < got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0 && std::strcmp(e->name, "registry.reg") == 0) ++count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        close(watch_);
        return count;
    }
    int watch_ = -1;
};

void PrintTo(const Ending& e, std::ostream* out) {
    *out << e.name;
}

TEST_P(RealWindowEndings, StoreEverySettingAndTheWindowSizeInOneRewrite) {
    const Ending& ending = GetParam();
    RecordProperty("checks", ending.checks);
    // A returning reader pages, marks the article, and gives the window a size of its own.
    Case steps{ending.name,
               ending.checks,
               kLaptopReturning,
               {{"key NEXT", "key Next"},
                {"key F10\nkey RIGHT\nkey B", "key F10 Right b"},
                {"screen 400x700", "size 400 700"}}};
    if (ending.aboutOpen) steps.steps.push_back({"key F1", "key F1"});
    ASSERT_NO_FATAL_FAILURE(Play(steps));
    ASSERT_NO_FATAL_FAILURE(Watch());
    const std::string how = ending.how;
    if (how == "delete") {
        // What a window manager sends when its close box is clicked.
        Display* x = server_.X();
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window_;
        e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        ASSERT_NE(XSendEvent(x, window_, False, NoEventMask, &e), 0);
        XSync(x, False);
    } else if (how == "windowclose") {
        ASSERT_TRUE(server_.XdoTool("windowclose " + Win()));
    } else if (how == "exit") {
        ASSERT_TRUE(server_.XdoTool("key --delay 20 F10 x"));
    } else if (how == "send") {
        const pid_t send = StartIn(Side("real"), {PELMORA_SEND_PATH, "1023"}, Environment("real"));
        ASSERT_EQ(WaitExit(send, kLimitMs), 0);
    } else if (how == "term") {
        kill(child_, SIGTERM);
    } else {
        server_.Stop();
    }
    ASSERT_EQ(WaitExit(child_, kLimitMs), 0) << ReadWhole(Side("real") / "err.txt");
    child_ = -1;
    EXPECT_EQ(Rewrites(), 1) << "the shut-down writes the settings file once";

    // The headless run ended after the same steps: the same settings, less the window's.
    std::map<std::string, std::string> real = StoredValues(Registry("real"));
    const std::map<std::string, std::string> headless = StoredValues(Registry("headless"));
    EXPECT_EQ(real["WindowSize"], "\"400x700\"") << ReadWhole(Registry("real"));
    EXPECT_EQ(real["WindowDisplay"], "dword:00000000");
    real.erase("WindowSize");
    real.erase("WindowDisplay");
    EXPECT_EQ(real, headless);
    EXPECT_NE(headless.find("Bookmarks"), headless.end());
}

const Ending kEndings[] = {
    {"CloseBox", "the desktop's close box (WM_DELETE_WINDOW)", "delete", false},
    {"DestroyedFromOutside", "the window destroyed from outside (xdotool windowclose, a logout)",
     "windowclose", false},
    {"Exit", "File > Exit", "exit", false},
    {"CloseMessage", "message 1023 from pelmora-send", "send", false},
    {"Terminated", "SIGTERM", "term", false},
    {"ServerGone", "the X server going away", "server", false},
    {"CloseBoxOverAbout", "the desktop's close box while About is open", "delete", true},
    {"TerminatedOverAbout", "SIGTERM while About is open", "term", true},
};

INSTANTIATE_TEST_SUITE_P(, RealWindowEndings, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
