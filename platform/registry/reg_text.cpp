// The .reg text format (see reg_text.h). The parser works on one logical line at a time and
// rejects a line as a whole, so a damaged line never spills into its neighbours.
//
// A hostile or merely huge file holds a million values, so loading works in place: lines are
// views into the text, names and data are decoded straight into buffers that keep their room
// from line to line, and names are found again through open-addressed tables of hashes of the
// folded names (reg_index.h), which point back into the document instead of holding copies of
// the names.
// A key of many values is not searched line by line at all: its values are appended as they
// come and its repeats merged once, at the end (see MergeRepeats).
#include "platform/registry/internal/reg_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/case_fold.h"
#include "platform/registry/internal/reg_index.h"
#include "platform/unicode.h"

namespace regtext {
namespace {

constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kHeader4 = "REGEDIT4";
constexpr DWORD kRegSz = 1;
constexpr DWORD kRegBinary = 3;
constexpr DWORD kRegDword = 4;
constexpr std::size_t kHexColumns = 76;  // the usual export width, before the ",\" break
constexpr char kDigits[] = "0123456789abcdef";

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (IsSpace(s.front()) || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (IsSpace(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHexNumber(std::string_view s, DWORD* out) {
    if (s.empty() || s.size() > 8) return false;
    DWORD v = 0;
    for (char c : s) {
        int d = HexDigit(c);
        if (d < 0) return false;
        v = (v << 4) | static_cast<DWORD>(d);
    }
    *out = v;
    return true;
}

// Hands put the UTF-16 units of the character at s[*i] and moves *i past it; false on malformed
// UTF-8 or a control character other than tab (they would break the line structure when
// written back).
template <typename Put>
bool TakeChar(std::string_view s, std::size_t* i, Put& put) {
    const auto b = static_cast<unsigned char>(s[*i]);
    if (b < 0x80) {
        if ((b < 0x20 && b != '\t') || b == 0x7F) return false;
        put(static_cast<char16_t>(b));
        ++*i;
        return true;
    }
    char32_t c;
    if (!NextUtf8CodePoint(s, i, &c)) return false;
    if (c < 0x10000) {
        put(static_cast<char16_t>(c));
    } else {
        put(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        put(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
    return true;
}

// The whole of s as text (see TakeChar).
template <typename Put>
bool TakeText(std::string_view s, Put put) {
    for (std::size_t i = 0; i < s.size();)
        if (!TakeChar(s, &i, put)) return false;
    return true;
}

// Printable ASCII but the quote and the backslash, which make most names whole.
bool IsPlainAscii(char c) {
    return (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') || c == '\t';
}

// A quoted string at the start of s, appended to out; on success s is left after the closing
// quote. Only \" and \\ are escapes; any other backslash stands for itself.
bool ParseQuoted(std::string_view* s, std::u16string* out) {
    if (s->empty() || s->front() != '"') return false;
    auto put = [out](char16_t u) { out->push_back(u); };
    std::size_t i = 1;
    for (;;) {
        std::size_t run = i;
        while (run < s->size() && IsPlainAscii((*s)[run])) ++run;
        if (run > i) {  // in one step
            const std::size_t at = out->size();
            out->resize(at + (run - i));
            for (std::size_t k = i; k < run; ++k)
                (*out)[at + (k - i)] = static_cast<char16_t>((*s)[k]);
            i = run;
        }
        if (i >= s->size()) return false;  // no closing quote
        const char c = (*s)[i];
        if (c == '"') break;
        if (c == '\\' && i + 1 < s->size() && ((*s)[i + 1] == '"' || (*s)[i + 1] == '\\')) {
            put(static_cast<char16_t>((*s)[i + 1]));
            i += 2;
            continue;
        }
        if (!TakeChar(*s, &i, put)) return false;
    }
    s->remove_prefix(i + 1);
    return true;
}

bool ParseHexList(std::string_view s, std::vector<BYTE>* out) {
    out->reserve(out->size() + s.size() / 3 + 1);
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        if (i == s.size()) break;  // a trailing comma before the end
        int v = HexDigit(s[i]);
        if (v < 0) return false;
        ++i;
        if (i < s.size()) {
            if (const int lo = HexDigit(s[i]); lo >= 0) {
                v = v * 16 + lo;
                ++i;
            }
        }
        out->push_back(static_cast<BYTE>(v));
        while (i < s.size() && IsSpace(s[i])) ++i;
        if (i == s.size()) break;
        if (s[i] != ',') return false;
        ++i;
    }
    return true;
}

// The data after "=": its type and bytes (out is overwritten; text is room for a string's
// units).
bool ParseData(std::string_view data, DWORD* type, std::vector<BYTE>* out, std::u16string* text) {
    out->clear();
    if (!data.empty() && data.front() == '"') {
        text->clear();
        if (!ParseQuoted(&data, text) || !Trim(data).empty()) return false;
        *type = kRegSz;
        out->resize(text->size() * 2 + 2);
        for (std::size_t i = 0; i < text->size(); ++i) {
            (*out)[2 * i] = static_cast<BYTE>((*text)[i] & 0xFF);
            (*out)[2 * i + 1] = static_cast<BYTE>((*text)[i] >> 8);
        }
        (*out)[text->size() * 2] = 0;
        (*out)[text->size() * 2 + 1] = 0;
        return true;
    }
    if (data.substr(0, 6) == "dword:") {
        DWORD n;
        if (!ParseHexNumber(Trim(data.substr(6)), &n)) return false;
        *type = kRegDword;
        const BYTE bytes[] = {static_cast<BYTE>(n), static_cast<BYTE>(n >> 8),
                              static_cast<BYTE>(n >> 16), static_cast<BYTE>(n >> 24)};
        out->assign(bytes, bytes + 4);
        return true;
    }
    if (data.substr(0, 4) == "hex:") {
        *type = kRegBinary;
        return ParseHexList(data.substr(4), out);
    }
    if (data.substr(0, 4) == "hex(") {
        std::size_t close = data.find("):");
        if (close == std::string_view::npos || !ParseHexNumber(data.substr(4, close - 4), type))
            return false;
        return ParseHexList(data.substr(close + 2), out);
    }
    return false;
}

// A key path: not empty, no empty component, one trailing backslash tolerated (out is
// overwritten).
bool ParseKeyPath(std::string_view inner, std::u16string* out) {
    out->clear();
    if (!inner.empty() && inner.back() == '\\') inner.remove_suffix(1);
    if (inner.empty() || !TakeText(inner, [out](char16_t u) { out->push_back(u); })) return false;
    if (out->front() == u'\\' || out->back() == u'\\' || out->find(u"\\\\") != std::u16string::npos)
        return false;
    return true;
}

class Parser {
  public:
    Parser(std::string_view text, ParseReport* report, DocumentIndex* index)
        : text_(text), report_(report), index_(index) {}

    Document Run() {
        bool first = true;
        std::string_view line;
        while (NextLine(&line)) {
            line = Trim(line);
            if (first) {
                first = false;
                if (line == kHeader5 || line == kHeader4) {
                    report_->header = true;
                    continue;
                }
            }
            if (line.empty() || line.front() == ';') continue;
            if (line.front() == '[') {
                KeyLine(line);
            } else if (line.front() == '"' || line.front() == '@') {
                ValueLine(line);
            } else if (line != kHeader5 && line != kHeader4) {
                ++report_->rejectedLines;
            }
        }
        for (std::size_t k : manyValues_) {
            std::vector<Value>& values = doc_.keys[k].values;
            NameIndex table = MergeRepeats(values);
            if (index_) index_->TakeValues(k, std::move(table), values.size());
        }
        return std::move(doc_);
    }

  private:
    // A key's values are looked up one by one as they come while it has fewer than this many.
    static constexpr std::size_t kLookedThrough = 8;

    // Where the next c at or after pos_ is (text_.size() when none). The answer of the last
    // search is kept while it still holds, so a file that has no LF at all (CR line ends)
    // is not searched to its end again for every line.
    struct NextChar {
        std::size_t from = ~std::size_t{0};  // the search started here
        std::size_t at = 0;                  // and found c here
    };
    std::size_t Next(char c, NextChar* n) {
        if (n->from > pos_ || n->at < pos_) {
            const void* p = std::memchr(text_.data() + pos_, c, text_.size() - pos_);
            n->at = p ? static_cast<std::size_t>(static_cast<const char*>(p) - text_.data())
                      : text_.size();
            n->from = pos_;
        }
        return n->at;
    }

    // A line ends at LF, CRLF or a lone CR (old editors write CR alone).
    bool NextLine(std::string_view* line) {
        if (pos_ >= text_.size()) return false;
        const std::size_t end = std::min(Next('\n', &nextLf_), Next('\r', &nextCr_));
        *line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        if (end < text_.size() && text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n')
            ++pos_;
        return true;
    }

    enum class Target { None, Deleted, Key };

    void KeyLine(std::string_view line) {
        target_ = Target::None;
        if (line.back() != ']') {
            ++report_->rejectedLines;
            return;
        }
        std::string_view inner = line.substr(1, line.size() - 2);
        if (!inner.empty() && inner.front() == '-') {
            target_ = Target::Deleted;  // an import directive: nothing to keep
            return;
        }
        if (!ParseKeyPath(inner, &path_)) {
            ++report_->rejectedLines;
            return;
        }
        // Repeated keys merge.
        const std::size_t count = doc_.keys.size();
        key_ = keyIndex_.FindOrAdd(FoldedHash(path_), count, [this](std::size_t at) {
            return SameName(doc_.keys[at].path, path_);
        });
        if (key_ == count) {
            doc_.keys.push_back(Key{path_, {}});
        }
        target_ = Target::Key;
    }

    void ValueLine(std::string_view line) {
        std::string_view rest = line;
        bool ok = true;
        name_.clear();
        if (rest.front() == '@') {
            rest.remove_prefix(1);
        } else {
            ok = ParseQuoted(&rest, &name_);
        }
        rest = Trim(rest);
        if (ok && !rest.empty() && rest.front() == '=') {
            rest = Trim(rest.substr(1));
        } else {
            ok = false;
        }
        if (ok && rest.substr(0, 3) == "hex" && rest.back() == '\\') {
            // Continued hex data: the line ends in "\" and the next one carries on.
            joined_.assign(rest.substr(0, rest.size() - 1));
            std::string_view next;
            for (std::size_t lineStart = pos_; NextLine(&next); lineStart = pos_) {
                next = Trim(next);
                // A key or value line is never data: the continuation ended before it, and it
                // is read as what it is.
                if (!next.empty() &&
                    (next.front() == '[' || next.front() == '"' || next.front() == '@')) {
                    pos_ = lineStart;
                    break;
                }
                if (!next.empty() && next.back() == '\\') {
                    joined_.append(next.substr(0, next.size() - 1));
                    continue;
                }
                joined_.append(next);
                break;
            }
            rest = joined_;
        }
        if (ok && rest == "-") {
            return;  // a deletion directive
        }
        DWORD type = 0;
        if (!ok || !ParseData(rest, &type, &data_, &units_)) {
            ++report_->rejectedLines;
            return;
        }
        if (target_ != Target::Key) {
            if (target_ == Target::None) ++report_->rejectedLines;
            return;
        }
        std::vector<Value>& values = doc_.keys[key_].values;
        const std::size_t at = FindValue(values);
        if (at == values.size()) {
            Value& v = values.emplace_back();
            v.name = name_;
            v.type = type;
            v.data = data_;
        } else {
            values[at].type = type;
            values[at].data = data_;  // a repeated name keeps the last data
        }
    }

    // The position of the value named name_ under the current key, or values.size() when it is
    // new. A key's first values are looked through one by one; once it has many, the rest are
    // taken as new and it is marked for MergeRepeats.
    std::size_t FindValue(const std::vector<Value>& values) {
        const std::size_t count = values.size();
        if (count >= kLookedThrough) {
            if (count == kLookedThrough) manyValues_.push_back(key_);
            return count;
        }
        for (std::size_t i = 0; i < count; ++i)
            if (SameName(values[i].name, name_)) return i;
        return count;
    }

    // Gives a key the values it would have had had each been looked up as it came: one per name
    // in the order the names first came, each with the first spelling and the last data.
    // A hash table much larger than the caches costs a wait on memory at every look-up. With a
    // line's parsing between one look-up and the next, the processor cannot overlap those
    // waits; here, with every hash known beforehand and the slots a few names ahead asked for,
    // it can.
    // The table it merged them through is the key's table of values afterwards.
    static NameIndex MergeRepeats(std::vector<Value>& values) {
        std::vector<std::uint64_t> hashes(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) hashes[i] = FoldedHash(values[i].name);
        NameIndex index;
        index.Reserve(values.size());
        constexpr std::size_t kAhead = 16;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i + kAhead < values.size()) index.Prefetch(hashes[i + kAhead]);
            const std::size_t at = index.FindOrAdd(hashes[i], kept, [&](std::size_t k) {
                return SameName(values[k].name, values[i].name);
            });
            if (at == kept) {
                if (kept != i) values[kept] = std::move(values[i]);
                ++kept;
            } else {
                values[at].type = values[i].type;
                values[at].data = std::move(values[i].data);
            }
        }
        values.resize(kept);
        return index;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    NextChar nextLf_, nextCr_;
    ParseReport* report_;
    DocumentIndex* index_;
    Document doc_;
    Target target_ = Target::None;
    std::size_t key_ = 0;
    NameIndex keyIndex_;                   // folded path -> key
    std::vector<std::size_t> manyValues_;  // keys whose repeats MergeRepeats merges
    // The line being read, decoded; they keep their room from one line to the next.
    std::u16string path_, name_, units_;
    std::vector<BYTE> data_;
    std::string joined_;
};

// Appends UTF-16 units (unit(i) for i below count) as UTF-8; a lone surrogate becomes U+FFFD.
// Quoted text has its " and \ escaped.
template <typename UnitAt>
void AppendUnits(std::size_t count, UnitAt unit, bool quoted, std::string* out) {
    for (std::size_t i = 0; i < count; ++i) {
        char32_t c = unit(i);
        if (c < 0x80) {
            if (quoted && (c == '"' || c == '\\')) out->push_back('\\');
            out->push_back(static_cast<char>(c));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count) {
            const char32_t lo = unit(i + 1);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
                ++i;
            }
        }
        ::AppendUtf8(out, c);
    }
}

void AppendText(std::u16string_view s, bool quoted, std::string* out) {
    if (quoted) out->push_back('"');
    AppendUnits(
        s.size(), [s](std::size_t i) { return s[i]; }, quoted, out);
    if (quoted) out->push_back('"');
}

char16_t UnitAt(const std::vector<BYTE>& data, std::size_t i) {
    return static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
}

// Whether a REG_SZ can be written in quotes and read back to the same bytes: well-formed
// UTF-16LE, no control character, exactly one zero unit, at the end.
bool IsPlainText(const std::vector<BYTE>& data) {
    if (data.size() < 2 || data.size() % 2 != 0) return false;
    const std::size_t units = data.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t u = UnitAt(data, i);
        if (i + 1 == units) return u == 0;
        if ((u < 0x20 && u != u'\t') || u == 0x7F) return false;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 2 >= units) return false;
            const char16_t lo = UnitAt(data, i + 1);
            if (lo < 0xDC00 || lo > 0xDFFF) return false;
            ++i;
            continue;
        }
        if (u >= 0xDC00 && u <= 0xDFFF) return false;
    }
    return false;
}

void AppendHex(const Value& v, std::size_t column, std::string* out) {
    const std::size_t prefixStart = out->size();
    if (v.type == kRegBinary) {
        out->append("hex:");
    } else {
        out->append("hex(");
        bool any = false;
        for (int shift = 28; shift >= 0; shift -= 4) {
            unsigned d = (v.type >> shift) & 0xF;
            if (d || any || shift == 0) {
                out->push_back(kDigits[d]);
                any = true;
            }
        }
        out->append("):");
    }
    column += out->size() - prefixStart;
    for (std::size_t i = 0; i < v.data.size(); ++i) {
        if (i > 0) {
            out->push_back(',');
            ++column;
            if (column + 3 > kHexColumns) {
                out->append("\\\n  ");
                column = 2;
            }
        }
        out->push_back(kDigits[v.data[i] >> 4]);
        out->push_back(kDigits[v.data[i] & 0xF]);
        column += 2;
    }
}

// About the size of the written text, so that it is made in one piece: names and text at up to
// three bytes a unit, hex at a little over three a byte.
std::size_t EstimatedSize(const Document& doc) {
    std::size_t n = kHeader5.size() + 2;
    for (const Key& k : doc.keys) {
        n += k.path.size() * 3 + 4;
        for (const Value& v : k.values) n += v.name.size() * 3 + v.data.size() * 13 / 4 + 24;
    }
    return n;
}

// UTF-16LE bytes (after any mark) as UTF-8, an odd last byte dropped.
std::string Utf8FromUtf16Le(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() / 2 + bytes.size() / 8);
    AppendUnits(
        bytes.size() / 2,
        [bytes](std::size_t i) {
            return static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
        },
        false, &out);
    return out;
}

}  // namespace

bool SameName(std::u16string_view a, std::u16string_view b) {
    return EqualIgnoringCase(a, b);
}

Key* FindKey(Document& doc, std::u16string_view path) {
    for (Key& k : doc.keys)
        if (SameName(k.path, path)) return &k;
    return nullptr;
}

Value* FindValue(Key& key, std::u16string_view name) {
    for (Value& v : key.values)
        if (SameName(v.name, name)) return &v;
    return nullptr;
}

Document Parse(std::string_view text, ParseReport* report, DocumentIndex* index) {
    ParseReport scratch;
    if (!report) report = &scratch;
    *report = ParseReport{};
    std::string converted;
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF &&
        static_cast<unsigned char>(text[1]) == 0xFE) {
        converted = Utf8FromUtf16Le(text.substr(2));
        text = converted;
    } else if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    } else if (text.size() >= 2 && text[0] != 0 && text[1] == 0) {
        // UTF-16LE without its mark: every line starts with an ASCII character, so the second
        // byte of a file in that form is zero, which UTF-8 text never has there.
        converted = Utf8FromUtf16Le(text);
        text = converted;
    }
    return Parser(text, report, index).Run();
}

