// The style keys' font heights and the default size's pixels, from the platform's dpi.
#include "content/style_font.h"

#include "content/article_document.h"
#include "platform/window.h"
#include "state/palette.h"

namespace {

// The defaults at 96 dpi, scaled with rounding.
int DefaultPx(int px96) {
    return static_cast<int>((px96 * GetDpiForSystem() + 48) / 96);
}

}  // namespace

long StyleFontHeight(int size, int key) {
    if (key & StyleLargeBit) return size == 0 ? DefaultPx(20) : size * 5 / 4;
    if (key & StyleSmallBit) return size == 0 ? DefaultPx(14) : size * 6 / 8;
    return size;
}

int DefaultFontHeightPx() {
    return DefaultPx(16);
}

COLORREF StyleTextColour(int key) {
    return (key & StyleBlueBits) == StyleBlueBits ? CurrentPalette().Title : CurrentPalette().Text;
}
