// The program's name as the user sees it: the main window's class and title, and the caption of
// the messages the subsystems show.
#pragma once

#include "platform/types.h"

inline constexpr WCHAR kProgramTitle[] = u"Pelmora (Vowels)";
