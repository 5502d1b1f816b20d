// The real window's first size, its fit to the display and the values kept for the next start
// (see window_size.h).
#include "shell/window_size.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/api.h"
#include "state/registry_values.h"

namespace {

constexpr WCHAR kWindowSizeValue[] = u"WindowSize";
constexpr WCHAR kWindowDisplayValue[] = u"WindowDisplay";

// The size and display stored at the last end; false (and nothing changed) when none is stored
// or it cannot be read.
bool ReadStoredWindow(int* width, int* height, int* display) {
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, KEY_READ, &k) != ERROR_SUCCESS)
        return false;
    WCHAR text[32] = {};
    // Leaving out the last unit keeps text zero-terminated even when the stored data has no
    // terminator. A value longer than 62 bytes makes the query fail and counts as not stored.
    DWORD bytes = sizeof text - sizeof(WCHAR);
    DWORD type = 0;
    DWORD number = 0;
    DWORD numberBytes = sizeof number;
    const bool got = RegQueryValueExW(k, kWindowSizeValue, nullptr, &type,
                                      reinterpret_cast<BYTE*>(text), &bytes) == ERROR_SUCCESS &&
                     type == REG_SZ;
    // The display is read apart from the size; another type or a number above 63 leaves the
    // caller's display as it was.
    if (RegQueryValueExW(k, kWindowDisplayValue, nullptr, &type, reinterpret_cast<BYTE*>(&number),
                         &numberBytes) == ERROR_SUCCESS &&
        type == REG_DWORD && number < 64) {
        *display = static_cast<int>(number);
    }
    RegCloseKey(k);
    if (!got) return false;
    char ascii[32] = {};
    // Without the '?' a cast could turn a foreign character into a digit: U+0131 would become
    // 0x31, '1'. The parse refuses '?'.
    for (int i = 0; i < 31 && text[i]; ++i)
        ascii[i] = text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
    int w = 0;
    int h = 0;
    // Parsed into locals because ParseWindowSize writes the defaults even when it fails, and
    // FirstWindowPlacement takes a width still 0 to mean that nothing was stored.
    if (!ParseWindowSize(ascii, &w, &h)) return false;
    *width = w;
    *height = h;
    return true;
}

void StoreWindow(int width, int height, int display) {
    char ascii[32];
    std::snprintf(ascii, sizeof ascii, "%dx%d", width, height);
    WCHAR text[32] = {};
    for (int n = 0; ascii[n]; ++n) text[n] = static_cast<WCHAR>(ascii[n]);
    WriteText(kWindowSizeValue, text);
    WriteNumber(kWindowDisplayValue, display < 0 ? 0 : display);
}

}  // namespace

bool ParseWindowSize(const char* text, int* width, int* height) {
    *width = kDefaultWindowWidth;
    *height = kDefaultWindowHeight;
    if (text == nullptr) return true;
    int w = 0;
    int h = 0;
    char tail = 0;
    // The %c catches anything after the height: "480x800" converts two fields and passes,
    // "480x800p" converts three and is refused.
    if (std::sscanf(text, "%dx%d%c", &w, &h, &tail) != 2 || w < kMinWindowSide ||
        h < kMinWindowSide || w > kMaxWindowSide || h > kMaxWindowSide) {
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

void FitWindowSize(int* width, int* height, int areaWidth, int areaHeight) {
    if (areaWidth <= 0 || areaHeight <= 0) return;
    if (*width <= areaWidth && *height <= areaHeight) return;
    const long long w = *width;
    const long long h = *height;
    // Cross-multiplying compares the two shapes without division, in 64 bits so the products
    // cannot overflow. For 480x800 in 1000x600, 288000 is not above 800000, so the height becomes
    // 600 and the width 480 * 600 / 800 = 360.
    if (w * areaHeight > h * areaWidth) {  // the width is what does not fit
        *width = areaWidth;
        *height = static_cast<int>(h * areaWidth / w);
    } else {
        *height = areaHeight;
        *width = static_cast<int>(w * areaHeight / h);
    }
    *width = std::max(kMinWindowSide, *width);
    *height = std::max(kMinWindowSide, *height);
}

WindowPlacement FirstWindowPlacement() {
    WindowPlacement first;
    const char* asked = std::getenv("PELMORA_WINDOW_SIZE");
    if (!asked) ReadStoredWindow(&first.width, &first.height, &first.display);
    // With the variable unset and nothing stored, asked is null and the parse gives the default
    // and true, so the message appears only for a set but unreadable text.
    if (first.width == 0 && !ParseWindowSize(asked, &first.width, &first.height)) {
        std::fprintf(stderr,
                     "pelmora: PELMORA_WINDOW_SIZE \"%s\" is not WIDTHxHEIGHT (a lower-case x, "
                     "each side %d to %d); using %dx%d\n",
                     asked, kMinWindowSide, kMaxWindowSide, first.width, first.height);
    }
    return first;
}

void StoreWindowPlacement() {
    WindowPlacement real;
    // The size is not held to the parse limits here; one outside them is refused when it is read
    // at the next start.
    if (GetScreenBackend()->ReportPlacement(&real) && real.width > 0 && real.height > 0)
        StoreWindow(real.width, real.height, real.display);
}
