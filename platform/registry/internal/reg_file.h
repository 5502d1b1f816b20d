// Where the registry file lives, reading it with a size cap, and replacing it atomically.
// No parsing here (see reg_text.h); the registry keeps the parsed copy (see registry.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace regfile {

// A settings file is a few hundred bytes. The cap only bounds what a hostile or broken file
// can make the program read and hold: 64 MiB keeps a file with a value of tens of megabytes
// readable while the parsed copy stays within a few hundred megabytes in the worst case.
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

// registry.reg in the program's folder of the user's config folder (see
// platform/user_folders.h); "" when there is none, and nothing is then saved.
std::string FilePath();

enum class State {
    Missing,     // no file (or no folder): reads find nothing, the first write creates it
    Read,        // read whole; text holds it
    Unreadable,  // exists but is not a readable regular file, or is over the cap
};

struct Identity {
    bool exists = false;
    unsigned long long dev = 0, ino = 0, size = 0;
    long long mtimeNs = 0, ctimeNs = 0;
    bool operator==(const Identity&) const = default;
};

// What is at path now, without reading it; used to tell whether a cached copy is current.
Identity Stat(const std::string& path);

struct Loaded {
    State state = State::Missing;
    std::string text;
};

Loaded Load(const std::string& path);

// Whether the program may replace the file at path: it is missing, or a regular file the
// user has not marked read-only (no owner write bit, or no write access).
bool MayReplace(const std::string& path);

// Writes text to a temporary file beside path, flushes it to disk, renames it over path and
// flushes the folder, creating the folders (mode 0700) when missing. A crash at any moment
// leaves either the old file or the new one. False on any failure; path is then untouched.
bool ReplaceAtomically(const std::string& path, std::string_view text);

}  // namespace regfile
