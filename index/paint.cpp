// Painting the outline rows onto the view's context, and the markers beside them.
#include "index/paint.h"

#include "content/index_document.h"
#include "glyphs/draw.h"
#include "index/font_cache.h"
#include "platform/api.h"
#include "state/palette.h"
#include "state/results.h"

namespace {

// Index into AppState::MarkerBitmaps.
constexpr int kClosedGroupMarker = 0;
constexpr int kOpenGroupMarker = 1;
constexpr int kPageMarker = 2;

// A row of the article being read, in the list or in the bookmark group.
bool IsCurrentRow(const IndexView* view, const IndexRow& row) {
    // The ArticleBit test matters because groups have numbers too: Ids 0x8005 and 0x4005 both give
    // 5, and only the second is an article.
    return view->CurrentArticle != 0 && (row.Id & ArticleBit) &&
           IdNumber(row.Id) == view->CurrentArticle;
}

}  // namespace

// Counts only visible rows, so the result may itself be hidden and callers must skip it. With
// TopRow 1 and rows visible, hidden, visible it gives 1, and drawing starts at row 2. HitTestIndex
// starts here too, which keeps taps in step with the painting.
int FirstShownRow(const IndexView* view) {
    int i = 0;
    for (int passed = 0; passed < view->TopRow && view->Rows[i].Style != 0; ++i) {
        if (view->Rows[i].Style & VisibleBit) ++passed;
    }
    return i;
}

void DrawMarker(IndexView* view, const IndexRow* row, int y) {
    int which = kPageMarker;
    if (row->Id & GroupBit) which = (row->Style & OpenBit) ? kOpenGroupMarker : kClosedGroupMarker;
    const HBITMAP bitmap = gApp.MarkerBitmaps[which];
    if (!bitmap) return;
    const HDC memory = CreateCompatibleDC(view->DeviceContext);
    if (!memory) return;
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    // Centres the marker in the row; in a row lower than the marker it starts at the row's top.
    const int d = (row->Height - kMarkerSizePx) / 2;
    const int top = d > 0 ? y + d : y;
    const HDC dc = view->DeviceContext;
    const int x = row->X + row->Width + kMarkerGapPx;
    if (IsCurrentRow(view, *row)) {
        // The picture's black lines on the current row's light mark.
        StretchBlt(dc, x, top, kMarkerSizePx, kMarkerSizePx, memory, 0, 0, kMarkerSizePx,
                   kMarkerSizePx, SRCAND);
    } else if (DarkPaletteInUse()) {
        // The black-on-white picture as white lines on the dark ground (ground | ~picture): the
        // ground inverted, the picture's black lines laid in, and the whole inverted back.
        PatBlt(dc, x, top, kMarkerSizePx, kMarkerSizePx, DSTINVERT);
        StretchBlt(dc, x, top, kMarkerSizePx, kMarkerSizePx, memory, 0, 0, kMarkerSizePx,
                   kMarkerSizePx, SRCAND);
        // Each pixel ends as ~(~ground & picture): white in the picture leaves the ground, black
        // turns white.
        PatBlt(dc, x, top, kMarkerSizePx, kMarkerSizePx, DSTINVERT);
    } else {
        StretchBlt(dc, x, top, kMarkerSizePx, kMarkerSizePx, memory, 0, 0, kMarkerSizePx,
                   kMarkerSizePx, SRCCOPY);
    }
    // The shared bitmap must leave this context before the next marker, since a bitmap can be
    // selected into only one context at a time.
    SelectObject(memory, previous);
    DeleteDC(memory);
}

int PaintIndex(IndexView* view) {
    if (!view || !view->Document || !view->Rows) return ResultMissing;
    view->PaintedRows = 0;
    // ToggleGroup leaves TopRow alone, so closing a group can strand it: at TopRow 40 with 12 rows
    // left visible, it drops to MaxTopRow, which must already be recomputed.
    if (view->VisibleRows < view->TopRow) view->TopRow = view->MaxTopRow;
    int i = FirstShownRow(view);
    std::uint16_t y = static_cast<std::uint16_t>(view->Top);
    int h = view->Height;

    const HDC dc = view->DeviceContext;
    // Read before SelectStyleFont changes it, so that the caller's colour can be put back at the
    // end.
    const COLORREF colour = GetTextColor(dc);
    const HFONT old = SelectStyleFont(view, view->Rows[i].Style | kStyleSetsColour);
    int key = view->Rows[i].Style;
    const Palette& colours = CurrentPalette();
    FillColour(dc, view->Left, view->Top, view->Width, view->Height, colours.Ground);
    const COLORREF ground = SetBkColor(dc, colours.Ground);

    const IndexRow* last = nullptr;  // the row drawn before
    // Only whole rows are drawn: in a height of 100, rows of 30 stop after three. HitTestIndex
    // makes the same height test, also before looking at VisibleBit, so change both together.
    for (; view->Rows[i].Style != 0 && view->Rows[i].Height <= h; ++i) {
        const IndexRow& row = view->Rows[i];
        if (!(row.Style & VisibleBit)) continue;
        if ((row.Style & IndexStyleKeyMask) != (key & IndexStyleKeyMask)) {
            SelectStyleFont(view, row.Style | kStyleSetsColour);
        }
        key = row.Style;
        const bool current = IsCurrentRow(view, row);
        // The mark is laid before the marker, which DrawMarker combines with the pixels already
        // there.
        if (current) FillColour(dc, view->Left, y, view->Width, row.Height, colours.MatchGround);
        // A wrapped title gets one marker, on its first drawn row, even when earlier rows are
        // scrolled off. With one Id at text offsets 40, 22 and 90, the first and third rows get
        // markers.
        if (!last || !ContinuesRecord(last, &row)) DrawMarker(view, &row, y);
        last = &row;
        if (current) {
            DrawRunColored(dc, view->Document + row.TextOffset, row.TextLength, row.X, y, row.Width,
                           row.Height, colours.MatchText, colours.MatchGround);
        } else {
            DrawRunCentered(dc, view->Document + row.TextOffset, row.TextLength, row.X, y,
                            row.Width, row.Height);
        }
        y = static_cast<std::uint16_t>(y + row.Height);
        h -= row.Height;
        ++view->PaintedRows;
    }
    if (old) SelectObject(dc, old);
    SetTextColor(dc, colour);
    SetBkColor(dc, ground);
    return ResultOk;
}
