// The record behind every GDI handle (brush, pen, font, bitmap). Each kind derives from
// GdiObject in its own file; DeleteObject deletes through the virtual destructor and
// GetObjectW asks the object to describe itself.
#pragma once

#include "platform/types.h"

enum class GdiKind { Brush, Pen, Font, Bitmap };

// Every object enters the GDI object table when made and leaves it when destroyed; its handle
// then names nothing, so a second DeleteObject, or any call with the old handle, is refused
// instead of reaching freed memory or a newer object.
struct GdiObject {
    explicit GdiObject(GdiKind k);
    virtual ~GdiObject();
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    // Writes the object's public description (LOGFONTW, BITMAP, ...) into out when it holds
    // size bytes; gives the bytes written, or the bytes needed when out is null; 0 on failure.
    virtual int Describe(int size, void* out) const = 0;

    GdiKind kind;
    bool stock = false;        // stock objects ignore DeleteObject
    HGDIOBJ handle = nullptr;  // null only when the table was full
};

// The live object a handle names, or null (deleted, stale, a system-colour brush value, or
// never a GDI handle).
GdiObject* GdiFromHandle(HGDIOBJ handle);
// The new object's handle for the caller; when the table is full the object is deleted and
// null given, as a failed Create* call does.
inline HGDIOBJ HandOut(GdiObject* obj) {
    if (!obj) return nullptr;
    HGDIOBJ h = obj->handle;
    if (!h) delete obj;
    return h;
}
// The handle of an object, or null for null.
inline HGDIOBJ HandleOf(const GdiObject* obj) {
    return obj ? obj->handle : nullptr;
}
