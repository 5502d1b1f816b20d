// Window classes, owned by platform/window/class.cpp.
#pragma once

#include "platform/window/internal/window_record.h"

// The registered class of that name (compared without regard to case), or null; null for a
// null name or an atom.
ClassRecord* FindClass(LPCWSTR name);
// Whether the class's name is name (zero-terminated), without regard to case.
bool ClassNameIs(const ClassRecord* c, LPCWSTR name);
