// Reading the section index's records in place.
#include "content/index_document.h"

#include <cstring>

namespace {

// The fixed part of the record at offset; TextLength is left for the caller to find.
void StartIndexRecord(const unsigned char* document, int offset, IndexRecord* record) {
    const unsigned char* at = document + offset;
    // Id words may lie at odd offsets: read byte by byte.
    record->Offset = offset;
    // The low byte comes first: bytes 01 80 give 0x8001, GroupBit with number 1.
    record->Id = static_cast<std::uint16_t>(at[0] | (at[1] << 8));
    record->Style = at[2];
    record->Level = at[3];
    record->TextOffset = offset + kIndexRecordHeaderBytes;
    // Zero is only a placeholder; both readers overwrite it once they have found the text's end.
    record->TextLength = 0;
}

}  // namespace

int ReadIndexRecord(const unsigned char* document, int offset, IndexRecord* record) {
    const unsigned char* at = document + offset;
    // Style is tested before anything is stored, so at the end record *record keeps the last
    // record read.
    if (at[2] == 0) return 0;
    StartIndexRecord(document, offset, record);
    record->TextLength = static_cast<int>(std::strlen(reinterpret_cast<const char*>(at + 4)));
    return 1;
}

int ReadIndexRecordWithin(const unsigned char* document, int size, int offset,
                          IndexRecord* record) {
    // The size test comes before the Style test, so the byte at offset + 2 is read only when it
    // lies below size.
    if (document == nullptr || offset < 0 || offset + 2 >= size || document[offset + 2] == 0) {
        return 0;
    }
    const int textOffset = offset + kIndexRecordHeaderBytes;
    // With size 4 and offset 0 the header fits but no text byte does, so the record is cut off.
    // Past this test memchr's count is at least 1.
    if (textOffset >= size) return RecordCutOff;
    const void* end =
        std::memchr(document + textOffset, 0, static_cast<std::size_t>(size - textOffset));
    if (end == nullptr) return RecordCutOff;
    StartIndexRecord(document, offset, record);
    record->TextLength =
        static_cast<int>(static_cast<const unsigned char*>(end) - (document + textOffset));
    return 1;
}

int NextIndexRecordOffset(const IndexRecord* record) {
    // The 1 steps over the zero ending the text: a record at 0 with text "ab" gives 4 + 2 + 1 = 7.
    return record->TextOffset + record->TextLength + 1;
}

int IndexRecordsLength(const unsigned char* document) {
    IndexRecord record;
    int at = 0;
    while (ReadIndexRecord(document, at, &record)) at = NextIndexRecordOffset(&record);
    return at;
}
