// The layer's drawing scale and the dialog face at that scale, one font per scale made once.
#include "platform/internal/ui_scale.h"

#include <algorithm>

#include "platform/gdi.h"
#include "platform/internal/display.h"
#include "platform/screen_backend.h"
#include "platform/text.h"

namespace {

constexpr int kDialogCharPx = 11;  // PlatformDialogFont's character height at 1x
constexpr int kPixelsPerScaleStep = 400;

}  // namespace

int UiScale() {
    const int dpi = GetScreenBackend()->Dpi();
    const int byDpi = (dpi + 48) / 96;
    const int shortSide = std::min(Display().widthPx, Display().heightPx);
    const int bySize = shortSide / kPixelsPerScaleStep;
    return std::clamp(std::max(byDpi, bySize), 1, kMaxUiScale);
}

HFONT UiFont() {
    const int scale = UiScale();
    if (scale == 1) return PlatformDialogFont();
    static HFONT fonts[kMaxUiScale + 1] = {};
    // A failed creation leaves the slot null, so the next call tries again and this one falls back
    // to the 1x font.
    if (!fonts[scale]) {
        LOGFONTW lf{};
        // Negative asks for character height, not cell height: -22 at scale 2.
        lf.lfHeight = -kDialogCharPx * scale;
        lf.lfWeight = 400;
        const char16_t face[] = u"System";  // the dialog face, as PlatformDialogFont has it
        std::copy(std::begin(face), std::end(face), lf.lfFaceName);
        fonts[scale] = CreateFontIndirectW(&lf);
    }
    return fonts[scale] ? fonts[scale] : PlatformDialogFont();
}

void FillSolid(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}
