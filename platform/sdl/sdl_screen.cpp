// The SDL2 backend of the screen seam: presents the composed screen in a real window and turns
// SDL's events into the layer's input. The loop waits inside WaitForInput; nothing here spins.
#include "platform/sdl/sdl_screen.h"

// The screen is a 32-bit picture composed by the layer, so it goes straight into the window's
// own surface (shared memory on X11): no renderer, hence no OpenGL and its threads and start-up.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry.h"
#include "platform/reset.h"
#include "platform/resources.h"
#include "platform/screen_backend.h"
#include "platform/sdl/key_table.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/unicode.h"
#include "platform/user_folders.h"
#include "platform/window.h"

namespace {

constexpr int kBaseDpi = 96;
constexpr int kWheelDelta = 120;  // one notch, as Win32 counts it

// Frame the desktop adds around a window when it cannot say yet (before the window is shown).
constexpr int kGuessedTitlePx = 32;
constexpr int kGuessedBorderPx = 4;

// Typed text arrives as UTF-8; the program takes it as one WM_CHAR per UTF-16 unit.
void InjectUtf8Text(const char* text) {
    for (char16_t unit : Utf16FromUtf8(text)) InjectChar(unit);
}

// Wakes a thread blocked in poll() on the eventfd whenever SDL queues an event; used with the
// video drivers that have no blocking wait of their own (offscreen, dummy).
int SDLCALL WakeOnEvent(void* userdata, SDL_Event* event) {
    // SDL queues a sentinel at every poll; waking on it would turn the wait into a spin.
    if (event->type == SDL_POLLSENTINEL) return 1;
    const std::uint64_t one = 1;
    ssize_t ignored = write(*static_cast<int*>(userdata), &one, sizeof one);
    (void)ignored;
    return 1;
}

void DrainEventFd(int fd) {
    std::uint64_t count = 0;
    ssize_t ignored = read(fd, &count, sizeof count);
    (void)ignored;
}

bool AnyReadable(const int* fds, int fdCount, int timeoutMs,
                 std::initializer_list<int> extra = {}) {
    std::vector<pollfd> polls;
    for (int i = 0; i < fdCount; ++i) polls.push_back({fds[i], POLLIN, 0});
    for (int fd : extra) {
        if (fd >= 0) polls.push_back({fd, POLLIN, 0});
    }
    if (polls.empty()) return false;
    return poll(polls.data(), polls.size(), timeoutMs) > 0;
}

// Set from inside Xlib when the X connection breaks (the session ended, the server went away)
// or the window is destroyed from outside: the loop then closes the program as the close box
// does, and SDL is not called again. Nothing is queued in SDL from here: on X11 the program
// never blocks inside SDL (see WaitPolling), and a queued event would make SDL write a wake-up
// on its second connection, whose broken pipe Xlib would answer with exit(1).
volatile bool gDisplayLost = false;

void OnDisplayLost() {
    gDisplayLost = true;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib's own ending for a broken connection, and for any failed request, is exit(): the
// settings would not be saved. Its exit handler (libX11 1.7 and later) may return instead, and
// Xlib then fails every later call on that display quietly; its default handler for a broken
// connection exits before the exit handler is asked, so ours only says so. Only a libX11 that
// SDL has already loaded is used, and only where that exit handler exists, since a returning
// I/O error handler alone still ends the process.
void OnConnectionEnd(Display*, void*) {
    OnDisplayLost();
}

int ReportConnectionLost(Display*) {
    std::fprintf(stderr, "%s: the display went away; closing\n", ProgramName());
    return 0;
}

// Our one window is all we draw on: a request that names a window or drawable that no longer
// exists means it was destroyed from outside. Other failed requests are reported and ignored.
int OnRequestFailed(Display*, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        if (!gDisplayLost)
            std::fprintf(stderr, "%s: the window was destroyed; closing\n", ProgramName());
        OnDisplayLost();
    } else {
        std::fprintf(stderr, "%s: an X request failed (error %d, request %d)\n", ProgramName(),
                     error->error_code, error->request_code);
    }
    return 0;
}

// Gives the X connection's descriptor for the loop to wait on, or -1 when the window is not on
// X11 or the loss cannot be watched (SDL's own wait is used then).
int WatchDisplayLoss(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (x11 == nullptr) return -1;
    using ExitHandler = void (*)(Display*, void*);
    using SetExitHandler = void (*)(Display*, ExitHandler, void*);
    using SetIoHandler = XIOErrorHandler (*)(XIOErrorHandler);
    using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
    auto setExit = reinterpret_cast<SetExitHandler>(dlsym(x11, "XSetIOErrorExitHandler"));
    auto setIo = reinterpret_cast<SetIoHandler>(dlsym(x11, "XSetIOErrorHandler"));
    auto setError = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler"));
    const bool watched = setExit != nullptr && setIo != nullptr && setError != nullptr;
    if (watched) {
        setExit(info.info.x11.display, OnConnectionEnd, nullptr);
        setIo(ReportConnectionLost);
        setError(OnRequestFailed);
    }
    dlclose(x11);  // SDL keeps its own reference
    return watched ? ConnectionNumber(info.info.x11.display) : -1;
}
#else
int WatchDisplayLoss(SDL_Window*) {
    return -1;
}
#endif

class SdlScreen final : public ScreenBackend {
  public:
    ~SdlScreen() override;
    bool Open(const WindowPlacement& first, FitWindowFn fit);
    void FitIntoDisplay(int width, int height, FitWindowFn fit);
    bool ReportPlacement(WindowPlacement* placement) const override;
    void Present(const Surface& composed, const RECT& dirty) override;
    bool LendPicture(PixelTarget* target) override;
    void PresentLent(const RECT& dirty) override;
    void WaitForInput(int timeoutMs, const int* fds, int fdCount) override;
    int Dpi() const override { return dpi_; }
    bool HasFocus() const override { return focused_; }
    void Raise() override {
        if (!gDisplayLost) SDL_RaiseWindow(window_);
    }
    void SetClipboardText(const std::string& utf8) override {
        if (!gDisplayLost) SDL_SetClipboardText(utf8.c_str());
    }
    std::string ClipboardText() override {
        if (gDisplayLost) return "";
        char* text = SDL_GetClipboardText();  // an empty string, never null, when there is none
        std::string out = text != nullptr ? text : "";
        SDL_free(text);
        return out;
    }
    int DrawableWidth() const { return drawableWidth_; }
    int DrawableHeight() const { return drawableHeight_; }

