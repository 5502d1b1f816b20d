// The dialog face at the layer's drawing scale, one font per scale made once.
#include "platform/gdi/internal/ui_scale.h"

#include <algorithm>
#include <iterator>

#include "platform/gdi.h"
#include "platform/gdi/internal/device_context.h"
#include "platform/text.h"

namespace {

// Both measuring functions select the font for the current scale into a temporary device context
// of their own, so callers can lay text out without a window or an HDC.
constexpr int kDialogCharPx = 11;  // PlatformDialogFont's character height at 1x

}  // namespace

HFONT UiFont() {
    const int scale = UiScale();
    if (scale == 1) return PlatformDialogFont();
    // Indexed by the scale itself, so UiScale must stay within 1 to kMaxUiScale.
    static HFONT fonts[kMaxUiScale + 1] = {};
    if (!fonts[scale]) {
        LOGFONTW lf{};
        // Negative asks for character height rather than cell height: scale 3 gives -33.
        lf.lfHeight = -kDialogCharPx * scale;
        lf.lfWeight = 400;
        const char16_t face[] = u"System";  // the dialog face, as PlatformDialogFont has it
        std::copy(std::begin(face), std::end(face), lf.lfFaceName);
        fonts[scale] = CreateFontIndirectW(&lf);
    }
    // A failed creation leaves the slot null, so this call falls back to the 1x face and the next
    // one tries again.
    return fonts[scale] ? fonts[scale] : PlatformDialogFont();
}

int UiFontHeight() {
    DeviceContext measuring;
    measuring.font = UiFont();
    TEXTMETRICW tm{};
    GetTextMetricsW(&measuring, &tm);
    return tm.tmHeight;
}

SIZE UiTextExtent(const char16_t* text, int length, UINT format, int maxWidth) {
    DeviceContext measuring;
    measuring.font = UiFont();
    RECT r{0, 0, maxWidth, 0};
    // DT_CALCRECT makes DrawTextW adjust r instead of drawing.
    DrawTextW(&measuring, text, length, &r, format | DT_CALCRECT);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

void FillSolid(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}
