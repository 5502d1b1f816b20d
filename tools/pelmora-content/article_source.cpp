// Parsing the source format and building article documents, the index document and resources.
#include "tools/pelmora-content/article_source.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "content/article_document.h"
#include "content/palmdoc_compress.h"
#include "glyphs/reader_code.h"
#include "tools/pelmora-content/reading_order.h"

namespace {

// Turns article and index text files into documents of zero-terminated records, and a document
// into a compressed resource. Source bytes become lines, then code points with positions, then
// paragraphs in ReaderCode, which an ArticleSource holds in reading order. The document builders
// change right-to-left text to stored order as they write it, so the checks on number words can
// compare from the front. Functions that can fail return false and set *error, and the parsers may
// by then have filled part of their result.
constexpr std::uint8_t kIndexStyle = 0x81;
constexpr std::uint8_t kIndexLevel = 1;
// Lies just above the 14 bits left for the record number, which is why ReadIndexSource stops at
// 0x3FFF articles.
constexpr std::uint16_t kArticleBit = 0x4000;
// Bit 0 of a style key changes neither the font nor the colour: key 1 draws like key 0.
constexpr std::uint8_t kPlainStyleKey = 0x01;

bool ReadFile(const std::string& path, std::string* contents, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot read the file";
        return false;
    }
    std::ostringstream s;
    // For an empty file this sets the fail bit of s, which is not an error here: the contents are
    // then an empty string and the parser reports that there is no title.
    s << in.rdbuf();
    *contents = s.str();
    return true;
}

// Blank and comment lines stay in the list, so index + 1 is the line number in messages. A final
// line end adds no extra line.
std::vector<std::string> SplitLines(const std::string& contents) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(contents);
    while (std::getline(in, line)) {
        // The file is read in binary mode, so lines ended by CR LF still carry the CR.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool IsBlank(const SourceText& t) {
    for (const SourceChar& c : t) {
        if (c.Code != ' ' && c.Code != '\t') return false;
    }
    return true;
}

// Joins lines with one space and folds runs of spaces and tabs to one, trimming both ends.
SourceText JoinLines(const std::vector<SourceText>& lines) {
    SourceText out;
    for (const SourceText& line : lines) {
        for (const SourceChar& c : line) {
            const bool space = c.Code == ' ' || c.Code == '\t' || c.Code == 0x00A0;
            if (space) {
                // A space is added only after a character that is not one, which drops leading
                // spaces and shortens runs: "a \t b" becomes "a b".
                if (!out.empty() && out.back().Code != ' ') out.push_back({' ', c.Line, c.Column});
            } else {
                // Each character keeps its line and column, so an error found after joining still
                // points into the file.
                out.push_back(c);
            }
        }
        // The line end counts as a space unless the line already ended in one. The space after the
        // last line is trimmed below.
        if (!out.empty() && out.back().Code != ' ') {
            out.push_back({' ', line.empty() ? 0 : line.back().Line, 0});
        }
    }
    while (!out.empty() && out.back().Code == ' ') out.pop_back();
    return out;
}

// ToReaderCode puts "LINE:COLUMN: " before its message, so adding the path completes the position.
bool Convert(const std::string& path, const SourceText& text, SourceParagraph* p,
             std::string* error) {
    for (const SourceChar& c : text) p->Unicode.push_back(c.Code);
    std::string why;
    if (!ToReaderCode(text, &p->Reading, &why)) {
        *error = path + ":" + why;
        return false;
    }
    return true;
}

void AppendStored(Codes* doc, const Codes& reading) {
    const Codes stored = ToStoredOrder(reading);
    doc->insert(doc->end(), stored.begin(), stored.end());
}

}  // namespace

// Gives yod for the ten, then the unit, then a dot: 12 is yod, bet, dot, and 10 is yod and dot
// alone. One yod is the only tens letter, so n must stay within 1 to 19.
Codes NumberWord(int n) {
    static const char32_t kOnes[] = {0,      0x05D0, 0x05D1, 0x05D2, 0x05D3,
                                     0x05D4, 0x05D5, 0x05D6, 0x05D7, 0x05D8};
    Codes w;
    auto letter = [&](char32_t c) {
        // Relies on the plain letters having consecutive codes in Unicode order, final forms
        // included: yod, U+05D9, is RcAlef + 9.
        w.push_back(static_cast<std::uint8_t>(RcAlef + (c - 0x05D0)));
    };
    if (n == 15 || n == 16) {  // written tet-vav and tet-zayin, never yod-he and yod-vav
        letter(0x05D8);
        letter(n == 15 ? 0x05D5 : 0x05D6);
    } else {
        if (n >= 10) letter(0x05D9);
        if (n % 10 != 0) letter(kOnes[n % 10]);
    }
    w.push_back('.');
    return w;
}

