// ReaderCode: the program's own 8-bit text code. Every stored or searched text (articles, index
// entries, the bookmark group title, the search pattern) is a run of these bytes.
// Layout of the code space, and the named codes the reader and the content tool refer to.
#pragma once

#include <cstdint>

using ReaderCode = std::uint8_t;

// Code space:
//   0          end of a run
//   1..15      unused in text, shown as themselves
//   16..19     PairCode: qamats or sheva with final kaf (point first, as stored)
//   20         resh with dagesh
//   21..31     PointCode: vowel points, drawn over the letter that follows in stored order
//   32..64     ASCII space, punctuation, digits, '@'
//   65..88     letter forms with dagesh, shin/sin dot, mapiq or holam
//   89, 90     PairCode: holam with lamed (with and without dagesh)
//   91..96     ASCII '[' to '`'
//   97..123    the 27 letters alef..tav, finals included, in Unicode order
//   124..255   unused in text, shown as themselves
enum : ReaderCode {
    RcEnd = 0,

    RcQamatsFinalKaf = 16,
    RcQamatsFinalKafDagesh = 17,
    RcShevaFinalKaf = 18,
    RcShevaFinalKafDagesh = 19,
    RcReshDagesh = 20,

    RcHiriq = 21,
    RcQamats = 22,
    RcPatah = 23,
    RcTsere = 24,
    RcSegol = 25,
    RcQubuts = 26,
    RcSheva = 27,
    RcHatafQamats = 28,
    RcHatafPatah = 29,
    RcHatafSegol = 30,
    RcHolam = 31,

    RcSpace = 32,
    RcHyphen = 45,

    RcShinShinDot = 65,
    RcShinSinDot = 66,
    RcShinDageshShinDot = 67,
    RcShinDageshSinDot = 68,
    RcBetDagesh = 69,
    RcGimelDagesh = 70,
    RcDaletDagesh = 71,
    RcHeMapiq = 72,
    RcVavDagesh = 73,
    RcZayinDagesh = 74,
    RcTetDagesh = 75,
    RcYodDagesh = 76,
    RcFinalKafDagesh = 77,
    RcKafDagesh = 78,
    RcLamedDagesh = 79,
    RcMemDagesh = 80,
    RcNunDagesh = 81,
    RcSamekhDagesh = 82,
    RcPeDagesh = 83,
    RcTsadiDagesh = 84,
    RcQofDagesh = 85,
    RcShinDagesh = 86,
    RcTavDagesh = 87,
    RcVavHolam = 88,
    RcHolamLamedDagesh = 89,
    RcHolamLamed = 90,

    RcAlef = 97,
    RcBet = 98,
    RcGimel = 99,
    RcDalet = 100,
    RcHe = 101,
    RcVav = 102,
    RcZayin = 103,
    RcHet = 104,
    RcTet = 105,
    RcYod = 106,
    RcFinalKaf = 107,
    RcKaf = 108,
    RcLamed = 109,
    RcFinalMem = 110,
    RcMem = 111,
    RcFinalNun = 112,
    RcNun = 113,
    RcSamekh = 114,
    RcAyin = 115,
    RcFinalPe = 116,
    RcPe = 117,
    RcFinalTsadi = 118,
    RcTsadi = 119,
    RcQof = 120,
    RcResh = 121,
    RcShin = 122,
    RcTav = 123,
};

// The mapping tables cover exactly these codes; others are shown as their own value.
constexpr int kFirstTableCode = 16;
constexpr int kLastTableCode = 123;
constexpr int kTableCodeCount = kLastTableCode - kFirstTableCode + 1;

constexpr bool IsPointCode(int c) {
    return c >= RcHiriq && c <= RcHolam;
}
constexpr bool IsPairCode(int c) {
    return (c >= RcQamatsFinalKaf && c <= RcShevaFinalKafDagesh) || c == RcHolamLamedDagesh ||
           c == RcHolamLamed;
}
constexpr bool IsPlainLetterCode(int c) {
    return c >= RcAlef && c <= RcTav;
}
constexpr bool IsTableCode(int c) {
    return c >= kFirstTableCode && c <= kLastTableCode;
}
