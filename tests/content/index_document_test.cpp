// Reading index records in place: the walk over a loaded index, and the bounded walk the tools
// use, which tells a record cut off by the end of the bytes from the end record.
#include "content/index_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Lists the records as offset:id:text length. The reader's final result goes out through last,
// because the list alone cannot tell a proper end, 0, from RecordCutOff.
std::vector<std::string> Walk(const Bytes& doc, int* last) {
    std::vector<std::string> seen;
    IndexRecord r;
    int at = 0;
    while ((*last = ReadIndexRecordWithin(doc.data(), static_cast<int>(doc.size()), at, &r)) > 0) {
        seen.push_back(std::to_string(r.Offset) + ":" + std::to_string(r.Id) + ":" +
                       std::to_string(r.TextLength));
        // The next offset is worked out from the record just read, so this may run only after a
        // positive result.
        at = NextIndexRecordOffset(&r);
    }
    return seen;
}

TEST(IndexDocumentTest, WalksWithinABound) {
    // A record here is a two-byte id with the low byte first, a Style byte, one more byte, then
    // the text and its closing zero. So 0x01, 0x80 gives 32769, and 4 + 2 + 1 bytes put the second
    // record at 7.
    const struct {
        const char* name;
        Bytes doc;  // exactly the bytes given
        std::vector<std::string> records;
        int last;
    } cases[] = {
        {"ends at the end record",
         {0x01, 0x80, 0xC1, 0, 'a', 'b', 0, 0x02, 0x40, 0x81, 1, 'c', 0, 0, 0, 0, 0, 0},
         {"0:32769:2", "7:16386:1"},
         0},
        {"ends where no Style byte is left",
         {0x01, 0x80, 0xC1, 0, 'a', 0, 0x02, 0x40},
         {"0:32769:1"},
         0},
        {"a text cut off",
         {0x01, 0x80, 0xC1, 0, 'a', 0, 0x02, 0x40, 0x81, 1, 'c'},
         {"0:32769:1"},
         RecordCutOff},
        {"a header cut off", {0x01, 0x80, 0xC1}, {}, RecordCutOff},
        {"empty", {}, {}, 0},
    };
    for (const auto& c : cases) {
        int last = 99;
        EXPECT_EQ(Walk(c.doc, &last), c.records) << c.name;
        EXPECT_EQ(last, c.last) << c.name;
    }
}

TEST(IndexDocumentTest, BoundedAndLoadedWalksAgree) {
    const Bytes doc = {0x01, 0x80, 0xC1, 0, 'a', 'b', 0, 0x02, 0x40,
                       0x81, 1,    'c',  0, 0,   0,   0, 0,    0};
    std::vector<std::string> loaded;
    IndexRecord r;
    // This reader is given no length, so only the end record in doc stops the loop; without those
    // closing zeros it would run past the vector.
    for (int at = 0; ReadIndexRecord(doc.data(), at, &r); at = NextIndexRecordOffset(&r)) {
        loaded.push_back(std::to_string(r.Offset) + ":" + std::to_string(r.Id) + ":" +
                         std::to_string(r.TextLength));
    }
    int last = 0;
    EXPECT_EQ(Walk(doc, &last), loaded);
    // The two records take 7 + 6 bytes; the end record that starts at 13 is not counted.
    EXPECT_EQ(IndexRecordsLength(doc.data()), 13);
}

}  // namespace
