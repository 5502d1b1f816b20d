// The record behind an HDC. Coordinates given to GDI calls are relative to origin; every
// pixel written is clipped to clip (surface coordinates, right and bottom exclusive).
#pragma once

#include "platform/surface.h"
#include "platform/types.h"

struct DeviceContext {
    Surface* surface = nullptr;  // the top-level's surface, or a memory bitmap's pixels
    HWND window = nullptr;       // owning window; null for memory DCs
    POINT origin{0, 0};          // the client area's top-left in surface coordinates
    RECT clip{0, 0, 0, 0};       // in surface coordinates

    // Selected objects, by handle (SelectObject keeps them from being deleted meanwhile).
    HGDIOBJ brush = nullptr;
    HGDIOBJ pen = nullptr;
    HGDIOBJ font = nullptr;    // null means the platform's default font
    HGDIOBJ bitmap = nullptr;  // memory DCs only

    COLORREF textColor = 0x00000000;
    COLORREF bkColor = 0x00FFFFFF;
    int bkMode = 2;  // OPAQUE

    POINT penPos{0, 0};   // MoveToEx / LineTo, logical units
    bool memory = false;  // made by CreateCompatibleDC; freed by DeleteDC
};
