// The .reg text format (see reg_text.h). The parser works on one logical line at a time and
// rejects a line as a whole, so a damaged line never spills into its neighbours.
#include "platform/registry/reg_text.h"

#include <cstdint>
#include <unordered_map>

#include "platform/case_fold.h"
#include "platform/unicode.h"

namespace regtext {
namespace {

constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kHeader4 = "REGEDIT4";
constexpr DWORD kRegSz = 1;
constexpr DWORD kRegBinary = 3;
constexpr DWORD kRegDword = 4;
constexpr std::size_t kHexColumns = 76;  // the usual export width, before the ",\" break

// The name as the comparisons see it, for looking names up through a hash index.
std::u16string Folded(std::u16string_view name) {
    std::u16string out(name);
    for (char16_t& c : out) c = FoldCase(c);
    return out;
}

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

// Appends the UTF-16 form of well-formed UTF-8 text; false on any malformed sequence or a
// control character other than tab (they would break the line structure when written back).
bool AppendUtf16(std::string_view s, std::u16string* out) {
    std::u16string text;
    if (!Utf16FromUtf8Strict(s, &text)) return false;
    for (char16_t c : text) {
        if ((c < 0x20 && c != u'\t') || c == 0x7F) return false;
    }
    out->append(text);
    return true;
}

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
void AppendUtf8(std::u16string_view s, std::string* out) {
    out->append(Utf8FromUtf16(s));
}

// A file saved as UTF-16LE (with its mark) is turned into UTF-8 before parsing.
std::string Utf8FromUtf16Le(std::string_view bytes) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    std::string out;
    out.reserve(units.size());
    AppendUtf8(units, &out);
    return out;
}

// A quoted string at the start of s; on success s is left after the closing quote.
bool ParseQuoted(std::string_view* s, std::u16string* out) {
    if (s->empty() || s->front() != '"') return false;
    std::string raw;
    std::size_t i = 1;
    for (;;) {
        if (i >= s->size()) return false;  // no closing quote
        char c = (*s)[i];
        if (c == '"') break;
        if (c == '\\' && i + 1 < s->size() && ((*s)[i + 1] == '"' || (*s)[i + 1] == '\\')) {
            raw.push_back((*s)[i + 1]);
            i += 2;
            continue;
        }
        raw.push_back(c);  // any other backslash stands for itself
        ++i;
    }
    s->remove_prefix(i + 1);
    return AppendUtf16(raw, out);
}

bool ParseHexList(std::string_view s, std::vector<BYTE>* out) {
    out->reserve(s.size() / 3 + 1);
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        if (i == s.size()) break;  // a trailing comma before the end
        int hi = HexDigit(s[i]);
        if (hi < 0) return false;
        int v = hi;
        ++i;
        if (i < s.size() && HexDigit(s[i]) >= 0) {
            v = v * 16 + HexDigit(s[i]);
            ++i;
        }
        out->push_back(static_cast<BYTE>(v));
        while (i < s.size() && IsSpace(s[i])) ++i;
        if (i == s.size()) break;
        if (s[i] != ',') return false;
        ++i;
    }
    return true;
}

bool ParseData(std::string_view data, Value* v) {
    if (!data.empty() && data.front() == '"') {
        std::u16string text;
        if (!ParseQuoted(&data, &text) || !Trim(data).empty()) return false;
        v->type = kRegSz;
        v->data.clear();
        for (char16_t u : text) {
            v->data.push_back(static_cast<BYTE>(u & 0xFF));
            v->data.push_back(static_cast<BYTE>(u >> 8));
        }
        v->data.push_back(0);
        v->data.push_back(0);
        return true;
    }
    if (data.substr(0, 6) == "dword:") {
        DWORD n;
        if (!ParseHexNumber(Trim(data.substr(6)), &n)) return false;
        v->type = kRegDword;
        v->data = {static_cast<BYTE>(n), static_cast<BYTE>(n >> 8), static_cast<BYTE>(n >> 16),
                   static_cast<BYTE>(n >> 24)};
        return true;
    }
    if (data.substr(0, 4) == "hex:") {
        v->type = kRegBinary;
        return ParseHexList(data.substr(4), &v->data);
    }
    if (data.substr(0, 4) == "hex(") {
        std::size_t close = data.find("):");
        if (close == std::string_view::npos || !ParseHexNumber(data.substr(4, close - 4), &v->type))
            return false;
        return ParseHexList(data.substr(close + 2), &v->data);
    }
    return false;
}

// A key path: not empty, no empty component, one trailing backslash tolerated.
bool ParseKeyPath(std::string_view inner, std::u16string* out) {
    if (!inner.empty() && inner.back() == '\\') inner.remove_suffix(1);
    if (inner.empty() || !AppendUtf16(inner, out)) return false;
    if (out->front() == u'\\' || out->back() == u'\\' || out->find(u"\\\\") != std::u16string::npos)
        return false;
    return true;
}

