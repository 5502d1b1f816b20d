// The source files of the articles and the index, and the documents and resources built from
// them. An article file: line 1 the title, a blank line, then paragraphs separated by blank lines,
// each starting with its number word ("א." to "טז."); lines from '#' are comments. The index file
// lists the article files in order, one a line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/pelmora-content/hebrew_text.h"

constexpr int kMaxParagraphs = 16;
constexpr int kMinParagraphs = 3;
constexpr int kMaxDocumentBytes = 65535;

struct SourceParagraph {
    std::u32string Unicode;  // as written, lines joined by one space
    Codes Reading;           // ReaderCode in reading order
};

struct ArticleSource {
    std::string Path;
    SourceParagraph Title;
    std::vector<SourceParagraph> Paragraphs;
};

// Reads and converts one article file. Gives false with *error = "PATH:LINE:COLUMN: message".
bool ReadArticleSource(const std::string& path, ArticleSource* article, std::string* error);
bool ParseArticleSource(const std::string& path, const std::string& contents,
                        ArticleSource* article, std::string* error);

// The article files an index file names, as paths beside it. Entry n must be article n's file
// (NN.txt), since record n of the index opens article n.
bool ReadIndexSource(const std::string& path, std::vector<std::string>* articles,
                     std::string* error);

// The number word of paragraph n (1..16) in ReaderCode, reading order: letters then '.'.
Codes NumberWord(int n);

// Appends one text record of an article document: Attributes, Indent, the text (reversed into
// stored order when the record is right-to-left) and its zero byte. Every line of a paragraph but
// its last is laid out without BlankRowBit, and the reader takes a line whose Attributes are
// then 0 as the end of the article; so a record of StyleKey 0 with no bit but that one (0x80),
// or none at all, is written with StyleKey 1 instead, which selects the same font and colour.
void AppendTextRecord(Codes* document, std::uint8_t attributes, std::uint8_t indent,
                      const Codes& reading);

// The decoded documents: records in stored order and their end bytes.
Codes BuildArticleDocument(const ArticleSource& article);
Codes BuildIndexDocument(const std::vector<ArticleSource>& articles);

// Resource bytes: payload length, the two numbers, packed and unpacked lengths, the stream and
// four zero bytes. Gives false when the document is empty or longer than 65535 bytes, or the
// packed stream would not fit its 16-bit field.
bool BuildResource(const Codes& document, int first, int second, Codes* resource,
                   std::string* error);

// The article number a file name like "07.txt" gives, or 0.
int ArticleNumberFromPath(const std::string& path);
