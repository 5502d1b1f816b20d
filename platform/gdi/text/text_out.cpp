// Glyph blending onto surfaces and ExtTextOutW. The hot loop is PaintRun: one cached glyph
// after another, each coverage row blended in the text colour within the clip.
#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/gdi/internal/gdi_objects.h"
#include "platform/gdi/internal/text_render.h"
#include "platform/text.h"

int RunAdvance(FontRecord* font, const WCHAR* text, int count) {
    long long width = 0;
    for (int i = 0; i < count;) width += GlyphOf(font, NextCodePoint(text, count, i)).advance;
    return ClampPx(width);
}

bool RunInk(FontRecord* font, const WCHAR* text, int count, int* inkLeft, int* inkRight) {
    bool any = false;
    int pen = 0;
    for (int i = 0; i < count;) {
        const Glyph& g = GlyphOf(font, NextCodePoint(text, count, i));
        if (!g.coverage.empty()) {
            const int l = pen + g.left;
            const int r = l + g.width;
            *inkLeft = any ? std::min(*inkLeft, l) : l;
            *inkRight = any ? std::max(*inkRight, r) : r;
            any = true;
        }
        pen += g.advance;
    }
    return any;
}

void FillClipped(HDC dc, const RECT& logical, COLORREF color, const RECT& clip) {
    const RECT r = CutRect(ToSurface(dc, logical), clip);
    if (r.right <= r.left || r.bottom <= r.top) return;
    const std::uint32_t pixel = PixelFromColorRef(color);
    for (int y = r.top; y < r.bottom; ++y) {
        std::fill(dc->surface->Row(y) + r.left, dc->surface->Row(y) + r.right, pixel);
    }
}

namespace {

void BlendRowPlain(std::uint32_t* dst, const std::uint8_t* coverage, int count,
                   std::uint32_t color) {
    for (int i = 0; i < count; ++i) {
        const unsigned a = coverage[i];
        if (a == 255) {
            dst[i] = color;
        } else if (a != 0) {
            dst[i] = BlendedPixel(dst[i], color, a);
        }
    }
}

#if defined(__SSE2__)
// Two pixels' channels as 16-bit lanes blended as BlendedPixel does, lane for lane: with
// x = c * a + d * (255 - a) + 128 (at most 65153, so no lane overflows), (x + (x >> 8)) >> 8,
// which is the high half of x * 257: writing x = 256q + r, both are q + (q + r) / 256, since
// the r / 65536 the product adds can never carry.
inline __m128i BlendLanes(__m128i dst, __m128i color, __m128i a) {
    const __m128i na = _mm_sub_epi16(_mm_set1_epi16(255), a);
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(color, a), _mm_mullo_epi16(dst, na));
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_mulhi_epu16(x, _mm_set1_epi16(257));
}

// Four pixels blended by their four coverage bytes (packed little end first): covered pixels
// get the blend with the top byte cleared, uncovered ones stay exactly as they were.
inline __m128i BlendFour(__m128i pixels, std::uint32_t four, __m128i colorLanes) {
    const __m128i zero = _mm_setzero_si128();
    // Each pixel's coverage in all four of its byte lanes, then widened to 16 bits.
    __m128i a = _mm_cvtsi32_si128(static_cast<int>(four));
    a = _mm_unpacklo_epi8(a, a);
    a = _mm_unpacklo_epi16(a, a);
    const __m128i lo =
        BlendLanes(_mm_unpacklo_epi8(pixels, zero), colorLanes, _mm_unpacklo_epi8(a, zero));
    const __m128i hi =
        BlendLanes(_mm_unpackhi_epi8(pixels, zero), colorLanes, _mm_unpackhi_epi8(a, zero));
    const __m128i blended = _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0x00FFFFFF));
    const __m128i keep = _mm_cmpeq_epi8(a, zero);  // uncovered: every byte of the pixel
    return _mm_or_si128(_mm_and_si128(keep, pixels), _mm_andnot_si128(keep, blended));
}

