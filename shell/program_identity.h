// What the program is, as the platform is told at start: the name its messages begin with, the
// window's first title, and its folder in each of the user's folders (the settings file, the
// running-copy link's socket, the compose-table cache). Every program of the tree hands it in
// through HandInProgramIdentity first, before it touches the registry, the link or a window.
#pragma once

#include "platform/user_folders.h"

inline constexpr char kFirstWindowTitle[] = "Pelmora";  // until the main window names it
inline constexpr char kProgramFolder[] = "pelmora";

// name: the executable's own, which its messages begin with ("pelmora-send: ...").
inline void HandInProgramIdentity(const char* name) {
    PlatformSetIdentity({name, kFirstWindowTitle, kProgramFolder});
}
