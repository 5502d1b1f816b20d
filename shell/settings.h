// The settings' life cycle: the start-up load into gApp and the one shut-down save (the rule
// for changing the current article, SetLesson, lives with the record in state/). ShutDown is also
// what AllocOrAbort runs when memory runs out; ProgramMain hands it in.
#pragma once

#include "state/alloc_or_abort.h"
#include "state/app_state.h"  // SetLesson

// The working ranges of the stored numbers: a value outside is taken as the nearest end, so no
// hand-edited or damaged setting can overflow the view's arithmetic.
constexpr int kMaxStoredFontSize = 1024;  // FontSize, either sign (character or cell height)
constexpr int kMaxStoredGutter = 1024;    // SurroundingGutter, pixels, 0 up
// MaxLineWidth, average characters: 0 (no measure) or 20 to 1000; anything else is the default.
constexpr int kDefaultLineChars = 75;
constexpr int kMinStoredLineChars = 20;
constexpr int kMaxStoredLineChars = 1000;

// Reads every stored setting into gApp (defaults for what is missing) and loads the outline
// marker bitmaps. Called once, before the main window exists.
void LoadSettings();

// Frees the bitmaps, writes the settings (values that are empty or 0 are left as stored;
// "LastPosition" only from a live view), destroys the view and posts the quit message.
// Runs once per run: a later call does nothing, so nothing is freed twice and no emptied
// state is written over the stored settings. Before LoadSettings has finished it writes nothing.
void ShutDown();
