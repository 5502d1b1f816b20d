// The start-up's phases, each repeated in one process, in the order the program takes them:
// SDL's start on the real display, fontconfig's start, opening the first face, reading the
// settings file, decoding the first article, the program from its entry to its first picture
// (the main window made, laid out and painted, warm font caches), and on the real display a
// window's first present. What cannot be repeated in one process (loading the libraries, the
// cold first run of each phase) is timed by bench/launch/launch.sh --phases.
//
// The SDL phases need a display: run under Xvfb, e.g. xvfb-run -a build/bench/bench-start_up.
// Without one they are skipped.
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#if PELMORA_HAVE_SDL
#include <SDL.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/article_store.h"
#include "platform/api.h"
#include "platform/reset.h"
#include "platform/screen.h"
#if PELMORA_HAVE_SDL
#include "platform/sdl/sdl_screen.h"
#endif
#include "shell/program_main.h"
#include "state/registry_values.h"

namespace {

namespace fs = std::filesystem;

// The settings a reader has after its first run, in two folders: alternating between them makes
// every read a first read of the file.
const char kSettings[] =
    "Windows Registry Editor Version 5.00\n\n"
    "[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)]\n"
    "\"FontName\"=\"DejaVu Sans\"\n\"FontSize\"=dword:00000010\n"
    "\"FontAsciiBase\"=dword:000005d0\n\"LastPosition\"=dword:00000000\n"
    "\"LastOffset\"=dword:00000011\n\"Flags\"=dword:d1140040\n\"Lesson\"=dword:00000001\n"
    "\"Bookmarks\"=hex:00,00\n\"WindowSize\"=\"480x800\"\n\"WindowDisplay\"=dword:00000000\n\n";

struct ConfigHomes {
    std::string dirs[2];
    int next = 0;

    ConfigHomes() {
        const fs::path base =
            fs::temp_directory_path() / ("pelmora-start-up-" + std::to_string(getpid()));
        for (int i = 0; i < 2; ++i) {
            const fs::path dir = base / std::to_string(i);
            fs::create_directories(dir / "pelmora");
            std::ofstream(dir / "pelmora" / "registry.reg") << kSettings;
            dirs[i] = dir.string();
        }
    }
    ~ConfigHomes() {
        std::error_code ignored;
        fs::remove_all(fs::path(dirs[0]).parent_path(), ignored);
    }
    void UseNext() {
        setenv("XDG_CONFIG_HOME", dirs[next].c_str(), 1);
        next ^= 1;
    }
};

ConfigHomes& Homes() {
    static ConfigHomes homes;
    return homes;
}

#if PELMORA_HAVE_SDL
bool HaveDisplay() {
    return std::getenv("DISPLAY") != nullptr && *std::getenv("DISPLAY") != 0;
}

// SDL's start as the program makes it (platform/sdl/sdl_video.cpp: its drivers, hints and the
// compose-table cache); SDL_Quit after it is not timed.
void BM_SdlInit(benchmark::State& state) {
    if (!HaveDisplay()) {
        state.SkipWithError("no DISPLAY (run under Xvfb)");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool opened = OpenSdlVideo();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!opened) {
            state.SkipWithError(SDL_GetError());
            break;
        }
        SDL_Quit();
    }
}
// Only the first start in a process is the program's: SDL 2.26 starts its X11 video again more
// slowly every time and not at all after about 25. launch.sh --phases gives the median of many.
BENCHMARK(BM_SdlInit)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

// fontconfig reading its configuration files and its caches.
void BM_FontconfigInit(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(FcInit());
        FcFini();
    }
}
BENCHMARK(BM_FontconfigInit)->Unit(benchmark::kMillisecond);

