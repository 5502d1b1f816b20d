// Bitmaps: the .bmp decoder at every supported depth, with and without the file header,
// bad files refused without reading past their end, and blits that copy exact pixels.
#include <sys/resource.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "tests/platform/platform_fixture.h"
#include "tests/support/sanitizers.h"

namespace {

using BitmapTest = PlatformTest;

// Stores x lowest byte first, the order .bmp fields use, so 40 becomes 28 00 00 00 in hex. The
// index is not checked, so at + 4 must not pass the end of v.
void Put32(std::vector<BYTE>& v, std::size_t at, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<BYTE>(x >> (8 * i));
}
void Put16(std::vector<BYTE>& v, std::size_t at, std::uint16_t x) {
    v[at] = static_cast<BYTE>(x);
    v[at + 1] = static_cast<BYTE>(x >> 8);
}

// A .bmp whose pixel (x, y) is colour index / value pick(x, y); palette entries are 0x00RRGGBB.
std::vector<BYTE> MakeBmp(int w, int h, int bpp, const std::vector<std::uint32_t>& palette,
                          std::uint32_t (*pick)(int, int), bool fileHeader = true,
                          bool topDown = false) {
    // Rows are padded to a multiple of 4 bytes. At 13 pixels wide, 1 bit gives (13 + 31) / 32 = 1
    // word, or 4 bytes, and 24 bits gives (312 + 31) / 32 = 10 words, or 40 bytes for 39 bytes of
    // colour.
    const std::size_t stride = ((static_cast<std::size_t>(w) * bpp + 31) / 32) * 4;
    const std::size_t head = fileHeader ? 14 : 0;
    const std::size_t pal = palette.size() * 4;
    // Pixels follow the palette directly. With the file header and two palette entries that is 14
    // + 40 + 8 = 62.
    const std::size_t off = head + 40 + pal;
    // The zero fill matters twice: the 1-bit and 4-bit cases below only OR bits in, and header
    // fields that are not written here, such as the compression field, must read as 0.
    std::vector<BYTE> v(off + stride * h, 0);
    if (fileHeader) {
        v[0] = 'B';
        v[1] = 'M';
        Put32(v, 2, static_cast<std::uint32_t>(v.size()));
        Put32(v, 10, static_cast<std::uint32_t>(off));
    }
    Put32(v, head, 40);
    Put32(v, head + 4, static_cast<std::uint32_t>(w));
    // A negative height marks the rows as stored top to bottom. The row address in the pixel loop
    // follows the same flag, and the two must agree or the picture comes out upside down.
    Put32(v, head + 8, static_cast<std::uint32_t>(topDown ? -h : h));
    Put16(v, head + 12, 1);
    Put16(v, head + 14, static_cast<std::uint16_t>(bpp));
    Put32(v, head + 32, static_cast<std::uint32_t>(palette.size()));
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // Palette entries are stored blue, green, red, and the fourth byte stays 0.
        v[head + 40 + 4 * i] = static_cast<BYTE>(palette[i]);
        v[head + 40 + 4 * i + 1] = static_cast<BYTE>(palette[i] >> 8);
        v[head + 40 + 4 * i + 2] = static_cast<BYTE>(palette[i] >> 16);
    }
    for (int y = 0; y < h; ++y) {
        // Without topDown the last row is stored first: for h = 7, y = 0 lands 6 strides after off
        // and y = 6 lands at off itself.
        BYTE* row = v.data() + off + stride * (topDown ? y : h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = pick(x, y);
            switch (bpp) {
                case 1:
                    // The leftmost pixel takes the highest bit of its byte: x = 0 is shifted by 7,
                    // and x = 9 goes to byte 1, shifted by 6.
                    row[x / 8] |= static_cast<BYTE>((p & 1) << (7 - x % 8));
                    break;
                case 4:
                    // Two pixels share a byte, the even x in the high half and the odd x in the
                    // low half.
                    row[x / 2] |= static_cast<BYTE>((p & 0xF) << (x % 2 ? 0 : 4));
                    break;
                case 8:
                    row[x] = static_cast<BYTE>(p);
                    break;
                case 24:
                    row[3 * x] = static_cast<BYTE>(p);
                    row[3 * x + 1] = static_cast<BYTE>(p >> 8);
                    row[3 * x + 2] = static_cast<BYTE>(p >> 16);
                    break;
                case 32:
                    std::memcpy(row + 4 * x, &p, 4);
                    break;
            }
        }
    }
    return v;
}

