// Reading index records in place, for the outline's layout and the bookmark group.
#include "index/index_document.h"

int ReadIndexRecord(const unsigned char* document, int offset, IndexRecord* record) {
    if (!document || offset < 0 || offset > kIndexMaxOffset - kIndexRecordHeaderBytes) return 0;
    if (document[offset + 2] == 0) return 0;
    IndexRecord r{};
    r.Offset = offset;
    r.Id = static_cast<std::uint16_t>(document[offset] | (document[offset + 1] << 8));
    r.Style = document[offset + 2];
    r.Level = document[offset + 3];
    r.TextOffset = offset + kIndexRecordHeaderBytes;
    int n = 0;
    while (document[r.TextOffset + n] != 0) {
        // Rows name their text by 16-bit offsets: a text that runs beyond them is not a record.
        if (r.TextOffset + n >= kIndexMaxOffset) return 0;
        ++n;
    }
    r.TextLength = n;
    if (record) *record = r;
    return 1;
}

int NextIndexRecordOffset(const IndexRecord* record) {
    return record->TextOffset + record->TextLength + 1;
}