// Four pixels at dst by the four coverage bytes at coverage, of which mask keeps some (the rest
// count as uncovered): nothing stored when none is covered, the colour when all are fully.
inline void BlendGroup(std::uint32_t* dst, const std::uint8_t* coverage, __m128i colorLanes,
                       std::uint32_t color, std::uint32_t mask) {
    std::uint32_t four;
    std::memcpy(&four, coverage, 4);
    four &= mask;
    if (four == 0) return;
    __m128i* at = reinterpret_cast<__m128i*>(dst);
    if (four == 0xFFFFFFFFu) {
        _mm_storeu_si128(at, _mm_set1_epi32(static_cast<int>(color)));
        return;
    }
    _mm_storeu_si128(at, BlendFour(_mm_loadu_si128(at), four, colorLanes));
}
#endif

}  // namespace

// Four pixels at a time: all four uncovered are left alone, all four covered are the colour,
// anything else is blended in 16-bit lanes, with uncovered pixels kept as they were. The last
// one to three pixels (most glyph rows have them) go the same way through narrower loads and
// stores, touching nothing past the row's end.
void BlendCoverageRow(std::uint32_t* dst, const std::uint8_t* coverage, int count,
                      std::uint32_t color) {
#if defined(__SSE2__)
    const __m128i colorLanes =
        _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), _mm_setzero_si128());
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        std::uint32_t four;
        std::memcpy(&four, coverage + i, 4);
        if (four == 0) continue;
        __m128i* at = reinterpret_cast<__m128i*>(dst + i);
        if (four == 0xFFFFFFFFu) {
            _mm_storeu_si128(at, _mm_set1_epi32(static_cast<int>(color)));
            continue;
        }
        _mm_storeu_si128(at, BlendFour(_mm_loadu_si128(at), four, colorLanes));
    }
    const int rest = count - i;
    if (rest == 0) return;
    std::uint32_t four = coverage[i];
    if (rest >= 2) four |= static_cast<std::uint32_t>(coverage[i + 1]) << 8;
    if (rest == 3) four |= static_cast<std::uint32_t>(coverage[i + 2]) << 16;
    if (four == 0) return;
    std::uint32_t* p = dst + i;
    __m128i pixels;
    if (rest == 1) {
        pixels = _mm_cvtsi32_si128(static_cast<int>(p[0]));
    } else {
        pixels = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        if (rest == 3) {
            pixels = _mm_unpacklo_epi64(pixels, _mm_cvtsi32_si128(static_cast<int>(p[2])));
        }
    }
    const __m128i out = BlendFour(pixels, four, colorLanes);
    if (rest == 1) {
        p[0] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(out));
    } else {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), out);
        if (rest == 3) p[2] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(out, 8)));
    }
#else
    BlendRowPlain(dst, coverage, count, color);
#endif
}

void BlendCoverageRowPlain(std::uint32_t* dst, const std::uint8_t* coverage, int count,
                           std::uint32_t color) {
    BlendRowPlain(dst, coverage, count, color);
}

#if defined(__x86_64__)
// Eight pixels at a time with AVX2, which most processors have though x86-64 promises only SSE2:
// the same blend as the four-pixel groups, in 256-bit registers, chosen once at start.
namespace {

__attribute__((target("avx2"))) inline __m256i BlendLanesEight(__m256i dst, __m256i color,
                                                               __m256i a) {
    const __m256i na = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(color, a), _mm256_mullo_epi16(dst, na));
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(x, _mm256_set1_epi16(257));
}

