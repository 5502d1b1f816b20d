// Fonts, metrics, extents and text drawing. Pixel arithmetic is checked on the synthetic face
// (geometry in platform/gdi/internal/synthetic_face.h); real rendering, points and fallback on
// DejaVu.
#include "platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/internal/device_context.h"
#include "platform/gdi/internal/face_cache.h"
#include "platform/gdi/internal/font.h"
#include "platform/gdi/internal/gdi_object.h"
#include "platform/screen_backend.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace {

// Runs the text calls on fonts made by name and reads the result back from metrics, extents or
// pixels. On the synthetic face glyphs are solid boxes of known size, so expected rectangles and
// pixel counts are exact numbers; on DejaVu the tests compare one path with another, or with a
// blend worked out pixel by pixel. A typical test makes a font, puts its raw handle in a
// DeviceContext built on the stack, often the one inside a Canvas, and calls the public function.
// The font must outlive that use. Some tests look behind the handle at the font record, its face
// and its glyphs.
constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kBlack = 0x00000000;
// Background modes, as SetBkMode takes them.
constexpr int kTransparent = 1;
constexpr int kOpaque = 2;

// Deletes the font when its owner goes out of scope, so an ASSERT that leaves a test early still
// releases it. A context is given just the raw handle and does not keep the FontPtr alive.
struct FontDeleter {
    void operator()(HGDIOBJ font) const { DeleteObject(font); }
};
using FontPtr = std::unique_ptr<HGDIOBJ__, FontDeleter>;

// Creates the font through the public call, so face lookup is the one a program gets. The sign of
// height matters: on a real face a negative value asks for the em, a positive one for the whole
// cell, and 0 for the default cell. The pointer is empty if creation fails.
FontPtr MakeFont(std::u16string_view face, LONG height, LONG weight = FW_NORMAL,
                 BYTE underline = 0) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfUnderline = underline;
    // Stopping one short of LF_FACESIZE leaves the zeroed last unit as the terminator; a longer
    // name is cut rather than overrunning the array.
    for (std::size_t i = 0; i < face.size() && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
    return FontPtr(CreateFontIndirectW(&lf));
}

// At height -10, the request used by the box tables below, the cell is 10 rows with ascent 8 and
// descent 2, and each spacing unit advances 6. The expected rectangles are worked from these
// numbers.
FontPtr Boxes(LONG height, BYTE underline = 0) {
    return MakeFont(kSyntheticFaceName, height, FW_NORMAL, underline);
}

// A white surface with a context over all of it, black text, transparent background.
struct Canvas {
    Surface surface;
    DeviceContext dc;
    // The context points at the surface member beside it, so a Canvas must stay where it was
    // built: a copy's context would still draw on the original's surface. Nothing is filled here;
    // the white ground comes from Resize.
    Canvas(int w, int h) {
        surface.Resize(w, h);
        dc.surface = &surface;
        dc.clip = RECT{0, 0, w, h};
        dc.bkMode = kTransparent;
    }
    // Coordinates are surface pixels and have to lie on the surface.
    std::uint32_t At(int x, int y) const { return surface.Row(y)[x]; }
    // Bounding box of every pixel that is not white; empty (0,0,0,0) when there is none.
    RECT Ink() const {
        // The box starts inside out, so the first inked pixel sets all four sides. Right and
        // bottom are exclusive, hence the +1: a single pixel at (7,3) gives (7,3)-(8,4).
        RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int y = 0; y < surface.height; ++y) {
            for (int x = 0; x < surface.width; ++x) {
                if (At(x, y) == kWhite) continue;
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
        // An untouched left side means no pixel differed from white. Any ink gives a right side of
        // at least 1, which is why tests can take right > 0 to mean that something was drawn.
        return box.left == INT_MAX ? RECT{0, 0, 0, 0} : box;
    }
    // Compares the whole 32-bit pixel, top byte included, and adds up the comparisons as 0 or 1.
    int CountOf(std::uint32_t pixel) const {
        int n = 0;
        for (std::uint32_t p : surface.pixels) n += p == pixel;
        return n;
    }
};

std::string Show(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Metrics need a font but no surface, so a bare context will do. EXPECT is used because ASSERT
// cannot return from a function with a value; if the call fails, the caller gets what is in the
// zeroed structure.
TEXTMETRICW MetricsOf(HFONT font) {
    DeviceContext dc;
    dc.font = font;
    TEXTMETRICW tm{};
    EXPECT_TRUE(GetTextMetricsW(&dc, &tm));
    return tm;
}

// The length is passed explicitly, so the text needs no terminator. Callers rely on this to
// measure a view of one local character.
int Advance(HFONT font, std::u16string_view text) {
    DeviceContext dc;
    dc.font = font;
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(&dc, text.data(), static_cast<int>(text.size()), &size));
    return size.cx;
}

// ---------------------------------------------------------------- synthetic face: metrics

TEST(SyntheticFace, MetricsFollowTheHeight) {
    struct Case {
        LONG lfHeight;
        LONG height, ascent, descent, advance;
    };
    // The expected values fit an ascent of four fifths of the height and an advance of three
    // fifths, each rounded to nearest, with the descent as the remainder. For 16 that is 12.8 to
    // 13, 9.6 to 10, and 16 - 13 = 3. Height 0 gives the 16-pixel default, and the sign makes no
    // difference on this face.
    const Case cases[] = {
        {-10, 10, 8, 2, 6},  {10, 10, 8, 2, 6},   {0, 16, 13, 3, 10},
        {-12, 12, 10, 2, 7}, {25, 25, 20, 5, 15}, {-1, 1, 1, 0, 1},
    };
    for (const Case& c : cases) {
        FontPtr font = Boxes(c.lfHeight);
        ASSERT_TRUE(font);
        const TEXTMETRICW tm = MetricsOf(font.get());
        EXPECT_EQ(tm.tmHeight, c.height) << "lfHeight " << c.lfHeight;
        EXPECT_EQ(tm.tmAscent, c.ascent) << "lfHeight " << c.lfHeight;
        EXPECT_EQ(tm.tmDescent, c.descent) << "lfHeight " << c.lfHeight;
        EXPECT_EQ(tm.tmAveCharWidth, c.advance) << "lfHeight " << c.lfHeight;
        EXPECT_EQ(tm.tmMaxCharWidth, c.advance) << "lfHeight " << c.lfHeight;
        EXPECT_EQ(tm.tmCharSet, HEBREW_CHARSET);
        // The advance actually measured must agree with the one the metrics report.
        EXPECT_EQ(Advance(font.get(), u"x"), c.advance) << "lfHeight " << c.lfHeight;
    }
}

TEST(SyntheticFace, ReservedNameIgnoresCase) {
    FontPtr font = MakeFont(u"synthetic test BOXES", -10);
    EXPECT_EQ(MetricsOf(font.get()).tmHeight, 10);
    // Two units measuring 12, twice the synthetic advance of 6, show that the reserved face was
    // chosen and not the nearest installed one.
    EXPECT_EQ(Advance(font.get(), u"ab"), 12);
}

TEST(SyntheticFace, WeightIsReportedAndDescribeGivesTheRequest) {
    FontPtr font = MakeFont(kSyntheticFaceName, -10, FW_EXTRABOLD);
    EXPECT_EQ(MetricsOf(font.get()).tmWeight, FW_EXTRABOLD);
    LOGFONTW lf{};
    // Describe follows the GetObject pattern: without a buffer it returns the size needed, a
    // buffer that is too small gets 0, and a full one is filled and its size returned. The height
    // that comes back is the -10 asked for, not the cell it produced.
    EXPECT_EQ(GdiFromHandle(font.get())->Describe(0, nullptr), static_cast<int>(sizeof(LOGFONTW)));
    EXPECT_EQ(GdiFromHandle(font.get())->Describe(4, &lf), 0);
    ASSERT_EQ(GdiFromHandle(font.get())->Describe(sizeof lf, &lf),
              static_cast<int>(sizeof(LOGFONTW)));
    EXPECT_EQ(lf.lfHeight, -10);
    EXPECT_EQ(lf.lfWeight, FW_EXTRABOLD);
    EXPECT_EQ(std::u16string(lf.lfFaceName), std::u16string(kSyntheticFaceName));
}

// ---------------------------------------------------------------- extents and fit counts

TEST(Extents, FitCountsAndExtentsOnBoxes) {
    // Advance 6 for every spacing unit, 0 for a point (U+05B8), lfHeight -10.
    struct Case {
        std::u16string text;
        int maxExtent;
        int fit;
        int cx;
    };
    // The fit count is the longest prefix within the limit, while cx measures the whole text
    // whatever the limit. For "abc" the running sums are 6, 12 and 18, so 17 fits two. A point
    // adds nothing, so it fits even at limit 0. The surrogate pair advances 6 as one character and
    // is never split: the fit goes from 1 at 11 straight to 3 at 12.
    const Case cases[] = {
        {u"abc", 18, 3, 18},
        {u"abc", 17, 2, 18},
        {u"abc", 0, 0, 18},
        {u"abc", -1, 0, 18},
        {u"", 10, 0, 0},
        {u"\u05B8\u05D0", 0, 1, 6},
        {u"\u05D0\u05B8", 6, 2, 6},
        {u"\u05D0\u05B8\u05D1", 11, 2, 12},
        {u"a\U0001F600b", 6, 1, 18},
        {u"a\U0001F600b", 11, 1, 18},
        {u"a\U0001F600b", 12, 3, 18},
        {u"a b", 0x7FFF, 3, 18},
    };
    FontPtr font = Boxes(-10);
    DeviceContext dc;
    dc.font = font.get();
    for (const Case& c : cases) {
        // Starts at -1 so that a call which leaves the count untouched cannot pass for a fit of 0.
        int fit = -1;
        SIZE size{};
        ASSERT_TRUE(GetTextExtentExPointW(&dc, c.text.data(), static_cast<int>(c.text.size()),
                                          c.maxExtent, &fit, nullptr, &size));
        EXPECT_EQ(fit, c.fit) << "text of " << c.text.size() << " units, max " << c.maxExtent;
        EXPECT_EQ(size.cx, c.cx) << "text of " << c.text.size() << " units";
        // The height is the font's cell even for the empty text.
        EXPECT_EQ(size.cy, 10);
    }
}

TEST(Extents, PartialExtentsAndTerminatedText) {
    FontPtr font = Boxes(-10);
    DeviceContext dc;
    dc.font = font.get();
    const std::u16string text = u"ab\u05B8c";
    // Each entry is the extent up to and including its unit, so the point repeats the 12 before
    // it. The limit of 0 does not cut the array short: all four entries are filled when no fit
    // count is asked for.
    std::vector<int> dx(text.size(), -1);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentExPointW(&dc, text.data(), 4, 0, nullptr, dx.data(), &size));
    EXPECT_EQ(dx, (std::vector<int>{6, 12, 12, 18}));
    // A length of -1 counts up to the terminator, which is why this call takes c_str().
    ASSERT_TRUE(GetTextExtentExPointW(&dc, text.c_str(), -1, 0, nullptr, nullptr, &size));
    EXPECT_EQ(size.cx, 18);
    // A null context or null text is refused with FALSE.
    EXPECT_FALSE(GetTextExtentExPointW(nullptr, text.data(), 4, 0, nullptr, nullptr, &size));
    EXPECT_FALSE(GetTextExtentExPointW(&dc, nullptr, 4, 0, nullptr, nullptr, &size));
}

