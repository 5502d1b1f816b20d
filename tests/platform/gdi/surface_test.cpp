// Surface storage: a surface made much smaller gives its memory back; every size starts white.
#include "platform/surface.h"

#include <gtest/gtest.h>

TEST(SurfaceTest, ShrinkingGivesMemoryBackAndGrowingStartsWhite) {
    Surface s;
    s.Resize(2000, 2000);
    s.pixels[5] = 0;
    s.Resize(1990, 2000);  // a small change keeps the storage
    EXPECT_GE(s.pixels.capacity(), 2000u * 2000u);
    s.Resize(100, 100);
    EXPECT_LT(s.pixels.capacity(), 2000u * 2000u / 2);
    EXPECT_EQ(s.pixels.size(), 100u * 100u);
    s.Resize(300, 200);
    ASSERT_EQ(s.pixels.size(), 300u * 200u);
    for (std::uint32_t p : s.pixels) ASSERT_EQ(p, 0x00FFFFFFu);
    s.Resize(-5, 10);
    EXPECT_EQ(s.width, 0);
    EXPECT_TRUE(s.pixels.empty());
}
