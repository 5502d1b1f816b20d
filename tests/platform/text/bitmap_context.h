// A memory context drawing on a bitmap of its own with a font selected; all three are given back
// when it goes.
#pragma once

#include "platform/gdi.h"
#include "platform/text.h"

class BitmapContext {
  public:
    BitmapContext(int width, int height, const LOGFONTW& lf)
        : font_(CreateFontIndirectW(&lf)),
          dc_(CreateCompatibleDC(nullptr)),
          bitmap_(CreateCompatibleBitmap(dc_, width, height)),
          oldBitmap_(SelectObject(dc_, bitmap_)),
          oldFont_(SelectObject(dc_, font_)) {}
    ~BitmapContext() {
        SelectObject(dc_, oldFont_);
        SelectObject(dc_, oldBitmap_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
        DeleteObject(font_);
    }
    BitmapContext(const BitmapContext&) = delete;
    BitmapContext& operator=(const BitmapContext&) = delete;
    HDC dc() const { return dc_; }

  private:
    HFONT font_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ oldBitmap_;
    HGDIOBJ oldFont_;
};