// The extent of a run is the sum of its units' whole-pixel advances, and the fit count is the
// longest prefix whose sum stays within the limit, on a real face.
TEST(Extents, DejaVuRunsSumTheirAdvances) {
    FontPtr font = MakeFont(u"DejaVu Sans", -15);
    DeviceContext dc;
    dc.font = font.get();
    const std::u16string run =
        u"\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u05D9\u05EA "
        u"\u05D1\u05BC\u05B8\u05E8\u05B8\u05D0 \uFB31\uFB2A\uFB4B Abc 123";
    // Each unit is measured alone. The sums below then hold only if a unit's advance does not
    // depend on its neighbours, so kerning or shaping inside a run would break them.
    std::vector<int> singles;
    for (char16_t u : run) singles.push_back(Advance(font.get(), std::u16string_view(&u, 1)));
    for (int limit : {0, 1, 9, 40, 77, 100, 1000}) {
        int expectedFit = 0;
        int sum = 0;
        // Stops at the first unit that would pass the limit. A point right after the last letter
        // that fits adds 0 and is still counted, so the fit can end on a mark but not on the next
        // letter.
        for (std::size_t i = 0; i < run.size() && sum + singles[i] <= limit; ++i) {
            sum += singles[i];
            expectedFit = static_cast<int>(i + 1);
        }
        int fit = -1;
        SIZE size{};
        ASSERT_TRUE(GetTextExtentExPointW(&dc, run.data(), static_cast<int>(run.size()), limit,
                                          &fit, nullptr, &size));
        EXPECT_EQ(fit, expectedFit) << "limit " << limit;
        int total = 0;
        for (int w : singles) total += w;
        EXPECT_EQ(size.cx, total);
    }
    EXPECT_EQ(Advance(font.get(), u"\u05B8"), 0) << "a point has no advance";
    EXPECT_EQ(Advance(font.get(), u"\u05D0\u05B8"), Advance(font.get(), u"\u05D0"));
}

// ---------------------------------------------------------------- ExtTextOutW

TEST(ExtTextOut, PlacesBoxesAtTheCellOrigin) {
    FontPtr font = Boxes(-10);
    struct Case {
        const char* name;
        POINT origin;
        RECT clip;  // surface coordinates
        int x, y;
        UINT options;
        RECT rect;
        RECT ink;  // surface coordinates
    };
    // Two boxes are 12 by 10, so a start at (3,2) inks (3,2)-(15,12). The context origin (5,1)
    // moves the ink to (8,3), while the clip is in surface coordinates and does not move with it.
    // From (-4,-3) the part left on the surface ends at 8 and 7. The option rectangle cuts the
    // text just when ETO_CLIPPED is given.
    const Case cases[] = {
        {"plain", {0, 0}, {0, 0, 60, 30}, 3, 2, 0, {}, {3, 2, 15, 12}},
        {"origin", {5, 1}, {0, 0, 60, 30}, 3, 2, 0, {}, {8, 3, 20, 13}},
        {"context clip", {0, 0}, {0, 0, 10, 5}, 3, 2, 0, {}, {3, 2, 10, 5}},
        {"negative start", {0, 0}, {0, 0, 60, 30}, -4, -3, 0, {}, {0, 0, 8, 7}},
        {"clipped", {0, 0}, {0, 0, 60, 30}, 3, 2, ETO_CLIPPED, {5, 0, 11, 8}, {5, 2, 11, 8}},
        {"rect unused without option",
         {0, 0},
         {0, 0, 60, 30},
         3,
         2,
         0,
         {5, 0, 11, 8},
         {3, 2, 15, 12}},
    };
    for (const Case& c : cases) {
        Canvas canvas(60, 30);
        canvas.dc.font = font.get();
        canvas.dc.origin = c.origin;
        canvas.dc.clip = c.clip;
        ASSERT_TRUE(ExtTextOutW(&canvas.dc, c.x, c.y, c.options, &c.rect, u"ab", 2, nullptr));
        EXPECT_TRUE(Same(canvas.Ink(), c.ink))
            << c.name << ": expected " << Show(c.ink) << " got " << Show(canvas.Ink());
        // The bounding box alone would not show a hole or a gap between the boxes; the black count
        // has to equal its full area.
        const int area = (c.ink.right - c.ink.left) * (c.ink.bottom - c.ink.top);
        EXPECT_EQ(canvas.CountOf(kBlack), area) << c.name << ": boxes are solid";
    }
}

TEST(ExtTextOut, BackgroundFillsAndSpacing) {
    FontPtr font = Boxes(-10);
    // A COLORREF keeps red in its low byte and a surface pixel keeps it in bits 16 to 23, so the
    // same red is written two ways here.
    constexpr COLORREF kRed = RGB(255, 0, 0);
    constexpr std::uint32_t kRedPixel = 0x00FF0000;
    {
        // OPAQUE mode fills the cell, so the space between the boxes turns red.
        Canvas canvas(40, 20);
        canvas.dc.font = font.get();
        canvas.dc.bkMode = kOpaque;
        canvas.dc.bkColor = kRed;
        ASSERT_TRUE(ExtTextOutW(&canvas.dc, 0, 0, 0, nullptr, u"a b", 3, nullptr));
        // The boxes cover their own cells completely, so the red that remains is the space's cell,
        // 6 by 10, at x 6 to 11.
        EXPECT_EQ(canvas.CountOf(kRedPixel), 6 * 10);
        EXPECT_EQ(canvas.At(7, 5), kRedPixel);
        EXPECT_EQ(canvas.CountOf(kBlack), 2 * 6 * 10);
    }
    {
        // ETO_OPAQUE fills the rectangle even without text; transparent mode leaves the rest.
        Canvas canvas(40, 20);
        canvas.dc.bkColor = kRed;
        // The fill needs neither text nor a selected font: 10 by 5 pixels turn red although the
        // background mode is transparent.
        const RECT fill{2, 3, 12, 8};
        ASSERT_TRUE(ExtTextOutW(&canvas.dc, 0, 0, ETO_OPAQUE, &fill, u"", 0, nullptr));
        EXPECT_EQ(canvas.CountOf(kRedPixel), 10 * 5);
        EXPECT_TRUE(Same(canvas.Ink(), RECT{2, 3, 12, 8}));
    }
    {
        // dx spaces the boxes as given.
        Canvas canvas(60, 20);
        canvas.dc.font = font.get();
        // Given distances replace the font's advances: the boxes start at 0, 10 and 20 and stay 6
        // wide, so x 7 is in a gap and the last box ends at 26.
        const INT dx[] = {10, 10, 10};
        ASSERT_TRUE(ExtTextOutW(&canvas.dc, 0, 0, 0, nullptr, u"abc", 3, dx));
        EXPECT_EQ(canvas.At(5, 5), kBlack);
        EXPECT_EQ(canvas.At(7, 5), kWhite);
        EXPECT_EQ(canvas.At(10, 5), kBlack);
        EXPECT_TRUE(Same(canvas.Ink(), RECT{0, 0, 26, 10}));
    }
}

