// The stored articles: finding resource 1000 + n and decompressing it into a new buffer.
// Resource bytes (all numbers unsigned 16-bit big-endian):
//   0  payload length (resource size - 6)     6  packed length     8  unpacked length
//   2, 4  two numbers the loader does not read 10  the stream, then four bytes not read
// A decoded buffer holds the decoded bytes, then a zero byte as the end mark, then more zero
// bytes: kDecodedTailBytes in all, so that a reader walking records of either document format by
// their zero bytes ends inside the buffer even on a damaged document. It belongs to the caller,
// who frees it with free().
#pragma once

#include "resources/ids.h"

// Failure codes written through the optional error out-parameter.
enum : int {
    LoadNoResource = 1,   // no RT_RCDATA resource with that id
    LoadNoMemory = 2,     // empty or unloadable resource, or no memory for the output
    LoadBadHeader = 3,    // payload length below 5 or packed length 0
    LoadEmptyOutput = 4,  // unpacked length 0
    LoadShortStream = 5,  // the stream ended before the output was full (a message box is shown)
};

constexpr int kArticleResourceBase = IDR_ARTICLE_BASE;
constexpr int kIndexArticleNumber = INDEX_ARTICLE_NUMBER;  // LoadArticle's number for the index
constexpr int kIndexResourceId = IDR_SECTION_INDEX;
constexpr int kArticleCount = ARTICLE_COUNT;
constexpr int kResourcePrefixBytes = 6;  // payload length and the two numbers
constexpr int kPayloadHeaderBytes = 4;   // packed and unpacked lengths
constexpr int kResourceTrailerBytes = 4;
constexpr int kDecodedTailBytes = 8;
constexpr char16_t kShortStreamMessage[] = u"UnCompress() buffer error!";

// Gives article n (1..18; 31767 for the index) decoded, or null with *error set. n < 1 gives
// null and leaves *error alone. The id is 1000 + n cut to 16 bits. error may be null.
unsigned char* LoadArticle(int n, int* error);

// payload points at the resource's byte 6 and holds length bytes.
unsigned char* UnpackResource(const unsigned char* payload, int length, int* error);

// Decodes packed stream bytes into a new buffer of unpacked + kDecodedTailBytes bytes. Reads
// only inside the stream and writes only inside the buffer, whatever the stream holds; bytes
// left over once the output is full are ignored, and a stream that decodes to more is cut there.
// A stream that runs out first (or breaks the format) shows "UnCompress() buffer error!" and
// gives code 5.
unsigned char* Decompress(const unsigned char* stream, int packed, int unpacked, int* error);
