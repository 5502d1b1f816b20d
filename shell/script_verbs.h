// The script steps the program adds to the headless screen's language: `command N` posts
// WM_COMMAND N to the main window, `state` prints the program's state as name=value lines.
#pragma once

#include <string>

// Registers `command` and `state`; call before the script is parsed.
void RegisterShellScriptVerbs();

// The state lines `state` prints, each ending in '\n': the settings and, with a view, its fields.
std::string DescribeProgramState();

// Appends the reader view's lines (TopRow, DisplayRows, ...) when a view exists.
void AppendViewState(std::string* out);

// Appends the outline's lines (IndexTopRow, ..., IndexRows=ID:Y:H,... in screen pixels) while
// Choose Section is open.
void AppendIndexState(std::string* out);