TEST(ExtTextOut, UnderlineRunsUnderTheWholeText) {
    FontPtr font = Boxes(-10, 1);
    Canvas canvas(40, 20);
    canvas.dc.font = font.get();
    ASSERT_TRUE(ExtTextOutW(&canvas.dc, 0, 0, 0, nullptr, u"a b", 3, nullptr));
    // The underline's row is the first below the baseline (ascent 8), under the space too.
    EXPECT_EQ(canvas.At(8, 9), kBlack);
    // The space covers x 6 to 11, where no box hides the line. Row 8 staying white there shows
    // that the line takes up row 9 alone; at x 3 the box itself makes row 8 black.
    EXPECT_EQ(canvas.At(8, 8), kWhite);
    EXPECT_EQ(canvas.At(3, 8), kBlack);
}

// Blending against a plain reading of "colour * a + background * (255 - a), over 255, rounded",
// channel by channel, for every coverage and channel value, with different values in each
// channel so that one channel's arithmetic cannot spill into the next.
TEST(Blend, MatchesTheRoundedMixForEveryCoverageAndChannel) {
    // Adding 127 before dividing by 255 rounds to nearest, so coverage 0 returns the background
    // exactly and 255 the colour. Colour 200 over 100 at coverage 128 is (25600 + 12700 + 127) /
    // 255 = 150. The result's top byte is 0, as it is in the backgrounds used here.
    auto reference = [](std::uint32_t dst, std::uint32_t color, unsigned a) {
        std::uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const std::uint32_t c = (color >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
            out |= ((c * a + d * (255 - a) + 127) / 255) << shift;
        }
        return out;
    };
    for (unsigned a = 0; a <= 255; ++a) {
        for (std::uint32_t c = 0; c <= 255; ++c) {
            for (std::uint32_t d = 0; d <= 255; ++d) {
                // Each channel is a one-to-one function of c or d, so over the two inner loops
                // each channel meets all 65536 pairs of colour and background while its neighbours
                // hold other values.
                const std::uint32_t color = (c << 16) | ((255 - c) << 8) | (c ^ 0x5A);
                const std::uint32_t dst = (d << 16) | ((d ^ 0xA5) << 8) | (255 - d);
                std::uint32_t got = dst;
                BlendPixel(&got, color, a);
                const std::uint32_t want = reference(dst, color, a);
                // A plain compare keeps the 16.7 million passing rounds cheap; FAIL is reached on
                // a mismatch and ends the test there, so the message shows the first one.
                if (got != want) {
                    FAIL() << "coverage " << a << " colour " << std::hex << color << " over " << dst
                           << ": expected " << want << " got " << got;
                }
            }
        }
    }
}

// Real glyphs (with blank rows and columns at their edges, and partial coverage) drawn through
// every kind of clip land exactly where a pixel-by-pixel blend of their coverage puts them.
TEST(Blend, GlyphsMatchAPixelByPixelBlendUnderEveryClip) {
    FontPtr font = MakeFont(u"DejaVu Sans", -23);
    FontRecord* record = FontFromHandle(font.get());
    const std::u16string text = u"\u05E9\u05C1\u05B8gW\u05BC.j";
    struct Case {
        const char* name;
        RECT clip;  // surface coordinates
    };
    // The clips cut through glyphs as well as between them. The last one has equal left and right
    // sides, so it is empty and the surface must keep its ground everywhere.
    const Case cases[] = {
        {"unclipped", {0, 0, 140, 44}},  {"left cut", {23, 0, 140, 44}},
        {"right cut", {0, 0, 61, 44}},   {"top and bottom cut", {0, 13, 140, 25}},
        {"one column", {40, 0, 41, 44}}, {"one row", {0, 20, 140, 21}},
        {"nothing", {50, 10, 50, 30}},
    };
    constexpr std::uint32_t kGround = 0x00336699;
    constexpr COLORREF kText = RGB(250, 120, 9);
    for (const Case& c : cases) {
        Canvas canvas(140, 44);
        std::fill(canvas.surface.pixels.begin(), canvas.surface.pixels.end(), kGround);
        canvas.dc.font = font.get();
        canvas.dc.textColor = kText;
        canvas.dc.clip = c.clip;
        ASSERT_TRUE(ExtTextOutW(&canvas.dc, 4, 3, 0, nullptr, text.data(),
                                static_cast<UINT>(text.size()), nullptr));

        std::vector<std::uint32_t> want(canvas.surface.pixels.size(), kGround);
        int pen = 4;
        // Text is placed by the top of its cell, so the baseline lies the font's ascent below the
        // y given to ExtTextOutW.
        const int baseline = 3 + record->metrics.ascent;
        for (char16_t unit : text) {
            const Glyph& g = GlyphOf(record, unit);
            for (int y = 0; y < g.height; ++y) {
                for (int x = 0; x < g.width; ++x) {
                    // A glyph's left counts from the pen and its top counts upward from the
                    // baseline. With the baseline at 25 and top 17, row 0 lands on surface row 8
                    // and row 16 on the last row above the baseline.
                    const int sx = pen + g.left + x, sy = baseline - g.top + y;
                    if (sx < c.clip.left || sx >= c.clip.right || sy < c.clip.top ||
                        sy >= c.clip.bottom) {
                        continue;
                    }
                    // Coverage is stored row by row with no padding, so the glyph's own width is
                    // the stride.
                    const unsigned a = g.coverage[static_cast<std::size_t>(y) * g.width + x];
                    if (a) BlendPixel(&want[sy * 140 + sx], PixelFromColorRef(kText), a);
                }
            }
            // A point's advance is 0, so the pen does not move and the next unit starts where the
            // point did.
            pen += g.advance;
        }
        int wrong = 0;
        int inked = 0;
        for (std::size_t i = 0; i < want.size(); ++i) {
            wrong += canvas.surface.pixels[i] != want[i];
            inked += want[i] != kGround;
        }
        EXPECT_EQ(wrong, 0) << c.name << ": pixels that differ from the plain blend";
        // Only the "unclipped" and "left cut" cases are large enough for this check. It guards
        // against a drawing and an expectation that agree because both are empty.
        if (c.clip.right - c.clip.left > 100 && c.clip.bottom - c.clip.top > 40) {
            EXPECT_GT(inked, 200) << c.name << ": the text draws";
        }
    }
}

// Where a glyph row's last pixels are blended as a whole group, the group may reach past the
// glyph and the clip but never changes a pixel there, and at the surface's right edge (no room
// for the group) the narrow path gives the same: the text at every position across the edge,
// with the clip at the edge and three pixels short of it, on a ground the blend must keep.
TEST(Blend, GlyphsAtTheSurfaceEdgeMatchThePixelBlend) {
    FontPtr font = MakeFont(u"DejaVu Sans", -19);
    FontRecord* record = FontFromHandle(font.get());
    const std::u16string text = u"\u05D0\u05B8Wm\u05BCi";
    constexpr int kWidth = 57;
    constexpr int kHeight = 30;
    constexpr std::uint32_t kGround = 0x81336699;  // a top byte the blend keeps where uncovered
    constexpr COLORREF kText = RGB(10, 220, 90);
    for (const int right : {kWidth, kWidth - 3}) {
        // The start runs from 0 to 58 on a surface 57 wide, so each glyph of the text in turn is
        // cut by the right edge until the pen itself starts beyond it.
        for (int x = 0; x < kWidth + 2; ++x) {
            Canvas canvas(kWidth, kHeight);
            std::fill(canvas.surface.pixels.begin(), canvas.surface.pixels.end(), kGround);
            canvas.dc.font = font.get();
            canvas.dc.textColor = kText;
            canvas.dc.clip = RECT{0, 0, right, kHeight};
            ASSERT_TRUE(ExtTextOutW(&canvas.dc, x, 2, 0, nullptr, text.data(),
                                    static_cast<UINT>(text.size()), nullptr));
            std::vector<std::uint32_t> want(canvas.surface.pixels.size(), kGround);
            int pen = x;
            const int baseline = 2 + record->metrics.ascent;
            for (char16_t unit : text) {
                const Glyph& g = GlyphOf(record, unit);
                for (int y = 0; y < g.height; ++y) {
                    for (int gx = 0; gx < g.width; ++gx) {
                        const int sx = pen + g.left + gx, sy = baseline - g.top + y;
                        if (sx < 0 || sx >= right || sy < 0 || sy >= kHeight) continue;
                        const unsigned a = g.coverage[static_cast<std::size_t>(y) * g.width + gx];
                        // Uncovered pixels are skipped rather than blended at 0, so the
                        // expectation keeps the ground's top byte there.
                        if (a) BlendPixel(&want[sy * kWidth + sx], PixelFromColorRef(kText), a);
                    }
                }
                pen += g.advance;
            }
            // The whole surface is compared, including the three columns right of the shorter
            // clip, where a group blend that reached too far would show.
            ASSERT_EQ(canvas.surface.pixels, want) << "text at " << x << ", clip to " << right;
        }
    }
}

// ---------------------------------------------------------------- DrawTextW

