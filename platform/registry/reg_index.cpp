// Name tables over a document (see reg_index.h).
//
// A key exists when the file names it or any key below it, so besides the whole paths the
// tables hold every path above a key. Paths are hashed component by component, the hash of
// each path above coming on the way to the whole one, so a key is taken in time linear in its
// path however deep it is: the paths above it are entered from the nearest up, and the first
// one already known ends the walk, everything above that being known too.
#include "platform/registry/internal/reg_index.h"

#include <sys/random.h>

#include <chrono>

#include "platform/case_fold.h"

namespace regtext {
namespace {

// FoldCase with the ASCII case, nearly every name, answered here.
char16_t Fold(char16_t c) {
    if (c < 0x80) return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c;
    return FoldCase(c);
}

std::uint64_t HashSeed() {
    static const std::uint64_t seed = [] {
        std::uint64_t s = 0;
        if (getrandom(&s, sizeof s, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof s))
            s = static_cast<std::uint64_t>(
                std::chrono::steady_clock::now().time_since_epoch().count());
        return s;
    }();
    return seed;
}

// Calls above(length, hash) for each path above path, from the top down, and gives the hash of
// the whole path. Equal paths under SameName have their separators in the same places, so
// their components are equal one by one, and so are the hashes.
template <typename Above>
std::uint64_t HashPath(std::u16string_view path, Above above) {
    std::uint64_t h = HashSeed();
    std::size_t start = 0;
    for (;;) {
        std::size_t end = path.find(u'\\', start);
        if (end == std::u16string_view::npos) end = path.size();
        h = (h ^ FoldedHash(path.substr(start, end - start))) * 0x9E3779B97F4A7C15u;
        h ^= h >> 31;
        if (end == path.size()) return h;
        above(end, h);
        start = end + 1;
    }
}

// Whether above is a path above keyPath.
bool IsAbove(std::u16string_view keyPath, std::u16string_view above) {
    return keyPath.size() > above.size() && keyPath[above.size()] == u'\\' &&
           SameName(keyPath.substr(0, above.size()), above);
}

// A key's values are looked through one by one while it has fewer than this many.
constexpr std::size_t kLookedThrough = 8;

}  // namespace

std::uint64_t FoldedHash(std::u16string_view name) {
    // Four units a step.
    std::uint64_t h = HashSeed() ^ name.size();
    for (std::size_t i = 0; i < name.size(); i += 4) {
        std::uint64_t w = 0;
        for (std::size_t j = 0; j < 4 && i + j < name.size(); ++j)
            w |= static_cast<std::uint64_t>(Fold(name[i + j])) << (16 * j);
        h = (h ^ w) * 0x9E3779B97F4A7C15u;
        h ^= h >> 29;
    }
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93u;
    h ^= h >> 32;
    return h;
}

void NameIndex::Rehash(std::size_t size) {
    std::vector<Slot> old(size);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.pos == kNone) continue;
        std::size_t i = s.hash & mask;
        while (slots_[i].pos != kNone) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

void DocumentIndex::Reset() {
    keys_ = NameIndex{};
    above_ = NameIndex{};
    keysTaken_ = 0;
    values_.clear();
}

void DocumentIndex::TakeNewKeys() {
    std::vector<Key>& keys = doc_->keys;
    for (; keysTaken_ < keys.size(); ++keysTaken_) {
        const std::size_t pos = keysTaken_;
        const std::u16string_view path = keys[pos].path;
        scratch_.clear();
        const std::uint64_t whole = HashPath(path, [this](std::size_t length, std::uint64_t h) {
            scratch_.emplace_back(length, h);
        });
        keys_.FindOrAdd(whole, pos, [&](std::size_t at) { return SameName(keys[at].path, path); });
        for (auto it = scratch_.rbegin(); it != scratch_.rend(); ++it) {
            const std::u16string_view above = path.substr(0, it->first);
            const std::size_t at = above_.FindOrAdd(
                it->second, pos, [&](std::size_t k) { return IsAbove(keys[k].path, above); });
            if (at != pos) break;
        }
    }
}

Key* DocumentIndex::FindKey(std::u16string_view path) {
    TakeNewKeys();
    const std::size_t at =
        keys_.Find(HashPath(path, [](std::size_t, std::uint64_t) {}),
                   [&](std::size_t k) { return SameName(doc_->keys[k].path, path); });
    return at == NameIndex::kNone ? nullptr : &doc_->keys[at];
}

bool DocumentIndex::HasKeyOrBelow(std::u16string_view path) {
    TakeNewKeys();
    const std::uint64_t h = HashPath(path, [](std::size_t, std::uint64_t) {});
    const std::vector<Key>& keys = doc_->keys;
    return keys_.Find(h, [&](std::size_t k) { return SameName(keys[k].path, path); }) !=
               NameIndex::kNone ||
           above_.Find(h, [&](std::size_t k) { return IsAbove(keys[k].path, path); }) !=
               NameIndex::kNone;
}

Value* DocumentIndex::FindValue(Key& key, std::u16string_view name) {
    std::vector<Value>& values = key.values;
    if (values.size() < kLookedThrough) {
        for (Value& v : values)
            if (SameName(v.name, name)) return &v;
        return nullptr;
    }
    Values& taken = values_[static_cast<std::size_t>(&key - doc_->keys.data())];
    if (taken.taken < values.size()) {
        // The first look-up under a key of a million values takes them all: with every hash
        // known beforehand and the slots a few names ahead asked for, the waits on memory
        // overlap.
        std::vector<std::uint64_t> hashes(values.size() - taken.taken);
        for (std::size_t i = 0; i < hashes.size(); ++i)
            hashes[i] = FoldedHash(values[taken.taken + i].name);
        taken.index.Reserve(values.size());
        constexpr std::size_t kAhead = 16;
        for (std::size_t i = 0; i < hashes.size(); ++i) {
            if (i + kAhead < hashes.size()) taken.index.Prefetch(hashes[i + kAhead]);
            const std::size_t pos = taken.taken + i;
            taken.index.FindOrAdd(hashes[i], pos, [&](std::size_t k) {
                return SameName(values[k].name, values[pos].name);
            });
        }
        taken.taken = values.size();
    }
    const std::size_t at = taken.index.Find(
        FoldedHash(name), [&](std::size_t k) { return SameName(values[k].name, name); });
    return at == NameIndex::kNone ? nullptr : &values[at];
}

}  // namespace regtext
