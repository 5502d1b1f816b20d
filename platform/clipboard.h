// The clipboard as Win32 reads it: open it, ask for a format's data, lock the handle, close it.
// Text comes from the screen's clipboard (ScreenBackend::ClipboardText), the desktop's on a real
// window. Only CF_UNICODETEXT is offered: zero-terminated UTF-16.
#pragma once

#include "platform/types.h"

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_UNICODETEXT = 13;

// Opens the clipboard for owner (may be null); FALSE while it is already open.
BOOL OpenClipboard(HWND owner);
// Closes it; the handles GetClipboardData gave stop being valid. FALSE when it was not open.
BOOL CloseClipboard();
// The data of format while the clipboard is open, owned by the clipboard; null when it is not
// open or the format is not offered.
HGLOBAL GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// The memory behind a handle GetClipboardData gave; GlobalUnlock gives it back.
void* GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