TEST(DrawText, PlacesBoxesInTheRectangle) {
    FontPtr font = Boxes(-10);  // advance 6, height 10
    struct Case {
        const char* name;
        std::u16string text;
        UINT format;
        RECT rect;
        RECT ink;
        int result;
    };
    // The box is 46 by 38. Centring 12 pixels leaves 34, half of it 17, so the ink starts at 21;
    // vertically 28 is left, so it starts at 16. The result runs from the box's top to the text's
    // bottom: 26 - 2 = 24. In "a&b" the ampersand is drawn, as the 18-pixel ink shows. At width 30
    // "aa aa" just fits, so the third word wraps; a word wider than the box is not broken but
    // clipped.
    const Case cases[] = {
        {"left", u"ab", DT_LEFT, {4, 2, 50, 40}, {4, 2, 16, 12}, 10},
        {"centre", u"ab", DT_CENTER, {4, 2, 50, 40}, {21, 2, 33, 12}, 10},
        {"right", u"ab", DT_RIGHT, {4, 2, 50, 40}, {38, 2, 50, 12}, 10},
        {"vcentre", u"ab", DT_VCENTER | DT_SINGLELINE, {4, 2, 50, 40}, {4, 16, 16, 26}, 24},
        {"bottom", u"ab", DT_BOTTOM | DT_SINGLELINE, {4, 2, 50, 40}, {4, 30, 16, 40}, 38},
        {"vcentre needs singleline", u"ab", DT_VCENTER, {4, 2, 50, 40}, {4, 2, 16, 12}, 10},
        {"the 0x825 format", u"a&b", 0x825, {4, 2, 50, 40}, {18, 16, 36, 26}, 24},
        {"clipped to the box", u"abcdef", DT_LEFT, {4, 2, 14, 8}, {4, 2, 14, 8}, 10},
        {"noclip", u"abcdef", DT_LEFT | DT_NOCLIP, {4, 2, 14, 8}, {4, 2, 40, 12}, 10},
        {"two lines", u"ab\ncde", DT_LEFT, {4, 2, 50, 40}, {4, 2, 22, 22}, 20},
        {"crlf", u"ab\r\ncde", DT_RIGHT, {4, 2, 50, 40}, {32, 2, 50, 22}, 20},
        {"wrapped", u"aa aa aa", DT_WORDBREAK, {0, 0, 30, 40}, {0, 0, 30, 20}, 20},
        {"overlong word", u"aaaaaa a", DT_WORDBREAK, {0, 0, 20, 40}, {0, 0, 20, 20}, 20},
    };
    for (const Case& c : cases) {
        Canvas canvas(60, 50);
        canvas.dc.font = font.get();
        RECT rect = c.rect;
        EXPECT_EQ(
            DrawTextW(&canvas.dc, c.text.data(), static_cast<int>(c.text.size()), &rect, c.format),
            c.result)
            << c.name;
        // DrawTextW takes the rectangle through a writable pointer, but without DT_CALCRECT it
        // must not change it.
        EXPECT_TRUE(Same(rect, c.rect)) << c.name << ": the rectangle is left alone";
        EXPECT_TRUE(Same(canvas.Ink(), c.ink))
            << c.name << ": expected " << Show(c.ink) << " got " << Show(canvas.Ink());
    }
}

TEST(DrawText, PrefixRule) {
    // Boxes fill rows 0-9 except under a space; the underline is row 9, so it shows under
    // the spaces only.
    FontPtr font = Boxes(-10);
    struct Case {
        std::u16string text;
        UINT format;
        int width;             // of the text drawn
        int underlinedSpaceX;  // left of the underlined space; -1: none
    };
    // A single ampersand is dropped and underlines the unit after it; a pair draws one ampersand;
    // a trailing one is dropped. In "a&&& b" the pair becomes "&" and the third marks the space,
    // so "a& b" is drawn, 24 wide, with the underline at x 12. With DT_NOPREFIX the ampersand is
    // an ordinary unit.
    const Case cases[] = {
        {u"a& b", 0, 18, 6},
        {u"& ab", 0, 18, 0},
        {u"a&& b", 0, 24, -1},
        {u"a b&", 0, 18, -1},
        {u"a& b", DT_NOPREFIX, 24, -1},
        {u"a&&& b", 0, 24, 12},
    };
    for (const Case& c : cases) {
        Canvas canvas(60, 20);
        canvas.dc.font = font.get();
        const int len = static_cast<int>(c.text.size());
        RECT measure{0, 0, 60, 20};
        EXPECT_EQ(DrawTextW(&canvas.dc, c.text.data(), len, &measure, c.format | DT_CALCRECT), 10);
        EXPECT_EQ(measure.right, c.width) << "text of " << len << " units, format " << c.format;
        EXPECT_EQ(canvas.Ink().right, 0) << "DT_CALCRECT draws nothing";
        RECT rect{0, 0, 60, 20};
        DrawTextW(&canvas.dc, c.text.data(), len, &rect, c.format);
        int row8 = 0;
        int row9 = 0;
        for (int x = 0; x < 60; ++x) {
            row8 += canvas.At(x, 8) == kBlack;
            row9 += canvas.At(x, 9) == kBlack;
        }
        // Boxes add the same number of pixels to both rows, so the difference is the underline
        // seen below a space: one advance of 6, or 0 when nothing visible is underlined.
        EXPECT_EQ(row9 - row8, c.underlinedSpaceX < 0 ? 0 : 6) << "text of " << len << " units";
        if (c.underlinedSpaceX >= 0) {
            EXPECT_EQ(canvas.At(c.underlinedSpaceX, 9), kBlack);
            EXPECT_EQ(canvas.At(c.underlinedSpaceX, 8), kWhite);
        }
    }
}

TEST(DrawText, CalcRect) {
    FontPtr font = Boxes(-10);
    struct Case {
        std::u16string text;
        UINT format;
        RECT rect;
        RECT expected;
        int result;
    };
    // Measuring keeps the top left corner and ignores alignment. At width 30 the lines are "aa aa"
    // and "aa", widest 30; at 29 each word stands alone, so the width shrinks to 12 and the height
    // grows to 30. Without DT_WORDBREAK the given width has no effect. A final newline opens one
    // more line, and an empty text collapses the rectangle and returns 0.
    const Case cases[] = {
        {u"abc", DT_SINGLELINE, {5, 5, 8, 8}, {5, 5, 23, 15}, 10},
        {u"abc", DT_SINGLELINE | DT_CENTER | DT_VCENTER, {5, 5, 8, 8}, {5, 5, 23, 15}, 10},
        {u"aa aa aa", DT_WORDBREAK, {0, 0, 30, 1}, {0, 0, 30, 20}, 20},
        {u"aa aa aa", DT_WORDBREAK, {0, 0, 29, 1}, {0, 0, 12, 30}, 30},
        {u"aa aa aa", 0, {0, 0, 29, 1}, {0, 0, 48, 10}, 10},
        {u"a\nbbb\n", 0, {0, 0, 1, 1}, {0, 0, 18, 30}, 30},
        {u"", DT_SINGLELINE, {3, 4, 9, 9}, {3, 4, 3, 4}, 0},
        {u"\u05D0\u05B8", DT_SINGLELINE, {0, 0, 1, 1}, {0, 0, 6, 10}, 10},
        // Near the end of the int range the extent saturates rather than wrapping.
        {u"ab",
         DT_SINGLELINE,
         {INT_MAX - 5, INT_MAX - 3, INT_MAX, INT_MAX},
         {INT_MAX - 5, INT_MAX - 3, INT_MAX, INT_MAX},
         10},
    };
    for (const Case& c : cases) {
        // The surface is far smaller than the texts, which does not matter because measuring draws
        // nothing.
        Canvas canvas(4, 4);
        canvas.dc.font = font.get();
        RECT rect = c.rect;
        EXPECT_EQ(DrawTextW(&canvas.dc, c.text.data(), static_cast<int>(c.text.size()), &rect,
                            c.format | DT_CALCRECT),
                  c.result);
        EXPECT_TRUE(Same(rect, c.expected)) << "text of " << c.text.size() << " units: expected "
                                            << Show(c.expected) << " got " << Show(rect);
    }
}