// Gives only 0 or 1, so it can index a two-entry palette. (0, 0) and (1, 2) give 1, (1, 0) gives
// 0.
std::uint32_t Diagonal(int x, int y) {
    return (x + y) % 3 == 0 ? 1u : 0u;
}
// Stays within 0 to 15, so it is a valid index for both the 16-entry and the 256-entry palette.
// For example (12, 6) gives 24 % 16 = 8.
std::uint32_t Sixteen(int x, int y) {
    return static_cast<std::uint32_t>((x + 2 * y) % 16);
}
// Can run past 24 bits: (12, 6) gives 0x0C1824 + 0x1200000 = 0x12C1824. The 32-bit file then
// carries 0x01 in its fourth byte, which the decoder has to drop, so callers mask the value before
// comparing.
std::uint32_t Rgb(int x, int y) {
    return static_cast<std::uint32_t>(x * 0x010203 + y * 0x300000);
}

// Reads one pixel back in the 0x00RRGGBB form the palettes use. The bitmap must not be selected
// elsewhere, since it fits into one context at a time, and it is deselected again so that the
// caller can delete it.
std::uint32_t PixelOf(HBITMAP bm, int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    const std::uint32_t p = PixelFromColorRef(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteDC(dc);
    return p;
}

TEST_F(BitmapTest, DecodesEveryDepthWithItsPalette) {
    std::vector<std::uint32_t> pal16;
    // A grey ramp, from 0 up to 0xE1E1E1 for entry 15.
    for (std::uint32_t i = 0; i < 16; ++i) pal16.push_back(i * 0x0F0F0F);
    std::vector<std::uint32_t> pal256;
    // Green only and running downwards, so entry 0 is 0x0000FF00 and entry 3 is 0x0000FC00. A
    // decoder that took the index itself for a colour would not match.
    for (std::uint32_t i = 0; i < 256; ++i) pal256.push_back((255 - i) << 8);
    struct Case {
        const char* name;
        int bpp;
        std::vector<std::uint32_t> palette;
        std::uint32_t (*pick)(int, int);
        bool fileHeader;
        bool topDown;
    };
    const Case cases[] = {
        {"1-bit", 1, {0x00FF0000, 0x000000FF}, Diagonal, true, false},
        {"1-bit packed DIB", 1, {0x00FF0000, 0x000000FF}, Diagonal, false, false},
        {"4-bit", 4, pal16, Sixteen, true, false},
        {"8-bit top-down", 8, pal256, Sixteen, true, true},
        {"24-bit", 24, {}, Rgb, true, false},
        {"32-bit", 32, {}, Rgb, false, false},
    };
    for (const Case& c : cases) {
        // An odd width leaves the last byte of a 1-bit or 4-bit row partly used, and every depth
        // here except 32 bits gets row padding. A decoder that ignored the stride would drift from
        // the second row on.
        const int w = 13, h = 7;
        const std::vector<BYTE> file =
            MakeBmp(w, h, c.bpp, c.palette, c.pick, c.fileHeader, c.topDown);
        HBITMAP bm = DecodeBitmapBytes(file.data(), file.size());
        ASSERT_NE(bm, nullptr) << c.name;
        BITMAP info{};
        GetObjectW(bm, sizeof info, &info);
        EXPECT_EQ(info.bmBitsPixel, c.bpp) << c.name;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t v = c.pick(x, y);
                const std::uint32_t want = c.palette.empty() ? (v & 0x00FFFFFF) : c.palette[v];
                // ASSERT stops at the first wrong pixel instead of reporting up to 91 of them for
                // one bad case.
                ASSERT_EQ(PixelOf(bm, x, y), want) << c.name << " at " << x << "," << y;
            }
        }
        DeleteObject(bm);
    }
}

