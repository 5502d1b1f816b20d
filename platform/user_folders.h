// Who the program is and where its files go. The platform knows nothing of the program: at
// start the program hands in its name, title and folder (PlatformSetIdentity), and every file
// the platform keeps for it goes below one of the user's own folders, found by one rule here.
#pragma once

#include <string>

struct ProgramIdentity {
    const char* Name = nullptr;    // begins each line the platform prints on stderr
    const char* Title = nullptr;   // the real window's title until the main window has one
    const char* Folder = nullptr;  // the program's folder inside each of the user's folders
};

// Keeps identity (the strings are not copied: hand in ones that last). Call before anything
// reads the registry, opens the link or a window. Unset parts: Name is the process's name,
// Title is Name, and without a Folder nothing of the program is kept on disk.
void PlatformSetIdentity(const ProgramIdentity& identity);
const char* ProgramName();
const char* ProgramTitle();

enum class UserFolder {
    Config,   // $XDG_CONFIG_HOME, else ~/.config
    Cache,    // $XDG_CACHE_HOME, else ~/.cache
    State,    // $XDG_STATE_HOME, else ~/.local/state
    Runtime,  // $XDG_RUNTIME_DIR only: it has no place in the home folder
};

// The user-folder rule over its inputs: xdg (the kind's variable) when absolute; else, but for
// Runtime, the kind's place below home when home is absolute, else below passwdHome (the
// password database's home) when that is absolute; else "". Never a shared folder such as
// /tmp: with no home known there is no folder.
std::string UserFolderFrom(UserFolder kind, const char* xdg, const char* home,
                           const char* passwdHome);

// The rule over the environment and this user's password entry. The first time it finds no
// home at all it says so on stderr, once for the process: nothing is saved then.
std::string UserFolderPath(UserFolder kind);

// UserFolderPath(kind) with the program's Folder below it; "" when either is missing.
std::string ProgramFolder(UserFolder kind);

// Makes dir (one level, mode 0700) unless it is there, then checks that it is a folder of this
// user, not a link, that nobody else may enter (looser modes of the user's own are tightened).
// False when it cannot be had so: a folder or link planted by someone else is not used.
bool MakePrivateFolder(const std::string& dir);

// Makes dir and any missing folders above it (each mode 0700); true when dir is a folder.
bool MakeFolders(const std::string& dir);

// ProgramFolder(kind), made (with the folders above it) and checked by MakePrivateFolder, for
// files another user must not plant or read first; "" when it cannot be had so.
std::string PrivateProgramFolder(UserFolder kind);
