// The .reg text format and the registry calls over it: parsing and writing a typical settings
// file, the throughput of a huge hex value, a query against the cached file (one stat of the
// file per call, no reading), and loading and saving a hostile file of a million values.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/registry.h"
#include "platform/registry/internal/reg_text.h"

namespace {

const std::string kSettings =
    "Windows Registry Editor Version 5.00\n\n"
    "[HKEY_CURRENT_USER\\software\\Quillmere]\n\"SurroundingGutter\"=dword:00000004\n\n"
    "[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)]\n"
    "\"FontName\"=\"DejaVu Sans\"\n\"SearchString\"=hex:e0,e1,2a,00\n\"FontSize\"=dword:00000012\n"
    "\"FontAsciiBase\"=dword:000005d0\n\"LastPosition\"=dword:00000028\n\"Flags\"=dword:d1140040\n"
    "\"Lesson\"=dword:00000007\n\"Bookmarks\"=hex:01,00,03,00,07,00,00,00\n\n";

void BM_ParseSettings(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(regtext::Parse(kSettings));
}
BENCHMARK(BM_ParseSettings);

void BM_FormatSettings(benchmark::State& state) {
    regtext::Document doc = regtext::Parse(kSettings);
    for (auto _ : state) benchmark::DoNotOptimize(regtext::Format(doc));
}
BENCHMARK(BM_FormatSettings);

void BM_ParseHugeValue(benchmark::State& state) {
    regtext::Document doc{
        {regtext::Key{u"HKEY_CURRENT_USER\\Big",
                      {regtext::Value{u"Blob", REG_BINARY, std::vector<BYTE>(4 << 20, 0xA5)}}}}};
    std::string text = regtext::Format(doc);
    for (auto _ : state) benchmark::DoNotOptimize(regtext::Parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseHugeValue)->Unit(benchmark::kMillisecond);

// A hostile settings file: a million values under one key (about 24 MB), or a hundred thousand
// keys; loading stays linear in the file.
std::string ManyValues(int count) {
    std::string text =
        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Many]\n";
    for (int i = 0; i < count; ++i) text += "\"Value" + std::to_string(i) + "\"=dword:00000001\n";
    return text;
}
std::string ManyKeys(int count) {
    std::string text = "Windows Registry Editor Version 5.00\n\n";
    for (int i = 0; i < count; ++i)
        text += "[HKEY_CURRENT_USER\\Software\\Key" + std::to_string(i) + "]\n\"A\"=dword:1\n";
    return text;
}

// The settings file the registry reads, with the given text, in a folder of its own named by
// XDG_CONFIG_HOME for as long as the benchmark runs.
class SettingsFileOnDisk {
  public:
    explicit SettingsFileOnDisk(const std::string& text) {
        char pattern[] = "/tmp/pelmora-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        folder_ = pattern;
        setenv("XDG_CONFIG_HOME", pattern, 1);
        std::filesystem::create_directories(folder_ + "/pelmora");
        path_ = folder_ + "/pelmora/registry.reg";
        FILE* f = std::fopen(path_.c_str(), "w");
        if (f == nullptr) return;
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    ~SettingsFileOnDisk() {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    SettingsFileOnDisk(const SettingsFileOnDisk&) = delete;
    SettingsFileOnDisk& operator=(const SettingsFileOnDisk&) = delete;

    // A new change time makes the registry read the file again at its next call.
    void MarkChanged() const {
        const timespec now[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
        utimensat(AT_FDCWD, path_.c_str(), now, 0);
    }

  private:
    std::string folder_;
    std::string path_;
};

void BM_ParseMillionValues(benchmark::State& state) {
    const std::string text = ManyValues(1000000);
    for (auto _ : state) benchmark::DoNotOptimize(regtext::Parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseMillionValues)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ParseHundredThousandKeys(benchmark::State& state) {
    const std::string text = ManyKeys(100000);
    for (auto _ : state) benchmark::DoNotOptimize(regtext::Parse(text));
}
BENCHMARK(BM_ParseHundredThousandKeys)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each round, the file changed on disk and then read again through one registry call on key;
// with valueName, the first query under it too.
void ReadAgainEachRound(benchmark::State& state, const std::string& text, LPCWSTR key,
                        LPCWSTR valueName = nullptr) {
    const SettingsFileOnDisk file(text);
    for (auto _ : state) {
        state.PauseTiming();
        file.MarkChanged();
        state.ResumeTiming();
        HKEY opened = nullptr;
        RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &opened);
        benchmark::DoNotOptimize(opened);
        if (valueName != nullptr) {
            DWORD value = 0, size = sizeof value;
            RegQueryValueExW(opened, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                             &size);
            benchmark::DoNotOptimize(value);
        }
        RegCloseKey(opened);
    }
}

// What a new copy of the program waits for at its first registry call over such a file: the
// file read and parsed.
void BM_LoadMillionValues(benchmark::State& state) {
    ReadAgainEachRound(state, ManyValues(1000000), u"Software\\Many");
}
BENCHMARK(BM_LoadMillionValues)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same with the first query under that key, which takes its million values into the table
// of names the later queries look through.
void BM_LoadAndQueryMillionValues(benchmark::State& state) {
    ReadAgainEachRound(state, ManyValues(1000000), u"Software\\Many", u"Value999999");
}
BENCHMARK(BM_LoadAndQueryMillionValues)->Unit(benchmark::kMillisecond)->Iterations(3);

// And a file of a hundred thousand keys read again with its last key opened, which takes every
// key into the tables.
void BM_LoadAndOpenHundredThousandKeys(benchmark::State& state) {
    ReadAgainEachRound(state, ManyKeys(100000), u"Software\\Key99999");
}
BENCHMARK(BM_LoadAndOpenHundredThousandKeys)->Unit(benchmark::kMillisecond)->Iterations(3);

// The way back out for the same file: writing the text of a million values, and a whole save
// through the registry (one changed value, the file rewritten and flushed to disk).
void BM_FormatMillionValues(benchmark::State& state) {
    const regtext::Document doc = regtext::Parse(ManyValues(1000000));
    for (auto _ : state) benchmark::DoNotOptimize(regtext::Format(doc));
}
BENCHMARK(BM_FormatMillionValues)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveMillionValues(benchmark::State& state) {
    const SettingsFileOnDisk file(ManyValues(1000000));
    HKEY key = nullptr;
    RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Many", 0, KEY_ALL_ACCESS, &key);  // loads it
    DWORD value = 0;
    for (auto _ : state) {
        ++value;
        RegSetValueExW(key, u"Value0", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value);
        benchmark::DoNotOptimize(RegFlushKey(key));
    }
    RegCloseKey(key);
}
BENCHMARK(BM_SaveMillionValues)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QueryCachedValue(benchmark::State& state) {
    const SettingsFileOnDisk file(kSettings);
    HKEY key = nullptr;
    RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Quillmere\\Pelmora (Vowels)", 0, KEY_READ, &key);
    for (auto _ : state) {
        DWORD type = 0, value = 0, size = sizeof value;
        RegQueryValueExW(key, u"Flags", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
        benchmark::DoNotOptimize(value);
    }
    RegCloseKey(key);
}
BENCHMARK(BM_QueryCachedValue);

// Look-ups once such a file is loaded: opening the last of a hundred thousand keys, and reading
// the last of a million values of one key, against the cached copy.
void BM_OpenLastOfHundredThousandKeys(benchmark::State& state) {
    const SettingsFileOnDisk file(ManyKeys(100000));
    HKEY warm = nullptr;
    RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &warm);  // loads it
    RegCloseKey(warm);
    for (auto _ : state) {
        HKEY key = nullptr;
        RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\KEY99999", 0, KEY_READ, &key);
        benchmark::DoNotOptimize(key);
        RegCloseKey(key);
    }
}
BENCHMARK(BM_OpenLastOfHundredThousandKeys)->Unit(benchmark::kMicrosecond);

void BM_QueryLastOfMillionValues(benchmark::State& state) {
    const SettingsFileOnDisk file(ManyValues(1000000));
    HKEY key = nullptr;
    RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Many", 0, KEY_READ, &key);  // loads it
    for (auto _ : state) {
        DWORD type = 0, value = 0, size = sizeof value;
        RegQueryValueExW(key, u"value999999", nullptr, &type, reinterpret_cast<BYTE*>(&value),
                         &size);
        benchmark::DoNotOptimize(value);
    }
    RegCloseKey(key);
}
BENCHMARK(BM_QueryLastOfMillionValues)->Unit(benchmark::kMicrosecond);

}  // namespace
