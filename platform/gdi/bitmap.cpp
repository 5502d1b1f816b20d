// Bitmaps: the .bmp decoder behind LoadBitmapW, created bitmaps, memory contexts and the
// blits. A .bmp is outside input: every size and offset is checked against the bytes given
// before a pixel is read.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <unordered_set>

#include "platform/gdi.h"
#include "platform/gdi/internal/gdi_objects.h"
#include "platform/resources.h"

namespace {

// Turns DIB bytes or raw bits into bitmap objects whose pixels are 32-bit 0x00RRGGBB values at
// every source depth, and combines such surfaces pixel by pixel. Loading passes from LoadBitmapW
// through DecodeBitmapBytes to DecodeDib; each new bitmap leaves through HandOut.
// CreateCompatibleDC enters its contexts in the set behind MemoryContexts, and DeleteDC accepts
// only what it finds there. Blits meet in StretchBlt, which clips the destination once and then
// skips samples falling outside the source.
constexpr int kMaxBitmapSide = 16384;
// Limits the area on top of the side limit: 4096 x 4096 just fits, while 16384 x 16384, legal by
// its sides, would need sixteen times as much memory.
constexpr long long kMaxBitmapPixels = 16LL * 1024 * 1024;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

// Holds the contexts made by CreateCompatibleDC and not yet deleted. The set does not own them:
// DeleteDC must erase an entry as well as free the context.
std::unordered_set<DeviceContext*>& MemoryContexts() {
    static std::unordered_set<DeviceContext*> set;
    return set;
}

// Built byte by byte, so p needs no alignment and host byte order does not matter. The top byte is
// widened before its shift, since 0x80 << 24 does not fit an int.
std::uint32_t Le32(const BYTE* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const BYTE* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// One shared 1 x 1 bitmap, made on first use and kept for the whole run; every new memory context
// starts with it.
BitmapObject* StockDefaultBitmap() {
    static BitmapObject* bm = [] {
        auto* b = new BitmapObject(1, 1, 1);
        b->stock = true;
        return b;
    }();
    return bm;
}

// A bitmap of white pixels, or null when memory runs out (Win32 gives null, never throws).
BitmapObject* NewBitmap(int width, int height, int bpp) {
    try {
        return new BitmapObject(width, height, bpp);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Decodes a packed DIB (info header, palette, then pixels at pixelOffset from dib, or right
// after the palette when pixelOffset is 0).
HBITMAP DecodeDib(const BYTE* dib, std::size_t size, std::size_t pixelOffset) {
    // The fixed fields read below all lie in the first 40 bytes, so this test has to come before
    // them.
    if (size < 40) return nullptr;
    const std::uint32_t headerSize = Le32(dib);
    // Longer headers are accepted; their extra fields are skipped, because the palette is looked
    // for after headerSize bytes.
    if (headerSize < 40 || headerSize > size) return nullptr;
    const auto width = static_cast<std::int32_t>(Le32(dib + 4));
    const auto rawHeight = static_cast<std::int32_t>(Le32(dib + 8));
    const int planes = Le16(dib + 12);
    const int bpp = Le16(dib + 14);
    const std::uint32_t compression = Le32(dib + 16);
    std::uint32_t colorsUsed = Le32(dib + 32);
    if (planes != 1) return nullptr;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return nullptr;
    if (compression != kBiRgb && !(compression == kBiBitfields && bpp == 32)) return nullptr;
    // This value has no positive counterpart, so negating it below would overflow.
    if (rawHeight == INT32_MIN) return nullptr;
    const bool topDown = rawHeight < 0;
    const int height = topDown ? -rawHeight : rawHeight;
    // Besides limiting memory, these bounds keep the size sums below small: at most 65536 bytes a
    // row and 16384 rows.
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        static_cast<long long>(width) * height > kMaxBitmapPixels) {
        return nullptr;
    }

    std::size_t paletteOffset = headerSize;
    // Only the 40-byte header has its three 4-byte masks behind it; longer headers contain them.
    if (compression == kBiBitfields && headerSize == 40) paletteOffset += 12;  // the masks
    std::uint32_t palette[256] = {};
    std::uint32_t paletteCount = 0;
    if (bpp <= 8) {
        const std::uint32_t maxColors = 1u << bpp;
        // Zero means a full table, 16 entries at 4 bits for instance. Capping larger counts keeps
        // the loop inside palette and also settles where the pixels start when no offset is given.
        if (colorsUsed == 0 || colorsUsed > maxColors) colorsUsed = maxColors;
        if (paletteOffset + 4ull * colorsUsed > size) return nullptr;
        for (std::uint32_t i = 0; i < colorsUsed; ++i) {
            const BYTE* q = dib + paletteOffset + 4 * i;  // blue, green, red, reserved
            palette[i] = (static_cast<std::uint32_t>(q[2]) << 16) | (q[1] << 8) | q[0];
        }
        paletteCount = colorsUsed;
    }
    // With a 40-byte header and 256 colours, pixels without a given offset start at 40 + 1024 =
    // 1064.
    const std::size_t pixelsAt = pixelOffset ? pixelOffset : paletteOffset + 4ull * paletteCount;
    // DIB rows are padded to whole 4-byte units: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 =
    // 3 units, so 12 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
    // The offset is tested first so that size - pixelsAt cannot wrap. Once this passes, every row
    // read in the loop lies inside the given bytes.
    if (pixelsAt > size || stride * height > size - pixelsAt) return nullptr;

    BitmapObject* bm = NewBitmap(width, height, bpp);
    if (!bm) return nullptr;
    for (int row = 0; row < height; ++row) {
        const BYTE* src = dib + pixelsAt + stride * static_cast<std::size_t>(row);
        // Bottom-up is the usual order: the first stored row of a 10-row image lands in row 9.
        std::uint32_t* dst = bm->pixels.Row(topDown ? row : height - 1 - row);
        for (int x = 0; x < width; ++x) {
            std::uint32_t index = 0;
            switch (bpp) {
                case 1:
                    // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by
                    // 7 - 2 = 5.
                    index = (src[x >> 3] >> (7 - (x & 7))) & 1;
                    break;
                case 4:
                    // Two pixels share a byte, the even x in its high half.
                    index = (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
                    break;
                case 8:
                    index = src[x];
                    break;
                case 24: {
                    const BYTE* q = src + 3 * x;
                    dst[x] = (static_cast<std::uint32_t>(q[2]) << 16) | (q[1] << 8) | q[0];
                    // Continues the pixel loop, not just the switch, so direct colours bypass the
                    // palette lookup below.
                    continue;
                }
                case 32:
                    // The fourth byte is dropped because surface pixels keep their top byte zero.
                    dst[x] = Le32(src + 4 * x) & 0x00FFFFFF;
                    continue;
            }
            // An index past a short palette reads as black, as Win32 does.
            dst[x] = index < paletteCount ? palette[index] : 0;
        }
    }
    return HandOut(bm);
}

// Looks the pointer up without reading through it, so a context already deleted can be asked about
// without touching freed memory.
bool LiveMemoryDc(HDC hdc) {
    return hdc && MemoryContexts().count(hdc) != 0;
}

// The pixel a raster operation gives from destination d and source s (and pattern p).
std::uint32_t ApplyRop(DWORD rop, std::uint32_t d, std::uint32_t s, std::uint32_t p) {
    // The inverting operations mask their result, since ~ would set the unused top byte; OR and
    // AND of clean pixels cannot set it.
    switch (rop) {
        case SRCCOPY:
            return s;
        case SRCPAINT:
            return d | s;
        case SRCAND:
            return d & s;
        case SRCINVERT:
            return (d ^ s) & 0x00FFFFFF;
        case NOTSRCCOPY:
            return ~s & 0x00FFFFFF;
        case DSTINVERT:
            return ~d & 0x00FFFFFF;
        case PATCOPY:
            return p;
        case PATINVERT:
            return (d ^ p) & 0x00FFFFFF;
        case BLACKNESS:
            return 0;
        case WHITENESS:
            return 0x00FFFFFF;
        default:
            return d;
    }
}

// Tells StretchBlt whether src matters at all; for the other operations src may be null and its
// size is ignored.
bool RopNeedsSource(DWORD rop) {
    return rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT ||
           rop == NOTSRCCOPY;
}

bool KnownRop(DWORD rop) {
    return RopNeedsSource(rop) || rop == DSTINVERT || rop == PATCOPY || rop == PATINVERT ||
           rop == BLACKNESS || rop == WHITENESS;
}

}  // namespace

// Takes a whole .bmp file or the packed DIB a resource holds, which lacks the 14-byte file header.
// The letters BM tell them apart, as a DIB begins with its header size.
HBITMAP DecodeBitmapBytes(const void* data, std::size_t size) {
    if (!data) return nullptr;
    const auto* p = static_cast<const BYTE*>(data);
    if (size >= 14 && p[0] == 'B' && p[1] == 'M') {
        const std::uint32_t offBits = Le32(p + 10);
        // The offset counts from the start of the file and must clear both headers. Rebased by 14
        // it is at least 40, so it never becomes the 0 that DecodeDib takes as not given.
        if (offBits < 14 + 40 || offBits > size) return nullptr;
        return DecodeDib(p + 14, size - 14, offBits - 14);
    }
    return DecodeDib(p, size, 0);
}

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
    HRSRC res = FindResourceW(instance, name, RT_BITMAP);
    if (!res) return nullptr;
    return DecodeBitmapBytes(LockResource(LoadResource(instance, res)),
                             SizeofResource(instance, res));
}

// The context argument is ignored: the bitmap always has 32 bits per pixel.
HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) {
        return nullptr;
    }
    BitmapObject* bm = NewBitmap(width, height, 32);
    if (!bm) return nullptr;
    FillSurface(&bm->pixels, RECT{0, 0, width, height}, 0);  // Win32 gives black
    return HandOut(bm);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    // Only monochrome and 32-bit bitmaps are made, the two layouts the loop below can read.
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) return nullptr;
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) {
        return nullptr;
    }
    BitmapObject* bm = NewBitmap(width, height, static_cast<int>(bitsPerPixel));
    if (!bm) return nullptr;
    const auto* src = static_cast<const BYTE*>(bits);
    for (int y = 0; y < height; ++y) {
        std::uint32_t* dst = bm->pixels.Row(y);
        // Without initial bits the bitmap is black, in place of the white NewBitmap gives.
        if (!src) {
            std::fill(dst, dst + width, 0u);
            continue;
        }
        if (bitsPerPixel == 1) {
            // Rows here are padded to 2 bytes, not the 4 of a DIB: width 10 takes 2 bytes, width
            // 17 takes 4. The caller's buffer must hold height such rows, top row first, as no
            // size is passed to check against.
            const std::size_t stride = ((static_cast<std::size_t>(width) + 15) / 16) * 2;
            const BYTE* row = src + stride * y;
            for (int x = 0; x < width; ++x) {
                dst[x] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 0x00FFFFFF : 0;
            }
        } else {
            // At 32 bits the rows follow one another unpadded; the pass after the copy clears the
            // top byte of each pixel.
            std::memcpy(dst, src + static_cast<std::size_t>(width) * 4 * y,
                        static_cast<std::size_t>(width) * 4);
            for (int x = 0; x < width; ++x) dst[x] &= 0x00FFFFFF;
        }
    }
    return HandOut(bm);
}

