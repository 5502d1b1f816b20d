// Which of the two palettes the program draws with.
#include "state/palette.h"

namespace {

bool gDark = false;

}  // namespace

const Palette& CurrentPalette() {
    return gDark ? kDarkPalette : kLightPalette;
}

bool DarkPaletteInUse() {
    return gDark;
}

void UseDarkPalette(bool dark) {
    gDark = dark;
}
