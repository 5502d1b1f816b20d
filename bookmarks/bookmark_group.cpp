// Building the bookmark group and joining it before the section index.
#include "bookmarks/bookmark_group.h"

#include <cstdlib>
#include <cstring>

#include "content/index_document.h"
#include "state/app_state.h"

namespace {

// Builds a small index document from the bookmark list and puts it in front of the section index.
// The same walk over the list runs twice, first to size the block and then to fill it, so both
// passes must accept the same bookmarks. The list in gApp is only read here. Whichever step fails,
// a non-null index handed in still comes back to the caller.
constexpr unsigned char kGroupHeader[kBookmarkGroupHeaderBytes] = {
    kBookmarkGroupId & 0xFF, kBookmarkGroupId >> 8, kBookmarkGroupStyle, 1, 'j', 'i', 'y', 'u', 0};

// The first record of index whose Id is the article row of number; 0 when there is none.
int FindArticleRecord(const unsigned char* index, std::uint16_t number, IndexRecord* found) {
    if (!index) return 0;
    const auto id = static_cast<std::uint16_t>(number | ArticleBit);
    // *found is scratch space during the walk and is meaningful only when the result is 1.
    for (int at = 0; ReadIndexRecord(index, at, found); at = NextIndexRecordOffset(found))
        if (found->Id == id) return 1;
    return 0;
}

// Calls row(record of bookmark n, n) for each bookmark whose row fits in the document.
template <typename Row>
int ForEachGroupRow(const unsigned char* index, Row row) {
    // The result counts the header and the accepted rows but not the end record, which the caller
    // adds when allocating.
    int size = kBookmarkGroupHeaderBytes;
    if (!gApp.BookmarkList) return size;
    IndexRecord record;
    for (const std::uint16_t* n = gApp.BookmarkList; *n != 0; ++n) {
        if (!FindArticleRecord(index, *n, &record)) continue;
        const int rowBytes = record.TextLength + kIndexEndRecordBytes;
        // Stops at the first row that does not fit, so a shorter one later in the list is not
        // tried and the group stays an unbroken front part of the list.
        if (size + rowBytes + kIndexEndRecordBytes > kMaxIndexDocumentBytes) break;
        row(record, *n);
        size += rowBytes;
    }
    return size;
}

}  // namespace

unsigned char* BuildBookmarkGroup(const unsigned char* index) {
    const int size = ForEachGroupRow(index, [](const IndexRecord&, std::uint16_t) {});
    auto* group = static_cast<unsigned char*>(std::malloc(size + kIndexEndRecordBytes));
    if (!group) return nullptr;
    std::memcpy(group, kGroupHeader, sizeof kGroupHeader);
    int at = kBookmarkGroupHeaderBytes;
    ForEachGroupRow(index, [&](const IndexRecord& record, std::uint16_t n) {
        const auto id = static_cast<std::uint16_t>(n | ArticleBit);
        group[at++] = static_cast<unsigned char>(id & 0xFF);
        group[at++] = static_cast<unsigned char>(id >> 8);
        group[at++] = kBookmarkRowStyle;
        group[at++] = 2;
        // The extra byte copies the zero that ends the title.
        std::memcpy(group + at, index + record.TextOffset, record.TextLength + 1);
        at += record.TextLength + 1;
    });
    std::memset(group + at, 0, kIndexEndRecordBytes);
    return group;
}

unsigned char* JoinIndexDocuments(unsigned char* first, unsigned char* second) {
    if (!second) return first;
    if (!first) return second;
    const int firstBytes = IndexRecordsLength(first);
    const int secondBytes = IndexRecordsLength(second);
    unsigned char* joined = nullptr;
    if (firstBytes + secondBytes + kIndexEndRecordBytes <= kMaxIndexDocumentBytes)
        joined = static_cast<unsigned char*>(
            std::malloc(firstBytes + secondBytes + kIndexEndRecordBytes));
    if (!joined) {
        // PrependBookmarkGroup passes the section index as second, so a failed join costs only the
        // bookmark group.
        std::free(first);
        return second;
    }
    // Only first's records are copied, without its end record, which would otherwise stop a reader
    // before second's.
    std::memcpy(joined, first, firstBytes);
    std::memcpy(joined + firstBytes, second, secondBytes);
    std::memset(joined + firstBytes + secondBytes, 0, kIndexEndRecordBytes);
    std::free(first);
    std::free(second);
    return joined;
}

unsigned char* PrependBookmarkGroup(unsigned char* index) {
    if (!gApp.BookmarkList || gApp.BookmarkCount == 0) return index;
    unsigned char* group = BuildBookmarkGroup(index);
    if (!group) return index;
    return JoinIndexDocuments(group, index);
}