HDC CreateCompatibleDC(HDC) {
    auto* dc = new DeviceContext;
    dc->memory = true;
    SelectDefaultObjects(dc);
    BitmapObject* def = StockDefaultBitmap();
    dc->bitmap = def->handle;
    dc->surface = &def->pixels;
    // Matches the 1 x 1 stock bitmap, so drawing reaches only that pixel until another bitmap is
    // selected.
    dc->clip = RECT{0, 0, 1, 1};
    MemoryContexts().insert(dc);
    return dc;
}

// Refuses null, window contexts and ones already deleted. The selections are released first
// because that still needs the living context.
BOOL DeleteDC(HDC hdc) {
    if (!LiveMemoryDc(hdc)) return FALSE;
    ReleaseSelections(hdc);
    MemoryContexts().erase(hdc);
    delete hdc;
    return TRUE;
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop) {
    if (!dst || !dst->surface || !KnownRop(rop)) return FALSE;
    if (width <= 0 || height <= 0) return FALSE;
    const bool needsSource = RopNeedsSource(rop);
    if (needsSource && (!src || !src->surface || srcWidth <= 0 || srcHeight <= 0)) return FALSE;
    COLORREF pat = 0;
    BrushColor(dst->brush, &pat);
    const std::uint32_t patPixel = PixelFromColorRef(pat);

    // Positions in 64 bits: a blit reaching the end of the int range is clipped, not wrapped.
    auto far = [](long long v) {
        return static_cast<LONG>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    };
    const RECT c = ClipToContext(dst, RECT{x, y, far(0LL + x + width), far(0LL + y + height)});
    // The corner of the unclipped blit, in surface coordinates. Samples are measured from here and
    // not from c, so cutting off the left edge does not shift the picture.
    const long long dx0 = 0LL + x + dst->origin.x, dy0 = 0LL + y + dst->origin.y;
    const Surface* ss = needsSource ? src->surface : nullptr;
    long long sx0 = needsSource ? 0LL + srcX + src->origin.x : 0;
    long long sy0 = needsSource ? 0LL + srcY + src->origin.y : 0;
    // A blit within one surface reads from a copy, so overlapping areas do not smear.
    Surface copy;
    // Compares surfaces, not contexts, since two contexts can share one surface.
    if (ss && ss == dst->surface) {
        const RECT from =
            IntersectRects(RECT{far(sx0), far(sy0), far(sx0 + srcWidth), far(sy0 + srcHeight)},
                           RECT{0, 0, ss->width, ss->height});
        if (IsRectEmptyValue(from)) return TRUE;
        copy.Resize(from.right - from.left, from.bottom - from.top);
        for (int row = from.top; row < from.bottom; ++row) {
            std::memcpy(copy.Row(row - from.top), ss->Row(row) + from.left,
                        sizeof(std::uint32_t) * copy.width);
        }
        // Rebases the source onto the copy. A source starting at 10 becomes 0; one starting at -5
        // stays -5, as from.left is 0, and its first five columns are still skipped.
        sx0 -= from.left;
        sy0 -= from.top;
        ss = &copy;
    }
    for (int py = c.top; py < c.bottom; ++py) {
        std::uint32_t* drow = dst->surface->Row(py);
        long long sy = 0;
        if (ss) {
            // Sample at the pixel centre: a same-size blit maps each pixel to itself.
            const long long v = py - dy0;  // 0 <= v < height, as c lies inside the blit
            // Stretching 2 rows to 4 gives v = 0..3 the source rows 1*2/8, 3*2/8, 5*2/8, 7*2/8,
            // that is 0, 0, 1, 1.
            sy = sy0 + ((2 * v + 1) * srcHeight) / (2LL * height);
            // Destination pixels whose sample lies outside the source keep their value.
            if (sy < 0 || sy >= ss->height) continue;
        }
        const std::uint32_t* srow = ss ? ss->Row(static_cast<int>(sy)) : nullptr;
        for (int px = c.left; px < c.right; ++px) {
            std::uint32_t s = 0;
            if (ss) {
                const long long u = px - dx0;
                const long long sx = sx0 + ((2 * u + 1) * srcWidth) / (2LL * width);
                if (sx < 0 || sx >= ss->width) continue;
                s = srow[sx];
            }
            drow[px] = ApplyRop(rop, drow[px], s, patPixel);
        }
    }
    NoteDrawn(dst, c);
    return TRUE;
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    return StretchBlt(dst, x, y, width, height, src, srcX, srcY, width, height, rop);
}
