// The three code-base tables: consistent with each other (a PairCode shows its point as the
// point's own code does, ASCII shows as itself, letters follow the base arithmetic the font
// dialog and the search rely on), and every entry checked against sources outside the program:
// Unicode's names and decompositions (ICU) and the C library's code pages 1255 and 862.
#include "glyphs/code_tables.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace {

const UnicodePair& U(int c) {
    return UnicodePairs[c - kFirstTableCode];
}
const BytePair& B(int c) {
    return BytePairs[c - kFirstTableCode];
}
int F(int c) {
    return FoldTable[c - kFirstTableCode];
}

TEST(CodeTablesTest, PairCodesShowTheirPointFirst) {
    const struct {
        int pair, point, letter;  // the letter whose fold the pair shares
    } cases[] = {
        {RcQamatsFinalKaf, RcQamats, RcFinalKaf},
        {RcQamatsFinalKafDagesh, RcQamats, RcFinalKafDagesh},
        {RcShevaFinalKaf, RcSheva, RcFinalKaf},
        {RcShevaFinalKafDagesh, RcSheva, RcFinalKafDagesh},
        {RcHolamLamedDagesh, RcHolam, RcLamedDagesh},
        {RcHolamLamed, RcHolam, RcLamed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(U(c.pair).First, U(c.point).First) << c.pair;
        EXPECT_EQ(U(c.pair).Second, U(c.letter).First) << c.pair;
        EXPECT_EQ(B(c.pair).First, B(c.point).First) << c.pair;
        EXPECT_NE(B(c.pair).Second, 0) << c.pair;
        EXPECT_EQ(F(c.pair), F(c.letter)) << c.pair;
    }
}

TEST(CodeTablesTest, SingleCodesHaveOneUnit) {
    for (int c = kFirstTableCode; c <= kLastTableCode; ++c) {
        if (IsPairCode(c)) continue;
        EXPECT_EQ(U(c).Second, 0) << c;
        EXPECT_EQ(B(c).Second, 0) << c;
    }
}

TEST(CodeTablesTest, AsciiAndLetters) {
    for (int c = 32; c <= 96; ++c) {
        if (c >= 65 && c <= 90) continue;
        EXPECT_EQ(U(c).First, c);
        EXPECT_EQ(B(c).First, c);
        EXPECT_EQ(F(c), c);
    }
    for (int c = RcAlef; c <= RcTav; ++c) {
        EXPECT_EQ(U(c).First, kCodeBaseUnicode + (c - RcAlef));
        EXPECT_EQ(B(c).First, kCodeBaseBytePairs + (c - RcAlef));
        EXPECT_EQ(F(c), kCodeBaseFold + (c - RcAlef));
    }
}

TEST(CodeTablesTest, PointsVanishInTheFold) {
    for (int c = RcHiriq; c <= RcHolam; ++c) {
        EXPECT_EQ(F(c), 0) << c;
        EXPECT_GE(U(c).First, 0x05B0) << c;
        EXPECT_LE(U(c).First, 0x05BB) << c;
        EXPECT_EQ(B(c).First, U(c).First - 0x05B0 + 0xC0) << c;  // code page 1255 positions
    }
    for (int c = kFirstTableCode; c <= kLastTableCode; ++c) {
        if (!IsPointCode(c)) {
            EXPECT_NE(F(c), 0) << c;
        }
    }
}

// What each code stands for, in Unicode's own character names: a point, a letter with the
// marks it carries, or a point followed by such a letter (a PairCode). The tables are checked
// against these meanings, not against a copy of themselves.
const std::string kDagesh = "POINT DAGESH OR MAPIQ";

struct Meaning {
    int code;
    std::string point;   // "POINT ...", or empty
    std::string letter;  // "LETTER ...", or empty for a point alone
    std::vector<std::string> marks;
};

std::vector<Meaning> Meanings() {
    std::vector<Meaning> m = {
        {RcQamatsFinalKaf, "POINT QAMATS", "LETTER FINAL KAF", {}},
        {RcQamatsFinalKafDagesh, "POINT QAMATS", "LETTER FINAL KAF", {kDagesh}},
        {RcShevaFinalKaf, "POINT SHEVA", "LETTER FINAL KAF", {}},
        {RcShevaFinalKafDagesh, "POINT SHEVA", "LETTER FINAL KAF", {kDagesh}},
        {RcReshDagesh, "", "LETTER RESH", {kDagesh}},
        {RcHiriq, "POINT HIRIQ", "", {}},
        {RcQamats, "POINT QAMATS", "", {}},
        {RcPatah, "POINT PATAH", "", {}},
        {RcTsere, "POINT TSERE", "", {}},
        {RcSegol, "POINT SEGOL", "", {}},
        {RcQubuts, "POINT QUBUTS", "", {}},
        {RcSheva, "POINT SHEVA", "", {}},
        {RcHatafQamats, "POINT HATAF QAMATS", "", {}},
        {RcHatafPatah, "POINT HATAF PATAH", "", {}},
        {RcHatafSegol, "POINT HATAF SEGOL", "", {}},
        {RcHolam, "POINT HOLAM", "", {}},
        {RcShinShinDot, "", "LETTER SHIN", {"POINT SHIN DOT"}},
        {RcShinSinDot, "", "LETTER SHIN", {"POINT SIN DOT"}},
        {RcShinDageshShinDot, "", "LETTER SHIN", {kDagesh, "POINT SHIN DOT"}},
        {RcShinDageshSinDot, "", "LETTER SHIN", {kDagesh, "POINT SIN DOT"}},
        {RcBetDagesh, "", "LETTER BET", {kDagesh}},
        {RcGimelDagesh, "", "LETTER GIMEL", {kDagesh}},
        {RcDaletDagesh, "", "LETTER DALET", {kDagesh}},
        {RcHeMapiq, "", "LETTER HE", {kDagesh}},
        {RcVavDagesh, "", "LETTER VAV", {kDagesh}},
        {RcZayinDagesh, "", "LETTER ZAYIN", {kDagesh}},
        {RcTetDagesh, "", "LETTER TET", {kDagesh}},
        {RcYodDagesh, "", "LETTER YOD", {kDagesh}},
        {RcFinalKafDagesh, "", "LETTER FINAL KAF", {kDagesh}},
        {RcKafDagesh, "", "LETTER KAF", {kDagesh}},
        {RcLamedDagesh, "", "LETTER LAMED", {kDagesh}},
        {RcMemDagesh, "", "LETTER MEM", {kDagesh}},
        {RcNunDagesh, "", "LETTER NUN", {kDagesh}},
        {RcSamekhDagesh, "", "LETTER SAMEKH", {kDagesh}},
        {RcPeDagesh, "", "LETTER PE", {kDagesh}},
        {RcTsadiDagesh, "", "LETTER TSADI", {kDagesh}},
        {RcQofDagesh, "", "LETTER QOF", {kDagesh}},
        {RcShinDagesh, "", "LETTER SHIN", {kDagesh}},
        {RcTavDagesh, "", "LETTER TAV", {kDagesh}},
        {RcVavHolam, "", "LETTER VAV", {"POINT HOLAM"}},
        {RcHolamLamedDagesh, "POINT HOLAM", "LETTER LAMED", {kDagesh}},
        {RcHolamLamed, "POINT HOLAM", "LETTER LAMED", {}},
    };
    const char* letters[] = {
        "ALEF",        "BET",       "GIMEL", "DALET",     "HE",   "VAV",      "ZAYIN",
        "HET",         "TET",       "YOD",   "FINAL KAF", "KAF",  "LAMED",    "FINAL MEM",
        "MEM",         "FINAL NUN", "NUN",   "SAMEKH",    "AYIN", "FINAL PE", "PE",
        "FINAL TSADI", "TSADI",     "QOF",   "RESH",      "SHIN", "TAV",
    };
    int code = RcAlef;
    for (const char* letter : letters)
        m.push_back({code++, "", std::string("LETTER ") + letter, {}});
    return m;
}

bool IsAscii(int c) {
    return (c >= 32 && c <= 64) || (c >= 91 && c <= 96);
}

char32_t Named(const std::string& hebrewName) {
    const std::string name = "HEBREW " + hebrewName;
    UErrorCode status = U_ZERO_ERROR;
    const UChar32 c = u_charFromName(U_UNICODE_CHAR_NAME, name.c_str(), &status);
    EXPECT_TRUE(U_SUCCESS(status)) << name << ": " << u_errorName(status);
    return U_SUCCESS(status) ? static_cast<char32_t>(c) : 0;
}

std::u16string Nfd(const std::u16string& text) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    UChar out[32];
    const int32_t n = unorm2_normalize(nfd, reinterpret_cast<const UChar*>(text.data()),
                                       static_cast<int32_t>(text.size()), out, 32, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return U_SUCCESS(status) ? std::u16string(reinterpret_cast<const char16_t*>(out), n)
                             : std::u16string();
}

// The character of the Alphabetic Presentation Forms block whose canonical decomposition is the
// letter with its marks. Normalisation never composes into this block, so it is searched.
char32_t PresentationForm(char32_t letter, const std::vector<std::string>& marks) {
    std::u16string decomposed{static_cast<char16_t>(letter)};
    for (const std::string& mark : marks) decomposed += static_cast<char16_t>(Named(mark));
    decomposed = Nfd(decomposed);
    for (char32_t c = 0xFB1D; c <= 0xFB4F; ++c) {
        if (Nfd(std::u16string{static_cast<char16_t>(c)}) == decomposed) return c;
    }
    ADD_FAILURE() << "no presentation form for U+" << std::hex << int(letter);
    return 0;
}

// The one byte a code page gives one character, through the C library's converter; -1 when the
// page has no single byte for it.
int CodePageByte(const char* page, char32_t c) {
    iconv_t cd =
        iconv_open(page, std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "the C library has no converter for " << page;
        return -1;
    }
    char in[4];
    std::memcpy(in, &c, 4);
    char out[8];
    char* inp = in;
    char* outp = out;
    size_t inLeft = 4;
    size_t outLeft = sizeof out;
    const bool ok = iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1) &&
                    iconv(cd, nullptr, nullptr, &outp, &outLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    if (!ok || outp - out != 1) return -1;
    return static_cast<unsigned char>(out[0]);
}

int Cp1255(char32_t c) {
    return CodePageByte("CP1255", c);
}
int Cp862(char32_t c) {
    return CodePageByte("CP862", c);
}

// The byte-pair fonts keep their precomposed letters in one run from 0xA0: the assigned
// characters U+FB31 to U+FB4B in block order, then the four shin forms U+FB2A to U+FB2D.
int FamilyFormByte(char32_t form) {
    int position = 0xA0;
    auto place = [&](char32_t first, char32_t last) -> bool {
        for (char32_t c = first; c <= last; ++c) {
            if (u_charType(static_cast<UChar32>(c)) == U_UNASSIGNED) continue;
            if (c == form) return true;
            ++position;
        }
        return false;
    };
    if (place(0xFB31, 0xFB4B) || place(0xFB2A, 0xFB2D)) return position;
    ADD_FAILURE() << "U+" << std::hex << int(form) << " is not among the family's forms";
    return -1;
}

// What the letter of a meaning shows as in code base 1488: the bare letter or its precomposed
// form.
char32_t LetterUnit(const Meaning& m) {
    const char32_t letter = Named(m.letter);
    return m.marks.empty() ? letter : PresentationForm(letter, m.marks);
}

// Every code but ASCII has one meaning, and the code classes agree with it.
TEST(CodeTablesTest, MeaningsCoverEveryCodeOnce) {
    std::vector<int> seen(kTableCodeCount, 0);
    for (const Meaning& m : Meanings()) {
        ++seen[m.code - kFirstTableCode];
        EXPECT_EQ(IsPointCode(m.code), m.letter.empty()) << m.code;
        EXPECT_EQ(IsPairCode(m.code), !m.point.empty() && !m.letter.empty()) << m.code;
        EXPECT_EQ(IsPlainLetterCode(m.code), m.point.empty() && m.code >= RcAlef) << m.code;
    }
    for (int c = kFirstTableCode; c <= kLastTableCode; ++c) {
        EXPECT_EQ(seen[c - kFirstTableCode], IsAscii(c) ? 0 : 1) << c;
    }
}

// Base 1488 shows the code's own characters: the point, then the letter or the presentation
// form that decomposes into the letter and its marks.
TEST(CodeTablesTest, UnicodeEntriesAreTheCodesLettersAndMarks) {
    for (const Meaning& m : Meanings()) {
        SCOPED_TRACE(m.code);
        const UnicodePair& u = U(m.code);
        if (m.letter.empty()) {
            EXPECT_EQ(u.First, Named(m.point));
            EXPECT_EQ(u.Second, 0);
        } else if (!m.point.empty()) {
            EXPECT_EQ(u.First, Named(m.point));
            EXPECT_EQ(u.Second, LetterUnit(m));
        } else {
            EXPECT_EQ(u.First, LetterUnit(m));
            EXPECT_EQ(u.Second, 0);
        }
    }
    for (int c = kFirstTableCode; c <= kLastTableCode; ++c) {
        if (IsAscii(c)) {
            EXPECT_EQ(U(c).First, c);
        }
    }
}

// Base 128: points at their code page 1255 positions, letters at their code page 862 ones,
// precomposed letters in the family's run from 0xA0. A PairCode's bare letter sits at its code
// page 1255 position; its two dagesh forms are slots of the family's own that no code page or
// block order gives.
TEST(CodeTablesTest, ByteEntriesAreCodePagePositionsOrTheFamilysForms) {
    const struct {
        int code;
        int second;
    } pairForms[] = {
        {RcQamatsFinalKafDagesh, 0xA7}, {RcShevaFinalKafDagesh, 0xA7}, {RcHolamLamedDagesh, 0xA9}};
    for (const Meaning& m : Meanings()) {
        SCOPED_TRACE(m.code);
        const BytePair& b = B(m.code);
        if (m.letter.empty()) {
            EXPECT_EQ(b.First, Cp1255(Named(m.point)));
            EXPECT_EQ(b.Second, 0);
            continue;
        }
        const char32_t letter = Named(m.letter);
        if (!m.point.empty()) {
            EXPECT_EQ(b.First, Cp1255(Named(m.point)));
            int second = Cp1255(letter);
            for (const auto& f : pairForms) {
                if (f.code == m.code) second = f.second;
            }
            EXPECT_EQ(b.Second, second);
        } else {
            EXPECT_EQ(b.First, m.marks.empty() ? Cp862(letter) : FamilyFormByte(LetterUnit(m)));
            EXPECT_EQ(b.Second, 0);
        }
    }
    for (int c = kFirstTableCode; c <= kLastTableCode; ++c) {
        if (!IsAscii(c)) continue;
        EXPECT_EQ(B(c).First, Cp862(c)) << c;
        EXPECT_EQ(B(c).First, Cp1255(c)) << c;
    }
}

// Bases 224 and 97, and the search: the bare letter at its code page 1255 position, nothing for
// a point alone.
TEST(CodeTablesTest, FoldIsTheBareLetterAtItsCodePage1255Position) {
    for (const Meaning& m : Meanings()) {
        EXPECT_EQ(F(m.code), !m.letter.empty() ? Cp1255(Named(m.letter)) : 0) << m.code;
    }
    for (int c = kFirstTableCode; c <= kLastTableCode; ++c) {
        if (IsAscii(c)) {
            EXPECT_EQ(F(c), Cp1255(c)) << c;
        }
    }
}

}  // namespace
