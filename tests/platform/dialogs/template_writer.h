// Writes DLGTEMPLATE and DLGTEMPLATEEX bytes the way a resource compiler lays them out, so
// tests can make dialogs of any shape, and damaged ones.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// Turns a description of a dialog into template bytes. Tests fill a DialogSpec with ItemSpecs,
// whose defaults cover what they leave out, and BuildTemplate passes the fields in template order
// to a TemplateWriter, which appends them to one growing buffer. A class name takes precedence
// over the class ordinal, and a non-zero title ordinal over the title text.
struct ItemSpec {
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    int id = 0;
    std::u16string className;  // empty: classOrdinal
    WORD classOrdinal = 0x0080;
    std::u16string title;
    WORD titleOrdinal = 0;  // non-zero: the title is this ordinal
    std::vector<BYTE> data;
};

struct DialogSpec {
    bool extended = true;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    // Zero means no menu and is written as a single zero word.
    WORD menuOrdinal = 0;
    std::u16string className;
    std::u16string title;
    int pointSize = 8;  // written when style has DS_SETFONT (0x40)
    std::u16string face = u"System";
    std::vector<ItemSpec> items;
};

class TemplateWriter {
  public:
    std::vector<BYTE> bytes;
    // Low byte first: 0x1234 is appended as 34 12. Higher bits are dropped.
    void Word(unsigned v) {
        bytes.push_back(static_cast<BYTE>(v & 0xFF));
        bytes.push_back(static_cast<BYTE>((v >> 8) & 0xFF));
    }
    void Dword(DWORD v) {
        Word(v & 0xFFFF);
        Word(v >> 16);
    }
    // An empty string is just the terminator, the same zero word that stands for an absent menu or
    // class.
    void String(const std::u16string& s) {
        for (char16_t c : s) Word(c);
        Word(0);
    }
    // The 0xFFFF word tells a reader that a number follows instead of text.
    void Ordinal(WORD v) {
        Word(0xFFFF);
        Word(v);
    }
    // Counts from the start of the buffer: 30 bytes grow to 32, and 32 stay as they are.
    void Align4() {
        while (bytes.size() % 4) bytes.push_back(0);
    }
};

inline std::vector<BYTE> BuildTemplate(const DialogSpec& d) {
    TemplateWriter w;
    if (d.extended) {
        w.Word(1);
        w.Word(0xFFFF);
        w.Dword(0);
        // The extended form puts exStyle before style; the plain form has them the other way
        // round, for items too.
        w.Dword(d.exStyle);
        w.Dword(d.style);
    } else {
        w.Dword(d.style);
        w.Dword(d.exStyle);
    }
    w.Word(static_cast<WORD>(d.items.size()));
    for (int v : {d.x, d.y, d.cx, d.cy}) w.Word(static_cast<WORD>(v));
    if (d.menuOrdinal) {
        w.Ordinal(d.menuOrdinal);
    } else {
        w.Word(0);
    }
    if (d.className.empty()) {
        w.Word(0);
    } else {
        w.String(d.className);
    }
    w.String(d.title);
    if (d.style & 0x40) {
        w.Word(static_cast<WORD>(d.pointSize));
        if (d.extended) {
            // Weight, italic and character set exist only in the extended form.
            w.Word(400);
            w.bytes.push_back(0);
            w.bytes.push_back(1);
        }
        w.String(d.face);
    }
    for (const ItemSpec& it : d.items) {
        // Aligned before each item and not after it, so the template ends with the last item's
        // data.
        w.Align4();
        if (d.extended) {
            w.Dword(0);
            w.Dword(it.exStyle);
            w.Dword(it.style);
        } else {
            w.Dword(it.style);
            w.Dword(it.exStyle);
        }
        for (int v : {it.x, it.y, it.cx, it.cy}) w.Word(static_cast<WORD>(v));
        if (d.extended) {
            // The id takes 32 bits here and 16 in the plain form, where -1 becomes 0xFFFF.
            w.Dword(static_cast<DWORD>(it.id));
        } else {
            w.Word(static_cast<WORD>(it.id));
        }
        if (it.className.empty()) {
            w.Ordinal(it.classOrdinal);
        } else {
            w.String(it.className);
        }
        if (it.titleOrdinal) {
            w.Ordinal(it.titleOrdinal);
        } else {
            w.String(it.title);
        }
        w.Word(static_cast<WORD>(it.data.size()));
        w.bytes.insert(w.bytes.end(), it.data.begin(), it.data.end());
    }
    return w.bytes;
}
