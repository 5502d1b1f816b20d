// The resource table: entries registered by the generated resource objects (see
// cmake/resources.cmake) or from C++, found by type and id.
#include "platform/resources.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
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

// A resource name as a number: an integer id, or a string "#N" with N decimal, as Win32 reads
// it. Other strings name nothing here, since every entry is numbered.
bool NumberOf(LPCWSTR p, WORD* id) {
    if (!p) return false;
    if (IS_INTRESOURCE(p)) {
        *id = IdOf(p);
        return true;
    }
    if (p[0] != u'#' || p[1] == 0) return false;
    unsigned value = 0;
    for (const WCHAR* c = p + 1; *c; ++c) {
        if (*c < u'0' || *c > u'9') return false;
        value = value * 10 + (*c - u'0');
        if (value > 0xFFFF) return false;
    }
    *id = static_cast<WORD>(value);
    return true;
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
    // The records live as long as the bytes they point into: for the program's lifetime. They
    // are owned here, so the leak checker sees them freed at exit.
    static std::vector<std::unique_ptr<ResourceEntry[]>> owned;
    owned.push_back(std::make_unique<ResourceEntry[]>(found.size()));
    ResourceEntry* entries = owned.back().get();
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
    WORD id = 0, kind = 0;
    if (!NumberOf(name, &id) || !NumberOf(type, &kind)) return nullptr;
    return Find(kind, id);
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

std::size_t ResourceSizeAt(const void* data) {
    for (const ResourceEntry* e : Table()) {
        if (data && e->data == data) return e->size;
    }
    return 0;
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
    WORD id = 0;
    if (!NumberOf(name, &id)) return nullptr;
    if (!instance) {
        static IconRecord system[5] = {{32512, nullptr, 0},
                                       {32513, nullptr, 0},
                                       {32514, nullptr, 0},
                                       {32515, nullptr, 0},
                                       {32516, nullptr, 0}};
        return (id >= 32512 && id <= 32516) ? &system[id - 32512] : nullptr;
    }
    bool group = true;
    const ResourceEntry* e = Find(IdOf(RT_GROUP_ICON), id);
    if (!e) {
        group = false;
        e = Find(IdOf(RT_ICON), id);
    }
    if (!e) return nullptr;
    // A loaded icon is shared, as in Win32: every load of the same resource gives the same
    // handle, and the table owns it to the end of the run, so a window class may keep it
    // without anyone destroying it. An entry registered anew gets a record of its own.
    static std::vector<std::unique_ptr<IconRecord>> shared;
    for (const auto& icon : shared) {
        if (icon->id == id && icon->data == e->data && icon->size == e->size &&
            icon->group == group) {
            return icon.get();
        }
    }
    shared.push_back(std::make_unique<IconRecord>(IconRecord{id, e->data, e->size, group}));
    return shared.back().get();
}

BOOL DestroyIcon(HICON icon) {
    // Every icon this layer hands out is shared (system or loaded), so there is nothing to free;
    // a handle that names an icon is still answered with success.
    return icon && icon->data != nullptr ? TRUE : FALSE;
}

namespace {

// An icon image stored as a DIB: the header gives twice the height, for the colour pixels and
// then the one-bit mask (1: transparent). Every offset is checked against size.
bool DecodeIconDib(const unsigned char* p, std::size_t size, IconPixels* out) {
    if (size < 40 || ResLe32(p) < 40 || ResLe32(p) > size) return false;
    const std::uint32_t headerSize = ResLe32(p);
    const auto width = static_cast<std::int32_t>(ResLe32(p + 4));
    const auto doubled = static_cast<std::int32_t>(ResLe32(p + 8));
    const int bits = ResLe16(p + 14);
    if (ResLe16(p + 12) != 1 || ResLe32(p + 16) != 0) return false;  // one plane, uncompressed
    if (width <= 0 || width > 1024 || doubled <= 0 || doubled % 2 != 0 || doubled / 2 > 1024) {
        return false;
    }
    const int height = doubled / 2;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    std::uint32_t colors = bits <= 8 ? ResLe32(p + 32) : 0;
    if (bits <= 8 && (colors == 0 || colors > (1u << bits))) colors = 1u << bits;
    const std::size_t paletteAt = headerSize;
    const std::size_t pixelsAt = paletteAt + 4ull * colors;
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    const std::size_t maskStride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
    const std::size_t maskAt = pixelsAt + stride * height;
    if (maskAt > size || maskStride * height > size - maskAt) return false;
    out->width = width;
    out->height = height;
    out->argb.assign(static_cast<std::size_t>(width) * height, 0);
    for (int row = 0; row < height; ++row) {
        const unsigned char* src = p + pixelsAt + stride * (height - 1 - row);  // bottom-up
        const unsigned char* mask = p + maskAt + maskStride * (height - 1 - row);
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = 0;
            if (bits == 32) {
                pixel = ResLe32(src + 4 * x);
            } else if (bits == 24) {
                pixel = 0xFF000000u | src[3 * x] | (src[3 * x + 1] << 8) | (src[3 * x + 2] << 16);
            } else {
                std::uint32_t index = bits == 8   ? src[x]
                                      : bits == 4 ? (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF
                                                  : (src[x >> 3] >> (7 - (x & 7))) & 1;
                if (index >= colors) index = 0;
                const unsigned char* q = p + paletteAt + 4 * index;
                pixel = 0xFF000000u | q[0] | (q[1] << 8) | (q[2] << 16);
            }
            const bool clear = (mask[x >> 3] >> (7 - (x & 7))) & 1;
            // A 32-bit image carries its own alpha; the others take it from the mask.
            if (bits != 32) pixel = clear ? 0 : pixel;
            out->argb[static_cast<std::size_t>(row) * width + x] = pixel;
        }
    }
    return true;
}

}  // namespace

bool GetIconPixels(HICON icon, int side, IconPixels* out) {
    if (!icon || !icon->data || !out) return false;
    const auto* p = static_cast<const unsigned char*>(icon->data);
    if (!icon->group) return DecodeIconDib(p, icon->size, out);
    // A group directory: reserved, type 1, count, then 14 bytes per image ending in its id.
    if (icon->size < 6 || ResLe16(p + 2) != 1) return false;
    const int count = ResLe16(p + 4);
    if (icon->size < 6 + 14ull * count) return false;
    const ResourceEntry* best = nullptr;
    int bestSide = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned char* e = p + 6 + 14 * i;
        const int s = e[0] == 0 ? 256 : e[0];
        const ResourceEntry* image = Find(IdOf(RT_ICON), ResLe16(e + 12));
        if (!image || image->size < 4 || std::memcmp(image->data, "\x89PNG", 4) == 0) {
            continue;  // missing, or a PNG
        }
        const bool fits = s >= side;
        const bool bestFits = bestSide >= side;
        if (!best || (fits && (!bestFits || s < bestSide)) ||
            (!fits && !bestFits && s > bestSide)) {
            best = image;
            bestSide = s;
        }
    }
    return best && DecodeIconDib(static_cast<const unsigned char*>(best->data), best->size, out);
}
