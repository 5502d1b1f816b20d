// The record behind every GDI handle (brush, pen, font, bitmap). Each kind derives from
// GdiObject in its own file; DeleteObject deletes through the virtual destructor and
// GetObjectW asks the object to describe itself.
#pragma once

#include "platform/types.h"

enum class GdiKind { Brush, Pen, Font, Bitmap };

struct GdiObject {
    explicit GdiObject(GdiKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    // Writes the object's public description (LOGFONTW, BITMAP, ...) into out when it holds
    // size bytes; gives the bytes written, or the bytes needed when out is null; 0 on failure.
    virtual int Describe(int size, void* out) const = 0;

    GdiKind kind;
    bool stock = false;  // stock objects ignore DeleteObject
};