TEST_F(BitmapTest, BadFilesGiveNoBitmap) {
    // The base file is 98 bytes: 62 before the pixels, then 9 rows of 4 bytes. Dropping a single
    // byte therefore already cuts into the last row.
    const std::vector<BYTE> good = MakeBmp(9, 9, 1, {0, 0xFFFFFF}, Diagonal);
    struct Case {
        const char* name;
        void (*spoil)(std::vector<BYTE>&);
    };
    // Offsets count from the file start, so the info header begins at 14: width at 18, height at
    // 22, planes at 26, depth at 28, compression at 30. The absurd height times the 4-byte stride
    // is exactly 2^32, which would wrap to 0 in 32-bit arithmetic, and the most negative height
    // has no positive counterpart in an int.
    const Case cases[] = {
        {"truncated pixels", [](std::vector<BYTE>& v) { v.resize(v.size() - 1); }},
        {"truncated header", [](std::vector<BYTE>& v) { v.resize(30); }},
        {"only the magic", [](std::vector<BYTE>& v) { v.resize(2); }},
        {"absurd width", [](std::vector<BYTE>& v) { Put32(v, 18, 0x7FFFFFFF); }},
        {"absurd height", [](std::vector<BYTE>& v) { Put32(v, 22, 0x40000000); }},
        {"most negative height", [](std::vector<BYTE>& v) { Put32(v, 22, 0x80000000u); }},
        {"zero width", [](std::vector<BYTE>& v) { Put32(v, 18, 0); }},
        {"16 bits per pixel", [](std::vector<BYTE>& v) { Put16(v, 28, 16); }},
        {"2 bits per pixel", [](std::vector<BYTE>& v) { Put16(v, 28, 2); }},
        {"run-length compressed", [](std::vector<BYTE>& v) { Put32(v, 30, 1); }},
        {"two planes", [](std::vector<BYTE>& v) { Put16(v, 26, 2); }},
        {"pixel offset past the end", [](std::vector<BYTE>& v) { Put32(v, 10, 0x10000); }},
        {"pixel offset inside the header", [](std::vector<BYTE>& v) { Put32(v, 10, 20); }},
        {"header size past the end", [](std::vector<BYTE>& v) { Put32(v, 14, 0x1000); }},
        {"palette past the end",
         [](std::vector<BYTE>& v) {
             // At 8 bits with 256 colours the palette would take 1024 bytes from offset 54, far
             // more than the 98-byte file holds.
             Put16(v, 28, 8);
             Put32(v, 46, 256);
         }},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> v = good;
        c.spoil(v);
        // Copy into an exact-size heap block so a read past the end is caught by sanitizers.
        std::unique_ptr<BYTE[]> exact(new BYTE[v.size()]);
        std::memcpy(exact.get(), v.data(), v.size());
        EXPECT_EQ(DecodeBitmapBytes(exact.get(), v.size()), nullptr) << c.name;
    }
    EXPECT_EQ(DecodeBitmapBytes(nullptr, 100), nullptr);
    // The unspoiled file must still decode. Otherwise the refusals above could come from a bad
    // base file and prove nothing.
    HBITMAP ok = DecodeBitmapBytes(good.data(), good.size());
    EXPECT_NE(ok, nullptr);
    DeleteObject(ok);
}