std::string Format(const Document& doc) {
    std::string out;
    out.reserve(EstimatedSize(doc));
    out.append(kHeader5);
    out += "\n\n";
    for (const Key& k : doc.keys) {
        out.push_back('[');
        AppendText(k.path, false, &out);
        out += "]\n";
        for (const Value& v : k.values) {
            std::size_t lineStart = out.size();
            if (v.name.empty()) {
                out.push_back('@');
            } else {
                AppendText(v.name, true, &out);
            }
            out.push_back('=');
            if (v.type == kRegSz && IsPlainText(v.data)) {
                out.push_back('"');
                AppendUnits(
                    v.data.size() / 2 - 1, [&v](std::size_t i) { return UnitAt(v.data, i); }, true,
                    &out);
                out.push_back('"');
            } else if (v.type == kRegDword && v.data.size() == 4) {
                DWORD n = static_cast<DWORD>(v.data[0]) | (static_cast<DWORD>(v.data[1]) << 8) |
                          (static_cast<DWORD>(v.data[2]) << 16) |
                          (static_cast<DWORD>(v.data[3]) << 24);
                out += "dword:";
                for (int shift = 28; shift >= 0; shift -= 4)
                    out.push_back(kDigits[(n >> shift) & 0xF]);
            } else {
                AppendHex(v, out.size() - lineStart, &out);
            }
            out.push_back('\n');
        }
        out.push_back('\n');
    }
    return out;
}

}  // namespace regtext
