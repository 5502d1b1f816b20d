// What the script driver does with the active dialog: press a control, choose a list box item,
// and describe every control for `state`. Owned by platform/ui/dialogs/dialog_script.cpp; the
// headless screen plays the steps, the program prints the description.
#pragma once

#include <string>

#include "platform/types.h"

// Presses control id of the active dialog as a click at its centre would (a radio button is
// checked, a push or owner-drawn button sends its command). With no control of that id, 1 and
// 2 press the caption's OK button and close box when the dialog has them. Gives false when
// there is no active dialog or nothing to press; the caller then falls back.
bool ScriptClickDialogControl(int id);
// Brings the first item of list box id that begins with text (ignoring case) into view and
// taps it. Gives false with *error set when there is no such list box or item.
bool ScriptSelectListItem(int id, const std::u16string& text, std::string* error);
