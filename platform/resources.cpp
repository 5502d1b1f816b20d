// The resource table: entries registered by the generated resource objects (see
// cmake/resources.cmake) or from C++, found by type and id.
#include "platform/resources.h"

#include <algorithm>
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
