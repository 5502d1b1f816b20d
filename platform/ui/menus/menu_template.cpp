// LoadMenuW: builds menu records from the binary MENU template a resource compiler writes
// (version 0: a flags word, a command word unless MF_POPUP, the text; MF_END closes a level)
// and from the MENUEX form (version 1). Every read is checked against the template's size.
#include <cstring>
#include <new>

#include "platform/menu.h"
#include "platform/resources.h"
#include "platform/ui/internal/menu_record.h"

namespace {

// Deep enough for any real menu; bounds the recursion a hostile template can cause.
constexpr int kMaxDepth = 8;
// Far above any real menu; bounds the records a hostile template can make.
constexpr int kMaxItems = 4096;
constexpr WORD kExPopup = 0x01;  // MENUEX bResInfo bits
constexpr WORD kExLast = 0x80;

class TemplateReader {
  public:
    TemplateReader(const void* data, std::size_t size)
        : bytes_(static_cast<const BYTE*>(data)), size_(data ? size : 0) {}

    bool Word(WORD* out) {
        if (size_ - pos_ < 2) return false;
        std::memcpy(out, bytes_ + pos_, 2);  // templates are little-endian, as this machine
        pos_ += 2;
        return true;
    }
    bool Dword(DWORD* out) {
        if (size_ - pos_ < 4) return false;
        std::memcpy(out, bytes_ + pos_, 4);
        pos_ += 4;
        return true;
    }
    // A zero-terminated UTF-16 string; false when it runs off the end.
    bool Text(std::u16string* out) {
        out->clear();
        for (;;) {
            WORD unit;
            if (!Word(&unit)) return false;
            if (unit == 0) return true;
            out->push_back(static_cast<char16_t>(unit));
        }
    }
    bool Skip(std::size_t n) {
        if (size_ - pos_ < n) return false;
        pos_ += n;
        return true;
    }
    // MENUEX items start on a 4-byte boundary of the template.
    bool AlignDword() { return Skip((4 - pos_ % 4) % 4); }

  private:
    const BYTE* bytes_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

struct Builder {
    TemplateReader in;
    int items = 0;

    bool Count() { return ++items <= kMaxItems; }

    // Version 0: items of one level until one carries MF_END.
    bool Level(HMENU menu, int depth) {
        if (depth > kMaxDepth) return false;
        MenuRecord* m = LiveMenu(menu);
        for (;;) {
            WORD flags;
            if (!Count() || !in.Word(&flags)) return false;
            MenuItem it;
            it.state = flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
            if (flags & MF_POPUP) {
                if (!in.Text(&it.text)) return false;
                it.sub = NewMenu(true);
                if (!it.sub) return false;
                m->items.push_back(std::move(it));
                if (!Level(m->items.back().sub, depth + 1)) return false;
            } else {
                WORD id;
                if (!in.Word(&id) || !in.Text(&it.text)) return false;
                it.id = id;
                // MENUITEM SEPARATOR is written as an item with no command and no text.
                if ((flags & MF_SEPARATOR) || (id == 0 && it.text.empty())) {
                    it.type = MFT_SEPARATOR;
                    it.text.clear();
                }
                m->items.push_back(std::move(it));
            }
            if (flags & MF_END) return true;
        }
    }

    // Version 1 (MENUEX): type, state, command, bResInfo, text, aligned; a drop-down has a
    // help id and then its items.
    bool LevelEx(HMENU menu, int depth) {
        if (depth > kMaxDepth) return false;
        MenuRecord* m = LiveMenu(menu);
        for (;;) {
            DWORD type, state, id;
            WORD resInfo;
            MenuItem it;
            if (!Count() || !in.AlignDword() || !in.Dword(&type) || !in.Dword(&state) ||
                !in.Dword(&id) || !in.Word(&resInfo) || !in.Text(&it.text)) {
                return false;
            }
            it.type = type & (MFT_SEPARATOR | MFT_RADIOCHECK);
            it.state = state & (MFS_CHECKED | MFS_GRAYED | MFS_DEFAULT);
            it.id = id;
            if (it.type & MFT_SEPARATOR) it.text.clear();
            if (resInfo & kExPopup) {
                DWORD helpId;
                if (!in.AlignDword() || !in.Dword(&helpId)) return false;
                it.sub = NewMenu(true);
                if (!it.sub) return false;
                m->items.push_back(std::move(it));
                if (!LevelEx(m->items.back().sub, depth + 1)) return false;
            } else {
                m->items.push_back(std::move(it));
            }
            if (resInfo & kExLast) return true;
        }
    }
};

}  // namespace

HMENU LoadMenuIndirectSized(const void* data, std::size_t size) {
    Builder b{TemplateReader(data, size)};
    WORD version, offset;
    if (!b.in.Word(&version) || !b.in.Word(&offset)) return nullptr;
    if (version != 0 && version != 1) return nullptr;
    HMENU menu = NewMenu(false);
    if (!menu) return nullptr;
    bool ok = false;
    try {
        // Version 0's second word is the size of extra header bytes; version 1's the offset of
        // the first item from the end of that word (past the help id).
        ok = b.in.Skip(offset) && (version == 0 ? b.Level(menu, 1) : b.LevelEx(menu, 1));
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) {
        DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name) {
    HRSRC found = FindResourceW(instance, name, RT_MENU);
    if (!found) return nullptr;
    return LoadMenuIndirectSized(LockResource(LoadResource(instance, found)),
                                 SizeofResource(instance, found));
}
