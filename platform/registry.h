// The registry of the current user, kept in one .reg text file (see platform/registry/).
// Win32 meanings; results are ERROR_* codes. Only HKEY_CURRENT_USER and keys opened from it.
#pragma once

#include <string>

#include "platform/types.h"

inline HKEY const HKEY_CURRENT_USER =
    reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001));

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Key paths are relative to key, components separated by "\"; null or empty opens key itself.
// A path with an empty component, a control character or a lone surrogate is
// ERROR_INVALID_PARAMETER. A key exists when the file names it or a key below it.
// Missing: ERROR_FILE_NOT_FOUND.
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, HKEY* result);
// Opens the key, or adds it (written with its values, see RegSetValueExW); ERROR_ACCESS_DENIED
// when the file cannot be written. disposition (may be null) tells which happened.
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                     REGSAM access, void* security, HKEY* result, DWORD* disposition);
// With data null, reports the type and the byte count; with a buffer too small for the value,
// ERROR_MORE_DATA and the size needed (the buffer is then untouched). A missing value:
// ERROR_FILE_NOT_FOUND. Null or empty valueName is the key's default value. type and
// byteCount may be null (byteCount not when data is given).
LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* byteCount);
// Stores the value. The whole file is rewritten atomically once for all the changes made while
// keys are open: when the last open key is closed, or at RegFlushKey (with no key open, as for
// HKEY_CURRENT_USER itself, at once). So a run of writes between one open and its close is one
// rewrite, and a crash leaves all of them or none. Other keys and values in the file, known or
// not, are kept. When the file cannot be replaced (a folder in its place, a file marked
// read-only, one that could not be read or is over the size cap), ERROR_ACCESS_DENIED and
// nothing changes. A rewrite that fails (no room on disk) is reported by the call that made it
// and its changes are dropped, so reads keep matching the file. A handle opened without
// KEY_SET_VALUE: ERROR_ACCESS_DENIED. A value that would take the file over its size cap:
// ERROR_NOT_ENOUGH_MEMORY.
LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD byteCount);
// Releases a handle from RegOpenKeyExW or RegCreateKeyExW; HKEY_CURRENT_USER is a no-op. The
// last one to close writes the pending changes and gives that write's result.
LONG RegCloseKey(HKEY key);
// Writes the pending changes now; the rewrite's result (ERROR_SUCCESS when none are pending).
LONG RegFlushKey(HKEY key);

// Not Win32: the file that holds HKEY_CURRENT_USER, found afresh from the environment on
// every call (registry.reg in the program's config folder, see
// platform/registry/internal/reg_file.h); "" when the user has no home folder, and then nothing
// is saved.
std::string RegistryFilePath();
