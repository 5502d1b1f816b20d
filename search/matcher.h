// The wildcard matcher: finding the search pattern in a decoded article. Text and pattern are
// ReaderCode in stored order; both are folded first (FoldCode), so points take no part and dagesh
// forms and PairCodes meet their plain letters. "?" stands for one character with its points,
// "*" for any run. Every record is walked from its last stored byte down, the reading direction
// of a right-to-left record, and the pattern from its last byte down with it.
#pragma once

#include <cstdint>

constexpr std::uint8_t kAnyOneCode = 0x3F;  // '?'
constexpr std::uint8_t kAnyRunCode = 0x2A;  // '*'
constexpr int kSearchPatternMax = 33;       // ReaderCode bytes of a pattern, without its zero

// One ParagraphRecord of the document being searched, in document order.
struct RecordSpan {
    RecordSpan* Next;           // the following record, or null
    const std::uint8_t* Start;  // the record's Attributes byte
    const std::uint8_t* End;  // the zero byte that ends its text; the text is Start + 2 .. End - 1
};

// The search's view of a code: 0 for 0 and for every point, the FoldTable entry for the other
// table codes, and for a code outside the tables (never in a stored text) a value above 255 that
// only the same code folds to.
int FoldCode(std::uint8_t code);

// One span per record up to the end record, or null for a document whose first byte is 0. The
// spans come from AllocOrAbort; when it fails the ones made so far are freed and null is given.
// The document must end in zero bytes as LoadArticle leaves it (kDecodedTailBytes).
RecordSpan* SplitRecords(const std::uint8_t* document);

// Frees the list from first on; null does nothing.
void FreeRecordSpans(RecordSpan* first);

// The highest address at or below position at which patternLength bytes of pattern match text
// that lies wholly at or above begin, or null. On a match *length (when length is not null)
// becomes the match's byte count: from the byte that took the pattern's first part, with the
// points standing below it, up to the returned byte. Pattern bytes that fold to 0 are ignored,
// and a "*" at either end of the pattern matches the empty run; a pattern of nothing but "*"
// takes one character, as "?" does. position < begin gives null.
const std::uint8_t* MatchBackward(const std::uint8_t* begin, const std::uint8_t* pattern,
                                  int patternLength, const std::uint8_t* position, int* length);

// Searches document for gApp.SearchString: first the record holding startOffset, from there down
// to its first text byte (a start on the record's zero byte takes it whole), then every later
// record whole. Gives the offset of the match's last (highest) byte and writes its length, or
// gives 0 and leaves *length alone. Start offset 0 searches the whole document; an offset past
// the last record finds nothing.
std::uint16_t FindInDocument(const std::uint8_t* document, std::uint16_t startOffset, int* length);