  private:
    bool HandlePending();
    void HandleEvent(const SDL_Event& e);
    void ReadDrawableSize();
    void ShowFirstTime();
    void SendToScreen(SDL_Surface* target, RECT area);
    void ShowSurface();
    void SyncTitle();
    void SyncIcon(HWND main);
    void WaitNative(int timeoutMs, const int* fds, int fdCount);
    void WaitPolling(int timeoutMs, const int* fds, int fdCount);
    int ToScreenX(int x) const { return static_cast<int>(x * scaleX_); }
    int ToScreenY(int y) const { return static_cast<int>(y * scaleY_); }

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the window surface last drawn into (SDL owns it)
    bool shown_ = false;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    float scaleX_ = 1.0f;  // drawable pixels per window point
    float scaleY_ = 1.0f;
    int dpi_ = kBaseDpi;
    int mouseX_ = 0;  // last pointer position, screen pixels
    int mouseY_ = 0;
    bool nativeWait_ = true;
    bool focused_ = true;         // until the desktop says otherwise
    bool displayClosed_ = false;  // the close that followed the display's loss was sent
    int wakeFd_ = -1;
    int connectionFd_ = -1;  // the X server's socket, waited on directly
    std::string title_;
    HICON icon_ = nullptr;  // the main window's class icon last shown by the desktop
};

SdlScreen::~SdlScreen() {
    if (wakeFd_ >= 0) {
        SDL_DelEventWatch(WakeOnEvent, &wakeFd_);
        close(wakeFd_);
    }
    if (gDisplayLost) return;  // every call would reach the broken connection
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
}

// On X11, SDL_Init opens the input method, and libX11 then reads the keyboard's compose table:
// half a megabyte of text, about 7 ms of every start, unless it finds a cache of it. Its own
// cache folder is one the user has to make, so the program offers one of its own under the
// user's cache folder, for the length of SDL_Init only: the table read is the same, a user's
// own XCOMPOSECACHE is kept, and programs started later get the environment as it was.
class ComposeCacheForInit {
  public:
    ComposeCacheForInit() {
        if (std::getenv("XCOMPOSECACHE") != nullptr) return;
        // libX11 writes where it is pointed: a folder someone else made or could write in first
        // (a cache folder in a shared place) is not used.
        const std::string folder = ProgramFolder(UserFolder::Cache);
        if (folder.empty() || !MakeFolders(folder.substr(0, folder.rfind('/')))) return;
        const std::string dir = folder + "/compose";
        if (!MakePrivateFolder(folder) || !MakePrivateFolder(dir)) return;
        set_ = setenv("XCOMPOSECACHE", dir.c_str(), 1) == 0;
    }
    ~ComposeCacheForInit() {
        if (set_) unsetenv("XCOMPOSECACHE");
    }
    ComposeCacheForInit(const ComposeCacheForInit&) = delete;
    ComposeCacheForInit& operator=(const ComposeCacheForInit&) = delete;

