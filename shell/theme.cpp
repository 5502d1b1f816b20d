// Night colours: the stored "Theme", the desktop's preference and the switch between the looks.
#include "shell/theme.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/api.h"
#include "state/palette.h"
#include "state/registry_values.h"

namespace {

constexpr WCHAR kThemeValue[] = u"Theme";
bool gChosen = false;  // toggled in this run: only then is "Theme" written

// Missing is kept apart from Light because only a missing value leaves the choice to the desktop.
enum class StoredTheme { Missing, Dark, Light };

// "dark" in any case, and nothing after it.
bool IsDarkText(const WCHAR* text, DWORD units) {
    constexpr char kDark[] = "dark";
    if (units < 4) return false;
    for (int i = 0; i < 4; ++i) {
        WCHAR c = text[i];
        if (c >= u'A' && c <= u'Z') c = static_cast<WCHAR>(c - u'A' + u'a');
        if (c != static_cast<WCHAR>(kDark[i])) return false;
    }
    // The stored size may count the terminator, so zeros after the word pass: "dark" with its zero
    // is 5 units. "darker" fails at text[4].
    for (DWORD i = 4; i < units; ++i) {
        if (text[i] != 0) return false;
    }
    return true;
}

StoredTheme ReadStoredTheme() {
    HKEY key = nullptr;
    // A settings key that cannot be opened counts as no stored value.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return StoredTheme::Missing;
    }
    WCHAR text[8] = {};
    DWORD type = 0;
    // In bytes both ways: the buffer's capacity going in, the stored length coming out, hence the
    // division before IsDarkText.
    DWORD size = sizeof text;
    const LONG result =
        RegQueryValueExW(key, kThemeValue, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    // Tested before the general failure below, which would otherwise turn an absent value into
    // Light.
    if (result == ERROR_FILE_NOT_FOUND) return StoredTheme::Missing;
    // Too long, another type or another word: the default look.
    if (result != ERROR_SUCCESS || type != REG_SZ) return StoredTheme::Light;
    return IsDarkText(text, size / sizeof(WCHAR)) ? StoredTheme::Dark : StoredTheme::Light;
}

}  // namespace

bool DesktopPrefersDark() {
    const char* theme = std::getenv("GTK_THEME");
    constexpr char kDarkVariant[] = ":dark";
    constexpr std::size_t n = sizeof kDarkVariant - 1;
    if (!theme) return false;
    const std::size_t length = std::strlen(theme);
    // The length test keeps the pointer from starting before the string. For "Adwaita:dark", 12
    // characters less 5 compares from offset 7. Case counts here, unlike in the stored value.
    return length >= n && std::strcmp(theme + length - n, kDarkVariant) == 0;
}

bool StoredThemeIsDark() {
    switch (ReadStoredTheme()) {
        case StoredTheme::Dark:
            return true;
        case StoredTheme::Light:
            return false;
        case StoredTheme::Missing:
            break;
    }
    return DesktopPrefersDark();
}

void ApplyTheme(bool dark) {
    UseDarkPalette(dark);
    // SetSysColors takes two parallel arrays, so the chosen table is split into them. They are
    // sized by the light table, and the assertion below makes that size hold for the dark one.
    int elements[std::size(kLightSysColours)];
    COLORREF values[std::size(kLightSysColours)];
    const SysColour* set = dark ? kDarkSysColours : kLightSysColours;
    static_assert(std::size(kLightSysColours) == std::size(kDarkSysColours));
    for (std::size_t i = 0; i < std::size(kLightSysColours); ++i) {
        elements[i] = set[i].Element;
        values[i] = set[i].Value;
    }
    SetSysColors(static_cast<int>(std::size(elements)), elements, values);
}

void LoadTheme() {
    // ProgramMain's reset of gApp does not reach this flag, so a new start clears it here.
    gChosen = false;
    ApplyTheme(StoredThemeIsDark());
}

// The palette in use is the only record of the current look. Toggling twice restores the first
// look but still counts as a choice, so SaveTheme writes it.
void ToggleTheme() {
    gChosen = true;
    ApplyTheme(!DarkPaletteInUse());
}

void SaveTheme() {
    if (gChosen) WriteText(kThemeValue, DarkPaletteInUse() ? u"dark" : u"light");
}
