// The clipboard as Win32 reads and writes it: open it, ask for or hand over a format's data, lock
// the handle, close it. Text is the screen's clipboard (ScreenBackend::ClipboardText), the
// desktop's on a real window. Only CF_UNICODETEXT is offered and taken: zero-terminated UTF-16.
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
// Makes the zero-terminated UTF-16 text at memory the clipboard's text while it is open. The text
// is copied, so the caller keeps its memory (no GlobalAlloc here). Gives memory, or null when the
// clipboard is not open, the format is not CF_UNICODETEXT or memory is null.
HGLOBAL SetClipboardData(UINT format, HGLOBAL memory);
// The memory behind a handle GetClipboardData gave; GlobalUnlock gives it back.
void* GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
