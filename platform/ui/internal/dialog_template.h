// The binary dialog templates a resource compiler writes, DLGTEMPLATE and DLGTEMPLATEEX, read
// into one record. Layout (little-endian, every field 16-bit aligned from the template's start):
//   header: style, extended style, item count, x, y, cx, cy (the EX form starts with version 1,
//           signature 0xFFFF and a help id, and puts the extended style first);
//   menu, class: 0x0000 (none), 0xFFFF + 16-bit ordinal, or a zero-terminated UTF-16 name;
//   title: zero-terminated UTF-16; with DS_SETFONT: point size (EX: weight, italic, charset)
//           and face name;
//   items, each 32-bit aligned: styles, x, y, cx, cy, id (16 bits, EX 32), class, title (both
//           name or ordinal), a 16-bit count of creation-data bytes and those bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/types.h"

// A name that may be an ordinal instead (0xFFFF in the template, then the number).
struct NameOrOrdinal {
    std::u16string name;
    WORD ordinal = 0;
    bool isOrdinal = false;
    bool empty() const { return !isOrdinal && name.empty(); }
};

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD helpId = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    // The 16-bit id of the plain form is sign-extended, so an id of -1 (0xFFFF) reads the
    // same in both forms.
    int id = 0;
    NameOrOrdinal windowClass;  // ordinals 0x80..0x85 are Button, Edit, Static, ListBox, ...
    NameOrOrdinal title;        // an ordinal names a resource (a static's bitmap)
    std::vector<BYTE> creationData;
};

struct DialogTemplate {
    bool extended = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD helpId = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    NameOrOrdinal menu;
    NameOrOrdinal windowClass;
    std::u16string title;
    bool hasFont = false;  // DS_SETFONT: the fields below were given
    int pointSize = 0;
    int weight = 0;
    bool italic = false;
    BYTE charSet = 0;
    std::u16string faceName;
    std::vector<DialogItemTemplate> items;
};

// Reads size bytes at data. Gives false, leaving *out unspecified, when the template is
// truncated anywhere, an EX signature or version is wrong, or an item count promises more items
// than the bytes hold. Never reads outside [data, data + size).
bool ParseDialogTemplate(const void* data, std::size_t size, DialogTemplate* out);

// The class name an item's ordinal stands for ("Button" for 0x80 ...); null for an unknown one.
const char16_t* DialogClassFromOrdinal(WORD ordinal);
