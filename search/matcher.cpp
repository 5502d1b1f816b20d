// The wildcard matcher. Hot path: the candidate loop, one table lookup per text byte (the bytes
// that can end a match are listed once per search); each "*" adds one level of recursion (at most
// 33) and a prefix found nowhere ends the whole search at once, so a pattern of many "*" costs one
// prefix search per level.
#include "search/matcher.h"

#include <array>
#include <cstddef>
#include <cstdlib>

#include "glyphs/code_tables.h"
#include "glyphs/reader_code.h"
#include "state/alloc_or_abort.h"
#include "state/app_state.h"

namespace {

constexpr int kOutsideTables = 0x100;

// FoldCode for every byte, made once: FoldTable is constant data, ready before this runs.
std::array<std::int16_t, 256> BuildFolds() {
    std::array<std::int16_t, 256> folds{};
    for (int c = 1; c < 256; ++c) {
        folds[c] = static_cast<std::int16_t>(IsTableCode(c) ? FoldTable[c - kFirstTableCode]
                                                            : kOutsideTables | c);
    }
    return folds;
}

const std::array<std::int16_t, 256> gFolds = BuildFolds();

inline int Fold(std::uint8_t c) {
    return gFolds[c];
}

// A "*" or a point at either end of a pattern adds nothing to what it finds: the part between
// them, as first and count. anyRun tells whether a "*" was left off.
void TrimPattern(const std::uint8_t* pattern, int length, int* first, int* count, bool* anyRun) {
    int lo = 0;
    int hi = length;
    *anyRun = false;
    while (lo < hi && (Fold(pattern[lo]) == 0 || Fold(pattern[lo]) == kAnyRunCode)) {
        if (Fold(pattern[lo]) == kAnyRunCode) *anyRun = true;
        ++lo;
    }
    while (hi > lo && (Fold(pattern[hi - 1]) == 0 || Fold(pattern[hi - 1]) == kAnyRunCode)) {
        if (Fold(pattern[hi - 1]) == kAnyRunCode) *anyRun = true;
        --hi;
    }
    *first = lo;
    *count = hi - lo;
}

const std::uint8_t kAnyOnePattern[] = {kAnyOneCode};

}  // namespace

int FoldCode(std::uint8_t code) {
    return Fold(code);
}

RecordSpan* SplitRecords(const std::uint8_t* document) {
    RecordSpan* first = nullptr;
    RecordSpan** link = &first;
    const std::uint8_t* p = document;
    while (*p != 0) {
        const std::uint8_t* z = p + 2;
        while (*z != 0) ++z;
        auto* span = static_cast<RecordSpan*>(AllocOrAbort(sizeof(RecordSpan)));
        if (!span) {
            FreeRecordSpans(first);
            return nullptr;
        }
        span->Next = nullptr;
        span->Start = p;
        span->End = z;
        *link = span;
        link = &span->Next;
        p = z + 1;
    }
    return first;
}

void FreeRecordSpans(RecordSpan* first) {
    while (first) {
        RecordSpan* next = first->Next;
        std::free(first);
        first = next;
    }
}