  private:
    bool set_ = false;
};

// Opens SDL's video. Without SDL_VIDEODRIVER only a real display will do: SDL would otherwise
// fall back to its invisible drivers and the program would run where nobody sees it.
bool OpenVideo() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen == nullptr || *chosen == 0) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    // A reader does not keep the screen awake (that is a session-bus call).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The end signals are the program's own (PlatformCloseOnEndSignals), for all four alike.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    {
        ComposeCacheForInit composeCache;
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    }
    // The window surface would otherwise be a texture of a GPU renderer. Wayland has no other
    // kind of window surface, so it keeps SDL's choice there.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "wayland") != 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    return true;
}

bool SdlScreen::Open(const WindowPlacement& first, FitWindowFn fit) {
    // Hidden until the first Present, which gives it its title, icon and picture: the desktop
    // never shows an empty or untitled window.
    const int display = first.display < SDL_GetNumVideoDisplays() ? first.display : 0;
    window_ = SDL_CreateWindow(ProgramTitle(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                               SDL_WINDOWPOS_CENTERED_DISPLAY(display), first.width, first.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) return false;
    if (fit != nullptr) FitIntoDisplay(first.width, first.height, fit);
    const char* driver = SDL_GetCurrentVideoDriver();
    nativeWait_ = driver == nullptr ||
                  (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0);
    connectionFd_ = WatchDisplayLoss(window_);
    if (connectionFd_ >= 0) nativeWait_ = false;
    if (!nativeWait_) {
        wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (wakeFd_ < 0) return false;
        SDL_AddEventWatch(WakeOnEvent, &wakeFd_);
    }
    SDL_StartTextInput();
    ReadDrawableSize();
    return true;
}

// The program's fit gets the display's usable area less the window's frame; a window it changes
// is placed inside that area.
void SdlScreen::FitIntoDisplay(int width, int height, FitWindowFn fit) {
    SDL_Rect usable{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
        top = kGuessedTitlePx;
        left = right = bottom = kGuessedBorderPx;
    }
    const int areaW = usable.w - left - right;
    const int areaH = usable.h - top - bottom;
    int w = width;
    int h = height;
    fit(&w, &h, areaW, areaH);
    if (w == width && h == height) return;
    SDL_SetWindowSize(window_, w, h);
    SDL_SetWindowPosition(window_, usable.x + left + (areaW - w) / 2,
                          usable.y + top + (areaH - h) / 2);
}

void SdlScreen::ReadDrawableSize() {
    int w = 0;
    int h = 0;
    int pointsW = 0;
    int pointsH = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    drawableWidth_ = w;
    drawableHeight_ = h;
    scaleX_ = pointsW > 0 ? static_cast<float>(w) / pointsW : 1.0f;
    scaleY_ = pointsH > 0 ? static_cast<float>(h) / pointsH : 1.0f;
    dpi_ = static_cast<int>(kBaseDpi * scaleY_ + 0.5f);
}

void SdlScreen::ShowFirstTime() {
    if (shown_) return;
    SyncTitle();
    SDL_ShowWindow(window_);
    shown_ = true;
}

void SdlScreen::SendToScreen(SDL_Surface* target, RECT area) {
    if (area.left < 0) area.left = 0;
    if (area.top < 0) area.top = 0;
    area.right = std::min(area.right, target->w);
    area.bottom = std::min(area.bottom, target->h);
    if (area.right > area.left && area.bottom > area.top) {
        const SDL_Rect rect{area.left, area.top, area.right - area.left, area.bottom - area.top};
        SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
    }
    SyncTitle();
}

// On an X display of depth 24 the window surface is 0x00RRGGBB in shared memory, the layer's own
// form: the screen is composed into it and no copy of the screen is kept besides.
bool SdlScreen::LendPicture(PixelTarget* target) {
    if (gDisplayLost) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || surface->format->format != SDL_PIXELFORMAT_RGB888 ||
        surface->pitch % 4 != 0 || SDL_MUSTLOCK(surface)) {
        return false;
    }
    surface_ = surface;
    *target = PixelTarget{static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h,
                          surface->pitch / 4};
    return true;
}

