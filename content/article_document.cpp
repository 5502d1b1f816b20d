// Reading ParagraphRecords in place, for the layout, the banner and the search.
#include "content/article_document.h"

#include <climits>

int ReadParagraphRecordWithin(const unsigned char* document, int size, int offset,
                              ParagraphRecord* record) {
    if (document == nullptr || offset < 0 || offset >= size || document[offset] == 0) return 0;
    if (offset + 1 >= size) return RecordCutOff;
    ParagraphRecord r{};
    r.Offset = offset;
    r.Attributes = document[offset];
    r.Indent = document[offset + 1];
    r.TextOffset = offset + 2;
    r.TextLength = 0;
    if (!(IsRuleAttributes(r.Attributes) && r.Indent == 0)) {
        while (r.TextOffset + r.TextLength < size && document[r.TextOffset + r.TextLength] != 0) {
            ++r.TextLength;
        }
        if (r.TextOffset + r.TextLength >= size) return RecordCutOff;
    }
    if (record != nullptr) *record = r;
    return 1;
}

int ReadParagraphRecord(const unsigned char* document, int offset, ParagraphRecord* record) {
    // A loaded document ends in zero bytes, so the walk ends inside it without a bound.
    return ReadParagraphRecordWithin(document, INT_MAX, offset, record) > 0 ? 1 : 0;
}

int NextRecordOffset(const ParagraphRecord* record) {
    if (IsRuleAttributes(record->Attributes) && record->Indent == 0) return record->Offset + 3;
    return record->TextOffset + record->TextLength + 1;
}

int CheckArticleDocument(const unsigned char* document) {
    ParagraphRecord first;
    if (!ReadParagraphRecord(document, 0, &first)) return -4;
    if (!IsRuleAttributes(first.Attributes) && first.TextLength == 0) return -4;
    return 0;
}

int CountParagraphRecords(const unsigned char* document) {
    int count = 0;
    ParagraphRecord r;
    for (int offset = 0; ReadParagraphRecord(document, offset, &r); offset = NextRecordOffset(&r)) {
        ++count;
    }
    return count;
}

int FindTitleRecord(const unsigned char* document, ParagraphRecord* record) {
    ParagraphRecord first;
    if (!ReadParagraphRecord(document, 0, &first) || first.Attributes != TitleAttributes) return 0;
    if (record != nullptr) *record = first;
    return 1;
}

int FindSubtitleRecord(const unsigned char* document, ParagraphRecord* record) {
    ParagraphRecord r;
    if (!ReadParagraphRecord(document, 0, &r)) return 0;
    if (r.Attributes == TitleAttributes && !ReadParagraphRecord(document, NextRecordOffset(&r), &r)) {
        return 0;
    }
    if (r.Attributes != SubtitleAttributes) return 0;
    if (record != nullptr) *record = r;
    return 1;
}
