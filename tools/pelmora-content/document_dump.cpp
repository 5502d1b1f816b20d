// Walking decoded documents by their lengths (never past the given bytes) and describing them.
#include "tools/pelmora-content/document_dump.h"

#include <climits>
#include <cstdio>

#include "content/article_document.h"
#include "content/index_document.h"
#include "tools/pelmora-content/reading_order.h"

namespace {

// Offsets into the document's bytes rather than pointers, in one shape for both formats, so the
// code after the walk needs no template. TextOffset counts from the start of the document, not
// from the record.
struct Record {
    std::size_t Offset;
    std::size_t TextOffset;
    std::size_t TextLength;
};

// Documents stay below 65536 bytes; anything longer is read as far as an int reaches.
int WalkableSize(const Codes& doc) {
    // The bounded readers take their size as an int, so a larger vector is cut to INT_MAX instead
    // of wrapping to a negative size.
    return doc.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(doc.size());
}

// The records by content's bounded walk of either format (its record type, reader and next
// offset); false when a record is cut off by the end of the bytes.
template <typename Found>
bool WalkWithin(const Codes& doc, int (*read)(const unsigned char*, int, int, Found*),
                int (*next)(const Found*), std::vector<Record>* records) {
    const int size = WalkableSize(doc);
    Found r;
    int at = 0;
    int result;
    // A positive result means r was filled. Any other result ends the walk, and only RecordCutOff
    // among those counts as a failure.
    while ((result = read(doc.data(), size, at, &r)) > 0) {
        records->push_back({static_cast<std::size_t>(r.Offset),
                            static_cast<std::size_t>(r.TextOffset),
                            static_cast<std::size_t>(r.TextLength)});
        // The next offset comes from the record just read, so r must still hold it here.
        at = next(&r);
    }
    return result != RecordCutOff;
}

// The records up to the end record; false when a record is cut off by the end of the bytes.
bool WalkRecords(const Codes& doc, DocumentKind kind, std::vector<Record>* records) {
    // Both readers share one signature apart from their record type, which lets WalkWithin deduce
    // Found from the function passed in.
    if (kind == DocumentKind::Article) {
        return WalkWithin(doc, ReadParagraphRecordWithin, NextRecordOffset, records);
    }
    return WalkWithin(doc, ReadIndexRecordWithin, NextIndexRecordOffset, records);
}

std::string Hex(const std::uint8_t* p, std::size_t n) {
    std::string s;
    char tmp[4];
    for (std::size_t i = 0; i < n; ++i) {
        // Four bytes hold the longest piece: a space, two digits and the terminator. The first
        // byte gets no space, so 0x0A 0xFF becomes "0A FF".
        std::snprintf(tmp, sizeof tmp, i ? " %02X" : "%02X", p[i]);
        s += tmp;
    }
    return s;
}

std::string Format(const char* fmt, unsigned a, unsigned b = 0, unsigned c = 0) {
    char tmp[160];
    std::snprintf(tmp, sizeof tmp, fmt, a, b, c);
    return tmp;
}

std::string DescribeAttributes(std::uint8_t a, std::uint8_t indent) {
    // For a rule the second byte is a width, so this returns before the style, alignment and
    // indent bits are read.
    if (IsRuleAttributes(a)) return Format("rule, width byte %u", indent);
    std::string s = Format("style key 0x%02X", a & StyleKeyMask);
    if (a & RightToLeftBit) s += ", right-to-left";
    // Alignment is a field compared as a whole value, not a single flag. Whatever is neither right
    // nor centre is described as left.
    const int align = a & AlignField;
    s += align == AlignRight    ? ", right-aligned"
         : align == AlignCentre ? ", centred"
                                : ", left-aligned";
    if (a & BlankRowBit) s += ", blank row after";
    s += Format("; indent %u px, hang count %u", indent & IndentPixelsMask, HangCount(indent));
    // Title and subtitle are matched on the whole attributes byte, so one more or one fewer bit
    // drops the label.
    if (a == TitleAttributes) s += " (title)";
    if (a == SubtitleAttributes) s += " (subtitle)";
    return s;
}

Codes TextOf(const Codes& doc, const Record& r, bool rightToLeft) {
    // No bounds check here: the offsets must come from a walk over this same document.
    Codes stored(doc.begin() + static_cast<std::ptrdiff_t>(r.TextOffset),
                 doc.begin() + static_cast<std::ptrdiff_t>(r.TextOffset + r.TextLength));
    return rightToLeft ? ToReadingOrder(stored) : stored;
}

}  // namespace

