// The settings' readers and writers over the registry of the current user. Readers give a
// value's stored meaning or the caller's default; writers give 0 on success, non-zero otherwise.
// Every block a reader returns comes from malloc and is the caller's to free.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

// The program's own key, holding every setting.
inline constexpr WCHAR SettingsKey[] = u"Software\\Quillmere\\Pelmora (Vowels)";
// The maker's key; only "SurroundingGutter" is read from it, nothing is written.
inline constexpr WCHAR MakerKey[] = u"software\\Quillmere";

// A REG_DWORD gives its value. Any other type is read as UTF-16 units up to the first zero unit
// (or the end of the data), each unit c making result = result * 10 + (c - '0') with 32-bit
// wrap-around and no digit test ("12" gives 12, "1a" gives 59). Missing key or value: fallback.
std::int32_t ReadNumber(LPCWSTR keyPath, LPCWSTR valueName, std::int32_t fallback);

// A REG_DWORD of 4 bytes from SettingsKey between low and high (both included); fallback when
// it is missing, of another type or size, or out of that range. For the settings whose earlier
// versions never stored anything else, so nothing else is trusted.
std::int32_t ReadDwordInRange(LPCWSTR valueName, std::int32_t low, std::int32_t high,
                              std::int32_t fallback);

// The value from SettingsKey as a zero-terminated UTF-16 string (a terminator is added when the
// stored data lacks one), or null when missing.
WCHAR* ReadText(LPCWSTR valueName);

// A copy of the value's bytes from SettingsKey, or null when missing. byteCount, when given,
// receives the stored length (the block holds at least one byte even for an empty value).
BYTE* ReadBytes(LPCWSTR valueName, DWORD* byteCount = nullptr);

// A copy of the value's bytes with its length in *byteCount, or fallback when missing (then
// *byteCount is left alone).
void* ReadBlob(LPCWSTR valueName, void* fallback, DWORD* byteCount);

// Fills buffer (capacity bytes, at least 1) from a stored byte string: bytes up to its first
// zero, its end or capacity - 1 bytes, then a zero. Missing or starting with 0: buffer untouched.
void ReadByteString(LPCWSTR valueName, BYTE* buffer, std::size_t capacity);

// REG_DWORD of 4 bytes.
int WriteNumber(LPCWSTR valueName, std::int32_t value);
// REG_SZ of (length + 1) * 2 bytes, terminator included.
int WriteText(LPCWSTR valueName, LPCWSTR text);
// REG_BINARY of length + 1 bytes, the zero byte included.
int WriteByteString(LPCWSTR valueName, const BYTE* text);
// REG_BINARY of byteCount bytes.
int WriteBlob(LPCWSTR valueName, const void* bytes, DWORD byteCount);
