// Glyph-by-glyph drawing for the pair bases and single-run drawing for the rest. DrawGlyphs
// places each point itself, because the pair bases' fonts give points no advance of their own,
// and draws the pieces of a run with one DrawGlyphRunW call.
// Both take the context and the width table of the selected font, never the reader's records.
#include "glyphs/draw.h"

#include <utility>

#include "glyphs/code_base.h"
#include "glyphs/display_text.h"
#include "glyphs/width_table.h"
#include "platform/api.h"

namespace {

constexpr int kHolamBoxPx = 3;
constexpr WCHAR kUnicodeHolam = 0x05B9;
constexpr WCHAR kByteHolam = 0x00C9;

// A point goes where the font puts it on its letter when the font says the box would not serve
// (the final kaf's qamats and sheva, a point taken from another face, a point the box would set
// on the letter's strokes): piece becomes the point drawn from that cell's top-left.
void PlaceByFont(HDC dc, WCHAR letter, const RECT& letterBox, GlyphPiece* piece) {
    POINT origin{};
    if (letter == 0 || !PlaceMark(dc, letter, &letterBox, piece->unit, &piece->box, &origin))
        return;
    piece->atOrigin = true;
    piece->box = RECT{origin.x, origin.y, origin.x, origin.y};
}

// A run's pieces gathered to be drawn with one call; drawn when full and at the run's end.
struct PieceRun {
    static constexpr int kSize = 128;
    GLYPHRUNITEM items[kSize];
    int count = 0;

    void Draw(HDC dc) {
        if (count > 0) DrawGlyphRunW(dc, items, count, kGlyphFormat);
        count = 0;
    }
    void Add(HDC dc, const GlyphPiece& piece) {
        if (count == kSize) Draw(dc);
        items[count++] = GLYPHRUNITEM{piece.unit, piece.atOrigin, piece.box};
    }
};

}  // namespace

void PaintGlyphPiece(HDC dc, const GlyphPiece& piece) {
    if (piece.atOrigin) {
        ExtTextOutW(dc, piece.box.left, piece.box.top, 0, nullptr, &piece.unit, 1, nullptr);
    } else {
        RECT box = piece.box;
        DrawTextW(dc, &piece.unit, 1, &box, kGlyphFormat);
    }
}

namespace {

// PlaceGlyphs with the sink inlined: DrawGlyphs hands every piece of a page to its run.
template <typename Sink>
void PlaceEach(HDC dc, const std::uint16_t* widths, const std::uint8_t* codes, std::int32_t count,
               RECT* box, Sink&& sink) {
    // Moved in a local: the pieces copy the whole box right after its edges are stored, which
    // through memory waits for the stores each time.
    RECT b = *box;
    const int codeBase = CurrentCodeBase();
    const WCHAR holam = codeBase == kCodeBaseUnicode ? kUnicodeHolam : kByteHolam;
    const bool plain = PointsHidden();  // letters only, every box moving as with the points
    int w = 0;                          // width of the glyph drawn last
    WCHAR letter = 0;  // the unit of the letter drawn last, which a point stands on
    RECT letterBox{};  // and its box
    for (std::int32_t i = count - 1; i >= 0; --i) {
        const int c = codes[i];
        const bool point = c >= RcHiriq && c < RcHolam;
        if (point) {
            b.right += w;  // back over the letter that follows the point in stored order
        } else if (c == RcHolam) {
            w = kHolamBoxPx;
            b.right = b.left + kHolamBoxPx;
        } else {
            w = (c >= kFirstMeasuredCode && c <= kLastMeasuredCode && widths)
                    ? widths[c - kFirstMeasuredCode]
                    : 0;
            b.left = b.right - w;
        }
        WCHAR units[2];
        const int n = CodeUnits(plain ? PlainLetterCode(c) : c, codeBase, units);
        WCHAR first = units[0];
        WCHAR second = n == 2 ? units[1] : 0;
        if (second != 0 && first == holam) {
            first = second;
            second = holam;
        }
        // The final kaf with qamats or sheva keeps the point first: the letter is drawn first.
        if (c >= RcQamatsFinalKaf && c <= RcShevaFinalKafDagesh && n == 2) {
            std::swap(first, second);
        }
        GlyphPiece piece{first, point || c == RcHolam, false, b};
        if (c != 0 && !(plain && piece.point)) {
            if (piece.point) PlaceByFont(dc, letter, letterBox, &piece);
            sink(piece);
        }
        if (!piece.point) {
            letter = c != 0 ? first : 0;
            letterBox = b;
        }
        if (second != 0) {
            const bool isHolam = second == holam;
            if (isHolam) {
                // Centred in 3 pixels straddling the letter's left edge: 2 outside, 1 inside.
                const LONG letterLeft = b.left;
                b.left = letterLeft - 2;
                b.right = letterLeft + 1;
                w = kHolamBoxPx;
            }
            GlyphPiece mark{second, true, false, b};
            PlaceByFont(dc, letter, letterBox, &mark);
            sink(mark);
            if (isHolam) b.left += 2;
        }
        // The holam of a holam lamed, not drawn, still gives its box to a point before it.
        if (plain && (c == RcHolamLamedDagesh || c == RcHolamLamed)) w = kHolamBoxPx;
        b.right = b.left;
    }
    *box = b;
}

}  // namespace

