// PNG files of surfaces: screenshots of the composed screen, and reading them back for tests.
// Defined by the window manager (platform/window/screen/png.cpp); platform/screen.h includes this.
#pragma once

#include "platform/surface.h"

// Writes a surface as an 8-bit RGB PNG; gives false when the file cannot be written.
bool WriteSurfacePng(const Surface& surface, const char* path);
// Reads a PNG written by WriteSurfacePng (or any 8-bit RGB/RGBA PNG) back; false on failure.
bool ReadPng(const char* path, Surface* out);
// Screenshot of the composed screen.
bool SaveScreenshot(const char* path);
