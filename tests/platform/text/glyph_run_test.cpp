// DrawGlyphRunW draws the same pixels as the one-unit DrawTextW and ExtTextOutW calls it stands
// for, one after another: centred and at-origin units, boxes that clip, a context clip and a
// window origin, the OPAQUE background mode, an underlined font, overlapping units.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/internal/device_context.h"
#include "platform/text.h"
#include "tests/platform/text/bitmap_context.h"

namespace {

constexpr int kSide = 64;
constexpr UINT kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

struct Setting {
    const char* what;
    bool opaque;
    bool underline;
    bool clipped;  // the context clipped to less than the bitmap
    POINT origin;
};

// The bitmap's pixels after draw ran on a fresh white one with the setting's font and state.
template <typename Draw>
std::vector<COLORREF> Pixels(const Setting& s, Draw draw) {
    LOGFONTW lf{};
    lf.lfHeight = -18;
    lf.lfUnderline = s.underline;
    const char16_t face[] = u"DejaVu Sans";
    for (int i = 0; face[i]; ++i) lf.lfFaceName[i] = face[i];
    const BitmapContext context(kSide, kSide, lf);
    const HDC dc = context.dc();
    RECT all{0, 0, kSide, kSide};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, 0x00203040);
    SetBkColor(dc, 0x00A0C0E0);
    SetBkMode(dc, s.opaque ? OPAQUE : TRANSPARENT);
    if (s.clipped) dc->clip = RECT{6, 4, 50, 40};
    dc->origin = s.origin;
    draw(dc);
    dc->origin = POINT{0, 0};
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) pixels.push_back(GetPixel(dc, x, y));
    return pixels;
}

TEST(GlyphRunTest, DrawsWhatTheOneUnitCallsDraw) {
    const std::vector<GLYPHRUNITEM> items = {
        {u'\u05D0', FALSE, RECT{40, 10, 52, 30}},  // a letter centred in its box
        {u'\u05B8', FALSE, RECT{40, 10, 52, 30}},  // a point alone, placed by its ink
        {u'\u05E9', FALSE, RECT{30, 10, 34, 30}},  // a box narrower than the letter: clipped
        {u'\u05BC', TRUE, RECT{31, 12, 31, 12}},   // a point at its cell's origin
        {u'W', FALSE, RECT{-6, 40, 10, 60}},       // off the bitmap's left edge
        {u'\u05D1', FALSE, RECT{20, 36, 34, 70}},  // past its bottom
        {u'\u05D1', FALSE, RECT{24, 36, 38, 70}},  // overlapping the one before
        {u'g', TRUE, RECT{2, 2, 2, 2}},
    };
    const Setting settings[] = {
        {"plain", false, false, false, {0, 0}},
        {"opaque", true, false, false, {0, 0}},
        {"underlined", false, true, false, {0, 0}},
        {"context clip and origin", true, true, true, {3, -2}},
    };
    for (const Setting& s : settings) {
        SCOPED_TRACE(s.what);
        const auto oneByOne = Pixels(s, [&](HDC dc) {
            for (const GLYPHRUNITEM& item : items) {
                if (item.atOrigin) {
                    ExtTextOutW(dc, item.box.left, item.box.top, 0, nullptr, &item.unit, 1,
                                nullptr);
                } else {
                    RECT box = item.box;
                    DrawTextW(dc, &item.unit, 1, &box, kFormat);
                }
            }
        });
        const auto run = Pixels(s, [&](HDC dc) {
            EXPECT_TRUE(DrawGlyphRunW(dc, items.data(), static_cast<int>(items.size()), kFormat));
        });
        EXPECT_EQ(run, oneByOne);
        EXPECT_NE(run, Pixels(s, [](HDC) {})) << "something is drawn";
    }
}

TEST(GlyphRunTest, RefusesFormatsItDoesNotDraw) {
    const GLYPHRUNITEM item{u'\u05D0', FALSE, RECT{0, 0, 20, 20}};
    const Setting plain{"plain", false, false, false, {0, 0}};
    const UINT refused[] = {DT_CENTER | DT_SINGLELINE, DT_CENTER | DT_NOPREFIX,
                            kFormat | DT_CALCRECT};
    for (const UINT format : refused) {
        const auto pixels = Pixels(
            plain, [&](HDC dc) { EXPECT_FALSE(DrawGlyphRunW(dc, &item, 1, format)) << format; });
        EXPECT_EQ(pixels, Pixels(plain, [](HDC) {})) << "nothing drawn for " << format;
    }
    EXPECT_FALSE(DrawGlyphRunW(nullptr, &item, 1, kFormat));
}

}  // namespace
