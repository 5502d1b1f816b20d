// Readers and writers of single registry values. Each opens its key, works and closes it again
// on every path; a value that cannot be read whole counts as missing.
#include "state/registry_values.h"

#include <cstdlib>
#include <cstring>

#include "platform/registry.h"
#include "state/alloc_or_abort.h"

namespace {

// Opens HKCU\keyPath for reading and learns the value's type and size. False (key closed) when
// the key or the value is missing.
bool OpenValue(LPCWSTR keyPath, LPCWSTR valueName, HKEY* key, DWORD* type, DWORD* byteCount) {
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, key) != ERROR_SUCCESS) return false;
    if (RegQueryValueExW(*key, valueName, nullptr, type, nullptr, byteCount) != ERROR_SUCCESS) {
        RegCloseKey(*key);
        return false;
    }
    return true;
}

// Reads the value into a zeroed block of blockSize bytes (at least byteCount); the stored length
// goes to *gotCount. Null when memory runs out or the second query fails.
BYTE* QueryIntoBlock(HKEY key, LPCWSTR valueName, DWORD byteCount, std::size_t blockSize,
                     DWORD* gotCount) {
    auto* block = static_cast<BYTE*>(AllocOrAbort(blockSize));
    if (!block) return nullptr;
    std::memset(block, 0, blockSize);
    DWORD size = byteCount;
    if (RegQueryValueExW(key, valueName, nullptr, nullptr, block, &size) != ERROR_SUCCESS) {
        std::free(block);
        return nullptr;
    }
    *gotCount = size;
    return block;
}

// Room for the data as UTF-16 units plus one zero unit, so text readers always find an end.
std::size_t TextBlockSize(DWORD byteCount) {
    return (static_cast<std::size_t>(byteCount) / 2 + 2) * sizeof(WCHAR);
}

// A byte copy of SettingsKey\valueName; never a zero-sized block, so an empty value is not
// mistaken for running out of memory.
BYTE* ReadSettingBytes(LPCWSTR valueName, DWORD* byteCount) {
    HKEY key;
    DWORD type = 0, size = 0;
    if (!OpenValue(SettingsKey, valueName, &key, &type, &size)) return nullptr;
    BYTE* block = QueryIntoBlock(key, valueName, size, size ? size : 1, byteCount);
    RegCloseKey(key);
    return block;
}

int WriteValue(LPCWSTR valueName, DWORD type, const void* data, DWORD byteCount) {
    HKEY key;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, &disposition) != ERROR_SUCCESS) {
        return -1;
    }
    const LONG result =
        RegSetValueExW(key, valueName, 0, type, static_cast<const BYTE*>(data), byteCount);
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? 0 : -1;
}

}  // namespace

std::int32_t ReadNumber(LPCWSTR keyPath, LPCWSTR valueName, std::int32_t fallback) {
    HKEY key;
    DWORD type = 0, size = 0;
    if (!OpenValue(keyPath, valueName, &key, &type, &size)) return fallback;
    if (type == REG_DWORD) {
        DWORD value = 0;  // a shorter stored dword leaves the high bytes zero
        DWORD got = sizeof value;
        const LONG result = RegQueryValueExW(key, valueName, nullptr, nullptr,
                                             reinterpret_cast<BYTE*>(&value), &got);
        RegCloseKey(key);
        return result == ERROR_SUCCESS ? static_cast<std::int32_t>(value) : fallback;
    }
    DWORD got = 0;
    BYTE* block = QueryIntoBlock(key, valueName, size, TextBlockSize(size), &got);
    RegCloseKey(key);
    if (!block) return fallback;
    // Decimal digits without a digit test, wrapping in 32 bits: stored text is trusted as-is.
    std::uint32_t result = 0;
    const std::size_t units = (static_cast<std::size_t>(got) + 1) / 2;
    for (std::size_t i = 0; i < units; ++i) {
        WCHAR c;
        std::memcpy(&c, block + i * sizeof c, sizeof c);
        if (c == 0) break;
        result = result * 10u + (static_cast<std::uint32_t>(c) - 48u);
    }
    std::free(block);
    return static_cast<std::int32_t>(result);
}

std::int32_t ReadDwordInRange(LPCWSTR valueName, std::int32_t low, std::int32_t high,
                              std::int32_t fallback) {
    HKEY key;
    DWORD type = 0, size = 0;
    if (!OpenValue(SettingsKey, valueName, &key, &type, &size)) return fallback;
    DWORD value = 0;
    DWORD got = sizeof value;
    const LONG result = type == REG_DWORD && size == sizeof value
                            ? RegQueryValueExW(key, valueName, nullptr, nullptr,
                                               reinterpret_cast<BYTE*>(&value), &got)
                            : ERROR_INVALID_PARAMETER;
    RegCloseKey(key);
    const auto number = static_cast<std::int32_t>(value);
    return result == ERROR_SUCCESS && got == sizeof value && number >= low && number <= high
               ? number
               : fallback;
}

WCHAR* ReadText(LPCWSTR valueName) {
    HKEY key;
    DWORD type = 0, size = 0;
    if (!OpenValue(SettingsKey, valueName, &key, &type, &size)) return nullptr;
    DWORD got = 0;
    BYTE* block = QueryIntoBlock(key, valueName, size, TextBlockSize(size), &got);
    RegCloseKey(key);
    return reinterpret_cast<WCHAR*>(block);
}

BYTE* ReadBytes(LPCWSTR valueName, DWORD* byteCount) {
    DWORD got = 0;
    BYTE* block = ReadSettingBytes(valueName, &got);
    if (block && byteCount) *byteCount = got;
    return block;
}

void* ReadBlob(LPCWSTR valueName, void* fallback, DWORD* byteCount) {
    DWORD got = 0;
    BYTE* block = ReadSettingBytes(valueName, &got);
    if (!block) return fallback;
    *byteCount = got;
    return block;
}

void ReadByteString(LPCWSTR valueName, BYTE* buffer, std::size_t capacity) {
    if (capacity == 0) return;
    DWORD size = 0;
    BYTE* stored = ReadBytes(valueName, &size);
    if (!stored) return;
    if (size > 0 && stored[0] != 0) {
        std::size_t n = 0;
        while (n < size && n + 1 < capacity && stored[n] != 0) {
            buffer[n] = stored[n];
            ++n;
        }
        buffer[n] = 0;
    }
    std::free(stored);
}

int WriteNumber(LPCWSTR valueName, std::int32_t value) {
    const DWORD data = static_cast<DWORD>(value);
    return WriteValue(valueName, REG_DWORD, &data, sizeof data);
}

int WriteText(LPCWSTR valueName, LPCWSTR text) {
    std::size_t length = 0;
    while (text[length] != 0) ++length;
    return WriteValue(valueName, REG_SZ, text, static_cast<DWORD>((length + 1) * sizeof(WCHAR)));
}

int WriteByteString(LPCWSTR valueName, const BYTE* text) {
    const std::size_t length = std::strlen(reinterpret_cast<const char*>(text));
    return WriteValue(valueName, REG_BINARY, text, static_cast<DWORD>(length + 1));
}

int WriteBlob(LPCWSTR valueName, const void* bytes, DWORD byteCount) {
    return WriteValue(valueName, REG_BINARY, bytes, byteCount);
}
