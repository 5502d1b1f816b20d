// Finding keys and values of a parsed document by name without going through all of them:
// hash tables of the folded names (equal under SameName, equal hash), used by the parser while
// it reads a file and by the registry's cached copy afterwards.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/registry/internal/reg_text.h"

namespace regtext {

// The hash of a name as SameName sees it. Seeded at random once per process, so that no file
// can be made of names that crowd one place in the tables and bring back the cost of searching
// every name.
std::uint64_t FoldedHash(std::u16string_view name);

// Positions in a document found again by the hash of a folded name. A slot holds the hash and
// the position only; whether the name there is the one looked for is the caller's test, so the
// table never holds copies of the names.
class NameIndex {
  public:
    static constexpr std::size_t kNone = ~std::size_t{0};

    void Prefetch(std::uint64_t hash) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
    }
    // Room for count names without growing.
    void Reserve(std::size_t count) {
        std::size_t size = 16;
        while (size < count * 2) size *= 2;
        if (size > slots_.size()) Rehash(size);
    }

    // The position of the name that same() recognises, or, when there is none, pos, which is
    // then recorded as that name's.
    template <typename Same>
    std::size_t FindOrAdd(std::uint64_t hash, std::size_t pos, Same same) {
        if ((used_ + 1) * 2 > slots_.size()) Rehash(std::max<std::size_t>(16, slots_.size() * 2));
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (s.pos == kNone) {
                s = Slot{hash, pos};
                ++used_;
                return pos;
            }
            if (s.hash == hash && same(s.pos)) return s.pos;
        }
    }

    // The position of the name that same() recognises; kNone when there is none.
    template <typename Same>
    std::size_t Find(std::uint64_t hash, Same same) const {
        if (slots_.empty()) return kNone;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (s.pos == kNone) return kNone;
            if (s.hash == hash && same(s.pos)) return s.pos;
        }
    }

  private:
    struct Slot {
        std::uint64_t hash = 0;
        std::size_t pos = kNone;
    };

    void Rehash(std::size_t size);

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

// Look-ups in a document that, between one Reset and the next, only grows: keys are added at
// the end, values at the end of their key, and no name changes (data may). What was added since
// the last look-up is taken into the tables at the next one, so the document's owner appends
// as it likes; after anything else (the document read afresh) it calls Reset. Answers are those
// of going through the document in order: the first key or value of a name.
class DocumentIndex {
  public:
    explicit DocumentIndex(Document& doc) : doc_(&doc) {}
    DocumentIndex(const DocumentIndex&) = delete;
    DocumentIndex& operator=(const DocumentIndex&) = delete;

    void Reset();
    // The table of the values of the key at keyPos, made over its first count values (every
    // value there, with its position in the key).
    void TakeValues(std::size_t keyPos, NameIndex table, std::size_t count) {
        values_[keyPos] = Values{std::move(table), count};
    }

    Key* FindKey(std::u16string_view path);
    // Whether the document names the key or a key below it.
    bool HasKeyOrBelow(std::u16string_view path);
    // key is one of the document's keys.
    Value* FindValue(Key& key, std::u16string_view name);

  private:
    // Values of a key that has many of them; fewer are looked through one by one.
    struct Values {
        NameIndex index;
        std::size_t taken = 0;  // values [0, taken) are in index
    };

    void TakeNewKeys();

    Document* doc_;
    NameIndex keys_;   // a key's whole path -> the key
    NameIndex above_;  // every path above a key -> a key below it
    std::size_t keysTaken_ = 0;
    std::unordered_map<std::size_t, Values> values_;  // by key position
    std::vector<std::pair<std::size_t, std::uint64_t>> scratch_;
};

}  // namespace regtext
