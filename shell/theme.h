// Night colours: the stored "Theme" ("dark" or "light"), the desktop's preference at the first
// run, and the switch between the two looks, which sets the program's palette and the system
// colours every control of the layer draws with.
#pragma once

// What the stored value and the desktop say: a stored REG_SZ "dark" (any case) is dark; any
// other stored value, of any type, is light; with none stored the desktop decides.
bool StoredThemeIsDark();
// GTK_THEME ending in ":dark".
bool DesktopPrefersDark();

// Reads the setting at start-up and applies it before the first window is drawn.
void LoadTheme();
// The command: the other look, applied to every window; stored at shut-down.
void ToggleTheme();
// Sets both palettes for dark or light and draws every window again.
void ApplyTheme(bool dark);
// Writes "Theme" when the look was chosen in this run; a value the user never chose stays as
// it is stored (or absent, so the desktop keeps deciding).
void SaveTheme();