DocumentKind GuessDocumentKind(const Codes& document) {
    // An index's first record is a group or an article: their bits are in the Id's high byte.
    constexpr unsigned kKindBitsHigh = (GroupBit | ArticleBit) >> 8;
    // Four bytes are the fixed part of an index record as DumpDocument reads it: Id low, Id high,
    // style, level. The size is tested first, so a shorter or empty document is never indexed and
    // counts as an article.
    if (document.size() >= 4 && (document[1] & kKindBitsHigh) != 0 && document[2] != 0) {
        return DocumentKind::Index;
    }
    return DocumentKind::Article;
}

bool DocumentTexts(const Codes& document, DocumentKind kind, std::vector<Codes>* texts) {
    std::vector<Record> records;
    // On a cut-off record texts stays as it was; otherwise the new texts are appended to what it
    // already holds.
    if (!WalkRecords(document, kind, &records)) return false;
    for (const Record& r : records) {
        // Index records are all treated as right-to-left, while an article record says so in its
        // attributes byte, the first byte at its Offset.
        const bool rtl = kind == DocumentKind::Index || (document[r.Offset] & RightToLeftBit);
        texts->push_back(TextOf(document, r, rtl));
    }
    return true;
}

std::string DumpDocument(const Codes& doc, DocumentKind kind) {
    std::vector<Record> records;
    // The records found before a cut are kept, so a damaged document is still listed up to there
    // and the last line tells of the cut.
    const bool whole = WalkRecords(doc, kind, &records);
    std::string out = (kind == DocumentKind::Article ? "article document, " : "index document, ") +
                      std::to_string(doc.size()) + " bytes, " + std::to_string(records.size()) +
                      " records\n";
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        bool rtl = true;
        out +=
            Format("record %u at %u: ", static_cast<unsigned>(i), static_cast<unsigned>(r.Offset));
        if (kind == DocumentKind::Article) {
            const std::uint8_t a = doc[r.Offset];
            rtl = (a & RightToLeftBit) != 0;
            out += Format("attributes 0x%02X indent 0x%02X: ", a, doc[r.Offset + 1]) +
                   DescribeAttributes(a, doc[r.Offset + 1]);
        } else {
            // The Id is stored low byte first: bytes 0x34 0x12 give 0x1234.
            const unsigned id = doc[r.Offset] | (doc[r.Offset + 1] << 8);
            const unsigned style = doc[r.Offset + 2];
            out += Format("id 0x%04X style 0x%02X level %u: ", id, style, doc[r.Offset + 3]);
            // The group bit is tested first, so it decides when both bits are set.
            out += (id & GroupBit) ? "group" : (id & ArticleBit) ? "article" : "item";
            out += Format(" %u, style key 0x%02X", id & IdNumberMask, style & IndexStyleKeyMask);
            if (style & VisibleBit) out += ", visible";
            if (style & OpenBit) out += ", open";
        }
        // The text is turned to reading order before it becomes Unicode, while the line after it
        // prints the same bytes untouched, so the two can be compared.
        out += "\n  text: " + EncodeUtf8(ReaderCodeToUnicode(TextOf(doc, r, rtl))) + "\n";
        out += "  stored (" + std::to_string(r.TextLength) +
               "): " + Hex(doc.data() + r.TextOffset, r.TextLength) + "\n";
    }
    if (!whole) out += "the last record is cut off by the end of the document\n";
    return out;
}