namespace {

// The part of pattern that searches (see TrimPattern), as p and m; false when nothing does.
bool SearchingPart(const std::uint8_t* pattern, int patternLength, const std::uint8_t** p, int* m) {
    int first = 0;
    bool anyRun = false;
    TrimPattern(pattern, patternLength, &first, m, &anyRun);
    *p = pattern + first;
    if (*m == 0) {
        if (!anyRun) return false;  // only points: nothing to look for
        *p = kAnyOnePattern;
        *m = 1;
    }
    return true;
}

// Which bytes can end a match whose pattern ends in key: a non-point for "?", else the codes
// that fold to key.
struct Candidates {
    bool Is[256];
};

void MakeCandidates(int key, Candidates* c) {
    for (int b = 0; b < 256; ++b) {
        const int f = Fold(static_cast<std::uint8_t>(b));
        c->Is[b] = f != 0 && (key == kAnyOneCode || f == key);
    }
}

// MatchBackward's work once the pattern is trimmed: p[0 .. m - 1], m >= 1. A search runs one
// pattern over many records and makes the candidate bytes of its last byte once; a prefix
// search (one per "*") compares folds instead (candidates null).
const std::uint8_t* MatchTrimmed(const std::uint8_t* begin, const std::uint8_t* p, int m,
                                 std::ptrdiff_t top, const Candidates* candidates, int* length) {
    const int key = Fold(p[m - 1]);
    for (std::ptrdiff_t q = top; q >= 0; --q) {
        if (candidates) {
            if (!candidates->Is[begin[q]]) continue;
        } else {
            const int f = Fold(begin[q]);
            if (f == 0 || (key != kAnyOneCode && f != key)) continue;
        }
        int j = m - 2;
        std::ptrdiff_t i = q - 1;
        bool failed = false;
        while (j >= 0 && i >= 0) {
            const int t = Fold(begin[i]);
            if (t == 0) {  // a point of the text never takes part
                --i;
                continue;
            }
            const int pc = Fold(p[j]);
            if (pc == 0) {  // nor one of the pattern
                --j;
                continue;
            }
            if (pc == kAnyRunCode) {
                // The shortest run: the prefix's own highest match at or below text[i]. When
                // there is none, no lower candidate can have one either.
                int sublength = 0;
                const std::uint8_t* prefix = nullptr;
                int prefixLength = 0;
                if (!SearchingPart(p, j, &prefix, &prefixLength)) return nullptr;
                const std::uint8_t* r =
                    MatchTrimmed(begin, prefix, prefixLength, i, nullptr, &sublength);
                if (!r) return nullptr;
                if (length) *length = static_cast<int>(q - (r - begin)) + sublength;
                return begin + q;
            }
            if (pc != kAnyOneCode && pc != t) {
                failed = true;
                break;
            }
            --j;
            --i;
        }
        if (failed || j >= 0) continue;
        // The points standing below the first matched letter are that letter's: they join.
        std::ptrdiff_t k = i;
        while (k >= 0 && Fold(begin[k]) == 0) --k;
        if (length) *length = static_cast<int>(q - k);
        return begin + q;
    }
    return nullptr;
}

}  // namespace

const std::uint8_t* MatchBackward(const std::uint8_t* begin, const std::uint8_t* pattern,
                                  int patternLength, const std::uint8_t* position, int* length) {
    if (!begin || !pattern || !position || position < begin) return nullptr;
    const std::uint8_t* p = nullptr;
    int m = 0;
    if (!SearchingPart(pattern, patternLength, &p, &m)) return nullptr;
    // Indices from begin: the text is begin[0 .. top], and nothing below begin is touched.
    return MatchTrimmed(begin, p, m, position - begin, nullptr, length);
}

std::uint16_t FindInDocument(const std::uint8_t* document, std::uint16_t startOffset, int* length) {
    if (!document) return 0;
    int patternLength = 0;
    while (patternLength < kSearchPatternMax && gApp.SearchString[patternLength] != 0) {
        ++patternLength;
    }
    const std::uint8_t* p = nullptr;
    int m = 0;
    if (!SearchingPart(gApp.SearchString, patternLength, &p, &m)) return 0;
    Candidates candidates;
    MakeCandidates(Fold(p[m - 1]), &candidates);
    RecordSpan* spans = SplitRecords(document);
    const std::uint8_t* found = nullptr;
    int foundLength = 0;
    // Offsets, not pointers, for the start: it may lie far beyond the document.
    for (const RecordSpan* s = spans; s && !found; s = s->Next) {
        const std::ptrdiff_t start = s->Start - document;
        const std::ptrdiff_t end = s->End - document;
        if (end < startOffset) continue;
        const std::uint8_t* text = s->Start + 2;
        const std::uint8_t* from = startOffset < start + 2 ? s->End - 1 : document + startOffset;
        if (from < text) continue;  // an empty text
        found = MatchTrimmed(text, p, m, from - text, &candidates, &foundLength);
    }
    FreeRecordSpans(spans);
    if (!found) return 0;
    if (length) *length = foundLength;
    return static_cast<std::uint16_t>(found - document);
}