class Parser {
  public:
    Parser(std::string_view text, ParseReport* report) : text_(text), report_(report) {}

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
        return std::move(doc_);
    }

  private:
    // A line ends at LF, CRLF or a lone CR (old editors write CR alone).
    bool NextLine(std::string_view* line) {
        if (pos_ >= text_.size()) return false;
        std::size_t end = text_.find_first_of("\r\n", pos_);
        if (end == std::string_view::npos) end = text_.size();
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
        std::u16string path;
        if (!ParseKeyPath(inner, &path)) {
            ++report_->rejectedLines;
            return;
        }
        // Repeated keys merge; the index keeps a file of many keys from costing its square.
        auto [at, added] = keyIndex_.try_emplace(Folded(path), doc_.keys.size());
        if (added) {
            doc_.keys.push_back(Key{std::move(path), {}});
            valueIndex_.emplace_back();
        }
        key_ = at->second;
        target_ = Target::Key;
    }

    void ValueLine(std::string_view line) {
        Value v;
        std::string_view rest = line;
        bool ok = true;
        if (rest.front() == '@') {
            rest.remove_prefix(1);
        } else {
            ok = ParseQuoted(&rest, &v.name);
        }
        rest = Trim(rest);
        if (ok && !rest.empty() && rest.front() == '=') {
            rest = Trim(rest.substr(1));
        } else {
            ok = false;
        }
        std::string joined;
        if (ok && rest.substr(0, 3) == "hex" && !rest.empty() && rest.back() == '\\') {
            // Continued hex data: the line ends in "\" and the next one carries on.
            joined.assign(rest.substr(0, rest.size() - 1));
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
                    joined.append(next.substr(0, next.size() - 1));
                    continue;
                }
                joined.append(next);
                break;
            }
            rest = joined;
        }
        if (ok && rest == "-") {
            return;  // a deletion directive
        }
        if (!ok || !ParseData(rest, &v)) {
            ++report_->rejectedLines;
            return;
        }
        if (target_ != Target::Key) {
            if (target_ == Target::None) ++report_->rejectedLines;
            return;
        }
        Key& key = doc_.keys[key_];
        auto [at, added] = valueIndex_[key_].try_emplace(Folded(v.name), key.values.size());
        if (added) {
            key.values.push_back(std::move(v));
        } else {
            key.values[at->second].type = v.type;
            key.values[at->second].data = std::move(v.data);
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    ParseReport* report_;
    Document doc_;
    Target target_ = Target::None;
    std::size_t key_ = 0;
    std::unordered_map<std::u16string, std::size_t> keyIndex_;                 // folded path -> key
    std::vector<std::unordered_map<std::u16string, std::size_t>> valueIndex_;  // per key
};

void AppendQuoted(std::u16string_view s, std::string* out) {
    std::string utf8;
    AppendUtf8(s, &utf8);
    out->push_back('"');
    for (char c : utf8) {
        if (c == '"' || c == '\\') out->push_back('\\');
        out->push_back(c);
    }
    out->push_back('"');
}

// The text of a REG_SZ when it can be written in quotes and read back to the same bytes.
bool PlainText(const std::vector<BYTE>& data, std::u16string* text) {
    if (data.size() < 2 || data.size() % 2 != 0) return false;
    std::size_t units = data.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        char16_t u = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
        bool last = i + 1 == units;
        if (last) return u == 0;
        if ((u < 0x20 && u != u'\t') || u == 0x7F) return false;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 2 >= units) return false;
            char16_t lo = static_cast<char16_t>(data[2 * i + 2] | (data[2 * i + 3] << 8));
            if (lo < 0xDC00 || lo > 0xDFFF) return false;
            text->push_back(u);
            text->push_back(lo);
            ++i;
            continue;
        }
        if (u >= 0xDC00 && u <= 0xDFFF) return false;
        text->push_back(u);
    }
    return false;
}

void AppendHex(const Value& v, std::size_t column, std::string* out) {
    static const char kDigits[] = "0123456789abcdef";
    std::string prefix = "hex:";
    if (v.type != kRegBinary) {
        prefix = "hex(";
        bool any = false;
        for (int shift = 28; shift >= 0; shift -= 4) {
            unsigned d = (v.type >> shift) & 0xF;
            if (d || any || shift == 0) {
                prefix.push_back(kDigits[d]);
                any = true;
            }
        }
        prefix += "):";
    }
    out->append(prefix);
    column += prefix.size();
    out->reserve(out->size() + v.data.size() * 3 + v.data.size() / 20 * 4);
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

Document Parse(std::string_view text, ParseReport* report) {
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
    return Parser(text, report).Run();
}

std::string Format(const Document& doc) {
    std::string out(kHeader5);
    out += "\n\n";
    for (const Key& k : doc.keys) {
        out.push_back('[');
        AppendUtf8(k.path, &out);
        out += "]\n";
        for (const Value& v : k.values) {
            std::size_t lineStart = out.size();
            if (v.name.empty()) {
                out.push_back('@');
            } else {
                AppendQuoted(v.name, &out);
            }
            out.push_back('=');
            std::u16string text;
            if (v.type == kRegSz && PlainText(v.data, &text)) {
                AppendQuoted(text, &out);
            } else if (v.type == kRegDword && v.data.size() == 4) {
                static const char kDigits[] = "0123456789abcdef";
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