// Positions anywhere in the int range: what lies beyond the surface is not drawn, and sums
// that would pass the range never wrap around onto it.
TEST(DrawText, FarCoordinatesNeverWrapOntoTheSurface) {
    FontPtr font = Boxes(-10);  // advance 6, height 10
    struct Case {
        const char* name;
        RECT rect;
        UINT format;
        RECT ink;
    };
    // In the first case the 10 rows are centred in a span of 4294967295, so the text starts
    // 2147483642 below INT_MIN, at -6, and rows 0 to 3 show. Across the range the 12 pixels also
    // start at -6, leaving the second box at 0 to 6. Taking either span in 32 bits would overflow
    // and put the text elsewhere.
    const Case cases[] = {
        {"centred in the whole int range",
         {0, INT_MIN, 60, INT_MAX},
         DT_SINGLELINE | DT_VCENTER,
         {0, 0, 12, 4}},
        {"right-aligned at the far right",
         {INT_MIN, 0, INT_MAX, 20},
         DT_SINGLELINE | DT_RIGHT,
         {0, 0, 0, 0}},
        {"centred across the int range",
         {INT_MIN + 1, 0, INT_MAX, 20},
         DT_SINGLELINE | DT_CENTER,
         {0, 0, 6, 10}},
        {"bottom of a far rectangle",
         {0, INT_MAX - 4, 60, INT_MAX},
         DT_SINGLELINE | DT_BOTTOM,
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Canvas canvas(60, 20);
        canvas.dc.font = font.get();
        RECT rect = c.rect;
        // DT_NOCLIP stops the rectangle from hiding text that was placed wrongly.
        DrawTextW(&canvas.dc, u"ab", 2, &rect, c.format | DT_NOCLIP);
        EXPECT_TRUE(Same(canvas.Ink(), c.ink))
            << c.name << ": expected " << Show(c.ink) << " got " << Show(canvas.Ink());
    }
    // Advances summing past the int range leave the pen far away, not back at the start.
    Canvas canvas(60, 20);
    canvas.dc.font = font.get();
    // In 32-bit arithmetic the third box would land at 20 + 2 * INT_MAX, which wraps to 18 and
    // would show beside the first. The ink starting at 20 rules that out.
    const INT dx[] = {INT_MAX, INT_MAX, 2};
    ASSERT_TRUE(ExtTextOutW(&canvas.dc, 20, 0, 0, nullptr, u"abc", 3, dx));
    EXPECT_TRUE(Same(canvas.Ink(), RECT{20, 0, 26, 10})) << "got " << Show(canvas.Ink());
}

// A point has no advance: drawn alone with DT_CENTER it is centred by its ink, which the
// synthetic face puts left of the pen (2x2 at em 10, on the cell's bottom rows).
TEST(DrawText, PointAloneIsCentredByItsInk) {
    FontPtr font = Boxes(-10);
    struct Case {
        const char* name;
        UINT format;
        RECT rect;
        RECT ink;
    };
    // The 2-pixel ink is centred, not the zero advance: in a 6-pixel box it starts at 10 + (6 - 2)
    // / 2 = 12, and in a 7-pixel box the odd pixel falls on the right. Vertically the whole cell
    // is centred, so a 20-row box lowers the ink by 5. Left and right alignment also go by the
    // ink. In a 1-pixel box the ink runs one pixel past the side and is kept.
    const Case cases[] = {
        {"centred in a letter box", 0x825, {10, 0, 16, 10}, {12, 8, 14, 10}},
        {"odd box", 0x825, {10, 0, 17, 10}, {12, 8, 14, 10}},
        {"taller box", 0x825, {10, 0, 16, 20}, {12, 13, 14, 15}},
        {"3-pixel box", 0x825, {20, 0, 23, 10}, {20, 8, 22, 10}},
        {"1-pixel box is not clipped sideways", 0x825, {20, 0, 21, 10}, {20, 8, 22, 10}},
        {"right", DT_RIGHT | DT_SINGLELINE, {10, 0, 16, 10}, {14, 8, 16, 10}},
        {"left", DT_LEFT | DT_SINGLELINE, {10, 0, 16, 10}, {10, 8, 12, 10}},
    };
    for (const Case& c : cases) {
        Canvas canvas(40, 20);
        canvas.dc.font = font.get();
        RECT rect = c.rect;
        DrawTextW(&canvas.dc, u"\u05B8", 1, &rect, c.format);
        EXPECT_TRUE(Same(canvas.Ink(), c.ink))
            << c.name << ": expected " << Show(c.ink) << " got " << Show(canvas.Ink());
    }
}

TEST(DrawText, OpaqueModeFillsEachLineCell) {
    FontPtr font = Boxes(-10);
    Canvas canvas(60, 30);
    canvas.dc.font = font.get();
    canvas.dc.bkMode = kOpaque;
    canvas.dc.bkColor = RGB(0, 0, 255);
    RECT rect{0, 0, 60, 30};
    DrawTextW(&canvas.dc, u"a \nb", -1, &rect, DT_CENTER);
    // Line 1 "a " is 12 wide centred at 24..36 (space blue); line 2 "b" 6 wide at 27..33.
    EXPECT_EQ(canvas.At(24, 5), kBlack);
    EXPECT_EQ(canvas.At(33, 5), 0x000000FFu);
    EXPECT_EQ(canvas.At(27, 15), kBlack);
    // Only the space's cell, 6 by 10, stays blue: the boxes cover their own cells, and the margins
    // beside the centred lines are not filled.
    EXPECT_EQ(canvas.CountOf(0x000000FFu), 60);
    EXPECT_TRUE(Same(canvas.Ink(), RECT{24, 0, 36, 20}));
}

// ---------------------------------------------------------------- real faces

// Code points a reader of pointed Hebrew needs to see: letters, points U+05B0..U+05BB and the
// dagesh and other presentation forms.
std::vector<char16_t> HebrewNeeds() {
    // Builds the list the real-face tests share: 27 letters, the points, then the presentation
    // forms. The five values skipped in the last range are unassigned in Unicode, so no face can
    // be expected to draw them.
    std::vector<char16_t> out;
    for (char16_t c = 0x05D0; c <= 0x05EA; ++c) out.push_back(c);
    for (char16_t c = 0x05B0; c <= 0x05BB; ++c) out.push_back(c);
    for (char16_t c : {0x05BC, 0x05C1, 0x05C2, 0x05C7}) out.push_back(c);
    for (char16_t c = 0xFB2A; c <= 0xFB4E; ++c) {
        if (c != 0xFB37 && c != 0xFB3D && c != 0xFB3F && c != 0xFB42 && c != 0xFB45) {
            out.push_back(c);
        }
    }
    return out;
}

std::string Hex(char16_t c) {
    // "U+" with four digits and the terminator takes 7 bytes, and a 16-bit unit never needs more
    // than four digits.
    char buf[8];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

// Draws the unit alone in a box with a wide white margin and reports whether any pixel changed. A
// glyph borrowed from a fallback face counts as ink too, so callers who mean the face itself must
// also ask FaceHas.
bool DrawsInk(HFONT font, char16_t c) {
    Canvas canvas(60, 60);
    canvas.dc.font = font;
    RECT rect{20, 10, 40, 50};
    DrawTextW(&canvas.dc, &c, 1, &rect, 0x825);
    return canvas.Ink().right > 0;
}

// The reader's one-unit calls (single line, no prefix marks) take a short path; the prefix rule
// leaves a unit other than "&" as it is, so without DT_NOPREFIX the same call takes the general
// path and must give the same pixels and result. Letters, a point with no advance, a space, a
// unit no face has; every alignment; clipped and not; opaque and underlined; boxes too narrow,
// off the surface's edges and with the context moved.
TEST(DrawText, OneUnitShortPathMatchesTheGeneralPath) {
    FontPtr plain = MakeFont(u"DejaVu Sans", -17);
    FontPtr underlined = MakeFont(u"DejaVu Sans", -17, FW_NORMAL, 1);
    const char16_t units[] = {u'A', 0x05D0, 0x05B8, 0x05BC, u' ', 0xE000, 0xD800};
    // On the 64 by 48 surface these are a roomy box, one a single pixel wide, one across the top
    // left corner and one past the bottom right.
    const RECT boxes[] = {{10, 8, 40, 40}, {30, 20, 31, 24}, {-6, -5, 8, 9}, {55, 30, 90, 70}};
    const UINT formats[] = {0,
                            DT_CENTER,
                            DT_RIGHT,
                            DT_VCENTER | DT_CENTER,
                            DT_BOTTOM,
                            DT_NOCLIP,
                            DT_CENTER | DT_VCENTER | DT_NOCLIP,
                            DT_BOTTOM | DT_RIGHT | DT_NOCLIP};
    int checked = 0;
    for (HFONT font : {plain.get(), underlined.get()}) {
        for (const int mode : {kTransparent, kOpaque}) {
            for (const POINT origin : {POINT{0, 0}, POINT{3, -2}}) {
                for (const char16_t unit : units) {
                    for (const RECT& box : boxes) {
                        for (const UINT format : formats) {
                            Canvas shortPath(64, 48);
                            Canvas general(64, 48);
                            int results[2];
                            Canvas* canvases[2] = {&shortPath, &general};
                            for (int k = 0; k < 2; ++k) {
                                Canvas& c = *canvases[k];
                                c.dc.font = font;
                                c.dc.bkMode = mode;
                                c.dc.bkColor = RGB(0, 200, 255);
                                c.dc.textColor = RGB(120, 0, 40);
                                c.dc.origin = origin;
                                c.dc.clip = RECT{2, 1, 60, 45};
                                RECT r = box;
                                // DT_NOPREFIX is the single difference between the two calls, so a
                                // mismatch comes from the choice of path and not from the setup.
                                const UINT f = DT_SINGLELINE | format | (k == 0 ? DT_NOPREFIX : 0);
                                results[k] = DrawTextW(&c.dc, &unit, 1, &r, f);
                            }
                            ASSERT_EQ(results[0], results[1]) << Hex(unit) << " format " << format;
                            ASSERT_EQ(shortPath.surface.pixels, general.surface.pixels)
                                << Hex(unit) << " format " << format << " box " << box.left << ","
                                << box.top << " mode " << mode;
                            ++checked;
                        }
                    }
                }
            }
        }
    }
    // The product of the list lengths, 1792. It fails if a list is changed without this line, or
    // if a loop ran over nothing and proved nothing.
    EXPECT_EQ(checked, 2 * 2 * 2 * 7 * 4 * 8);
}

TEST(RealFaces, DejaVuAndTheDefaultFaceDrawEveryHebrewNeed) {
    for (const char16_t* face : {u"DejaVu Sans", u""}) {
        FontPtr font = MakeFont(face, -16);
        ASSERT_TRUE(font);
        auto* record = FontFromHandle(font.get());
        ASSERT_NE(record->face, nullptr);
        for (char16_t c : HebrewNeeds()) {
            // Asked of the face itself, because the drawing check that follows would also pass
            // with a glyph from a fallback face.
            EXPECT_TRUE(FaceHas(record->face, c)) << Hex(c) << " in the face itself";
            EXPECT_TRUE(DrawsInk(font.get(), c)) << Hex(c) << " draws no ink";
        }
        EXPECT_EQ(MetricsOf(font.get()).tmCharSet, HEBREW_CHARSET);
    }
}

// Each point drawn alone with the reader's format in the box of a letter lands inside it.
TEST(RealFaces, PointCentredInALetterBoxStaysInside) {
    for (LONG height : {-12, -16, 20, -30}) {
        FontPtr font = MakeFont(u"DejaVu Sans", height);
        const TEXTMETRICW tm = MetricsOf(font.get());
        for (char16_t letter : {u'\u05D0', u'\u05D1', u'\u05D3', u'\u05DC', u'\u05E9'}) {
            const int w = Advance(font.get(), std::u16string_view(&letter, 1));
            for (char16_t point : HebrewNeeds()) {
                // Keeps the points from the shared list; the letters and presentation forms lie
                // above this range.
                if (point < 0x05B0 || point > 0x05C7) continue;
                Canvas canvas(80, 60);
                canvas.dc.font = font.get();
                const RECT box{30, 10, 30 + w, 10 + tm.tmHeight};
                RECT rect = box;
                DrawTextW(&canvas.dc, &point, 1, &rect, 0x825);
                const RECT ink = canvas.Ink();
                // Without ink the rectangle is (0,0)-(0,0), which the next check would report as
                // ink outside the box. Stopping here names the real cause.
                ASSERT_GT(ink.right, 0) << Hex(point);
                // The sideways half of this check carries weight, since a lone point is not
                // clipped to the sides of its box, as the 1-pixel case above shows.
                EXPECT_TRUE(ink.left >= box.left && ink.right <= box.right && ink.top >= box.top &&
                            ink.bottom <= box.bottom)
                    << Hex(point) << " over " << Hex(letter) << " at height " << height << ": ink "
                    << Show(ink) << " box " << Show(box);
            }
        }
    }
}

TEST(RealFaces, MissingCodePointsComeFromAFallbackFace) {
    // DejaVu Serif has no Hebrew; its letters and points come from a face that has them, at
    // the same em, so they measure as they do in that face.
    FontPtr serif = MakeFont(u"DejaVu Serif", -16);
    FontPtr sans = MakeFont(u"DejaVu Sans", -16);
    auto* record = FontFromHandle(serif.get());
    ASSERT_NE(record->face, nullptr);
    EXPECT_EQ(record->face->family, "DejaVu Serif");
    for (char16_t c : {u'\u05D0', u'\u05E9', u'\u05B8', u'\uFB35'}) {
        ASSERT_FALSE(FaceHas(record->face, c)) << Hex(c) << ": the premise fails";
        EXPECT_TRUE(DrawsInk(serif.get(), c)) << Hex(c);
        // Both fonts ask for an em of 16 and not a cell, so the borrowed glyphs have the same size
        // even if the two faces have different cell heights.
        EXPECT_EQ(Advance(serif.get(), std::u16string_view(&c, 1)),
                  Advance(sans.get(), std::u16string_view(&c, 1)))
            << Hex(c);
    }
    EXPECT_EQ(MetricsOf(serif.get()).tmCharSet, ANSI_CHARSET) << "fallback does not count";
}

TEST(RealFaces, UnknownNamesGiveTheNearestFace) {
    for (const char16_t* face : {u"No Such Face At All", u"Tahoma", u"\u05D0\u05D1"}) {
        // A name with no match is not an error: the handle is real, the cell has the default
        // height, and Latin and Hebrew both draw, whichever face was chosen.
        FontPtr font = MakeFont(face, 0);
        ASSERT_TRUE(font);
        const TEXTMETRICW tm = MetricsOf(font.get());
        EXPECT_EQ(tm.tmHeight, 16) << "the default cell";
        EXPECT_GT(Advance(font.get(), u"Abc"), 0);
        EXPECT_TRUE(DrawsInk(font.get(), u'\u05D0'));
    }
}

TEST(RealFaces, HeightsAndWeights) {
    struct Case {
        LONG height;
        LONG weight;
        LONG cell;  // expected tmHeight; 0: at least the em
    };
    // A positive height is the exact cell. A negative one is the em, and the cell comes out
    // larger: for -20 it must lie above 20 and below 30. Weight 0 is reported as FW_NORMAL.
    const Case cases[] = {{16, 400, 16}, {20, 700, 20}, {0, 400, 16},
                          {-12, 400, 0}, {-20, 800, 0}, {13, 0, 13}};
    for (const Case& c : cases) {
        FontPtr font = MakeFont(u"DejaVu Sans", c.height, c.weight);
        const TEXTMETRICW tm = MetricsOf(font.get());
        if (c.cell) {
            EXPECT_EQ(tm.tmHeight, c.cell) << "lfHeight " << c.height;
        } else {
            EXPECT_GT(tm.tmHeight, -c.height) << "lfHeight " << c.height;
            EXPECT_LT(tm.tmHeight, -c.height * 3 / 2) << "lfHeight " << c.height;
        }
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        EXPECT_EQ(tm.tmWeight, c.weight ? c.weight : FW_NORMAL);
        EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
        EXPECT_GT(tm.tmAveCharWidth, 0);
    }
    FontPtr regular = MakeFont(u"DejaVu Sans", -20, FW_NORMAL);
    FontPtr bold = MakeFont(u"DejaVu Sans", -20, FW_BOLD);
    // Shows that a bold face was found for the heavier font, so the greater width below is its own
    // and not the product of emboldening.
    EXPECT_TRUE(FontFromHandle(bold.get())->face->bold);
    EXPECT_FALSE(FontFromHandle(regular.get())->face->bold);
    EXPECT_GT(Advance(bold.get(), u"mmmm"), Advance(regular.get(), u"mmmm"));
}

// The default height (lfHeight 0) follows the screen's dpi, 16 pixels at 96, and grows with the
// chrome's drawing scale where that is larger: 144 dpi draws the chrome at 2x, and so does a
// phone-sized screen at 96 dpi. LOGPIXELSY stays the screen's own dpi.
TEST(RealFaces, DefaultHeightFollowsTheScreenDpiAndTheChromeScale) {
    struct DpiScreen : ScreenBackend {
        int dpi = 96;
        void Present(const Surface&, const RECT&) override {}
        void WaitForInput(int, const int*, int) override {}
        int Dpi() const override { return dpi; }
    } screen;
    SetScreenBackend(&screen);
    const struct {
        int dpi;
        int width;
        int height;
        LONG cell;
    } cases[] = {{96, 240, 320, 16},   {144, 240, 320, 32},  {192, 240, 320, 32},
                 {96, 1080, 1920, 32}, {96, 1920, 1080, 32}, {96, 480, 800, 16}};
    for (const auto& c : cases) {
        screen.dpi = c.dpi;
        SetScreenSize(c.width, c.height);
        HDC dc = CreateCompatibleDC(nullptr);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), c.dpi);
        DeleteDC(dc);
        // The system dpi carries the same scale: 96 / 16 = 6 per pixel of cell, so a cell of 32
        // goes with 192.
        EXPECT_EQ(GetDpiForSystem(), static_cast<UINT>(c.cell * 6)) << c.dpi << " " << c.width;
        EXPECT_EQ(MetricsOf(MakeFont(u"DejaVu Sans", 0).get()).tmHeight, c.cell)
            << "dpi " << c.dpi << " at " << c.width << "x" << c.height;
        // A height asked for explicitly is not scaled, whatever the screen.
        EXPECT_EQ(MetricsOf(MakeFont(u"DejaVu Sans", 20).get()).tmHeight, 20) << "dpi " << c.dpi;
    }
    // Size and backend are global and would reach later tests. The loop uses EXPECT throughout, so
    // a failed check still gets here; an ASSERT would return first and leave a pointer to the dead
    // local screen.
    SetScreenSize(240, 320);
    SetScreenBackend(nullptr);
}