// The reader's face found and opened, sized, and its first letter drawn (fontconfig started).
void BM_FirstFace(benchmark::State& state) {
    FcInit();
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        state.SkipWithError("FreeType does not start");
        return;
    }
    for (auto _ : state) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcChar8* file = nullptr;
        FT_Face face = nullptr;
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FT_New_Face(library, reinterpret_cast<const char*>(file), 0, &face) == 0) {
            FT_Set_Char_Size(face, 0, 16 * 64, 72, 72);
            FT_Load_Char(face, 0x05D0, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT | FT_LOAD_RENDER);
            FT_Done_Face(face);
        } else {
            state.SkipWithError("no face for DejaVu Sans");
        }
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FirstFace)->Unit(benchmark::kMicrosecond);

// The settings file opened, read and parsed by the first question asked of it.
void BM_RegistryLoad(benchmark::State& state) {
    for (auto _ : state) {
        Homes().UseNext();
        HKEY key = nullptr;
        DWORD flags = 0;
        DWORD bytes = sizeof flags;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS ||
            RegQueryValueExW(key, u"Flags", nullptr, nullptr, reinterpret_cast<BYTE*>(&flags),
                             &bytes) != ERROR_SUCCESS) {
            state.SkipWithError("the settings file was not read");
        }
        RegCloseKey(key);
        benchmark::DoNotOptimize(flags);
    }
}
BENCHMARK(BM_RegistryLoad)->Unit(benchmark::kMicrosecond);

// The stored article the reader opens with, decoded.
void BM_ContentLoad(benchmark::State& state) {
    for (auto _ : state) {
        unsigned char* doc = LoadArticle(1, nullptr);
        if (!doc) {
            state.SkipWithError("no article resources linked");
            break;
        }
        benchmark::DoNotOptimize(doc);
        std::free(doc);
    }
}
BENCHMARK(BM_ContentLoad)->Unit(benchmark::kMicrosecond);

// Notes when the program's first picture reaches the screen; an empty script then closes the
// program as the close box would.
class FirstPicture : public HeadlessScreen {
  public:
    FirstPicture() : HeadlessScreen(&kNoSteps) {}
    void Present(const Surface& composed, const RECT& dirty) override {
        if (!seen) {
            seen = true;
            at = std::chrono::steady_clock::now();
        }
        HeadlessScreen::Present(composed, dirty);
    }
    bool seen = false;
    std::chrono::steady_clock::time_point at;

  private:
    static inline const ScriptSteps kNoSteps{};
};

// From the program's entry to its first picture at 480 x 800: settings, article, main window,
// command bar, layout and paint. Fonts are warm after the first round, as they are not at a real
// start (BM_FontconfigInit and BM_FirstFace time that); the shut-down after it is not timed.
void BM_ProgramToFirstPicture(benchmark::State& state) {
    for (auto _ : state) {
        Homes().UseNext();
        FirstPicture screen;
        screen.echo = false;
        SetScreenSize(480, 800);
        SetScreenBackend(&screen);
        const auto start = std::chrono::steady_clock::now();
        ProgramMain(nullptr, SW_SHOW);
        FreeDestroyedWindows();
        ResetPlatform();
        if (!screen.seen) {
            state.SkipWithError("the program showed no picture");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(screen.at - start).count());
    }
}
BENCHMARK(BM_ProgramToFirstPicture)->UseManualTime()->Unit(benchmark::kMillisecond);

#if PELMORA_HAVE_SDL
// A hidden window made, its surface filled, shown and presented once, on the real display.
void BM_SdlWindowToFirstPresent(benchmark::State& state) {
    if (!HaveDisplay()) {
        state.SkipWithError("no DISPLAY (run under Xvfb)");
        return;
    }
    if (!OpenSdlVideo()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state) {
        SDL_Window* window =
            SDL_CreateWindow("Pelmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 800,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
        SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
        if (!surface) {
            state.SkipWithError(SDL_GetError());
            if (window) SDL_DestroyWindow(window);
            break;
        }
        SDL_FillRect(surface, nullptr, 0xFFFFFFFF);
        SDL_ShowWindow(window);
        SDL_UpdateWindowSurface(window);
        SDL_DestroyWindow(window);
    }
    SDL_Quit();
}
BENCHMARK(BM_SdlWindowToFirstPresent)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
