// Drawing without text: device contexts, stock and created brushes and pens, rectangles,
// pixels and lines, bitmaps and memory contexts, blits. Colours are COLORREF 0x00BBGGRR;
// coordinates are logical = device pixels relative to the context's origin.
#pragma once

#include "platform/messages.h"
#include "platform/types.h"

// Null for an unknown id. The stock fonts are made on their first request.
HGDIOBJ GetStockObject(int id);
HBRUSH CreateSolidBrush(COLORREF color);
// PS_SOLID, PS_INSIDEFRAME and PS_NULL; other styles draw solid. Width 0 is one pixel.
HPEN CreatePen(int style, int width, COLORREF color);
// Gives the previous object of the same kind; a context that had no font of its own gives the
// default font (PlatformDefaultFont, a stock object) back. Selecting a bitmap works only into a
// memory context, and only when no other context holds it.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
// Stock objects are ignored (TRUE). An object still selected into a context is refused (FALSE)
// and lives on, as in Win32.
BOOL DeleteObject(HGDIOBJ obj);
int GetObjectW(HGDIOBJ obj, int size, void* out);
DWORD GetObjectType(HGDIOBJ obj);
HGDIOBJ GetCurrentObject(HDC hdc, UINT objType);

COLORREF SetTextColor(HDC hdc, COLORREF color);  // these give the previous value
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int GetDeviceCaps(HDC hdc, int index);  // LOGPIXELSX/Y: the screen's dpi
// The box a context may draw in, in its logical coordinates; NULLREGION when it is empty.
int GetClipBox(HDC hdc, RECT* out);
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;

// A brush may also be a system colour as COLOR_x + 1, as window classes use it.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rect);
// Outline in the pen (drawn inside the rectangle), inside in the brush; right and bottom are
// exclusive. With the null pen the filled area is one pixel narrower and shorter, as in Win32.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);  // CLR_INVALID outside the context
BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous);
BOOL LineTo(HDC hdc, int x, int y);  // the end point itself is not drawn, as in Win32
BOOL Polyline(HDC hdc, const POINT* points, int count);
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Memory contexts and bitmaps. A new memory context holds a 1 x 1 bitmap until one is selected.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// bitsPerPixel 1 (rows of bits padded to 16 bits, 1 = white) or 32 (0x00RRGGBB); bits may be null.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// Reads a .bmp from the resource table (with or without its file header): 1, 4, 8, 24 or
// 32 bits per pixel, uncompressed. Anything truncated, absurdly large or of another depth
// gives null. Palettes are applied when loading, so a 1-bit bitmap draws in its own colours.
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
// The same decoder over bytes in memory; size is the number of bytes readable at data.
HBITMAP DecodeBitmapBytes(const void* data, std::size_t size);

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
// Nearest-pixel scaling by pixel centres; a same-size stretch copies exactly. Sizes must be
// positive (mirroring is refused). Source and destination may overlap.
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop);

struct LOGBRUSH {
    UINT lbStyle;  // BS_SOLID or BS_NULL
    COLORREF lbColor;
    UINT_PTR lbHatch;
};
struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;  // x is the width
    COLORREF lopnColor;
};
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
