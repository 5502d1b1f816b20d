// The settings' start-up load and shut-down save on a real registry file in a private config
// folder. The save rewrites and flushes the file once per value, so it bounds how long closing
// the program takes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/api.h"
#include "shell/settings.h"
#include "state/app_state.h"
#include "state/registry_values.h"

namespace {

// A config folder holding what a few runs leave behind.
class ConfigFolder {
  public:
    ConfigFolder() {
        char pattern[] = "/tmp/pelmora-bench-XXXXXX";
        if (mkdtemp(pattern)) path_ = pattern;
        setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
        WriteText(u"FontName", u"DejaVu Sans");
        WriteNumber(u"FontSize", 18);
        WriteNumber(u"FontAsciiBase", 1488);
        WriteNumber(u"LastPosition", 40);
        WriteNumber(u"Flags", static_cast<std::int32_t>(DefaultFlags));
        WriteNumber(u"Lesson", 7);
        WriteByteString(u"SearchString", reinterpret_cast<const BYTE*>("ab*c"));
    }
    ~ConfigFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

  private:
    std::string path_;
};

void DrainQueue() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

void BM_LoadSettings(benchmark::State& state) {
    ConfigFolder folder;
    for (auto _ : state) {
        gApp = AppState{};
        LoadSettings();
        benchmark::DoNotOptimize(gApp.Lesson);
    }
    gApp = AppState{};
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMicrosecond);

void BM_ShutDown(benchmark::State& state) {
    ConfigFolder folder;
    gApp = AppState{};
    LoadSettings();
    const AppState loaded = gApp;
    for (auto _ : state) {
        gApp = loaded;
        ShutDown();
        DrainQueue();
    }
    gApp = AppState{};
}
BENCHMARK(BM_ShutDown)->Unit(benchmark::kMillisecond);

}  // namespace
