// Start-up load and shut-down save of the settings, the current-article rule and the allocator
// of last resort. The value names, types and defaults here are what earlier runs stored.
#include "shell/settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "bookmarks/bookmark_list.h"
#include "glyphs/code_tables.h"
#include "platform/api.h"
#include "reader/article_view.h"
#include "reader/place.h"
#include "resources/ids.h"
#include "shell/theme.h"
#include "shell/window_size.h"
#include "state/app_state.h"
#include "state/registry_values.h"

namespace {

// In the order of AppState::MarkerBitmaps.
constexpr WORD kMarkerBitmaps[3] = {IDB_MARKER_CLOSED, IDB_MARKER_OPEN, IDB_MARKER_PAGE};
constexpr std::int32_t kDefaultCodeBase = 1488;

void LoadFaceName() {
    WCHAR* face = ReadText(u"FontName");
    if (!face) return;
    if (face[0] != 0) {
        constexpr int kMaxUnits = 31;
        int n = 0;
        for (; n < kMaxUnits && face[n] != 0; ++n) gApp.Font.FaceName[n] = face[n];
        gApp.Font.FaceName[n] = 0;
    }
    std::free(face);
}

// A stored code base is one the program draws in (the font dialog's three, and the entered
// base); any other number, from a hand edit or a damaged file, is the default.
std::int32_t LoadCodeBase() {
    const std::int32_t base = ReadNumber(SettingsKey, u"FontAsciiBase", kDefaultCodeBase);
    switch (base) {
        case kCodeBaseUnicode:
        case kCodeBaseBytePairs:
        case kCodeBaseFold:
        case kCodeBaseEntered:
            return base;
        default:
            return kDefaultCodeBase;
    }
}

}  // namespace

void LoadSettings() {
    LoadFaceName();
    ReadByteString(u"SearchString", gApp.SearchString, sizeof gApp.SearchString);
    gApp.Font.Size = std::clamp(ReadNumber(SettingsKey, u"FontSize", 0), -kMaxStoredFontSize,
                                kMaxStoredFontSize);
    gApp.Font.CodeBase = LoadCodeBase();
    gApp.LastPosition = static_cast<std::uint16_t>(ReadNumber(SettingsKey, u"LastPosition", 0));
    gApp.LastOffset = static_cast<std::uint16_t>(ReadNumber(SettingsKey, u"LastOffset", 0));
    gApp.Flags = static_cast<std::uint32_t>(
        ReadNumber(SettingsKey, u"Flags", static_cast<std::int32_t>(DefaultFlags)));
    gApp.Lesson = static_cast<std::uint16_t>(ReadNumber(SettingsKey, u"Lesson", 0));
    gApp.MaxLineChars =
        ReadDwordInRange(u"MaxLineWidth", 0, kMaxStoredLineChars, kDefaultLineChars);
    if (gApp.MaxLineChars != 0 && gApp.MaxLineChars < kMinStoredLineChars) {
        gApp.MaxLineChars = kDefaultLineChars;
    }
    gApp.HidePoints = ReadDwordInRange(u"ShowPoints", 0, 1, 1) == 0;
    LoadBookmarks();
    LoadTheme();
    for (int i = 0; i < 3; ++i) {
        gApp.MarkerBitmaps[i] = LoadBitmapW(gApp.Instance, MAKEINTRESOURCEW(kMarkerBitmaps[i]));
    }
    gApp.SettingsLoaded = true;
}

void ShutDown() {
    if (gApp.ShutDownDone) return;
    gApp.ShutDownDone = true;

    for (HBITMAP& bitmap : gApp.MarkerBitmaps) {
        if (bitmap) DeleteObject(bitmap);
        bitmap = nullptr;
    }
    // The key stays open across every write below, so the registry rewrites its file once, at
    // the close: a kill during shut-down leaves the old settings or the new ones, never a mix.
    HKEY batch = nullptr;
    if (gApp.SettingsLoaded)
        RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &batch, nullptr);
    // Running out of memory while the settings are still being read (the gutter, a registry
    // reader) lands here too; the half-filled record must not replace what is stored.
    if (gApp.SettingsLoaded) {
        // The pattern is at most 33 codes; a writer that filled all 34 bytes must not make
        // the byte-string writer run on into the fields after it.
        gApp.SearchString[sizeof gApp.SearchString - 1] = 0;
        if (gApp.SearchString[0] != 0) WriteByteString(u"SearchString", gApp.SearchString);
        if (gApp.Font.FaceName[0] != 0) WriteText(u"FontName", gApp.Font.FaceName);
        if (gApp.Font.Size != 0 || gApp.FontSizeReset) WriteNumber(u"FontSize", gApp.Font.Size);
        if (gApp.Font.CodeBase != 0) WriteNumber(u"FontAsciiBase", gApp.Font.CodeBase);
        if (gApp.View) WriteNumber(u"LastPosition", gApp.View->TopRow);
        // The place as text as well: the row alone means another text at another size.
        const int place = ArticlePlace(gApp.View);
        if (gApp.View) WriteNumber(u"LastOffset", place > 0 ? place : 0);
        WriteNumber(u"Flags", static_cast<std::int32_t>(gApp.Flags));
        if (gApp.Lesson != 0) WriteNumber(u"Lesson", gApp.Lesson);
        WriteNumber(u"MaxLineWidth", gApp.MaxLineChars);
        WriteNumber(u"ShowPoints", gApp.HidePoints ? 0 : 1);
        SaveTheme();
    }
    if (gApp.View) {
        DestroyArticleView(gApp.View, true);
        gApp.View = nullptr;  // handlers that run before the quit message must not reach it
    }
    if (gApp.SettingsLoaded) {
        SaveBookmarks();
        StoreWindowPlacement();  // the real window's size, in the same rewrite
    }
    if (batch) RegCloseKey(batch);
    FreeBookmarks();
    PostQuitMessage(0);
}
