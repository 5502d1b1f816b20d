// The resource table at start-up and in use: reading the program's compiled resource script
// (every entry registered before main), finding entries, and decoding the bitmaps and the
// window's icon the program loads.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/api.h"
#include "resources/ids.h"

namespace {

// The program's dialogs, menu, bitmaps and icon, as the build embedded them, rebuilt as one
// .res image in memory so the reader can be timed over the real entries.
std::vector<unsigned char> ProgramRes() {
    std::vector<unsigned char> res(32, 0);
    res[4] = 32;  // the empty first entry: header size 32
    res[8] = res[9] = res[12] = res[13] = 0xFF;
    auto put16 = [&](unsigned v) {
        res.push_back(static_cast<unsigned char>(v));
        res.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto put32 = [&](unsigned v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    struct Kind {
        LPCWSTR type;
        std::vector<int> ids;
    };
    const Kind kinds[] = {
        {RT_DIALOG, {IDD_ABOUT, IDD_CHOOSE_FONT, IDD_SEARCH, IDD_CHOOSE_SECTION}},
        {RT_MENU, {IDR_MENUBAR}},
        {RT_BITMAP,
         {IDB_ABOUT_LOGO, IDB_TOOLBAR, IDB_KEYBOARD, IDB_MARKER_CLOSED, IDB_MARKER_OPEN,
          IDB_MARKER_PAGE}},
        {RT_GROUP_ICON, {IDI_PROGRAM}},
        {RT_ICON, {1, 2, 3, 4, 5, 6}},
    };
    for (const Kind& k : kinds) {
        for (int id : k.ids) {
            HRSRC r = FindResourceW(nullptr, MAKEINTRESOURCEW(id), k.type);
            if (!r) continue;
            const auto* bytes =
                static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, r)));
            const DWORD size = SizeofResource(nullptr, r);
            put32(size);
            put32(32);
            put16(0xFFFF);
            put16(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(k.type)));
            put16(0xFFFF);
            put16(static_cast<unsigned>(id));
            put32(0);
            put32(0x04091030);
            put32(0);
            put32(0);
            res.insert(res.end(), bytes, bytes + size);
            while (res.size() % 4) res.push_back(0);
        }
    }
    return res;
}

void BM_ReadProgramResourceFile(benchmark::State& state) {
    const std::vector<unsigned char> res = ProgramRes();
    std::vector<ResourceEntry> entries;
    for (auto _ : state) {
        ReadResourceFile(res.data(), res.size(), &entries);
        benchmark::DoNotOptimize(entries.data());
    }
    state.counters["entries"] = static_cast<double>(entries.size());
    state.counters["bytes"] = static_cast<double>(res.size());
}
BENCHMARK(BM_ReadProgramResourceFile);

void BM_FindDialogTemplate(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindResourceW(nullptr, MAKEINTRESOURCEW(IDD_SEARCH), RT_DIALOG));
    }
}
BENCHMARK(BM_FindDialogTemplate);

void BM_LoadKeyboardBitmap(benchmark::State& state) {
    for (auto _ : state) {
        HBITMAP bm = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_KEYBOARD));
        benchmark::DoNotOptimize(bm);
        DeleteObject(bm);
    }
}
BENCHMARK(BM_LoadKeyboardBitmap);

void BM_WindowIconPixels(benchmark::State& state) {
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PROGRAM));
    IconPixels px;
    for (auto _ : state) {
        GetIconPixels(icon, 64, &px);
        benchmark::DoNotOptimize(px.argb.data());
    }
    DestroyIcon(icon);
}
BENCHMARK(BM_WindowIconPixels);

}  // namespace
