// Consistency of the three code-base tables with each other: a PairCode shows its point as the
// point's own code does, ASCII shows as itself, letters follow the base arithmetic the font
// dialog and the search rely on.
#include <gtest/gtest.h>

#include "glyphs/code_tables.h"

namespace {

const UnicodePair& U(int c) { return UnicodePairs[c - kFirstTableCode]; }
const BytePair& B(int c) { return BytePairs[c - kFirstTableCode]; }
int F(int c) { return FoldTable[c - kFirstTableCode]; }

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

// The codes whose entries follow no arithmetic: the pairs, resh with dagesh, the points and the
// letter forms. Each row is the font families' own positions, so a slip in one shows here.
TEST(CodeTablesTest, IrregularEntriesAreTheFontPositions) {
    const struct {
        int code;
        char16_t unicodeFirst, unicodeSecond;
        int byteFirst, byteSecond, fold;
    } cases[] = {
        {16, 0x05B8, 0x05DA, 0xC8, 0xEA, 0xEA},
        {17, 0x05B8, 0xFB3A, 0xC8, 0xA7, 0xEA},
        {18, 0x05B0, 0x05DA, 0xC0, 0xEA, 0xEA},
        {19, 0x05B0, 0xFB3A, 0xC0, 0xA7, 0xEA},
        {20, 0xFB48, 0x0000, 0xB2, 0x00, 0xF8},
        {21, 0x05B4, 0x0000, 0xC4, 0x00, 0x00},
        {22, 0x05B8, 0x0000, 0xC8, 0x00, 0x00},
        {23, 0x05B7, 0x0000, 0xC7, 0x00, 0x00},
        {24, 0x05B5, 0x0000, 0xC5, 0x00, 0x00},
        {25, 0x05B6, 0x0000, 0xC6, 0x00, 0x00},
        {26, 0x05BB, 0x0000, 0xCB, 0x00, 0x00},
        {27, 0x05B0, 0x0000, 0xC0, 0x00, 0x00},
        {28, 0x05B3, 0x0000, 0xC3, 0x00, 0x00},
        {29, 0x05B2, 0x0000, 0xC2, 0x00, 0x00},
        {30, 0x05B1, 0x0000, 0xC1, 0x00, 0x00},
        {31, 0x05B9, 0x0000, 0xC9, 0x00, 0x00},
        {65, 0xFB2A, 0x0000, 0xB6, 0x00, 0xF9},
        {66, 0xFB2B, 0x0000, 0xB7, 0x00, 0xF9},
        {67, 0xFB2C, 0x0000, 0xB8, 0x00, 0xF9},
        {68, 0xFB2D, 0x0000, 0xB9, 0x00, 0xF9},
        {69, 0xFB31, 0x0000, 0xA0, 0x00, 0xE1},
        {70, 0xFB32, 0x0000, 0xA1, 0x00, 0xE2},
        {71, 0xFB33, 0x0000, 0xA2, 0x00, 0xE3},
        {72, 0xFB34, 0x0000, 0xA3, 0x00, 0xE4},
        {73, 0xFB35, 0x0000, 0xA4, 0x00, 0xE5},
        {74, 0xFB36, 0x0000, 0xA5, 0x00, 0xE6},
        {75, 0xFB38, 0x0000, 0xA6, 0x00, 0xE8},
        {76, 0xFB39, 0x0000, 0xA7, 0x00, 0xE9},
        {77, 0xFB3A, 0x0000, 0xA8, 0x00, 0xEA},
        {78, 0xFB3B, 0x0000, 0xA9, 0x00, 0xEB},
        {79, 0xFB3C, 0x0000, 0xAA, 0x00, 0xEC},
        {80, 0xFB3E, 0x0000, 0xAB, 0x00, 0xEE},
        {81, 0xFB40, 0x0000, 0xAC, 0x00, 0xF0},
        {82, 0xFB41, 0x0000, 0xAD, 0x00, 0xF1},
        {83, 0xFB44, 0x0000, 0xAF, 0x00, 0xF4},
        {84, 0xFB46, 0x0000, 0xB0, 0x00, 0xF6},
        {85, 0xFB47, 0x0000, 0xB1, 0x00, 0xF7},
        {86, 0xFB49, 0x0000, 0xB3, 0x00, 0xF9},
        {87, 0xFB4A, 0x0000, 0xB4, 0x00, 0xFA},
        {88, 0xFB4B, 0x0000, 0xB5, 0x00, 0xE5},
        {89, 0x05B9, 0xFB3C, 0xC9, 0xA9, 0xEC},
        {90, 0x05B9, 0x05DC, 0xC9, 0xEC, 0xEC},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(U(c.code).First, c.unicodeFirst) << c.code;
        EXPECT_EQ(U(c.code).Second, c.unicodeSecond) << c.code;
        EXPECT_EQ(B(c.code).First, c.byteFirst) << c.code;
        EXPECT_EQ(B(c.code).Second, c.byteSecond) << c.code;
        EXPECT_EQ(F(c.code), c.fold) << c.code;
    }
}

}  // namespace
