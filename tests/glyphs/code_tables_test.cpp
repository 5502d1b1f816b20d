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
        if (!IsPointCode(c)) EXPECT_NE(F(c), 0) << c;
    }
}

}  // namespace