// BlendGroup for eight pixels. The widening unpacks work within each 128-bit half, so the
// coverage is spread as pixels 0-3 in the low half and 4-7 in the high half, as they load.
__attribute__((target("avx2"))) inline void BlendGroupEight(std::uint32_t* dst,
                                                            const std::uint8_t* coverage,
                                                            __m256i colorLanes, std::uint32_t color,
                                                            std::uint64_t mask) {
    std::uint64_t eight;
    std::memcpy(&eight, coverage, 8);
    eight &= mask;
    if (eight == 0) return;
    __m256i* at = reinterpret_cast<__m256i*>(dst);
    if (eight == ~std::uint64_t{0}) {
        _mm256_storeu_si256(at, _mm256_set1_epi32(static_cast<int>(color)));
        return;
    }
    const __m256i zero = _mm256_setzero_si256();
    const __m128i pairs = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(eight)),
                                            _mm_cvtsi64_si128(static_cast<long long>(eight)));
    const __m256i a =
        _mm256_set_m128i(_mm_unpackhi_epi16(pairs, pairs), _mm_unpacklo_epi16(pairs, pairs));
    const __m256i pixels = _mm256_loadu_si256(at);
    const __m256i lo = BlendLanesEight(_mm256_unpacklo_epi8(pixels, zero), colorLanes,
                                       _mm256_unpacklo_epi8(a, zero));
    const __m256i hi = BlendLanesEight(_mm256_unpackhi_epi8(pixels, zero), colorLanes,
                                       _mm256_unpackhi_epi8(a, zero));
    const __m256i blended =
        _mm256_and_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(0x00FFFFFF));
    const __m256i keep = _mm256_cmpeq_epi8(a, zero);
    _mm256_storeu_si256(
        at, _mm256_or_si256(_mm256_and_si256(keep, pixels), _mm256_andnot_si256(keep, blended)));
}

// Rows top..bottom of n pixels from left, coverage rows stride apart; the caller has checked
// that each row has room for n rounded up to eight.
__attribute__((target("avx2"))) void BlendRowsEight(Surface* surface, const std::uint8_t* src,
                                                    int stride, int left, int top, int bottom,
                                                    int n, std::uint32_t color) {
    const __m256i colorLanes =
        _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(color)), _mm256_setzero_si256());
    const int whole = n & ~7;
    const int rest = n & 7;
    const std::uint64_t restMask = rest ? ~std::uint64_t{0} >> (64 - 8 * rest) : 0;
    for (int y = top; y < bottom; ++y, src += stride) {
        std::uint32_t* dst = surface->Row(y) + left;
        for (int i = 0; i < whole; i += 8) {
            BlendGroupEight(dst + i, src + i, colorLanes, color, ~std::uint64_t{0});
        }
        if (rest) BlendGroupEight(dst + whole, src + whole, colorLanes, color, restMask);
    }
}

const bool kHasAvx2 = [] {
    __builtin_cpu_init();  // this runs among the static constructors
    return __builtin_cpu_supports("avx2") != 0;
}();

}  // namespace
#endif

namespace {

void BlendGlyph(Surface* surface, const Glyph& g, int penX, int baseline, std::uint32_t color,
                const RECT& clip) {
    const int x0 = penX + g.left;
    const int y0 = baseline - g.top;
    const int left = std::max<int>(x0, clip.left);
    const int right = std::min<int>(x0 + g.width, clip.right);
    const int top = std::max<int>(y0, clip.top);
    const int bottom = std::min<int>(y0 + g.height, clip.bottom);
    if (left >= right) return;
    const std::uint8_t* const first =
        g.coverage.data() + static_cast<std::ptrdiff_t>(top - y0) * g.width + (left - x0);
    const int n = right - left;
#if defined(__x86_64__)
    if (kHasAvx2 && left + ((n + 7) & ~7) <= surface->width) {
        BlendRowsEight(surface, first, g.width, left, top, bottom, n, color);
        return;
    }
#endif
#if defined(__SSE2__)
    // Most glyphs are a few pixels wide, so the rows' last pixels are taken as a whole group
    // too: their coverage read four (or eight) bytes at a time (the bytes past the row are the
    // next row's or the slack, masked off) and their pixels loaded and stored whole where the
    // surface row has room; the pixels masked off are stored back as they were.
    const int whole = n & ~3;
    const int rest = n & 3;
    if (left + whole + (rest ? 4 : 0) <= surface->width) {
        const __m128i colorLanes =
            _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), _mm_setzero_si128());
        const std::uint32_t restMask = (1u << (8 * rest)) - 1;
        const std::uint8_t* src = first;
        for (int y = top; y < bottom; ++y, src += g.width) {
            std::uint32_t* dst = surface->Row(y) + left;
            for (int i = 0; i < whole; i += 4) BlendGroup(dst + i, src + i, colorLanes, color, ~0u);
            if (rest) BlendGroup(dst + whole, src + whole, colorLanes, color, restMask);
        }
        return;
    }
