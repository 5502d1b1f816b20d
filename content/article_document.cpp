// Reading ParagraphRecords in place, for the layout, the banner and the search.
#include "content/article_document.h"

#include <cstring>

#include "state/results.h"

namespace {

// The fixed part of the record at offset; TextLength is left for the caller to find.
ParagraphRecord StartRecord(const unsigned char* document, int offset) {
    ParagraphRecord r{};
    r.Offset = offset;
    r.Attributes = document[offset];
    // Read without a bounds check: ReadParagraphRecordWithin makes sure this byte exists before
    // calling, and ReadParagraphRecord relies on the zero tail.
    r.Indent = document[offset + 1];
    r.TextOffset = offset + 2;
    r.TextLength = 0;
    return r;
}

// A rule of width 0 has no text: its third byte is not read.
bool HasText(const ParagraphRecord& r) {
    return !(IsRuleAttributes(r.Attributes) && r.Indent == 0);
}

}  // namespace

int ReadParagraphRecord(const unsigned char* document, int offset, ParagraphRecord* record) {
    // The null and negative tests must come before the byte is read. Nothing here limits offset
    // from above, so it should come from NextRecordOffset or be 0.
    if (document == nullptr || offset < 0 || document[offset] == 0) return 0;
    ParagraphRecord r = StartRecord(document, offset);
    // Hot (every layout walks here): a loaded document ends in zero bytes, so strlen is bounded.
    if (HasText(r)) {
        // For bytes B1 40 61 62 00 at offset 10, the text starts at 12 and its length is 2.
        r.TextLength =
            static_cast<int>(std::strlen(reinterpret_cast<const char*>(document + r.TextOffset)));
    }
    // A null record turns the call into a plain test for whether a record is there.
    if (record != nullptr) *record = r;
    return 1;
}

int ReadParagraphRecordWithin(const unsigned char* document, int size, int offset,
                              ParagraphRecord* record) {
    if (document == nullptr || offset < 0 || offset >= size || document[offset] == 0) return 0;
    if (offset + 1 >= size) return RecordCutOff;
    ParagraphRecord r = StartRecord(document, offset);
    if (HasText(r)) {
        // Keeps the length given to memchr above zero; a negative one would turn into a huge
        // size_t.
        if (r.TextOffset >= size) return RecordCutOff;
        const void* end =
            std::memchr(document + r.TextOffset, 0, static_cast<std::size_t>(size - r.TextOffset));
        if (end == nullptr) return RecordCutOff;
        r.TextLength =
            static_cast<int>(static_cast<const unsigned char*>(end) - (document + r.TextOffset));
    }
    if (record != nullptr) *record = r;
    return 1;
}

int NextRecordOffset(const ParagraphRecord* record) {
    // A rule of width 0 at offset 20 is followed by a record at 23.
    if (IsRuleAttributes(record->Attributes) && record->Indent == 0) return record->Offset + 3;
    // The 1 steps over the zero after the text: text at 12 with length 2 leads to 15.
    return record->TextOffset + record->TextLength + 1;
}

int CheckArticleDocument(const unsigned char* document) {
    ParagraphRecord first;
    if (!ReadParagraphRecord(document, 0, &first)) return ResultRefused;
    // A rule may come first without text; any other first record needs at least one text byte.
    if (!IsRuleAttributes(first.Attributes) && first.TextLength == 0) return ResultRefused;
    return ResultOk;
}

int CountParagraphRecords(const unsigned char* document) {
    int count = 0;
    ParagraphRecord r;
    // Each step moves on by at least three bytes, so the walk cannot stay in place. A null
    // document counts 0.
    for (int offset = 0; ReadParagraphRecord(document, offset, &r); offset = NextRecordOffset(&r)) {
        ++count;
    }
    return count;
}

int FindTitleRecord(const unsigned char* document, ParagraphRecord* record) {
    ParagraphRecord first;
    // The whole byte is compared, so a first record with only some of the title bits is not a
    // title.
    if (!ReadParagraphRecord(document, 0, &first) || first.Attributes != TitleAttributes) return 0;
    if (record != nullptr) *record = first;
    return 1;
}

int FindSubtitleRecord(const unsigned char* document, ParagraphRecord* record) {
    ParagraphRecord r;
    if (!ReadParagraphRecord(document, 0, &r)) return 0;
    // Moves to the second record only when the first is a title. r is both input and output here,
    // which works because the next offset is computed before the call overwrites it.
    if (r.Attributes == TitleAttributes &&
        !ReadParagraphRecord(document, NextRecordOffset(&r), &r)) {
        return 0;
    }
    if (r.Attributes != SubtitleAttributes) return 0;
    if (record != nullptr) *record = r;
    return 1;
}