// Takes exactly two digits and ".txt", so "7.txt" gives 0. "00.txt" gives 0 as well, so no article
// can be number 0. There is no upper limit here: "19.txt" gives 19.
int ArticleNumberFromPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The length test comes first because the tests after it read name[0], name[1] and the rest
    // from position 2.
    if (name.size() != 6 || name.substr(2) != ".txt" ||
        !isdigit(static_cast<unsigned char>(name[0])) ||
        !isdigit(static_cast<unsigned char>(name[1]))) {
        return 0;
    }
    return (name[0] - '0') * 10 + (name[1] - '0');
}

bool ReadArticleSource(const std::string& path, ArticleSource* article, std::string* error) {
    std::string contents;
    return ReadFile(path, &contents, error) && ParseArticleSource(path, contents, article, error);
}

// Adds to *article without clearing it, so the caller must pass a new ArticleSource.
bool ParseArticleSource(const std::string& path, const std::string& contents,
                        ArticleSource* article, std::string* error) {
    article->Path = path;
    const std::vector<std::string> lines = SplitLines(contents);

    // Lines as code points, comments dropped; paragraphs are the runs of non-blank lines.
    std::vector<std::vector<SourceText>> blocks;
    bool inBlock = false;
    int titleLine = 0;
    bool blankAfterTitle = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        // A comment leaves inBlock as it is, so it can stand inside a paragraph without splitting
        // it. It is dropped before decoding, so its bytes need not be valid UTF-8.
        if (!lines[i].empty() && lines[i][0] == '#') continue;
        SourceText t;
        std::string why;
        if (!DecodeUtf8Line(lines[i], lineNumber, &t, &why)) {
            *error = path + ":" + why;
            return false;
        }
        if (IsBlank(t)) {
            // Decides the case of a title with nothing after it: with a blank line the error is
            // the paragraph count, without one it is the title's form. Blank lines before the
            // title do not count.
            if (titleLine != 0 && blocks.size() == 1) blankAfterTitle = true;
            inBlock = false;
            continue;
        }
        if (titleLine == 0) titleLine = lineNumber;
        if (!inBlock) blocks.emplace_back();
        blocks.back().push_back(t);
        inBlock = true;
    }
    if (blocks.empty()) {
        *error = path + ":1:1: no title";
        return false;
    }
    // The message names the line after the title, where the blank line belongs.
    if (blocks[0].size() != 1 || !blankAfterTitle) {
        *error = path + ":" + std::to_string(titleLine + 1) +
                 ":1: the title must be one line "
                 "followed by a blank line";
        return false;
    }
    if (!Convert(path, JoinLines(blocks[0]), &article->Title, error)) return false;

    // The first block is the title; paragraph n is therefore blocks[n].
    const int count = static_cast<int>(blocks.size()) - 1;
    if (count < kMinParagraphs || count > kMaxParagraphs) {
        *error = path + ":" + std::to_string(titleLine) + ":1: " + std::to_string(count) +
                 " paragraphs; an article has " + std::to_string(kMinParagraphs) + " to " +
                 std::to_string(kMaxParagraphs);
        return false;
    }
    for (int n = 1; n <= count; ++n) {
        const SourceText text = JoinLines(blocks[static_cast<std::size_t>(n)]);
        SourceParagraph p;
        if (!Convert(path, text, &p, error)) return false;
        const Codes word = NumberWord(n);
        // The size must exceed the word's, both for the comparison and for reading the code after
        // it. A paragraph that is only its number word fails, since JoinLines has trimmed any
        // space after it.
        const bool starts = p.Reading.size() > word.size() &&
                            std::equal(word.begin(), word.end(), p.Reading.begin()) &&
                            p.Reading[word.size()] == ' ';
        if (!starts) {
            const SourceChar& at = text.front();
            *error = path + ":" + std::to_string(at.Line) + ":" + std::to_string(at.Column) +
                     ": paragraph " + std::to_string(n) + " must begin with its number word \"" +
                     EncodeUtf8(ReaderCodeToUnicode(word)) + "\" and a space";
            return false;
        }
        article->Paragraphs.push_back(std::move(p));
    }
    return true;
}