#endif
    const std::uint8_t* src = first;
    for (int y = top; y < bottom; ++y, src += g.width) {
        BlendCoverageRow(surface->Row(y) + left, src, right - left, color);
    }
}

}  // namespace

namespace {

// One glyph with its pen at surface column pen, its baseline at surface row baseline; nothing
// when it has no ink or either lies far outside any surface.
inline void PlaceGlyph(Surface* surface, const Glyph& g, long long pen, long long baseline,
                       std::uint32_t color, const RECT& clip) {
    if (clip.right <= clip.left || clip.bottom <= clip.top || g.coverage.empty()) return;
    if (baseline <= -kFarPx || baseline >= kFarPx || pen <= -kFarPx || pen >= kFarPx) return;
    BlendGlyph(surface, g, static_cast<int>(pen), static_cast<int>(baseline), color, clip);
}

}  // namespace

int PaintRun(HDC dc, FontRecord* font, int x, int top, const WCHAR* text, int count, const INT* dx,
             const RECT& clip) {
    const std::uint32_t color = PixelFromColorRef(dc->textColor);
    const long long baseline = 0LL + top + dc->origin.y + font->metrics.ascent;
    long long pen = 0LL + x + dc->origin.x;
    const long long start = pen;
    for (int i = 0; i < count;) {
        const int unit = i;
        const Glyph& g = GlyphOf(font, NextCodePoint(text, count, i));
        PlaceGlyph(dc->surface, g, pen, baseline, color, clip);
        if (dx) {
            for (int k = unit; k < i; ++k) pen += dx[k];
        } else {
            pen += g.advance;
        }
    }
    return ClampPx(pen - start);
}

void PaintGlyph(HDC dc, FontRecord* font, const Glyph& g, int x, int top, const RECT& clip) {
    PlaceGlyph(dc->surface, g, 0LL + x + dc->origin.x,
               0LL + top + dc->origin.y + font->metrics.ascent, PixelFromColorRef(dc->textColor),
               clip);
}

void PaintUnderline(HDC dc, FontRecord* font, int x, int top, int width, const RECT& clip) {
    const long long row = 0LL + top + font->metrics.ascent + font->metrics.underlinePos;
    FillClipped(dc,
                RECT{x, ClampPx(row), ClampPx(0LL + x + width),
                     ClampPx(row + font->metrics.underlineThickness)},
                dc->textColor, clip);
}

void PaintTextAt(HDC dc, FontRecord* font, int x, int y, const WCHAR* text, int count,
                 const INT* dx, const RECT& clip) {
    long long sum = 0;
    if (dx) {
        for (int k = 0; k < count; ++k) sum += dx[k];
    } else {
        sum = RunAdvance(font, text, count);
    }
    const int width = ClampPx(sum);
    if (dc->bkMode == kOpaqueMode) {
        FillClipped(dc,
                    RECT{x, y, ClampPx(0LL + x + width), ClampPx(0LL + y + font->metrics.height)},
                    dc->bkColor, clip);
    }
    PaintRun(dc, font, x, y, text, count, dx, clip);
    if (font->logFont.lfUnderline) PaintUnderline(dc, font, x, y, width, clip);
}

static BOOL ExtTextOutUnguarded(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text,
                                UINT count, const INT* dx) {
    if (!dc || !dc->surface || (count > 0 && !text)) return FALSE;
    FontRecord* font = FontOfContext(dc);
    if (!font) return FALSE;
    const int n = static_cast<int>(std::min<UINT>(count, 0x7FFFFFFF));
    const RECT contextClip = ContextClip(dc);
    RECT clip = contextClip;
    if (rect && (options & ETO_CLIPPED)) clip = CutRect(clip, ToSurface(dc, *rect));
    NoteDrawn(dc);
    if (rect && (options & ETO_OPAQUE)) FillClipped(dc, *rect, dc->bkColor, contextClip);
    if (n == 0) return TRUE;

    PaintTextAt(dc, font, x, y, text, n, dx, clip);
    return TRUE;
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx) {
    try {
        return ExtTextOutUnguarded(dc, x, y, options, rect, text, count, dx);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}
