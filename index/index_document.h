// The index document: the decoded section index (resource 32767), and the bookmark group
// written in front of it. A run of packed records with no header and no alignment:
//   0  Id     2 bytes, little-endian, at any offset (read byte by byte)
//   2  Style  a record whose Style is 0 ends the document
//   3  Level  the text ends Level * 13 pixels left of the view's right edge
//   4  Text   ReaderCode bytes, then one zero byte; the next record follows it
// Writers end a document with five zero bytes, a whole empty record. Offsets are 16-bit.
#pragma once

#include <cstdint>

// Bits of Id.
constexpr std::uint16_t GroupBit = 0x8000;    // opens and closes; a plus or minus marker
constexpr std::uint16_t ArticleBit = 0x4000;  // a tap chooses article Number; a page marker
constexpr std::uint16_t NumberMask = 0x3FFF;  // the article's number, or a group's own number

// Bits of Style (bit 5 means nothing). StyleKey picks the font as an article's StyleKey does
// (content/article_document.h): large, small, bold, and blue with large and bold together.
constexpr std::uint8_t VisibleBit = 0x80;  // stored: the initial state
constexpr std::uint8_t OpenBit = 0x40;     // stored: the initial state
constexpr std::uint8_t IndexStyleKeyMask = 0x1F;

constexpr int kIndexIndentPx = 13;  // per Level
constexpr int kIndexRecordHeaderBytes = 4;
constexpr int kIndexEndBytes = 5;  // the empty record every writer ends with
constexpr int kIndexMaxOffset = 0xFFFF;

struct IndexRecord {
    int Offset;  // of the Id's first byte
    std::uint16_t Id;
    std::uint8_t Style;
    std::uint8_t Level;
    int TextOffset;  // Offset + 4
    int TextLength;  // bytes before the zero that ends the text
};

constexpr std::uint16_t IdNumber(std::uint16_t id) {
    return id & NumberMask;
}

// The one record walk:
//   for (int at = 0; ReadIndexRecord(doc, at, &r); at = NextIndexRecordOffset(&r)) ...
// Reads the record at offset and gives 1, or 0 at the end: a Style byte 0, or a record that
// would reach past the 16-bit offsets (it and everything after it count as not there). The
// document must end in zero bytes (a loaded buffer does), so the walk ends inside it.
int ReadIndexRecord(const unsigned char* document, int offset, IndexRecord* record);

// The offset of the record after *record.
int NextIndexRecordOffset(const IndexRecord* record);
