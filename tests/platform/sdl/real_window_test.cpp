// The real program in a real X window shows what the headless screen shows: each case runs its
// steps once through pelmora-script (a screenshot after each) and once as real X input to
// pelmora on a private Xvfb, and after every step the window's pixels must equal the headless
// picture of the same size. The window is read from the server, so what is compared is what a
// user sees. The close paths store every setting, the window's size included, in one rewrite.
#include <gtest/gtest.h>
#include <sys/inotify.h>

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

// One step: the headless script's lines for it, and the same input as real X input.
//   key NAMES    xdotool key (X key names: Return, Escape, F1, alt+f)
//   type TEXT    xdotool type
//   click X Y    the left button at X, Y of the window, the pointer then taken off it
//   size W H     the window resized from outside (xdotool windowsize)
//   remap        the window unmapped and mapped again
//   cover        another window mapped over it, then taken away
struct Step {
    const char* script;  // "" when the headless screen sees nothing of the step
    const char* x;
};

struct Case {
    const char* name;
    const char* checks;  // what the case shows
    int screenW, screenH;
    const std::string* stored;  // the settings file at start; null for a first run
    const char* envSize;        // PELMORA_WINDOW_SIZE, or null
    int windowW, windowH;       // the window's first size, as the headless screen's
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
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        server_.Stop();
        // A failure keeps the pictures for a look.
        if (HasFailure()) {
            std::printf("pictures and output kept in %s\n", dir_.c_str());
        } else if (!dir_.empty()) {
            std::error_code ignored;
            fs::remove_all(dir_, ignored);
        }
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
        MakeSide("headless", c.stored);
        std::string script = "screen " + std::to_string(c.windowW) + "x" +
                             std::to_string(c.windowH) + "\nscreenshot expected-0.png\n";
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
        MakeSide("real", c.stored);
        std::vector<std::string> env = Environment("real");
        env.push_back(c.envSize != nullptr ? std::string("PELMORA_WINDOW_SIZE=") + c.envSize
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
        } else if (verb == "type") {
            ASSERT_TRUE(server_.XdoTool("type --delay 20 '" + rest + "'"));
        } else if (verb == "click") {
            ASSERT_TRUE(server_.XdoTool("mousemove --sync --window " + Win() + " " + rest +
                                        " click 1 mousemove 0 0"));
        } else if (verb == "size") {
            ASSERT_TRUE(server_.XdoTool("windowsize --sync " + Win() + " " + rest));
        } else if (verb == "remap") {
            ASSERT_TRUE(server_.XdoTool("windowunmap --sync " + Win()));
            ASSERT_TRUE(server_.XdoTool("windowmap --sync " + Win()));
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
        if (same) return;
        const fs::path got = dir_ / (expectedPng.stem().string() + "-real.png");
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
        ASSERT_NO_FATAL_FAILURE(StartServer(c.screenW, c.screenH));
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
    Window window_ = 0;
};

class RealWindowCases : public RealWindowTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RealWindowCases, ShowsTheHeadlessPictureAfterEveryStep) {
    RecordProperty("checks", GetParam().checks);
    Play(GetParam());
}

const Case kCases[] = {
    {"ShrunkToFitReturning",
     "the default 480x800 window shrunk to 460x768 on a laptop screen is painted at start and "
     "after an unmap and map",
     1366,
     768,
     &kReturning,
     nullptr,
     460,
     768,
     {{"", "remap"}}},
    {"ShrunkToFitFirstRun",
     "a first run on a laptop screen: Choose Font, and after Enter the reader with its command "
     "bar and scroll bar",
     1366,
     768,
     nullptr,
     nullptr,
     460,
     768,
     {{"key RETURN", "key Return"}}},
    {"HelpKeyOpensOneAbout",
     "F1 opens one About, and Escape leaves none on screen",
     1920,
     1080,
     &kReturning,
     nullptr,
     480,
     800,
     {{"key F1", "key F1"}, {"key ESCAPE", "key Escape"}}},
};

INSTANTIATE_TEST_SUITE_P(, RealWindowCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
