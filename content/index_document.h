// The decoded section index: packed records [Id lo][Id hi][Style][Level][Text...][0] with no
// header and no alignment, ended by a record whose Style byte is 0 (writers end a document with
// five zero bytes, one whole empty record). Offsets and lengths are bytes from the document's
// first byte and stay below 65536. Like the article helpers, the walk follows the zero bytes:
// it expects a buffer from LoadArticle or one its writer ended with the five zero bytes.
#pragma once

#include <cstdint>

#include "content/article_document.h"  // RecordCutOff

// Bits of a record's Id.
constexpr std::uint16_t GroupBit = 0x8000;    // a group: opens and closes
constexpr std::uint16_t ArticleBit = 0x4000;  // an article row: a tap chooses the article
constexpr std::uint16_t IdNumberMask = 0x3FFF;

// Bits of a record's Style.
constexpr std::uint8_t VisibleBit = 0x80;
constexpr std::uint8_t OpenBit = 0x40;
constexpr std::uint8_t IndexStyleKeyMask = 0x1F;

constexpr int kIndexRecordHeaderBytes = 4;  // Id, Style, Level
constexpr int kIndexEndRecordBytes = 5;     // what every writer ends a document with
constexpr int kMaxIndexDocumentBytes = 0xFFFF;

struct IndexRecord {
    int Offset;  // of the Id's first byte
    std::uint16_t Id;
    std::uint8_t Style;
    std::uint8_t Level;
    int TextOffset;  // Offset + 4
    int TextLength;  // bytes before the zero that ends the text
};

// The one walk over index records:
//   for (int at = 0; ReadIndexRecord(doc, at, &r); at = NextIndexRecordOffset(&r)) ...
// Reads the record at offset: 1 with *record filled, or 0 at the end record (Style 0).
int ReadIndexRecord(const unsigned char* document, int offset, IndexRecord* record);

// The same within the first size bytes of document, for bytes that need not end in zeros (a
// file the tools read): 1 with *record filled; 0 at the end record or when no Style byte is left
// before size; RecordCutOff when the record runs past size.
int ReadIndexRecordWithin(const unsigned char* document, int size, int offset, IndexRecord* record);

// The offset of the record after *record.
int NextIndexRecordOffset(const IndexRecord* record);

// The bytes of the records before the end record: the sum of text length + 5 over them.
int IndexRecordsLength(const unsigned char* document);