// Entry numbers come from the size of *articles, so the list must be empty on entry. A repeated
// file is refused, because the expected number has moved on by then.
bool ReadIndexSource(const std::string& path, std::vector<std::string>* articles,
                     std::string* error) {
    std::string contents;
    if (!ReadFile(path, &contents, error)) return false;
    const std::size_t slash = path.find_last_of('/');
    // Keeps the slash, so that dir + line is a path beside the index file, or just the name when
    // the path has no folder.
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::vector<std::string> lines = SplitLines(contents);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // Record n of the index opens article n, so its title must be that article's.
        const int n = static_cast<int>(articles->size()) + 1;
        if (ArticleNumberFromPath(line) != n) {
            *error = path + ":" + std::to_string(i + 1) + ":1: entry " + std::to_string(n) +
                     " must name article " + std::to_string(n) + " (" + (n < 10 ? "0" : "") +
                     std::to_string(n) + ".txt)";
            return false;
        }
        articles->push_back(dir + line);
    }
    if (articles->empty() || articles->size() > 0x3FFF) {
        *error = path + ":1:1: the index must list the article files, one a line";
        return false;
    }
    return true;
}

void AppendTextRecord(Codes* document, std::uint8_t attributes, std::uint8_t indent,
                      const Codes& reading) {
    // With the blank-row bit set aside, 0x80 counts as 0 and is written as 0x81. Any other bit
    // keeps the value from reading as an end mark, so it stays unchanged.
    if ((attributes & ~BlankRowBit) == 0) attributes |= kPlainStyleKey;
    document->push_back(attributes);
    document->push_back(indent);
    if (attributes & RightToLeftBit) {
        AppendStored(document, reading);
    } else {
        document->insert(document->end(), reading.begin(), reading.end());
    }
    // A record has no length field: this zero alone ends the text, so reading must not contain a
    // 0.
    document->push_back(0);
}

Codes BuildArticleDocument(const ArticleSource& article) {
    Codes doc;
    AppendTextRecord(&doc, TitleAttributes, 0, article.Title.Reading);
    for (const SourceParagraph& p : article.Paragraphs) {
        AppendTextRecord(&doc, ParagraphAttributes, ParagraphIndent, p.Reading);
    }
    // These read as one more record with Attributes 0, Indent 0 and empty text, which the reader
    // takes as the end of the article.
    doc.insert(doc.end(), {0, 0, 0});
    return doc;
}

Codes BuildIndexDocument(const std::vector<ArticleSource>& articles) {
    Codes doc;
    for (std::size_t i = 0; i < articles.size(); ++i) {
        const auto id = static_cast<std::uint16_t>(kArticleBit | (i + 1));
        // The id goes low byte first, unlike the resource fields: article 2, 0x4002, is written 02
        // 40.
        doc.push_back(static_cast<std::uint8_t>(id & 0xFF));
        doc.push_back(static_cast<std::uint8_t>(id >> 8));
        doc.push_back(kIndexStyle);
        doc.push_back(kIndexLevel);
        AppendStored(&doc, articles[i].Title.Reading);
        doc.push_back(0);
    }
    // An empty record: two bytes of id, style, level and the text's own zero.
    doc.insert(doc.end(), {0, 0, 0, 0, 0});
    return doc;
}

bool BuildResource(const Codes& document, int first, int second, Codes* resource,
                   std::string* error) {
    const int length = static_cast<int>(document.size());
    // The length goes into a 16-bit field, which 65536 would wrap to 0.
    if (length == 0 || length > kMaxDocumentBytes) {
        *error = "the document is " + std::to_string(length) + " bytes; it must be 1 to 65535";
        return false;
    }
    // Room for the largest output the compressor may give for this length; only the first packed
    // bytes are copied into the resource.
    Codes stream(static_cast<std::size_t>(PalmDocCompressBound(length)));
    const int packed =
        CompressPalmDoc(document.data(), length, stream.data(), static_cast<int>(stream.size()));
    // The limit is on the sum, since the payload field counts the header and trailer bytes as well
    // and must itself fit 16 bits.
    if (packed <= 0 || packed > 0xFFFF - kPayloadHeaderBytes - kResourceTrailerBytes) {
        *error = "the compressed stream does not fit a resource";
        return false;
    }
    const int payload = kPayloadHeaderBytes + packed + kResourceTrailerBytes;
    // Writes the high byte first: a length of 57 becomes 0, 57.
    auto put16 = [&](int v) {
        resource->push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
        resource->push_back(static_cast<std::uint8_t>(v & 0xFF));
    };
    // Cleared only after both checks, so a failed call leaves the caller's bytes as they were.
    resource->clear();
    put16(payload);
    put16(first);
    put16(second);
    put16(packed);
    put16(length);
    resource->insert(resource->end(), stream.begin(), stream.begin() + packed);
    resource->insert(resource->end(), {0, 0, 0, 0});
    return true;
}
