// The bookmark group at the top of the section index: an open group record "jiyu" (in
// ReaderCode, shown as Hebrew letters) at level 1, then one article row per bookmark at level 2
// carrying the title of that article's index record, in list order. Documents here are index
// documents (content/index_document.h) from malloc; each function consumes the documents it is
// given and the caller owns the one it gets back.
#pragma once

#include <cstdint>

constexpr std::uint16_t kBookmarkGroupId = 0x8877;  // GroupBit, number 0x877
constexpr std::uint8_t kBookmarkGroupStyle = 0xC1;  // visible, open, key 1
constexpr std::uint8_t kBookmarkRowStyle = 0x81;    // visible, key 1
constexpr int kBookmarkGroupHeaderBytes = 9;        // 77 88 C1 01 6A 69 79 75 00

// A new document holding only the bookmark group, built from the titles in index (or only its
// header without one); null when memory runs out. A bookmark whose article has no record in the
// index gives no row but stays in the list. Rows that would take the document past 65535 bytes
// are left out. index is not consumed.
unsigned char* BuildBookmarkGroup(const unsigned char* index);

// One document with first's records, then second's. Consumes both; null and null give null, a
// null one gives the other. When memory runs out, or the two would not fit in 65535 bytes,
// first is freed and second given back.
unsigned char* JoinIndexDocuments(unsigned char* first, unsigned char* second);

// The document Choose Section lays out: the bookmark group joined before index when there are
// bookmarks (and the group could be built), else index itself. Consumes index.
unsigned char* PrependBookmarkGroup(unsigned char* index);
