// The resource table: entries registered by the generated resource objects (see
// cmake/resources.cmake) or from C++, found by type and id.
#include "platform/resources.h"

#include <algorithm>
#include <cstdint>
#include <vector>

struct ModuleRecord {
    int unused;
};

namespace {

std::vector<const ResourceEntry*>& Table() {
    static std::vector<const ResourceEntry*> table;
    return table;
}

const ResourceEntry* Find(WORD type, WORD id) {
    for (const ResourceEntry* e : Table()) {
        if (e->type == type && e->id == id) return e;
    }
    return nullptr;
}

WORD IdOf(LPCWSTR p) {
    return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(p));
}

}  // namespace

int RegisterResources(const ResourceEntry* entries, std::size_t count) {
    auto& table = Table();
    for (std::size_t i = 0; entries && i < count; ++i) {
        const ResourceEntry* e = &entries[i];
        std::erase_if(table,
                      [e](const ResourceEntry* x) { return x->type == e->type && x->id == e->id; });
        table.push_back(e);
    }
    return static_cast<int>(table.size());
}

namespace {

std::uint32_t ResLe32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t ResLe16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Reads a type or name field of a .res entry header from p, no further than end: 0xFFFF and
// a number, or a zero-terminated UTF-16 string (number left 0, named set). Gives the byte
// after it, or null when the field runs past end.
const unsigned char* ReadResName(const unsigned char* p, const unsigned char* end, WORD* number,
                                 bool* named) {
    if (end - p < 2) return nullptr;
    if (ResLe16(p) == 0xFFFF) {
        if (end - p < 4) return nullptr;
        *number = ResLe16(p + 2);
        *named = false;
        return p + 4;
    }
    for (; end - p >= 2; p += 2) {
        if (ResLe16(p) == 0) {
            *number = 0;
            *named = true;
            return p + 2;
        }
    }
    return nullptr;
}

}  // namespace

// A .res file is a run of entries, each a header (data size, header size, type, name, then
// version, flags and language) followed by its data, both padded to four bytes. The first
// entry is an empty one that marks the file as 32-bit.
namespace {

bool ReadEntries(const void* bytes, std::size_t size, std::vector<ResourceEntry>* entries) {
    if (!bytes) return false;
    const auto* base = static_cast<const unsigned char*>(bytes);
    std::size_t at = 0;
    while (at < size) {
        if (size - at < 8) return false;
        const std::uint32_t dataSize = ResLe32(base + at);
        const std::uint32_t headerSize = ResLe32(base + at + 4);
        // Two sizes, two ordinal fields and the four trailing fields at least.
        if (headerSize < 32 || headerSize % 4 != 0 || headerSize > size - at) return false;
        if (dataSize > size - at - headerSize) return false;
        const unsigned char* header = base + at;
        const unsigned char* end = header + headerSize;
        WORD type = 0, name = 0;
        bool typeNamed = false, nameNamed = false;
        const unsigned char* p = ReadResName(header + 8, end, &type, &typeNamed);
        if (p) p = ReadResName(p, end, &name, &nameNamed);
        if (!p) return false;
        const std::size_t fieldsAt = ((p - header) + 3) & ~std::size_t{3};
        if (fieldsAt + 16 > headerSize) return false;
        const bool marker = !typeNamed && type == 0 && !nameNamed && name == 0 && dataSize == 0;
        if (!marker && !typeNamed && !nameNamed) {
            entries->push_back(ResourceEntry{type, name, end, dataSize});
        }
        const std::size_t padded = (std::size_t{dataSize} + 3) & ~std::size_t{3};
        // The last entry's padding may be left off.
        at = padded < size - at - headerSize ? at + headerSize + padded : size;
    }
    return true;
}

}  // namespace

bool ReadResourceFile(const void* bytes, std::size_t size, std::vector<ResourceEntry>* entries) {
    entries->clear();
    if (ReadEntries(bytes, size, entries)) return true;
    entries->clear();
    return false;
}

int RegisterResourceFile(const void* bytes, std::size_t size) {
    std::vector<ResourceEntry> found;
    if (!ReadResourceFile(bytes, size, &found)) return -1;
    if (found.empty()) return 0;
    // The records live as long as the bytes they point into: for the program's lifetime.
    auto* entries = new ResourceEntry[found.size()];
    std::copy(found.begin(), found.end(), entries);
    RegisterResources(entries, found.size());
    return static_cast<int>(found.size());
}

bool UnregisterResource(WORD type, WORD id) {
    return std::erase_if(
               Table(), [&](const ResourceEntry* x) { return x->type == type && x->id == id; }) > 0;
}

HMODULE GetModuleHandleW(LPCWSTR) {
    static ModuleRecord self{0};
    return &self;
}

HRSRC FindResourceW(HMODULE, LPCWSTR name, LPCWSTR type) {
    if (!name || !type || !IS_INTRESOURCE(name) || !IS_INTRESOURCE(type)) return nullptr;
    return Find(IdOf(type), IdOf(name));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    return resource ? resource->data : nullptr;
}

const void* LockResource(HGLOBAL loaded) {
    return loaded;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
    return resource ? static_cast<DWORD>(resource->size) : 0;
}

BOOL FreeResource(HGLOBAL) {
    return FALSE;
}  // nothing to free: the bytes are static

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
    if (!name || !IS_INTRESOURCE(name)) return nullptr;
    const WORD id = IdOf(name);
    if (!instance) {
        static IconRecord system[5] = {{32512, nullptr, 0},
                                       {32513, nullptr, 0},
                                       {32514, nullptr, 0},
                                       {32515, nullptr, 0},
                                       {32516, nullptr, 0}};
        return (id >= 32512 && id <= 32516) ? &system[id - 32512] : nullptr;
    }
    const ResourceEntry* e = Find(IdOf(RT_GROUP_ICON), id);
    if (!e) e = Find(IdOf(RT_ICON), id);
    if (!e) return nullptr;
    return new IconRecord{id, e->data, e->size};
}

BOOL DestroyIcon(HICON icon) {
    if (!icon || icon->data == nullptr) return FALSE;  // system icons stay
    delete icon;
    return TRUE;
}
