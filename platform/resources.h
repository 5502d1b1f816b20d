// The resource table: files and compiled resource scripts named in CMake (cmake/resources.cmake)
// or tables registered from C++ become entries found by integer type and id. Every module
// handle means this program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/types.h"

inline LPCWSTR const RT_CURSOR = MAKEINTRESOURCEW(1);
inline LPCWSTR const RT_BITMAP = MAKEINTRESOURCEW(2);
inline LPCWSTR const RT_ICON = MAKEINTRESOURCEW(3);
inline LPCWSTR const RT_MENU = MAKEINTRESOURCEW(4);
inline LPCWSTR const RT_DIALOG = MAKEINTRESOURCEW(5);
inline LPCWSTR const RT_STRING = MAKEINTRESOURCEW(6);
inline LPCWSTR const RT_ACCELERATOR = MAKEINTRESOURCEW(9);
inline LPCWSTR const RT_RCDATA = MAKEINTRESOURCEW(10);
inline LPCWSTR const RT_GROUP_ICON = MAKEINTRESOURCEW(14);

// System icons for LoadIconW(null, ...), drawn by whoever shows them.
inline LPCWSTR const IDI_APPLICATION = MAKEINTRESOURCEW(32512);
inline LPCWSTR const IDI_HAND = MAKEINTRESOURCEW(32513);
inline LPCWSTR const IDI_QUESTION = MAKEINTRESOURCEW(32514);
inline LPCWSTR const IDI_EXCLAMATION = MAKEINTRESOURCEW(32515);
inline LPCWSTR const IDI_ASTERISK = MAKEINTRESOURCEW(32516);

// One embedded resource. The bytes are never copied; they live as long as the program.
struct ResourceEntry {
    WORD type;  // RT_* as a number
    WORD id;
    const void* data;
    std::size_t size;
};

// The icon behind an HICON: a resource's bytes, or a system icon (id 32512..32516, no bytes).
struct IconRecord {
    WORD id;
    const void* data;
    std::size_t size;
    bool group = false;  // data is an RT_GROUP_ICON directory rather than one image
};

// One image of an icon as 0xAARRGGBB pixels, top row first.
struct IconPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

// Adds entries (the array must outlive the program, as static data does); a later entry of the
// same type and id replaces an earlier one. Gives the number of entries now in the table.
int RegisterResources(const ResourceEntry* entries, std::size_t count);
// Adds every entry of a compiled resource file (.res, as a resource compiler writes it) whose
// type and name are both numbers; entries named by strings are skipped. The bytes must outlive
// the program. Gives the number of entries added, or -1 (and adds nothing) when the file is
// malformed.
int RegisterResourceFile(const void* bytes, std::size_t size);
// Reads a .res without registering it: its numbered entries, pointing into bytes. Gives false
// (and no entries) when it is malformed.
bool ReadResourceFile(const void* bytes, std::size_t size, std::vector<ResourceEntry>* entries);
// Removes one entry (tests); gives whether it was there.
bool UnregisterResource(WORD type, WORD id);

HMODULE GetModuleHandleW(LPCWSTR moduleName);  // null: this program
// name and type are integer ids (MAKEINTRESOURCEW) or "#N" strings; other names find nothing.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
const void* LockResource(HGLOBAL loaded);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL loaded);
// The size of the resource whose bytes begin at data (as LoadResource gives them); 0 when no
// entry begins there. Bounds what is read of a template handed over by pointer alone.
std::size_t ResourceSizeAt(const void* data);
// An RT_ICON or RT_GROUP_ICON entry of that id; with a null module, the IDI_* system icons.
// Icons are shared: loading the same entry again gives the same handle, kept to the end of the
// run, and DestroyIcon frees nothing (it gives TRUE for an icon loaded from the table).
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
BOOL DestroyIcon(HICON icon);
// Decodes the image of icon that suits side pixels best: of a group, the smallest at least that
// large, else the largest. Images stored as DIBs are read (1, 4, 8, 24 and 32 bits, with the
// transparency mask); PNG images are passed over. Gives false when nothing can be read.
bool GetIconPixels(HICON icon, int side, IconPixels* out);