// A scribal face maps every point to an empty glyph: the point counts as missing and is drawn
// from a fallback face, while the face's own letters are kept.
TEST(RealFaces, EmptyPointGlyphsComeFromAFallbackFace) {
    const std::u16string face = u"Stam Ashkenaz CLM";
    FontPtr font = MakeFont(face, -40);
    FontRecord* record = FontFromHandle(font.get());
    // Asking for a face that is not installed yields the nearest one and no failure, so the family
    // actually found decides whether the test can run.
    if (!record->face || record->face->family != "Stam Ashkenaz CLM") {
        GTEST_SKIP() << "no scribal face with empty points installed";
    }
    for (std::uint32_t point : {0x05B8u, 0x05B0u, 0x05B4u, 0x05BCu}) {
        // FaceHas says the face maps the character; FaceDraws says its glyph has ink. Choosing a
        // fallback by the first alone would leave these points invisible.
        EXPECT_TRUE(FaceHas(record->face, point)) << std::hex << point;
        EXPECT_FALSE(FaceDraws(record->face, point)) << std::hex << point;
        const Glyph& g = GlyphOf(record, point);
        EXPECT_GT(g.width * g.height, 0) << "point U+" << std::hex << point << " has ink";
    }
    EXPECT_TRUE(FaceDraws(record->face, 0x05D0));
    EXPECT_GT(GlyphOf(record, 0x05D0).width, 0);
    // A face whose points have ink keeps them.
    FontPtr dejavu = MakeFont(u"DejaVu Sans", -40);
    EXPECT_TRUE(FaceDraws(FontFromHandle(dejavu.get())->face, 0x05B8));
}

