// The resources the program carries: each decodes to exactly its unpacked length using exactly
// its packed length, has the stored header numbers and trailer, and is a document the reader
// accepts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "content/article_document.h"
#include "content/article_store.h"
#include "content/palmdoc.h"
#include "platform/resources.h"

namespace {

struct Stored {
    const unsigned char* bytes;
    int size;
};

Stored Find(int id) {
    HRSRC r = FindResourceW(nullptr, MAKEINTRESOURCEW(static_cast<WORD>(id)), RT_RCDATA);
    if (r == nullptr) return {nullptr, 0};
    return {static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, r))),
            static_cast<int>(SizeofResource(nullptr, r))};
}

int At16(const unsigned char* p) {
    return p[0] * 256 + p[1];
}

void ExpectExactResource(int id, int first, int second) {
    SCOPED_TRACE("resource " + std::to_string(id));
    const Stored s = Find(id);
    ASSERT_NE(s.bytes, nullptr);
    ASSERT_GE(s.size, 14);
    EXPECT_EQ(At16(s.bytes), s.size - kResourcePrefixBytes);
    EXPECT_EQ(At16(s.bytes + 2), first);
    EXPECT_EQ(At16(s.bytes + 4), second);
    const int packed = At16(s.bytes + 6);
    const int unpacked = At16(s.bytes + 8);
    EXPECT_EQ(s.size, 10 + packed + kResourceTrailerBytes);
    for (int k = 0; k < kResourceTrailerBytes; ++k) EXPECT_EQ(s.bytes[10 + packed + k], 0);
    std::string out(static_cast<std::size_t>(unpacked), '\0');
    const PalmDocResult r =
        DecodePalmDoc(s.bytes + 10, packed, reinterpret_cast<std::uint8_t*>(out.data()), unpacked);
    EXPECT_EQ(r.Produced, unpacked);
    EXPECT_EQ(r.Consumed, packed);
}

TEST(StoredResourcesTest, EveryArticleDecodesExactly) {
    for (int n = 1; n <= kArticleCount; ++n) {
        ExpectExactResource(kArticleResourceBase + n, n, n);
        int error = 0;
        unsigned char* doc = LoadArticle(n, &error);
        ASSERT_NE(doc, nullptr) << "article " << n << " error " << error;
        EXPECT_EQ(CheckArticleDocument(doc), 0) << "article " << n;
        ParagraphRecord title;
        EXPECT_EQ(FindTitleRecord(doc, &title), 1) << "article " << n;
        const int records = CountParagraphRecords(doc);
        EXPECT_GE(records, 4) << "article " << n;
        EXPECT_LE(records, 17) << "article " << n;
        ParagraphRecord r;
        int offset = NextRecordOffset(&title);
        while (ReadParagraphRecord(doc, offset, &r)) {
            EXPECT_EQ(r.Attributes, ParagraphAttributes);
            EXPECT_EQ(r.Indent, ParagraphIndent);
            EXPECT_NE(doc[r.TextOffset], ' ');
            EXPECT_NE(doc[r.TextOffset + r.TextLength - 1], ' ');
            // The number word (the last stored word) is two or three bytes.
            int word = 0;
            while (word < r.TextLength && doc[r.TextOffset + r.TextLength - 1 - word] != ' ')
                ++word;
            EXPECT_GE(word, 2);
            EXPECT_LE(word, 3);
            offset = NextRecordOffset(&r);
        }
        std::free(doc);
    }
}

TEST(StoredResourcesTest, IndexDecodesExactly) {
    ExpectExactResource(kIndexResourceId, 1, 255);
    unsigned char* doc = LoadArticle(kIndexArticleNumber, nullptr);
    ASSERT_NE(doc, nullptr);
    int at = 0;
    for (int n = 1; n <= kArticleCount; ++n) {
        SCOPED_TRACE("index record " + std::to_string(n));
        EXPECT_EQ(doc[at] | (doc[at + 1] << 8), 0x4000 | n);
        EXPECT_EQ(doc[at + 2], 0x81);
        EXPECT_EQ(doc[at + 3], 1);
        int length = 0;
        while (doc[at + 4 + length] != 0) ++length;
        EXPECT_GT(length, 0);
        // Each entry is its article's title.
        unsigned char* article = LoadArticle(n, nullptr);
        ASSERT_NE(article, nullptr);
        ParagraphRecord title;
        ASSERT_EQ(FindTitleRecord(article, &title), 1);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(article + title.TextOffset)),
                  std::string(reinterpret_cast<char*>(doc + at + 4)));
        std::free(article);
        at += 5 + length;
    }
    for (int k = 0; k < 5; ++k) EXPECT_EQ(doc[at + k], 0);
    std::free(doc);
}

// Between them the articles use every class of ReaderCode that pointed Hebrew meets: all
// PairCodes, resh with dagesh, every point, every letter form with dagesh, dot, mapiq or holam
// and every letter. Fully pointed words never show a final kaf without its sheva or qamats, nor a
// shin without its dot, so codes 77, 86, 107 and 122 are not asked for. Also the hyphen a maqaf
// becomes, digits and punctuation.
TEST(StoredResourcesTest, ArticlesUseEveryCodeClass) {
    std::set<int> used;
    for (int n = 1; n <= kArticleCount; ++n) {
        unsigned char* doc = LoadArticle(n, nullptr);
        ASSERT_NE(doc, nullptr);
        ParagraphRecord r;
        for (int at = 0; ReadParagraphRecord(doc, at, &r); at = NextRecordOffset(&r)) {
            for (int i = 0; i < r.TextLength; ++i) used.insert(doc[r.TextOffset + i]);
        }
        std::free(doc);
    }
    std::set<int> wanted;
    for (int c = 16; c <= 31; ++c) wanted.insert(c);
    for (int c = 65; c <= 90; ++c) wanted.insert(c);
    wanted.erase(77);
    wanted.erase(86);
    for (int c : {'-', ',', '.', ':', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}) {
        wanted.insert(c);
    }
    for (int c = 97; c <= 123; ++c) wanted.insert(c);
    wanted.erase(107);
    wanted.erase(122);
    for (int c : wanted) EXPECT_TRUE(used.count(c)) << "no article uses code " << c;
    for (int c : used) EXPECT_TRUE(c >= 16 && c <= 123) << "code " << c << " is not text";
}

}  // namespace
