// RegOpenKeyExW and friends over the .reg file. The parsed file is cached and read again only
// when the file on disk changes; changes are written when the last open key closes (see
// registry.h). Keys and values of the cached copy are found through its name tables, so a call
// costs the same under a hundred thousand keys or a million values as under a few.
#include "platform/registry.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>

#include "platform/registry/internal/reg_file.h"
#include "platform/registry/internal/reg_index.h"
#include "platform/registry/internal/reg_text.h"

struct RegistryKey {
    std::u16string path;  // whole path, "HKEY_CURRENT_USER\..."
    REGSAM access;
};

namespace {

constexpr std::u16string_view kRoot = u"HKEY_CURRENT_USER";

struct Store {
    std::string path;
    regfile::Identity identity;
    bool loaded = false;
    bool replaceable = true;  // false when the file there could not be read: never overwrite it
    bool dirty = false;       // changes not yet written: they go out when the last key closes
    regtext::Document doc;
    // Keys and values are only ever added to doc between two readings of the file, which is
    // what the index keeps up with by itself; a new reading resets it.
    regtext::DocumentIndex index{doc};
};

Store gStore;
std::unordered_set<RegistryKey*> gOpenKeys;

// Brings the cached copy up to date with the file the environment names now.
// Changes not yet written are kept over whatever the file holds meanwhile.
Store& CurrentStore() {
    std::string path = regfile::FilePath();
    if (gStore.dirty && gStore.path == path) return gStore;
    regfile::Identity id = regfile::Stat(path);
    if (gStore.loaded && gStore.path == path && gStore.identity == id) return gStore;
    regfile::Loaded file = regfile::Load(path);
    gStore.path = path;
    gStore.identity = id;
    gStore.loaded = true;
    gStore.dirty = false;
    gStore.replaceable = file.state != regfile::State::Unreadable;
    gStore.doc = regtext::Document{};
    gStore.index.Reset();
    if (file.state == regfile::State::Read) {
        regtext::ParseReport report;
        gStore.doc = regtext::Parse(file.text, &report, &gStore.index);
        // Not one line could be read: whatever this is, it is not a settings file to replace.
        if (!report.header && gStore.doc.keys.empty() && report.rejectedLines > 0)
            gStore.replaceable = false;
    }
    return gStore;
}

LONG Save(Store& store) {
    if (!store.replaceable || !regfile::MayReplace(store.path)) return ERROR_ACCESS_DENIED;
    std::string text = regtext::Format(store.doc);
    if (text.size() > regfile::kMaxFileBytes) return ERROR_NOT_ENOUGH_MEMORY;
    if (!regfile::ReplaceAtomically(store.path, text)) return ERROR_ACCESS_DENIED;
    store.identity = regfile::Stat(store.path);
    return ERROR_SUCCESS;
}

// Writes the pending changes. When they cannot be written they are dropped, so that reads keep
// matching the file.
LONG Flush(Store& store) {
    if (!store.dirty) return ERROR_SUCCESS;
    store.dirty = false;
    const LONG rc = Save(store);
    if (rc != ERROR_SUCCESS) store.loaded = false;
    return rc;
}

bool IsLoneSurrogateAt(std::u16string_view s, std::size_t i) {
    char16_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF)
        return i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF;
    if (c >= 0xDC00 && c <= 0xDFFF) return i == 0 || s[i - 1] < 0xD800 || s[i - 1] > 0xDBFF;
    return false;
}

// Text the file can hold on one line and read back as it was.
bool IsStorableName(std::u16string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((s[i] < 0x20 && s[i] != u'\t') || s[i] == 0x7F || IsLoneSurrogateAt(s, i)) return false;
    }
    return true;
}

std::u16string_view View(LPCWSTR s) {
    return s ? std::u16string_view(s) : std::u16string_view();
}

// The base path of a handle; false for a handle that is not one of ours.
bool BasePath(HKEY key, std::u16string* out) {
    if (key == HKEY_CURRENT_USER) {
        *out = kRoot;
        return true;
    }
    if (!gOpenKeys.count(key)) return false;
    *out = key->path;
    return true;
}

REGSAM AccessOf(HKEY key) {
    return key == HKEY_CURRENT_USER ? KEY_ALL_ACCESS : key->access;
}

LONG JoinPath(HKEY key, LPCWSTR subKey, std::u16string* out) {
    if (!BasePath(key, out)) return ERROR_INVALID_HANDLE;
    std::u16string_view sub = View(subKey);
    if (!sub.empty() && sub.back() == u'\\') sub.remove_suffix(1);
    if (sub.empty()) return ERROR_SUCCESS;
    if (sub.front() == u'\\' || sub.back() == u'\\' ||
        sub.find(u"\\\\") != std::u16string_view::npos || !IsStorableName(sub))
        return ERROR_INVALID_PARAMETER;
    *out += u'\\';
    *out += sub;
    return ERROR_SUCCESS;
}

