// Reading ParagraphRecords in place: validity of a document, titles and subtitles by position,
// rules, and walks that end at the end record.
#include "content/article_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A document as LoadArticle gives it: the bytes, then the zero tail.
Bytes Doc(Bytes bytes) {
    bytes.insert(bytes.end(), kDecodedTailBytes, 0);
    return bytes;
}

TEST(ArticleDocumentTest, Validity) {
    const struct {
        const char* name;
        Bytes doc;
        int result;
    } cases[] = {
        {"empty document", {}, -4},
        {"first record with an empty text", {0xB1, 0x40, 0, 0xB1, 0x40, 'a', 0}, -4},
        {"first record a rule", {0x07, 0x00, 0}, 0},
        {"first record a rule with a width", {0xA7, 0x20, 0, 0xB1, 0x40, 'a', 0}, 0},
        {"title", {0xDC, 0x00, 'a', 0}, 0},
        {"last byte is a record start", {0xDC, 0x00, 'a', 0, 0xB1}, 0},
    };
    for (const auto& c : cases) {
        const Bytes d = Doc(c.doc);
        EXPECT_EQ(CheckArticleDocument(d.data()), c.result) << c.name;
    }
}

TEST(ArticleDocumentTest, WalksRecords) {
    const Bytes d = Doc({0xDC, 0x00, 'a',  'b',  0,       // title
                         0x07, 0x00, 'x',                 // rule of width 0: three bytes, whatever
                         'y',  0x00, 0xB1, 0x40, 'c', 0,  // the third; 'y' starts the next
                         0xB1, 0x40, 'd',  0,    0,   0, 0});
    std::vector<std::string> seen;
    ParagraphRecord r;
    for (int at = 0; ReadParagraphRecord(d.data(), at, &r); at = NextRecordOffset(&r)) {
        seen.push_back(std::to_string(r.Offset) + ":" + std::to_string(r.TextLength));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"0:2", "5:0", "8:3", "14:1"}));
    EXPECT_EQ(CountParagraphRecords(d.data()), 4);
}

// Within a bound, as the tools read files: the same records, and a record that runs past the
// bytes is told apart from the end.
TEST(ArticleDocumentTest, WalksWithinABound) {
    const struct {
        const char* name;
        Bytes doc;  // exactly the bytes given, no zero tail
        std::vector<std::string> records;
        int last;  // what the walk ends with
    } cases[] = {
        {"ends at the end record",
         {0xDC, 0, 'a', 0, 0xB1, 0x40, 'b', 'c', 0, 0},
         {"0:1", "4:2"},
         0},
        {"ends at the last byte", {0xDC, 0, 'a', 0}, {"0:1"}, 0},
        {"a text cut off", {0xDC, 0, 'a', 0, 0xB1, 0x40, 'b'}, {"0:1"}, RecordCutOff},
        {"an indent byte cut off", {0xDC, 0, 'a', 0, 0xB1}, {"0:1"}, RecordCutOff},
        {"a rule of width 0 needs no text", {0x07, 0, 'x', 0xDC, 0, 'a', 0}, {"0:0", "3:1"}, 0},
        {"empty", {}, {}, 0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> seen;
        ParagraphRecord r;
        int at = 0;
        int read;
        while ((read = ReadParagraphRecordWithin(c.doc.data(), static_cast<int>(c.doc.size()), at,
                                                 &r)) > 0) {
            seen.push_back(std::to_string(r.Offset) + ":" + std::to_string(r.TextLength));
            at = NextRecordOffset(&r);
        }
        EXPECT_EQ(seen, c.records) << c.name;
        EXPECT_EQ(read, c.last) << c.name;
    }
}

TEST(ArticleDocumentTest, TitleAndSubtitleByPosition) {
    const struct {
        const char* name;
        Bytes doc;
        int title;     // offset, or -1
        int subtitle;  // offset, or -1
    } cases[] = {
        {"title then subtitle", {0xDC, 0, 'a', 0, 0xD1, 0, 'b', 0}, 0, 4},
        {"subtitle first", {0xD1, 0, 'b', 0, 0xB1, 0x40, 'c', 0}, -1, 0},
        {"subtitle after a paragraph is a paragraph",
         {0xB1, 0x40, 'c', 0, 0xD1, 0, 'b', 0},
         -1,
         -1},
        {"subtitle third is a paragraph",
         {0xDC, 0, 'a', 0, 0xB1, 0x40, 'c', 0, 0xD1, 0, 'b', 0},
         0,
         -1},
        {"title second is a paragraph", {0xB1, 0x40, 'c', 0, 0xDC, 0, 'a', 0}, -1, -1},
        {"title alone", {0xDC, 0, 'a', 0}, 0, -1},
        {"empty", {}, -1, -1},
    };
    for (const auto& c : cases) {
        const Bytes d = Doc(c.doc);
        ParagraphRecord r{};
        EXPECT_EQ(FindTitleRecord(d.data(), &r), c.title >= 0 ? 1 : 0) << c.name;
        if (c.title >= 0) {
            EXPECT_EQ(r.Offset, c.title) << c.name;
        }
        EXPECT_EQ(FindSubtitleRecord(d.data(), &r), c.subtitle >= 0 ? 1 : 0) << c.name;
        if (c.subtitle >= 0) {
            EXPECT_EQ(r.Offset, c.subtitle) << c.name;
        }
    }
}

TEST(ArticleDocumentTest, FieldHelpers) {
    EXPECT_TRUE(IsRuleAttributes(0x07));
    EXPECT_TRUE(IsRuleAttributes(0xFF));
    EXPECT_FALSE(IsRuleAttributes(0xDC));
    EXPECT_EQ(HangCount(0x40), 1);
    EXPECT_EQ(HangCount(0xBF), 2);
    EXPECT_EQ(HangCount(0x3F), 0);
}

}  // namespace
