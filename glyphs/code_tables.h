// The three code-base tables: what each ReaderCode from 16 to 123 becomes on display.
// UnicodePairs serves code base 1488, BytePairs 128, FoldTable 224 and 97 (and the search, which
// folds points away and dagesh forms and PairCodes to their plain letter with it).
#pragma once

#include <cstdint>

#include "glyphs/reader_code.h"

// A second unit of 0 means the code becomes one unit only; otherwise first is output first.
struct UnicodePair {
    char16_t First;
    char16_t Second;
};

struct BytePair {
    std::uint8_t First;
    std::uint8_t Second;
};

// Indexed by code - kFirstTableCode, for codes kFirstTableCode..kLastTableCode.
extern const UnicodePair UnicodePairs[kTableCodeCount];
extern const BytePair BytePairs[kTableCodeCount];
// 0 means the code is not shown at all (every vowel point).
extern const std::uint8_t FoldTable[kTableCodeCount];

// The code base values of FontSettings::CodeBase.
constexpr int kCodeBaseUnicode = 1488;
constexpr int kCodeBaseBytePairs = 128;
constexpr int kCodeBaseFold = 224;
constexpr int kCodeBaseEntered = 97;
