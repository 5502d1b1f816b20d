// The real program in a real X window, for tests: a private Xvfb that this process started and
// checked, the program started on it, its window found and read back pixel by pixel, and real X
// input through xdotool. Every wait is for a condition, with a generous limit.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/surface_png.h"
#include "tests/support/child_process.h"
#include "tests/support/script_driver.h"

namespace testsupport {

namespace fs = std::filesystem;

// Generous: the machine may be loaded by other builds and tests.
constexpr int kLimitMs = 20000;

template <typename Cond>
bool WaitLong(Cond cond) {
    return WaitFor(cond, kLimitMs);
}

// A failed request (a window gone while it is read) must not end the test program.
inline int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

inline bool Installed(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null").c_str()) == 0;
}

// An Xvfb of this test's own. Start checks that the server answering on the display is the
// one it started: the process at the other end of its connection.
class XServer {
  public:
    ~XServer() { Stop(); }
    // Empty on success, else why not.
    std::string Start(int width, int height) {
        int ready[2];
        if (pipe(ready) != 0) return "no pipe";
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset",
                   "-screen", "0", screen.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        // "N\n" once it serves; the write end stays open in the server.
        std::string number;
        char c = 0;
        while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        close(ready[0]);
        if (number.empty()) return "Xvfb did not start";
        name_ = ":" + number;
        XSetErrorHandler(IgnoreXError);
        if (!WaitLong([&] { return (x_ = XOpenDisplay(name_.c_str())) != nullptr; }))
            return "Xvfb takes no clients";
        ucred peer{};
        socklen_t size = sizeof peer;
        if (getsockopt(ConnectionNumber(x_), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
            peer.pid != pid_)
            return "the server on " + name_ + " is not the one started";
        if (DisplayWidth(x_, 0) != width || DisplayHeight(x_, 0) != height)
            return "the server's screen is not the size asked for";
        return "";
    }
    // Ends the server; the connection goes first, so Xlib never meets the broken pipe.
    void Stop() {
        if (x_ != nullptr) XCloseDisplay(x_);
        x_ = nullptr;
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    Display* X() const { return x_; }
    const std::string& Name() const { return name_; }

    // Runs xdotool on this display; false when it failed.
    bool XdoTool(const std::string& arguments) const {
        const std::string command = "DISPLAY=" + name_ + " xdotool " + arguments + " 2>/dev/null";
        return std::system(command.c_str()) == 0;
    }
    bool Run(const std::string& commandLine) const {
        return std::system(("DISPLAY=" + name_ + " " + commandLine).c_str()) == 0;
    }

  private:
    pid_t pid_ = -1;
    std::string name_;
    Display* x_ = nullptr;
};

// Whether the window says it belongs to process pid (_NET_WM_PID).
inline bool OfProcess(Display* x, Window w, pid_t pid) {
    const Atom pidAtom = XInternAtom(x, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool of = XGetWindowProperty(x, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                       &items, &after, &data) == Success &&
                    data != nullptr && items == 1 && format == 32 &&
                    *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid);
    if (data != nullptr) XFree(data);
    return of;
}

// The viewable top-level window of process pid (any process's when pid is 0), or 0. Under a
// window manager the window is one level down, inside its frame.
inline Window WindowOf(Display* x, pid_t pid, Window under = 0, int depth = 0) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(x, under != 0 ? under : DefaultRootWindow(x), &root, &parent, &children,
                    &count))
        return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(x, children[i], &a) || a.map_state != IsViewable) continue;
        if (pid == 0 || OfProcess(x, children[i], pid)) {
            found = children[i];
        } else if (depth < 2) {
            found = WindowOf(x, pid, children[i], depth + 1);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

// What the screen shows where the window is (0x00RRGGBB), another window over it included;
// empty when it is not shown. (The window itself would give undefined pixels where covered.)
inline Surface Grab(Display* x, Window w) {
    Surface out;
    XWindowAttributes a;
    if (!XGetWindowAttributes(x, w, &a) || a.map_state != IsViewable) return out;
    const Window root = DefaultRootWindow(x);
    int left = 0, top = 0;
    Window child = 0;
    if (!XTranslateCoordinates(x, w, root, 0, 0, &left, &top, &child)) return out;
    XImage* image = XGetImage(x, root, left, top, a.width, a.height, AllPlanes, ZPixmap);
    if (image == nullptr) return out;
    out.width = a.width;
    out.height = a.height;
    out.pixels.resize(static_cast<std::size_t>(a.width) * a.height);
    for (int y = 0; y < a.height; ++y)
        for (int px = 0; px < a.width; ++px)
            out.Row(y)[px] = static_cast<std::uint32_t>(XGetPixel(image, px, y)) & 0xFFFFFF;
    XDestroyImage(image);
    return out;
}

// Pixels that differ, or -1 when the sizes do.
inline long Differing(const Surface& a, const Surface& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    long n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
}

// Pixels that are not white.
inline long Painted(const Surface& s) {
    long n = 0;
    for (std::uint32_t p : s.pixels) n += p != 0xFFFFFF;
    return n;
}

}  // namespace testsupport
