// The row blend of glyph coverage: the wide path must give every pixel BlendedPixel gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/gdi/internal/text_render.h"
#include "platform/surface.h"

namespace {

std::vector<std::uint32_t> Expected(std::vector<std::uint32_t> dst,
                                    const std::vector<std::uint8_t>& coverage,
                                    std::uint32_t color) {
    for (std::size_t i = 0; i < dst.size(); ++i) {
        if (coverage[i] == 255) {
            dst[i] = color;
        } else if (coverage[i] != 0) {
            dst[i] = BlendedPixel(dst[i], color, coverage[i]);
        }
    }
    return dst;
}

// Every coverage value against random backgrounds and colours, at row lengths around the
// four-pixel step (so the narrower tail runs too), with groups all clear and all covered; a
// background with bits in the unused top byte keeps them where nothing covers it.
TEST(BlendCoverageRowTest, MatchesThePixelBlendExactly) {
    std::mt19937 rng(7);
    for (int round = 0; round < 400; ++round) {
        const int n = static_cast<int>(rng() % 23);
        std::vector<std::uint32_t> dst(static_cast<std::size_t>(n));
        std::vector<std::uint8_t> coverage(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            dst[i] = round % 50 == 0 ? rng() : rng() & 0x00FFFFFF;
            const unsigned pick = rng() % 4;
            coverage[i] = pick == 0 ? 0 : pick == 1 ? 255 : static_cast<std::uint8_t>(rng());
        }
        if (n >= 8 && round % 3 == 0) {
            for (int i = 0; i < 4; ++i) coverage[i] = 0;
            for (int i = 4; i < 8; ++i) coverage[i] = 255;
        }
        const std::uint32_t color = rng() & 0x00FFFFFF;
        const std::vector<std::uint32_t> want = Expected(dst, coverage, color);
        std::vector<std::uint32_t> wide = dst;
        std::vector<std::uint32_t> plain = dst;
        BlendCoverageRow(wide.data(), coverage.data(), n, color);
        BlendCoverageRowPlain(plain.data(), coverage.data(), n, color);
        ASSERT_EQ(wide, want) << "round " << round;
        ASSERT_EQ(plain, want) << "round " << round;
    }
    std::vector<std::uint32_t> dst(256);
    std::vector<std::uint8_t> coverage(256);
    for (int a = 0; a < 256; ++a) {
        dst[a] = 0x00123456u * static_cast<std::uint32_t>(a + 1) & 0x00FFFFFF;
        coverage[a] = static_cast<std::uint8_t>(a);
    }
    const std::vector<std::uint32_t> want = Expected(dst, coverage, 0x00FF8001);
    BlendCoverageRow(dst.data(), coverage.data(), 256, 0x00FF8001);
    EXPECT_EQ(dst, want);
}

// The wide path's rounding against the pixel blend for every colour channel, background channel
// and coverage: each row holds every background value once, in all three channels.
TEST(BlendCoverageRowTest, EveryChannelValueAndCoverage) {
    std::vector<std::uint32_t> ground(256);
    for (std::uint32_t d = 0; d < 256; ++d) ground[d] = d * 0x00010101u;
    std::vector<std::uint32_t> row(256);
    int wrong = 0;
    for (std::uint32_t c = 0; c < 256; ++c) {
        const std::uint32_t color = c * 0x00010101u;
        for (int a = 1; a < 255; ++a) {
            const std::vector<std::uint8_t> coverage(256, static_cast<std::uint8_t>(a));
            row = ground;
            BlendCoverageRow(row.data(), coverage.data(), 256, color);
            for (int d = 0; d < 256; ++d) {
                wrong += row[d] != BlendedPixel(ground[d], color, static_cast<unsigned>(a));
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