// A bitmap too large for the memory there is gives null, as Win32 does, rather than ending the
// program. Run in a child whose address space is cut to 256 MB.
TEST(BitmapMemory, ABitmapThatDoesNotFitGivesNull) {
#if defined(PELMORA_UNDER_ASAN)
    GTEST_SKIP() << "the sanitizer's allocator stops the program instead of failing";
#endif
    // Never returns, so it may only run inside EXPECT_EXIT, which gives it a process of its own.
    // Exit code 3 means the limit could not be set, 4 that a bitmap was made after all, and 0 that
    // null came back.
    const auto tryIn256Mb = [](HBITMAP (*make)()) {
        const rlimit limit{256u << 20, 256u << 20};
        if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);
        std::_Exit(make() == nullptr ? 0 : 4);
    };
    using Maker = HBITMAP (*)();
    // At 4 bytes a pixel, 16384 x 16384 needs 1 GiB, four times the limit, while each side alone
    // is an ordinary size.
    const Maker makers[] = {
        [] { return CreateCompatibleBitmap(nullptr, 16384, 16384); },
        [] { return CreateBitmap(16384, 16384, 1, 32, nullptr); },
    };
    for (Maker make : makers) EXPECT_EXIT(tryIn256Mb(make), ::testing::ExitedWithCode(0), "");
}

// A blit whose right edge passes the end of the int range, into a context whose origin brings
// it back onto the surface, draws what lands there.
TEST_F(BitmapTest, ABlitPastTheEndOfTheIntRangeIsClippedNotWrapped) {
    const std::uint32_t rgb[] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    HBITMAP source = CreateBitmap(3, 1, 1, 32, rgb);
    HDC from = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(from, source);
    Surface surface;
    surface.Resize(8, 1);
    DeviceContext to;
    to.surface = &surface;
    to.clip = RECT{0, 0, 8, 1};
    // Moves the destination left edge to INT_MAX - 3 - (INT_MAX - 5) = 2. The right edge, INT_MAX
    // + 7 before the move, does not fit in an int but is 12 after it, past the surface's 8
    // columns.
    to.origin = POINT{-(INT_MAX - 5), 0};
    EXPECT_TRUE(BitBlt(&to, INT_MAX - 3, 0, 10, 1, from, 0, 0, SRCCOPY));
    // The source is only 3 pixels wide, so of the 10 columns asked for just 2, 3 and 4 are drawn.
    // The rest keep the white a new surface starts with.
    const std::vector<std::uint32_t> expected = {0x00FFFFFF, 0x00FFFFFF, 0x00FF0000, 0x0000FF00,
                                                 0x000000FF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF};
    EXPECT_EQ(surface.pixels, expected);
    SelectObject(from, old);
    DeleteObject(source);
    DeleteDC(from);
}

TEST_F(BitmapTest, OneBitNineByNineStretchesToExactlyItsPixels) {
    const std::vector<BYTE> file = MakeBmp(9, 9, 1, {0x00FF0000, 0x000000FF}, Diagonal);
    HBITMAP bm = DecodeBitmapBytes(file.data(), file.size());
    ASSERT_NE(bm, nullptr);
    HWND w = MakeTop();
    Pump();
    HDC screenDc = GetDC(w);
    HDC mem = CreateCompatibleDC(screenDc);
    HGDIOBJ old = SelectObject(mem, bm);
    // Equal sizes must copy pixel for pixel. The checks below use the same numbers as screen
    // coordinates, so they rely on the window's drawing area starting at the screen's origin.
    ASSERT_TRUE(StretchBlt(screenDc, 30, 40, 9, 9, mem, 0, 0, 9, 9, SRCCOPY));
    ASSERT_TRUE(StretchBlt(screenDc, 100, 100, 18, 27, mem, 0, 0, 9, 9, SRCCOPY));
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const std::uint32_t want = Diagonal(x, y) ? 0x000000FFu : 0x00FF0000u;
            EXPECT_EQ(ScreenPixel(30 + x, 40 + y), want) << x << "," << y;
            // Doubled across and tripled down: each source pixel becomes a 2 x 3 block.
            for (int dy = 0; dy < 3; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    ASSERT_EQ(ScreenPixel(100 + 2 * x + dx, 100 + 3 * y + dy), want);
                }
            }
        }
    }
    // The first column to the right of the 9 x 9 copy and, below, the first row under it must
    // still be white, so the copy did not spill over.
    EXPECT_EQ(ScreenPixel(39, 40), 0x00FFFFFFu);
    EXPECT_EQ(ScreenPixel(30, 49), 0x00FFFFFFu);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bm);
}

