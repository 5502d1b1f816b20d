// The .reg text format: parsing a file into keys and values and writing it back.
// Pure functions over bytes, shared by the registry, its tests and the fuzz target.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace regtext {

// One value as the registry holds it: the Win32 type and the raw data bytes (REG_SZ as
// UTF-16LE with its zero unit). An empty name is the key's default value ("@").
struct Value {
    std::u16string name;
    DWORD type = 0;
    std::vector<BYTE> data;
};

// One key line and the values under it, in file order. path is the whole path as written,
// root included ("HKEY_CURRENT_USER\Software\..."), without a trailing backslash.
struct Key {
    std::u16string path;
    std::vector<Value> values;
};

struct Document {
    std::vector<Key> keys;
};

struct ParseReport {
    bool header = false;            // the file started with a known header line
    std::size_t rejectedLines = 0;  // lines that could not be read and were skipped
};

// Reads as much of text as makes sense: UTF-8 (with or without a byte order mark) or
// UTF-16LE with or without its mark; LF, CRLF or CR alone; hex data continued over lines ending
// in "\" (a key or value line always ends the continuation and is read as itself).
// A line that cannot be read is skipped and counted; a value under a key line that could not
// be read is skipped too. Repeated keys merge; a repeated value name keeps the last data.
// Never fails: the worst input gives an empty document.
// With index (reset, and meant for the document returned), the tables made while reading are
// handed to it, so that the first look-up under a key of a million values need not make them
// again.
class DocumentIndex;
Document Parse(std::string_view text, ParseReport* report = nullptr,
               DocumentIndex* index = nullptr);

// The document as UTF-8 .reg text with LF line ends. REG_SZ and REG_DWORD values in their
// plain forms when the data allows it (a REG_SZ must be well-formed text, with no control
// character and exactly one zero unit at the end; a REG_DWORD exactly 4 bytes); everything
// else as hex or hex(type), so any data survives a round trip unchanged.
std::string Format(const Document& doc);

// Key and value names compare without regard to case, by the layer's one rule (case_fold.h).
bool SameName(std::u16string_view a, std::u16string_view b);

// Finds a key by whole path, or a value by name; null when absent. These go through the
// document in order; reg_index.h finds them without that.
Key* FindKey(Document& doc, std::u16string_view path);
Value* FindValue(Key& key, std::u16string_view name);

}  // namespace regtext