// A scribal face has no presentation forms: a letter with a dagesh, a shin or sin dot or a holam
// keeps the face's own letter, every pixel of it, and takes only the mark from elsewhere.
TEST(RealFaces, FormsTheFaceLacksKeepItsOwnLetter) {
    FontPtr font = MakeFont(u"Stam Ashkenaz CLM", -40);
    FontRecord* record = FontFromHandle(font.get());
    if (!record->face || record->face->family != "Stam Ashkenaz CLM") {
        GTEST_SKIP() << "no scribal face installed";
    }
    const std::pair<std::uint32_t, std::uint32_t> forms[] = {
        {0xFB31, 0x05D1},  // bet with dagesh
        {0xFB2A, 0x05E9},  // shin with shin dot
        {0xFB2D, 0x05E9},  // shin with dagesh and sin dot
        {0xFB4B, 0x05D5},  // vav with holam
        {0xFB3A, 0x05DA},  // final kaf with dagesh
    };
    for (const auto& [form, letter] : forms) {
        ASSERT_FALSE(FaceHas(record->face, form)) << std::hex << form;
        // Held by value, so that the next GlyphOf call, which may add a glyph to the font, cannot
        // disturb it.
        const Glyph plain = GlyphOf(record, letter);
        const Glyph& whole = GlyphOf(record, form);
        EXPECT_EQ(whole.advance, plain.advance) << std::hex << form;
        int letterInk = 0, kept = 0, more = 0;
        for (int row = 0; row < whole.height; ++row) {
            for (int col = 0; col < whole.width; ++col) {
                // Translates a pixel of the composed glyph into the plain letter's bitmap, by way
                // of the pen and the baseline. With left 1 and column 3 against a plain left of 2,
                // x is 2; with top 30 and row 5 against a plain top of 28, y is 3. A mark can
                // reach outside the letter's bitmap, so both are range-checked before the lookup.
                const int x = whole.left + col - plain.left;
                const int y = plain.top - (whole.top - row);
                const bool inPlain =
                    x >= 0 && y >= 0 && x < plain.width && y < plain.height &&
                    plain.coverage[static_cast<std::size_t>(y) * plain.width + x] >= 128;
                // Half coverage is the line between ink and no ink in both glyphs, so faint edge
                // pixels count for neither.
                const bool inked =
                    whole.coverage[static_cast<std::size_t>(row) * whole.width + col] >= 128;
                kept += inPlain && inked;
                more += inked && !inPlain;
            }
        }
        for (int i = 0; i < plain.width * plain.height; ++i) letterInk += plain.coverage[i] >= 128;
        // Equal counts mean that no solid pixel of the letter was lost. The next check asks for
        // more than four solid pixels elsewhere, so that a stray edge pixel does not pass for a
        // mark.
        EXPECT_EQ(kept, letterInk) << "U+" << std::hex << form << " keeps the face's letter";
        EXPECT_GT(more, 4) << "U+" << std::hex << form << " has its mark";
    }
}

// tmMaxCharWidth is the widest character the reader can draw (ASCII, Latin-1, Hebrew and its
// presentation forms), as the glyphs themselves measure.
TEST(RealFaces, MaxCharWidthIsTheWidestReaderCharacter) {
    for (LONG weight : {FW_NORMAL, FW_BOLD}) {
        for (LONG height : {-12, 16, -20, 31}) {
            FontPtr font = MakeFont(u"DejaVu Sans", height, weight);
            FontRecord* record = FontFromHandle(font.get());
            int widest = 0;
            for (std::uint32_t c = 0x20; c <= 0xFB4F; ++c) {
                // Skips the gaps between the four ranges, leaving 0x20 to 0x7E, 0xA0 to 0xFF,
                // 0x0591 to 0x05F4 and 0xFB1D to 0xFB4F.
                if ((c > 0x7E && c < 0xA0) || (c > 0xFF && c < 0x0591) ||
                    (c > 0x05F4 && c < 0xFB1D)) {
                    continue;
                }
                // Characters the face lacks are left out, because GlyphOf would measure them in a
                // fallback face and the metric describes this one.
                if (FaceHas(record->face, c)) widest = std::max(widest, GlyphOf(record, c).advance);
            }
            EXPECT_EQ(MetricsOf(font.get()).tmMaxCharWidth, widest)
                << "height " << height << " weight " << weight;
        }
    }
}

// A face with no bold or italic of its own is emboldened and slanted when asked.
TEST(RealFaces, MissingStylesAreSynthesised) {
    const std::u16string face = u"DejaVu Math TeX Gyre";
    FontPtr plain = MakeFont(face, -30);
    FontPtr bold = MakeFont(face, -30, FW_BOLD);
    LOGFONTW lf{};
    lf.lfHeight = -30;
    lf.lfItalic = 1;
    // Copies the 20 units without a terminator; the zeroed structure provides it.
    face.copy(lf.lfFaceName, face.size());
    FontPtr italic(CreateFontIndirectW(&lf));
    ASSERT_EQ(FontFromHandle(plain.get())->face, FontFromHandle(bold.get())->face)
        << "the premise: the face has no bold of its own";
    ASSERT_EQ(FontFromHandle(plain.get())->face, FontFromHandle(italic.get())->face)
        << "the premise: the face has no italic of its own";
    // Both fonts share one face, so the extra width can only come from the synthetic emboldening.
    EXPECT_GT(Advance(bold.get(), u"mmmm"), Advance(plain.get(), u"mmmm"));
    EXPECT_EQ(MetricsOf(italic.get()).tmItalic, 1);

    // The stem of an "l" leans right: its ink at the top lies right of its ink at the bottom.
    auto stemMiddle = [](HFONT font, bool top) {
        // A math face has a tall cell, so the canvas is as tall as the font's cell.
        Canvas canvas(40, MetricsOf(font).tmHeight);
        canvas.dc.font = font;
        ExtTextOutW(&canvas.dc, 10, 0, 0, nullptr, u"l", 1, nullptr);
        const RECT ink = canvas.Ink();
        if (ink.bottom - ink.top < 4) return -1;
        const int y = top ? ink.top + 1 : ink.bottom - 2;
        int sum = 0, n = 0;
        for (int x = 0; x < 40; ++x) {
            if (canvas.At(x, y) != kWhite) {
                sum += x;
                ++n;
            }
        }
        return n ? sum / n : -1;
    };
    // The slant has to move the top more than 2 pixels right of the bottom, while the upright stem
    // may differ by 1 for rounding.
    EXPECT_GT(stemMiddle(italic.get(), true), stemMiddle(italic.get(), false) + 2);
    EXPECT_LE(std::abs(stemMiddle(plain.get(), true) - stemMiddle(plain.get(), false)), 1);
}

TEST(RealFaces, HugeAndOddRequestsStayUsable) {
    // INT_MIN has no positive counterpart in 32 bits, so simply negating the height would
    // overflow. Each request must still end in a cell between 1 and 3999 pixels.
    for (LONG height : {LONG{INT_MIN}, LONG{INT_MAX}, LONG{-100000}}) {
        FontPtr font = MakeFont(u"DejaVu Sans", height);
        ASSERT_TRUE(font);
        EXPECT_GT(MetricsOf(font.get()).tmHeight, 0);
        EXPECT_LT(MetricsOf(font.get()).tmHeight, 4000);
    }
    EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
}

TEST(RealFaces, FacesAndGlyphsAreCached) {
    FontPtr a = MakeFont(u"DejaVu Sans", -12);
    FontPtr b = MakeFont(u"DejaVu Sans", 30);
    FontRecord* ra = FontFromHandle(a.get());
    FontRecord* rb = FontFromHandle(b.get());
    EXPECT_EQ(ra->face, rb->face) << "one face for every font drawn from the same file";
    const Glyph* first = &GlyphOf(ra, 0x05D0);
    // Comparing addresses shows that the second request returned the stored glyph and did not
    // render it again.
    EXPECT_EQ(first, &GlyphOf(ra, 0x05D0));
    EXPECT_NE(&GlyphOf(rb, 0x05D0), first) << "each font keeps its own glyphs";
}

TEST(RealFaces, GlyphsBlendInTheTextColour) {
    FontPtr font = MakeFont(u"DejaVu Sans", -20);
    Canvas canvas(120, 40);
    canvas.dc.font = font.get();
    canvas.dc.textColor = RGB(200, 0, 0);
    ExtTextOutW(&canvas.dc, 2, 2, 0, nullptr, u"\u05E9\u05C1\u05B8Aw", 5, nullptr);
    int partial = 0;
    int full = 0;
    for (std::uint32_t p : canvas.surface.pixels) {
        // Mixing (200,0,0) into white lowers green and blue equally and red less: at coverage 128
        // a pixel is (227,127,127). So green equals blue and red is never below them, even where a
        // point overlaps a letter. Full coverage gives the text colour itself, 200 being 0xC8.
        if (p == kWhite) continue;
        const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        ASSERT_EQ(g, b) << "a mix of the text colour and white";
        ASSERT_GE(r, g);
        if (p == 0x00C80000) {
            ++full;
        } else {
            ++partial;
        }
    }
    EXPECT_GT(full, 0);
    EXPECT_GT(partial, 0) << "edges are anti-aliased";
}