TEST_F(BitmapTest, BitBltCopiesBetweenMemoryContexts) {
    HBITMAP a = CreateCompatibleBitmap(nullptr, 4, 4);
    HBITMAP b = CreateCompatibleBitmap(nullptr, 4, 4);
    HDC da = CreateCompatibleDC(nullptr);
    HDC db = CreateCompatibleDC(nullptr);
    SelectObject(da, a);
    SelectObject(db, b);
    SetPixel(da, 1, 2, RGB(7, 8, 9));
    EXPECT_EQ(GetPixel(db, 0, 0), RGB(0, 0, 0)) << "a compatible bitmap starts black";
    // Source (1, 2) is the corner of the copied block, so the one coloured pixel must arrive at
    // (2, 1).
    ASSERT_TRUE(BitBlt(db, 2, 1, 2, 2, da, 1, 2, SRCCOPY));
    EXPECT_EQ(GetPixel(db, 2, 1), RGB(7, 8, 9));
    // WHITENESS reads no source, so a null source context is accepted here, while SRCCOPY below
    // needs one and fails.
    ASSERT_TRUE(BitBlt(db, 0, 0, 4, 4, nullptr, 0, 0, WHITENESS));
    EXPECT_EQ(GetPixel(db, 2, 1), RGB(255, 255, 255));
    EXPECT_FALSE(BitBlt(db, 0, 0, 4, 4, nullptr, 0, 0, SRCCOPY));
    // Deleting the contexts first releases the bitmaps. While still selected, they would be
    // refused by DeleteObject.
    DeleteDC(da);
    DeleteDC(db);
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_TRUE(DeleteObject(b));
}

TEST_F(BitmapTest, LoadBitmapReadsTheResourceTable) {
    // The entry below points into this vector. Static storage keeps those pointers valid even if a
    // failed ASSERT leaves the test before the entry is unregistered.
    static const std::vector<BYTE> file = MakeBmp(3, 2, 24, {}, Rgb);
    static const ResourceEntry entry{2, 4321, file.data(), file.size()};
    RegisterResources(&entry, 1);
    HBITMAP bm = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(4321));
    ASSERT_NE(bm, nullptr);
    EXPECT_EQ(PixelOf(bm, 2, 1), Rgb(2, 1));
    DeleteObject(bm);
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(4322)), nullptr);
    // Takes the entry out of the shared table again, by the same type and id, so that later tests
    // do not find it.
    UnregisterResource(2, 4321);
}

}  // namespace

namespace {

TEST_F(BitmapTest, AnOverlappingBlitWithinOneSurfaceDoesNotSmear) {
    HBITMAP bm = CreateCompatibleBitmap(nullptr, 8, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bm);
    for (int x = 0; x < 8; ++x) SetPixel(dc, x, 0, RGB(static_cast<BYTE>(x), 0, 0));
    // Source columns 0 to 5 go to 2 to 7. A plain left-to-right copy in place would read column 2
    // after overwriting it and give 0 1 0 1 0 1 0 1.
    ASSERT_TRUE(BitBlt(dc, 2, 0, 6, 1, dc, 0, 0, SRCCOPY));  // shift right by two
    const BYTE want[8] = {0, 1, 0, 1, 2, 3, 4, 5};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(GetRValue(GetPixel(dc, x, 0)), want[x]) << x;
    DeleteDC(dc);
    DeleteObject(bm);
}

}  // namespace
