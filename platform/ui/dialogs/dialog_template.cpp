// Reading DLGTEMPLATE and DLGTEMPLATEEX. Every read goes through one cursor that checks the
// bytes are there; the templates come from the resource table but are treated as outside input.
#include "platform/ui/internal/dialog_template.h"

#include <cstring>

namespace {

// Decodes a dialog template from raw bytes into a DialogTemplate, accepting both the plain and the
// extended layout. The first two words decide the layout, then the header is read, then the items
// one after another, each from a 32-bit boundary. Fields have no offsets of their own, so the
// reads must keep the stored order. A failed read is remembered by the cursor, which lets the
// parser read several fields before it tests for failure.
constexpr DWORD kDsSetFont = 0x40;
constexpr WORD kExSignature = 0xFFFF;

// Keeps pos_ at or below size_, so size_ - pos_ cannot wrap around. Once ok_ is false it stays
// false, and later reads give zeros or empty strings.
class Cursor {
  public:
    Cursor(const BYTE* data, std::size_t size) : data_(data), size_(size) {}

    bool ok() const { return ok_; }
    std::size_t left() const { return ok_ ? size_ - pos_ : 0; }

    WORD Word() {
        BYTE b[2] = {0, 0};
        Bytes(b, 2);
        // Low byte first: the bytes 34 12 (hex) give 0x1234, whatever the alignment of the data.
        return static_cast<WORD>(b[0] | (b[1] << 8));
    }
    DWORD Dword() {
        const DWORD lo = Word();
        const DWORD hi = Word();
        return lo | (hi << 16);
    }
    // Sign-extends, so a stored 0xFFFF becomes -1.
    int Short() { return static_cast<short>(Word()); }
    BYTE Byte() {
        BYTE b = 0;
        Bytes(&b, 1);
        return b;
    }
    void Bytes(BYTE* out, std::size_t n) {
        // Compares with what is left instead of adding n to pos_, which could overflow.
        if (!ok_ || n > size_ - pos_) {
            ok_ = false;
            return;
        }
        if (n > 0) std::memcpy(out, data_ + pos_, n);
        pos_ += n;
    }
    void Fail() { ok_ = false; }
    // Zero-terminated UTF-16; a missing terminator fails.
    std::u16string String() {
        std::u16string s;
        while (ok_) {
            const WORD c = Word();
            if (!ok_ || c == 0) break;
            s.push_back(static_cast<char16_t>(c));
        }
        return s;
    }
    NameOrOrdinal NameOrOrd() {
        NameOrOrdinal n;
        const WORD first = Word();
        if (!ok_ || first == 0) return n;
        // Three forms: 0 for nothing, 0xFFFF followed by an ordinal, or else the first character
        // of a string, which has already been consumed and must be put back in front.
        if (first == 0xFFFF) {
            n.isOrdinal = true;
            n.ordinal = Word();
            return n;
        }
        n.name.push_back(static_cast<char16_t>(first));
        n.name += String();
        return n;
    }
    // Items start on a 32-bit boundary counted from the template's first byte.
    void AlignDword() {
        // At position 6 this skips 2 bytes, at 8 none.
        const std::size_t pad = (4 - pos_ % 4) % 4;
        if (pad > size_ - pos_) {
            // Padding after the last item may be cut off; an item that follows is not.
            pos_ = size_;
            return;
        }
        pos_ += pad;
    }

  private:
    const BYTE* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

void ReadItem(Cursor* c, bool extended, DialogItemTemplate* item) {
    // The extended layout puts the extended style before the style, the plain one after it.
    if (extended) {
        item->helpId = c->Dword();
        item->exStyle = c->Dword();
        item->style = c->Dword();
    } else {
        item->style = c->Dword();
        item->exStyle = c->Dword();
    }
    item->x = c->Short();
    item->y = c->Short();
    item->cx = c->Short();
    item->cy = c->Short();
    item->id = extended ? static_cast<int>(c->Dword()) : c->Short();
    item->windowClass = c->NameOrOrd();
    item->title = c->NameOrOrd();
    const WORD extra = c->Word();
    if (extra > 0 && c->ok()) {
        // Tested before the resize, so a length beyond the data allocates nothing.
        if (extra > c->left()) {
            c->Fail();
            return;
        }
        item->creationData.resize(extra);
        c->Bytes(item->creationData.data(), extra);
    }
}

}  // namespace

// Once both pointers are non-null, out is reset. A later failure can leave it partly filled, so
// its contents count only when the result is true.
bool ParseDialogTemplate(const void* data, std::size_t size, DialogTemplate* out) {
    if (!data || !out) return false;
    Cursor c(static_cast<const BYTE*>(data), size);
    *out = DialogTemplate{};
    const WORD first = c.Word();
    const WORD second = c.Word();
    if (!c.ok()) return false;
    out->extended = first == 1 && second == kExSignature;
    if (out->extended) {
        out->helpId = c.Dword();
        out->exStyle = c.Dword();
        out->style = c.Dword();
    } else {
        // In the plain layout the two words already read are the low and high halves of the style.
        out->style = static_cast<DWORD>(first) | (static_cast<DWORD>(second) << 16);
        out->exStyle = c.Dword();
    }
    const WORD count = c.Word();
    out->x = c.Short();
    out->y = c.Short();
    out->cx = c.Short();
    out->cy = c.Short();
    out->menu = c.NameOrOrd();
    out->windowClass = c.NameOrOrd();
    out->title = c.String();
    if (out->style & kDsSetFont) {
        out->hasFont = true;
        out->pointSize = c.Word();
        if (out->extended) {
            out->weight = c.Word();
            out->italic = c.Byte() != 0;
            out->charSet = c.Byte();
        }
        out->faceName = c.String();
    }
    // Stops a broken header before its item count is used; a count of 0 is valid and gives no
    // items.
    if (!c.ok()) return false;
    for (WORD i = 0; i < count; ++i) {
        c.AlignDword();
        DialogItemTemplate item;
        ReadItem(&c, out->extended, &item);
        if (!c.ok()) return false;
        out->items.push_back(std::move(item));
    }
    return true;
}

// Gives null for an ordinal outside the six listed, which the caller must check.
const char16_t* DialogClassFromOrdinal(WORD ordinal) {
    switch (ordinal) {
        case 0x0080:
            return u"Button";
        case 0x0081:
            return u"Edit";
        case 0x0082:
            return u"Static";
        case 0x0083:
            return u"ListBox";
        case 0x0084:
            return u"ScrollBar";
        case 0x0085:
            return u"ComboBox";
        default:
            return nullptr;
    }
}