TEST(RealFaces, NullFontMeansTheDefaultFont) {
    // This context keeps its initial null font, while the other names the default font outright;
    // both must measure alike.
    DeviceContext none;
    DeviceContext stock;
    stock.font = PlatformDefaultFont();
    TEXTMETRICW a{};
    TEXTMETRICW b{};
    ASSERT_TRUE(GetTextMetricsW(&none, &a));
    ASSERT_TRUE(GetTextMetricsW(&stock, &b));
    EXPECT_EQ(a.tmHeight, 16);
    EXPECT_EQ(a.tmHeight, b.tmHeight);
    EXPECT_EQ(a.tmCharSet, HEBREW_CHARSET);
    EXPECT_TRUE(GdiFromHandle(PlatformDefaultFont())->stock);
    EXPECT_TRUE(GdiFromHandle(PlatformDialogFont())->stock);
    LOGFONTW lf{};
    ASSERT_GT(GdiFromHandle(PlatformDefaultFont())->Describe(sizeof lf, &lf), 0);
    EXPECT_NE(lf.lfFaceName[0], 0) << "stock fonts name the face they found";
}

TEST(RealFaces, StockFontSlots) {
    struct Case {
        int id;
        HFONT font;
    };
    // Seven stock slots share three fonts. Handles are compared, so each slot must return the very
    // object the platform function returns and not a lookalike.
    const Case cases[] = {
        {SYSTEM_FONT, PlatformDialogFont()},      {DEFAULT_GUI_FONT, PlatformDialogFont()},
        {ANSI_VAR_FONT, PlatformDefaultFont()},   {DEVICE_DEFAULT_FONT, PlatformDefaultFont()},
        {OEM_FIXED_FONT, PlatformFixedFont()},    {ANSI_FIXED_FONT, PlatformFixedFont()},
        {SYSTEM_FIXED_FONT, PlatformFixedFont()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetStockObject(c.id), c.font) << "stock object " << c.id;
        EXPECT_TRUE(c.font && GdiFromHandle(c.font)->stock);
    }
    // The narrowest and the widest letters measure the same, which makes the face a fixed-pitch
    // one.
    EXPECT_EQ(Advance(PlatformFixedFont(), u"iiii"), Advance(PlatformFixedFont(), u"MMMM"));
}

TEST(RealFaces, DialogBaseUnitsComeFromTheDialogFont) {
    const LONG units = GetDialogBaseUnits();
    const TEXTMETRICW tm = MetricsOf(PlatformDialogFont());
    EXPECT_EQ(HIWORD(units), tm.tmHeight);
    const int letters =
        Advance(PlatformDialogFont(), u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Dividing the width of 52 letters by 26 gives twice the average, and (n + 1) / 2 halves it
    // with rounding. A total of 312 gives 12, then 13 / 2 = 6.
    EXPECT_EQ(LOWORD(units), (letters / 26 + 1) / 2);
    EXPECT_EQ(LOWORD(units), 6);
    EXPECT_EQ(HIWORD(units), 13);
    // A horizontal dialog unit is a quarter of the base width, so 160 units come to 160 * 6 / 4 =
    // 240 pixels, exactly the limit. A base width of 7 would already be too wide.
    EXPECT_LE(160 * LOWORD(units) / 4, 240) << "the widest dialog fits a handheld screen";

    // Dialog templates name "System": the same face at the size they ask for.
    FontPtr system = MakeFont(u"System", -11);
    EXPECT_EQ(FontFromHandle(system.get())->face, FontFromHandle(PlatformDialogFont())->face);
    LOGFONTW lf{};
    GdiFromHandle(PlatformDialogFont())->Describe(sizeof lf, &lf);
    FontPtr copy(CreateFontIndirectW(&lf));
    EXPECT_EQ(FontFromHandle(copy.get())->face, FontFromHandle(PlatformDialogFont())->face)
        << "its LOGFONTW makes the same face again";
}

// What one enumeration saw. The three vectors grow together, so an index means the same call in
// each. A negative stopAfter lets the enumeration run to its end.
struct Enumerated {
    std::vector<std::u16string> names;
    std::vector<BYTE> charsets;
    std::vector<LONG> heights;
    int stopAfter = -1;
};

// Reaches its Enumerated through the LPARAM and records one face per call. Nonzero asks for the
// next face: with stopAfter 1 the first call already has 1 < 1, returns 0 and ends the
// enumeration.
int CollectFace(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD type, LPARAM data) {
    auto* seen = reinterpret_cast<Enumerated*>(data);
    EXPECT_EQ(type, TRUETYPE_FONTTYPE);
    seen->names.emplace_back(lf->lfFaceName);
    seen->charsets.push_back(tm->tmCharSet);
    seen->heights.push_back(tm->tmHeight);
    return seen->stopAfter < 0 || static_cast<int>(seen->names.size()) < seen->stopAfter;
}

TEST(EnumFonts, OneCallPerScalableFamily) {
    Enumerated seen;
    EXPECT_NE(EnumFontsW(nullptr, nullptr, CollectFace, reinterpret_cast<LPARAM>(&seen)), 0);
    std::set<std::u16string> unique(seen.names.begin(), seen.names.end());
    EXPECT_EQ(unique.size(), seen.names.size()) << "each family once";
    // Gives -1 for a name that was not listed, a value no BYTE can take, so absence is never
    // mistaken for a character set.
    auto charsetOf = [&](std::u16string_view name) -> int {
        for (std::size_t i = 0; i < seen.names.size(); ++i) {
            if (seen.names[i] == name) return seen.charsets[i];
        }
        return -1;
    };
    EXPECT_EQ(charsetOf(u"DejaVu Sans"), HEBREW_CHARSET);
    EXPECT_EQ(charsetOf(u"DejaVu Serif"), ANSI_CHARSET);
    EXPECT_EQ(charsetOf(kSyntheticFaceName), -1) << "the test face is not offered";
    for (LONG h : seen.heights) EXPECT_GT(h, 0);

    Enumerated one;
    one.stopAfter = 1;
    // EnumFontsW hands back the callback's last result, so a stopped enumeration returns 0 and the
    // full one above does not.
    EXPECT_EQ(EnumFontsW(nullptr, nullptr, CollectFace, reinterpret_cast<LPARAM>(&one)), 0);
    EXPECT_EQ(one.names.size(), 1u) << "a zero result stops the enumeration";

    Enumerated named;
    EnumFontsW(nullptr, u"dejavu serif", CollectFace, reinterpret_cast<LPARAM>(&named));
    // The name is matched without regard to case, but the family is listed in its own spelling.
    EXPECT_EQ(named.names, std::vector<std::u16string>{u"DejaVu Serif"});
}

// Whether the process maps the file (FreeType reads a face's file through a mapping).
bool Mapped(const std::string& path) {
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return false;
    char line[4096];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, maps)) found = std::strstr(line, path.c_str());
    std::fclose(maps);
    return found;
}

// EnumFontsW opens every family to measure it; those no font keeps are closed again (their
// files unmapped), and a family asked for afterwards opens again and measures the same.
TEST(EnumFonts, FacesOpenedToMeasureAreClosedAndOpenAgainWhenAsked) {
    LOGFONTW lf{};
    lf.lfHeight = -20;
    const char16_t name[] = u"DejaVu Serif";
    // The range of the array includes its terminator, so the name arrives complete.
    std::copy(std::begin(name), std::end(name), lf.lfFaceName);
    // Makes the font, measures it and lets it go again on return, so between calls this test keeps
    // no font on the face. The path is copied while the font still exists. The text includes a
    // Hebrew letter, which this family lacks, so the extent covers a fallback glyph as well.
    auto measure = [&lf](std::string* path) {
        FontPtr font(CreateFontIndirectW(&lf));
        DeviceContext dc;
        dc.font = font.get();
        TEXTMETRICW tm{};
        SIZE extent{};
        EXPECT_TRUE(GetTextMetricsW(&dc, &tm));
        EXPECT_TRUE(GetTextExtentPoint32W(&dc, u"Serif \u05D0", 7, &extent));
        const FaceEntry* face = FontFromHandle(font.get())->face;
        if (path && face) *path = face->path;
        dc.font = nullptr;
        return std::make_tuple(tm.tmHeight, tm.tmAscent, tm.tmMaxCharWidth, extent.cx);
    };
    std::string path;
    const auto before = measure(&path);
    // The two mapping checks below are worth something only if the path really is this family's
    // file.
    ASSERT_NE(path.find("DejaVuSerif"), std::string::npos) << path;
    Enumerated all;
    EnumFontsW(nullptr, nullptr, CollectFace, reinterpret_cast<LPARAM>(&all));
    EXPECT_FALSE(Mapped(path)) << "no font uses it any more";
    EXPECT_EQ(measure(nullptr), before);
    {
        // With a font alive across the enumeration the file has to stay mapped: closing the face
        // would pull it out from under the font that still refers to it.
        FontPtr kept(CreateFontIndirectW(&lf));
        EXPECT_TRUE(Mapped(path));
        EnumFontsW(nullptr, nullptr, CollectFace, reinterpret_cast<LPARAM>(&all));
        EXPECT_TRUE(Mapped(path)) << "a font still holds it";
    }
}

}  // namespace