void PlaceGlyphs(HDC dc, const std::uint16_t* widths, const std::uint8_t* codes, std::int32_t count,
                 RECT* box, GlyphSink sink, void* data) {
    PlaceEach(dc, widths, codes, count, box,
              [&](const GlyphPiece& piece) { sink(dc, piece, data); });
}

void DrawGlyphs(HDC dc, const std::uint16_t* widths, const std::uint8_t* codes, std::int32_t count,
                RECT* box) {
    SetBkMode(dc, TRANSPARENT);
    PieceRun run;
    PlaceEach(dc, widths, codes, count, box, [&](const GlyphPiece& piece) { run.Add(dc, piece); });
    run.Draw(dc);
}

void DrawRunCentered(HDC context, const std::uint8_t* codes, std::int32_t count, int x, int y,
                     int w, int h) {
    std::int32_t extra = 0;
    const WCHAR* text = ToDisplayText(codes, &gConversionBuffer, count, &extra);
    if (!text) return;
    std::int32_t n = 0;
    while (n < count && codes[n] != 0) ++n;
    const int units = n + extra;
    if (units <= 0) return;
    RECT box{x, y, x + w, y + h};
    DrawTextW(context, text, units, &box, kGlyphFormat);
}

void DrawRun(HDC context, const std::uint16_t* widths, const std::uint8_t* codes,
             std::int32_t count, int x, int y, int w, int h) {
    if (IsPairBase(CurrentCodeBase())) {
        RECT box{x, y, x + w, y + h};
        DrawGlyphs(context, widths, codes, count, &box);
    } else {
        DrawRunCentered(context, codes, count, x, y, w, h);
    }
}

void DrawRunColored(HDC context, const std::uint8_t* codes, std::int32_t count, int x, int y, int w,
                    int h, COLORREF text, COLORREF background) {
    const COLORREF oldText = SetTextColor(context, text);
    const COLORREF oldBackground = SetBkColor(context, background);
    DrawRunCentered(context, codes, count, x, y, w, h);
    SetBkColor(context, oldBackground);
    SetTextColor(context, oldText);
}

void FillBox(HDC context, int left, int top, int width, int height, int stockIndex) {
    RECT box{left, top, left + width, top + height};
    FillRect(context, &box, static_cast<HBRUSH>(GetStockObject(stockIndex)));
}

void FillColour(HDC context, int left, int top, int width, int height, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    if (!brush) return;
    RECT box{left, top, left + width, top + height};
    FillRect(context, &box, brush);
    DeleteObject(brush);
}
