// The title banner: two red frames, one white, two blue, a yellow fill and the texts in red (in
// the light palette), centred at the bottom of the view; 10 pixels taller than its lines.
#include "reader/banner.h"

#include <initializer_list>

#include "content/article_document.h"
#include "glyphs/draw.h"
#include "glyphs/measure.h"
#include "platform/api.h"
#include "reader/font_cache.h"
#include "reader/view_record.h"
#include "state/palette.h"

namespace {

// Draws a framed box with the article's title and subtitle straight into the view's context, sized
// to the wider text. ShowTitleBanner finds the texts, measures them in the small font, gets the
// outer box from BannerBox, then draws frames, fill and text in that order. One RECT runs through
// these steps: DrawNestedFrames shrinks it in place, so what remains is the area for fill and
// text. A TitleText has a usable Width only after measuring, which must therefore come before the
// box is sized.
constexpr int kBannerStyle = kTextColourBits | StyleSmallBit;  // small font, text in black

// The text of a record found, or none.
TitleText TextOfRecord(const std::uint8_t* document, const ParagraphRecord& record) {
    return TitleText{static_cast<std::uint32_t>(record.TextLength), 0,
                     document + record.TextOffset};
}

void DrawBannerLine(HDC dc, const TitleText& text, const RECT& inner, int y, int h) {
    const int innerWidth = inner.right - inner.left;
    // The measured width centres the text: in an inner box from 20 to 220, a text of 120 pixels
    // starts at 60.
    const int x = inner.left + (innerWidth - static_cast<int>(text.Width)) / 2;
    DrawRunColored(dc, text.Text, static_cast<std::int32_t>(text.Length), x, y,
                   static_cast<int>(text.Width), h, CurrentPalette().BannerText,
                   CurrentPalette().BannerGround);
}

}  // namespace

void FindTitleRecords(const std::uint8_t* document, TitleText* title, TitleText* subtitle) {
    if (title) *title = TitleText{0, 0, nullptr};
    if (subtitle) *subtitle = TitleText{0, 0, nullptr};
    if (!document) return;
    ParagraphRecord record;
    if (title && FindTitleRecord(document, &record)) *title = TextOfRecord(document, record);
    if (subtitle && FindSubtitleRecord(document, &record)) {
        *subtitle = TextOfRecord(document, record);
    }
}

void DrawNestedFrames(HDC context, RECT* rect, COLORREF colour, int count) {
    HPEN pen = CreatePen(PS_SOLID, 0, colour);
    HGDIOBJ previous = pen ? SelectObject(context, pen) : nullptr;
    for (int i = 0; i < count; ++i) {
        // Rectangle also fills its inside with the context's current brush, so the banner's ground
        // and texts have to be drawn after the frames.
        if (pen) Rectangle(context, rect->left, rect->top, rect->right, rect->bottom);
        InflateRect(rect, -1, -1);
    }
    if (pen) {
        // The pen has to leave the context before it can be deleted.
        if (previous) SelectObject(context, previous);
        DeleteObject(pen);
    }
}

RECT BannerBox(const ArticleView* view, int lines, int lineHeight, int widestPx) {
    int b = widestPx + 2 * lineHeight + 8;
    const int area = ViewAreaWidth(view);
    // A wide text makes the box fill the area exactly, and its left edge then falls on the area's
    // left edge.
    if (b >= area) b = area;
    RECT box;
    box.left = ViewAreaLeft(view) + (area - b) / 2;
    box.right = box.left + b;
    // Two lines of 16 pixels above a bottom edge at 400 give a box from 356 to 398. Of those 42
    // pixels the five frames take 5 at top and bottom, leaving exactly the 32 the lines need. A
    // change to the number of frames must be matched here.
    box.top = view->Top + view->Height - lines * lineHeight - 12;
    box.bottom = view->Top + view->Height - 2;
    return box;
}

void ShowTitleBanner(ArticleView* view) {
    if (!view || !view->Document) return;
    TitleText title;
    TitleText subtitle;
    FindTitleRecords(view->Document, &title, &subtitle);
    if (title.Length == 0 && subtitle.Length == 0) return;

    HDC dc = view->DeviceContext;
    const HFONT kept = SelectArticleFont(view, kBannerStyle);
    const int lines = (title.Length != 0 && subtitle.Length != 0) ? 2 : 1;
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int h = metrics.tmHeight;

    for (TitleText* text : {&title, &subtitle}) {
        if (text->Length == 0) continue;
        std::int32_t width = ViewAreaWidth(view);
        std::int32_t count = static_cast<std::int32_t>(text->Length);
        // Both values go in as limits and come back as results: width turns from the room
        // available into the pixels used, and count into the bytes that fit, so a long title is
        // cut at the area's width.
        MeasureRun(dc, text->Text, &width, &count);
        text->Width = static_cast<std::uint32_t>(width);
        text->Length = static_cast<std::uint32_t>(count);
    }

    // A missing text still has the width 0 set by FindTitleRecords, so the comparison also works
    // with one text.
    const int widest =
        static_cast<int>(title.Width > subtitle.Width ? title.Width : subtitle.Width);
    RECT box = BannerBox(view, lines, h, widest);

    const Palette& colours = CurrentPalette();
    DrawNestedFrames(dc, &box, colours.BannerOuter, 2);
    DrawNestedFrames(dc, &box, colours.BannerMiddle, 1);
    DrawNestedFrames(dc, &box, colours.BannerInner, 2);
    HBRUSH fill = CreateSolidBrush(colours.BannerGround);
    if (fill) {
        FillRect(dc, &box, fill);
        DeleteObject(fill);
    }

    int y = box.top;
    if (title.Length != 0) {
        DrawBannerLine(dc, title, box, y, h);
        // The row advances only after a title, so a subtitle alone takes the first row.
        y += h;
    }
    if (subtitle.Length != 0) DrawBannerLine(dc, subtitle, box, y, h);
    if (kept) SelectObject(dc, kept);
}