void SdlScreen::PresentLent(const RECT& dirty) {
    if (gDisplayLost || surface_ == nullptr) return;
    ShowFirstTime();  // the picture is in place before the window first shows
    SendToScreen(surface_, dirty);
}

void SdlScreen::Present(const Surface& composed, const RECT& dirty) {
    if (gDisplayLost) return;
    if (composed.width <= 0 || composed.height <= 0) return;
    ShowFirstTime();
    // SDL makes the window surface anew after a resize; a new one holds nothing of ours yet.
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) return;
    RECT area = dirty;
    if (target != surface_) {
        surface_ = target;
        SDL_FillRect(target, nullptr, 0);
        area = {0, 0, target->w, target->h};
    }
    if (area.left < 0) area.left = 0;
    if (area.top < 0) area.top = 0;
    area.right = std::min({area.right, composed.width, target->w});
    area.bottom = std::min({area.bottom, composed.height, target->h});
    if (area.right > area.left && area.bottom > area.top) {
        const std::uint32_t* from = composed.Row(area.top) + area.left;
        auto* to =
            static_cast<std::uint8_t*>(target->pixels) + area.top * target->pitch + area.left * 4;
        // Another pixel form (a 16-bit display, a GPU-backed surface): SDL converts.
        SDL_ConvertPixels(area.right - area.left, area.bottom - area.top, SDL_PIXELFORMAT_RGB888,
                          from, composed.width * 4, target->format->format, to, target->pitch);
    }
    SendToScreen(target, area);
}

void SdlScreen::ShowSurface() {
    if (surface_ != nullptr && SDL_GetWindowSurface(window_) == surface_) {
        SDL_UpdateWindowSurface(window_);
    }
}

void SdlScreen::SyncTitle() {
    HWND main = GetMainWindow();
    if (main == nullptr) return;
    WCHAR text[256];
    const int length = GetWindowTextW(main, text, 256);
    std::string title = Utf8FromUtf16(text, length > 0 ? length : 0);
    if (title != title_) {
        title_ = title;
        SDL_SetWindowTitle(window_, title_.c_str());
    }
    SyncIcon(main);
}

