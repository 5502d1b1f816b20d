// The source format: titles, numbered paragraphs, comments, line joining and every error with
// its position; the article and index documents and the resource bytes built from them.
#include "tools/pelmora-content/article_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/palmdoc.h"
#include "tools/pelmora-content/reading_order.h"

namespace {

// Letters written as ASCII stand-ins would not convert, so fixtures use a few real words.
const std::string kAlef = "\xD7\x90";                                                  // א
const std::string kBet = "\xD7\x91";                                                   // ב
const std::string kGimel = "\xD7\x92";                                                 // ג
const std::string kDalet = "\xD7\x93";                                                 // ד
// Its seven code points become five reader codes, which is the 5 in the sizes checked below.
const std::string kWord = "\xD7\xA9\xD7\x81\xD6\xB8\xD7\x9C\xD7\x95\xD6\xB9\xD7\x9D";  // שָׁלוֹם

// NumberWord already ends in '.', so only a space is added after it. The title is two words, 5 + 1
// + 5 = 11 codes.
std::string Article(int paragraphs) {
    std::string s = "# comment before the title\n" + kWord + " " + kWord + "\n\n";
    for (int n = 1; n <= paragraphs; ++n) {
        s += EncodeUtf8(ReaderCodeToUnicode(NumberWord(n))) + " " + kWord + "\n\n";
    }
    return s;
}

TEST(ArticleSourceTest, ParsesTitleAndParagraphs) {
    // One text holds a byte order mark, CRLF line ends, a comment inside a paragraph, leading and
    // trailing spaces and a double blank line; none of them may show in the codes.
    std::string text = "\xEF\xBB\xBF" + kWord + "\r\n\r\n" + kAlef + ". " + kWord +
                       "\n#comment inside\n  " + kWord + "   " + kWord + "  \n\n" + kBet + ". " +
                       kWord + "\n\n\n" + kGimel + ". 1948\n";
    ArticleSource a;
    std::string error;
    ASSERT_TRUE(ParseArticleSource("07.txt", text, &a, &error)) << error;
    ASSERT_EQ(a.Paragraphs.size(), 3u);
    EXPECT_EQ(a.Title.Reading.size(), 5u);
    // Lines joined by one space, runs of spaces folded.
    const Codes& p = a.Paragraphs[0].Reading;
    // The number word, '.' and a space make 3, then come three words of 5 with one space between:
    // 20 codes. The three spaces are the one after '.', the one from joining the lines and the one
    // left of a run of three.
    EXPECT_EQ(p.size(), 3u + 5 + 1 + 5 + 1 + 5);
    EXPECT_EQ(std::count(p.begin(), p.end(), ' '), 3);
    EXPECT_EQ(a.Paragraphs[2].Reading, (Codes{99, '.', ' ', '1', '9', '4', '8'}));
}

// Columns count characters, not bytes: after alef, '.' and a space, the bad character is in column
// 4 although alef takes two bytes.
TEST(ArticleSourceTest, ErrorsNameFileLineAndColumn) {
    const struct {
        const char* name;
        std::string text;
        std::string error;
    } cases[] = {
        {"empty", "", "x/03.txt:1:1: no title"},
        {"only comments", "# a\n# b\n", "x/03.txt:1:1: no title"},
        {"title of two lines", kWord + "\n" + kWord + "\n\n" + kAlef + ". " + kWord + "\n",
         "x/03.txt:2:1: the title must be one line followed by a blank line"},
        {"too few paragraphs", kWord + "\n\n" + kAlef + ". " + kWord + "\n",
         "x/03.txt:1:1: 1 paragraphs; an article has 3 to 16"},
        {"wrong number word",
         kWord + "\n\n" + kAlef + ". a\n\n" + kGimel + ". b\n\n" + kGimel + ". c\n",
         "x/03.txt:3:4: character U+0061 has no ReaderCode"},
        {"paragraph out of order",
         kWord + "\n\n" + kAlef + ". " + kWord + "\n\n" + kGimel + ". " + kWord + "\n\n" + kGimel +
             ". " + kWord + "\n",
         "x/03.txt:5:1: paragraph 2 must begin with its number word \"" + kBet + ".\" and a space"},
        {"number word without its space",
         kWord + "\n\n" + kAlef + "." + kWord + "\n\n" + kBet + ". x\n\n" + kGimel + ". x\n",
         "x/03.txt:3:1: paragraph 1 must begin with its number word \"" + kAlef +
             ".\" and a space"},
        {"meteg",
         kWord + "\n\n" + kAlef + ". " + kBet + "\xD6\xBD\n\n" + kBet + ". x\n\n" + kGimel +
             ". x\n",
         "x/03.txt:3:5: mark U+05BD has no ReaderCode"},
        {"bad UTF-8 on a later line", kWord + "\n\n" + kAlef + ". \xFF\n",
         "x/03.txt:3:4: bad UTF-8"},
    };
    for (const auto& c : cases) {
        ArticleSource a;
        std::string error;
        EXPECT_FALSE(ParseArticleSource("x/03.txt", c.text, &a, &error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST(ArticleSourceTest, SeventeenParagraphsAreTooMany) {
    ArticleSource a;
    std::string error;
    EXPECT_TRUE(ParseArticleSource("01.txt", Article(4), &a, &error)) << error;
    std::string many = kWord + "\n\n";
    for (int n = 1; n <= 17; ++n) {
        // Every paragraph has the first one's number word, so the words are wrong from the second
        // on; the error must still be the count, which therefore has to be checked before the
        // words.
        many += kAlef + ". " + kWord + "\n\n";
    }
    EXPECT_FALSE(ParseArticleSource("01.txt", many, &a, &error));
    EXPECT_NE(error.find("17 paragraphs"), std::string::npos) << error;
}

TEST(ArticleSourceTest, NumberWords) {
    // 1 to 10 are the codes 97 to 106, and 11 to 14 are 106 followed by the unit. 15 and 16 are 9
    // + 6 and 9 + 7 (105, 102 and 105, 103) instead of 10 + 5 and 10 + 6, as is usual in Hebrew
    // numbering.
    const std::vector<Codes> expected = {
        {97, '.'},      {98, '.'},       {99, '.'},       {100, '.'},
        {101, '.'},     {102, '.'},      {103, '.'},      {104, '.'},
        {105, '.'},     {106, '.'},      {106, 97, '.'},  {106, 98, '.'},
        {106, 99, '.'}, {106, 100, '.'}, {105, 102, '.'}, {105, 103, '.'},
    };
    for (int n = 1; n <= 16; ++n) EXPECT_EQ(NumberWord(n), expected[n - 1]) << n;
}

TEST(ArticleSourceTest, ArticleDocumentLayout) {
    ArticleSource a;
    std::string error;
    ASSERT_TRUE(ParseArticleSource("01.txt", Article(3), &a, &error)) << error;
    const Codes doc = BuildArticleDocument(a);
    // Title record, three paragraphs, three zero bytes.
    ASSERT_GE(doc.size(), 2u);
    EXPECT_EQ(doc[0], 0xDC);
    EXPECT_EQ(doc[1], 0x00);
    // This offset walks the document record by record. With a title of 11 codes it is 13 here, the
    // zero that ends the title record.
    std::size_t at = 2 + a.Title.Reading.size();
    EXPECT_EQ(doc[at], 0);
    EXPECT_EQ(Codes(doc.begin() + 2, doc.begin() + static_cast<long>(at)),
              ToStoredOrder(a.Title.Reading));
    ++at;
    for (const SourceParagraph& p : a.Paragraphs) {
        // Bit 0x10, which marks right-to-left text, is set in 0xB1 as in the title's 0xDC, so the
        // text is expected in stored order.
        EXPECT_EQ(doc[at], 0xB1);
        EXPECT_EQ(doc[at + 1], 0x40);
        const Codes stored = ToStoredOrder(p.Reading);
        EXPECT_EQ(Codes(doc.begin() + static_cast<long>(at) + 2,
                        doc.begin() + static_cast<long>(at + 2 + stored.size())),
                  stored);
        // The number word, first in reading order, is the last stored word.
        EXPECT_EQ(stored[stored.size() - 1], p.Reading[0]);
        // The '.' is next to last only because the number word has one letter, as all three in
        // this article do.
        EXPECT_EQ(stored[stored.size() - 2], '.');
        EXPECT_NE(stored[0], ' ');
        at += 2 + stored.size();
        EXPECT_EQ(doc[at], 0);
        ++at;
    }
    EXPECT_EQ(Codes(doc.begin() + static_cast<long>(at), doc.end()), (Codes{0, 0, 0}));
}

// The reader lays out every line of a paragraph but its last without BlankRowBit, and a line
// whose Attributes are then 0 ends the article. So no text record may be written as 0x80 (or 0):
// it gets StyleKey 1, the only bit that changes neither font nor colour; every other text record
// is written as asked, right-to-left ones in stored order.
TEST(ArticleSourceTest, TextRecordsNeverEndTheArticleAtTheirFirstLine) {
    const Codes reading = {97, '.', ' ', 98, 99, ' ', '1', '2'};
    for (int a = 0; a < 256; ++a) {
        const auto attributes = static_cast<std::uint8_t>(a);
        if ((attributes & 7) == 7) continue;  // a rule, not a text record
        // The three bytes already there show that the record is appended: it starts at index 3 and
        // takes 2 + 8 + 1 = 11 bytes.
        Codes doc = {0xDC, 0, 0};
        AppendTextRecord(&doc, attributes, 0x40, reading);
        ASSERT_EQ(doc.size(), 3 + 2 + reading.size() + 1) << a;
        const std::uint8_t written = doc[3];
        EXPECT_NE(written & ~0x80, 0) << a;
        if ((attributes & ~0x80) == 0) {
            EXPECT_EQ(written, attributes | 0x01) << a;
        } else {
            EXPECT_EQ(written, attributes) << a;
        }
        EXPECT_EQ(doc[4], 0x40) << a;
        const Codes text(doc.begin() + 5, doc.end() - 1);
        EXPECT_EQ(text, (attributes & 0x10) ? ToStoredOrder(reading) : reading) << a;
        EXPECT_EQ(doc.back(), 0) << a;
    }
}

TEST(ArticleSourceTest, IndexDocumentLayout) {
    std::vector<ArticleSource> articles(2);
    std::string error;
    ASSERT_TRUE(ParseArticleSource("01.txt", Article(3), &articles[0], &error)) << error;
    ASSERT_TRUE(ParseArticleSource("02.txt", Article(5), &articles[1], &error)) << error;
    const Codes doc = BuildIndexDocument(articles);
    const std::size_t title = articles[0].Title.Reading.size();
    ASSERT_EQ(doc.size(), 2 * (4 + title + 1) + 5);
    const Codes stored = ToStoredOrder(articles[0].Title.Reading);
    for (int n = 0; n < 2; ++n) {
        // A record is 4 bytes, the title and a zero, 16 in all for 11 codes, so the second starts
        // at 16 and the document has 2 * 16 + 5 = 37 bytes. Both articles have the same title, so
        // one stored copy serves for both.
        const std::size_t at = static_cast<std::size_t>(n) * (5 + title);
        EXPECT_EQ(doc[at], n + 1);  // Id little-endian: 0x4001, 0x4002
        EXPECT_EQ(doc[at + 1], 0x40);
        EXPECT_EQ(doc[at + 2], 0x81);
        EXPECT_EQ(doc[at + 3], 1);
        EXPECT_EQ(Codes(doc.begin() + static_cast<long>(at) + 4,
                        doc.begin() + static_cast<long>(at + 4 + title)),
                  stored);
    }
    EXPECT_EQ(Codes(doc.end() - 5, doc.end()), Codes(5, 0));
}

TEST(ArticleSourceTest, ResourceBytes) {
    Codes doc(3000);
    for (std::size_t i = 0; i < doc.size(); ++i) doc[i] = static_cast<std::uint8_t>(97 + i % 7);
    Codes res;
    std::string error;
    ASSERT_TRUE(BuildResource(doc, 12, 12, &res, &error)) << error;
    // The header's numbers are high byte first, unlike the index Ids: 3000 is stored as 11, 184.
    auto at16 = [&](std::size_t i) { return res[i] * 256 + res[i + 1]; };
    EXPECT_EQ(at16(0), static_cast<int>(res.size()) - 6);
    EXPECT_EQ(at16(2), 12);
    EXPECT_EQ(at16(4), 12);
    const int packed = at16(6);
    EXPECT_EQ(at16(8), 3000);
    EXPECT_EQ(static_cast<int>(res.size()), 10 + packed + 4);
    EXPECT_EQ(Codes(res.end() - 4, res.end()), Codes(4, 0));
    Codes back(3000);
    const PalmDocResult r = DecodePalmDoc(res.data() + 10, packed, back.data(), 3000);
    EXPECT_EQ(r.Produced, 3000);
    // The decoder must use up exactly the packed length, so no packed byte is left over and the
    // closing zeros are not part of the data.
    EXPECT_EQ(r.Consumed, packed);
    EXPECT_EQ(back, doc);

    // The unpacked length has 16 bits, so 65535 is the most it can hold and 65536 would wrap to 0.
    // An empty document is refused as well.
    EXPECT_FALSE(BuildResource(Codes(), 1, 1, &res, &error));
    EXPECT_FALSE(BuildResource(Codes(65536, 'a'), 1, 1, &res, &error));
    EXPECT_TRUE(BuildResource(Codes(65535, 'a'), 1, 1, &res, &error)) << error;
}

TEST(ArticleSourceTest, ArticleNumbersFromFileNames) {
    const struct {
        const char* path;
        // 0 stands for a path that names no article: 7.txt has one digit too few and index.txt has
        // none, while folders before the name do not matter.
        int n;
    } cases[] = {{"01.txt", 1},    {"a/b/18.txt", 18}, {"7.txt", 0},
                 {"index.txt", 0}, {"01.text", 0},     {"x1.txt", 0}};
    for (const auto& c : cases) EXPECT_EQ(ArticleNumberFromPath(c.path), c.n) << c.path;
}

}  // namespace