bool KeyExists(Store& store, std::u16string_view path) {
    return regtext::SameName(path, kRoot) || store.index.HasKeyOrBelow(path);
}

// A change made while keys are open waits for the last of them to close (or for RegFlushKey),
// so a run of writes between one open and its close is one rewrite of the file; with no key
// open it is written at once. Gives the write's result, or ERROR_SUCCESS while it waits.
LONG Commit(Store& store) {
    if (!store.replaceable || !regfile::MayReplace(store.path)) return ERROR_ACCESS_DENIED;
    store.dirty = true;
    return gOpenKeys.empty() ? Flush(store) : ERROR_SUCCESS;
}

HKEY NewHandle(std::u16string path, REGSAM access) {
    auto* k = new RegistryKey{std::move(path), access};
    gOpenKeys.insert(k);
    return k;
}

}  // namespace

std::string RegistryFilePath() {
    return regfile::FilePath();
}

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, HKEY* result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::u16string path;
    if (LONG rc = JoinPath(key, subKey, &path); rc != ERROR_SUCCESS) return rc;
    if (!KeyExists(CurrentStore(), path)) return ERROR_FILE_NOT_FOUND;
    *result = NewHandle(std::move(path), access);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM access, void*,
                     HKEY* result, DWORD* disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::u16string path;
    if (LONG rc = JoinPath(key, subKey, &path); rc != ERROR_SUCCESS) return rc;
    Store& store = CurrentStore();
    DWORD how = REG_OPENED_EXISTING_KEY;
    const bool created = !KeyExists(store, path);
    if (created) {
        if (!store.replaceable || !regfile::MayReplace(store.path)) return ERROR_ACCESS_DENIED;
        store.doc.keys.push_back(regtext::Key{path, {}});
        store.dirty = true;  // written with the key's values when it closes
        how = REG_CREATED_NEW_KEY;
    }
    if (disposition) *disposition = how;
    *result = NewHandle(std::move(path), access);
    return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD*, DWORD* type, BYTE* data,
                      DWORD* byteCount) {
    std::u16string path;
    if (!BasePath(key, &path)) return ERROR_INVALID_HANDLE;
    if (data && !byteCount) return ERROR_INVALID_PARAMETER;
    if (!(AccessOf(key) & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    Store& store = CurrentStore();
    regtext::Key* k = store.index.FindKey(path);
    regtext::Value* v = k ? store.index.FindValue(*k, View(valueName)) : nullptr;
    if (!v) return ERROR_FILE_NOT_FOUND;
    auto size = static_cast<DWORD>(v->data.size());
    if (type) *type = v->type;
    if (data && *byteCount < size) {
        *byteCount = size;
        return ERROR_MORE_DATA;
    }
    if (data && size) std::copy(v->data.begin(), v->data.end(), data);
    if (byteCount) *byteCount = size;
    return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data,
                    DWORD byteCount) {
    std::u16string path;
    if (!BasePath(key, &path)) return ERROR_INVALID_HANDLE;
    if ((!data && byteCount) || !IsStorableName(View(valueName))) return ERROR_INVALID_PARAMETER;
    if (!(AccessOf(key) & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    if (byteCount > regfile::kMaxFileBytes) return ERROR_NOT_ENOUGH_MEMORY;
    Store& store = CurrentStore();
    if (!store.replaceable || !regfile::MayReplace(store.path)) return ERROR_ACCESS_DENIED;
    // The key may be implied by a key below it, or gone because the file was edited meanwhile:
    // the value is kept all the same, under a key line of its own.
    regtext::Key* k = store.index.FindKey(path);
    if (!k) {
        store.doc.keys.push_back(regtext::Key{path, {}});
        k = &store.doc.keys.back();
    }
    std::vector<BYTE> bytes(data, data + byteCount);
    if (regtext::Value* v = store.index.FindValue(*k, View(valueName))) {
        v->type = type;
        v->data = std::move(bytes);
    } else {
        k->values.push_back(
            regtext::Value{std::u16string(View(valueName)), type, std::move(bytes)});
    }
    return Commit(store);
}

LONG RegFlushKey(HKEY key) {
    std::u16string path;
    if (!BasePath(key, &path)) return ERROR_INVALID_HANDLE;
    return Flush(gStore);
}

LONG RegCloseKey(HKEY key) {
    if (key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
    if (!gOpenKeys.erase(key)) return ERROR_INVALID_HANDLE;
    delete key;
    return gOpenKeys.empty() ? Flush(gStore) : ERROR_SUCCESS;
}