// The desktop shows the main window's class icon, as the taskbar does on Win32.
void SdlScreen::SyncIcon(HWND main) {
    WCHAR name[256];
    WNDCLASSW wc{};
    if (GetClassNameW(main, name, 256) == 0 || !GetClassInfoW(nullptr, name, &wc)) return;
    if (wc.hIcon == icon_) return;
    icon_ = wc.hIcon;
    IconPixels px;
    if (!GetIconPixels(icon_, 64, &px)) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        px.argb.data(), px.width, px.height, 32, px.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

void SdlScreen::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            InjectClose();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            UINT vk = VirtualKeyFromSdl(e.key.keysym.sym);
            if (vk == 0) vk = VirtualKeyFromSdlScancode(e.key.keysym.scancode);
            if (vk == 0) break;
            // F1 becomes WM_HELP in the layer (TranslateMessage, DefWindowProcW), as for every
            // screen; sending one from here too opened help twice.
            InjectKey(vk, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_TEXTINPUT:
            InjectUtf8Text(e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            mouseX_ = ToScreenX(e.button.x);
            mouseY_ = ToScreenY(e.button.y);
            InjectMouseButton(e.type == SDL_MOUSEBUTTONDOWN, mouseX_, mouseY_);
            break;
        case SDL_MOUSEMOTION:
            mouseX_ = ToScreenX(e.motion.x);
            mouseY_ = ToScreenY(e.motion.y);
            InjectMouseMove(mouseX_, mouseY_);
            break;
        case SDL_MOUSEWHEEL: {
            const int notches =
                e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (notches != 0) InjectWheel(notches * kWheelDelta, mouseX_, mouseY_);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    ReadDrawableSize();
                    InjectResize(drawableWidth_, drawableHeight_);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    InjectClose();  // the window closed from outside, even where SDL_QUIT does not
                                    // follow
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    ShowSurface();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    // The pointer is over no window of ours: a tooltip waiting on it must not stay.
                    // A drag (button held) keeps its last point instead.
                    if (!(SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK))
                        InjectMouseMove(-1, -1);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

bool SdlScreen::HandlePending() {
    bool any = false;
    SDL_Event e;
    while (!gDisplayLost && SDL_PollEvent(&e) == 1) {
        HandleEvent(e);
        any = true;
    }
    if (gDisplayLost && !displayClosed_) {
        displayClosed_ = true;
        InjectClose();
        return true;
    }
    return any;
}

void SdlScreen::WaitForInput(int timeoutMs, const int* fds, int fdCount) {
    if (gDisplayLost) {
        // No screen any more: only the shut-down and other programs remain.
        if (!HandlePending()) AnyReadable(fds, fdCount, timeoutMs < 0 ? 100 : timeoutMs);
        return;
    }
    if (HandlePending() || AnyReadable(fds, fdCount, 0)) return;
    if (nativeWait_) {
        WaitNative(timeoutMs, fds, fdCount);
    } else {
        WaitPolling(timeoutMs, fds, fdCount);
    }
    HandlePending();
}

// Drivers with a real event source block in SDL itself; watched descriptors get a helper
// thread for the length of the wait, which wakes SDL with an event when one turns readable.
void SdlScreen::WaitNative(int timeoutMs, const int* fds, int fdCount) {
    SDL_Event e;
    if (fdCount == 0) {
        const int got = timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs);
        if (got == 1) HandleEvent(e);
        return;
    }
    const int stopFd = eventfd(0, EFD_CLOEXEC);
    if (stopFd < 0) {
        AnyReadable(fds, fdCount, timeoutMs);
        return;
    }
    std::vector<int> watched(fds, fds + fdCount);
    std::thread watcher([&watched, stopFd] {
        std::vector<pollfd> polls;
        for (int fd : watched) polls.push_back({fd, POLLIN, 0});
        polls.push_back({stopFd, POLLIN, 0});
        if (poll(polls.data(), polls.size(), -1) > 0 && (polls.back().revents & POLLIN) == 0) {
            SDL_Event wake{};
            wake.type = SDL_USEREVENT;
            SDL_PushEvent(&wake);
        }
    });
    const int got = timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs);
    const std::uint64_t one = 1;
    ssize_t ignored = write(stopFd, &one, sizeof one);
    (void)ignored;
    watcher.join();
    close(stopFd);
    if (got == 1) HandleEvent(e);
}

// Offscreen and dummy drivers only poll; events reach them only through SDL's queue, whose
// watch writes to wakeFd_, so one poll() covers both. On X11 the server's socket joins them:
// HandlePending has just emptied Xlib's queue, so anything new arrives on the socket.
void SdlScreen::WaitPolling(int timeoutMs, const int* fds, int fdCount) {
    AnyReadable(fds, fdCount, timeoutMs, {wakeFd_, connectionFd_});
    DrainEventFd(wakeFd_);
}

}  // namespace

bool OpenSdlVideo() {
    return OpenVideo();
}

bool SdlScreen::ReportPlacement(WindowPlacement* placement) const {
    if (gDisplayLost) return false;
    SDL_GetWindowSize(window_, &placement->width, &placement->height);
    placement->display = SDL_GetWindowDisplayIndex(window_);
    return true;
}

int RunOnSdlScreen(int (*programMain)(HINSTANCE, int), int showCommand,
                   const WindowPlacement& first, FitWindowFn fit) {
    if (!OpenVideo()) {
        std::fprintf(stderr, "%s: no display could be opened (%s)\n", ProgramName(),
                     SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SdlScreen screen;
    if (!screen.Open(first, fit)) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n", ProgramName(), SDL_GetError());
        return 1;
    }
    SetScreenSize(screen.DrawableWidth(), screen.DrawableHeight());
    SetScreenBackend(&screen);
    const int code = programMain(GetModuleHandleW(nullptr), showCommand);
    FreeDestroyedWindows();
    SetScreenBackend(nullptr);
    return code;
}
