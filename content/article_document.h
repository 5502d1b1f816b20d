// The decoded article format: a run of ParagraphRecords, [Attributes][Indent][Text...][0],
// ended by a record whose Attributes byte is 0. Helpers here read records in place; nothing in
// the program writes an article. Offsets are byte offsets from the document's first byte.
//
// The helpers follow the zero bytes, not a length: they expect a buffer from LoadArticle, or any
// buffer that ends with kDecodedTailBytes zero bytes, so that a walk ends inside it.
#pragma once

#include <cstdint>

#include "content/article_store.h"

// Attributes bits.
constexpr std::uint8_t StyleKeyMask = 0x1F;
constexpr std::uint8_t StyleSmallBit = 0x02;  // font height * 6/8 (14 at size 0), unless large
constexpr std::uint8_t StyleLargeBit = 0x04;  // font height * 5/4 (20 at size 0)
constexpr std::uint8_t StyleBoldBit = 0x08;
constexpr std::uint8_t StyleBlueBits = StyleLargeBit | StyleBoldBit;  // both set: drawn in blue
constexpr std::uint8_t RightToLeftBit = 0x10;
constexpr std::uint8_t AlignField = 0x60;
constexpr std::uint8_t AlignRight = 0x20;
constexpr std::uint8_t AlignCentre = 0x40;
constexpr std::uint8_t BlankRowBit = 0x80;
constexpr std::uint8_t RuleMask = 0x07;  // all three set: a horizontal rule

// Indent bits of a text record.
constexpr std::uint8_t IndentPixelsMask = 0x3F;
constexpr std::uint8_t HangCountMask = 0xC0;
constexpr int HangCountShift = 6;

// The record kinds the stored articles use.
constexpr std::uint8_t TitleAttributes = 0xDC;      // large bold blue, right-to-left, centred
constexpr std::uint8_t SubtitleAttributes = 0xD1;   // right-to-left, centred
constexpr std::uint8_t ParagraphAttributes = 0xB1;  // right-to-left, right-aligned
constexpr std::uint8_t ParagraphIndent = 0x40;      // HangCount 1: the number word hangs

struct ParagraphRecord {
    int Offset;  // of the Attributes byte
    std::uint8_t Attributes;
    std::uint8_t Indent;  // RuleWidth for a rule
    int TextOffset;       // Offset + 2
    int TextLength;       // bytes before the zero that ends the text; 0 for a rule of width 0
};

constexpr bool IsRuleAttributes(std::uint8_t attributes) {
    return (attributes & RuleMask) == RuleMask;
}
constexpr int HangCount(std::uint8_t indent) {
    return (indent & HangCountMask) >> HangCountShift;
}

// The one record walk, used by the reader, the banner and the tools:
//   for (int at = 0; ReadParagraphRecord(doc, at, &r); at = NextRecordOffset(&r)) ...

// Reads the record at offset. Gives 1 and fills *record, or 0 when the document ends there
// (its Attributes byte is 0).
int ReadParagraphRecord(const unsigned char* document, int offset, ParagraphRecord* record);

// The same within the first size bytes of document, for bytes that need not end in zeros (a
// file the tools read): 1 and *record filled; 0 at the end (an Attributes byte 0, or offset at
// or past size); RecordCutOff when the record runs past size.
constexpr int RecordCutOff = -1;
int ReadParagraphRecordWithin(const unsigned char* document, int size, int offset,
                              ParagraphRecord* record);

// The offset of the record after *record. A rule of RuleWidth 0 is three bytes long, whatever
// follows its width byte.
int NextRecordOffset(const ParagraphRecord* record);

// 0 for a valid document: a non-zero first Attributes byte and a first record that is a rule or
// has a non-empty text. ResultRefused (-4) otherwise.
int CheckArticleDocument(const unsigned char* document);

// Number of records up to the end record.
int CountParagraphRecords(const unsigned char* document);

// The title record (Attributes 0xDC, first record only) and subtitle record (0xD1, first record
// or right after the title). Each gives 1 and fills *record, or 0 when there is none.
int FindTitleRecord(const unsigned char* document, ParagraphRecord* record);
int FindSubtitleRecord(const unsigned char* document, ParagraphRecord* record);
