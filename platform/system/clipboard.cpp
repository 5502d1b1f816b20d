// The clipboard of a screen with no desktop behind it (one text kept for this process), and the
// Win32 calls that read whichever clipboard the screen has.
#include "platform/clipboard.h"

#include <string>

#include "platform/screen_backend.h"
#include "platform/unicode.h"

namespace {

std::string& ProcessClipboard() {
    static std::string text;
    return text;
}

// While open: the text as GetClipboardData handed it out, kept until the clipboard closes.
struct OpenState {
    bool open = false;
    bool taken = false;
    std::u16string text;
};

OpenState& Opened() {
    static OpenState state;
    return state;
}

}  // namespace

void ScreenBackend::SetClipboardText(const std::string& utf8) {
    ProcessClipboard() = utf8;
}

std::string ScreenBackend::ClipboardText() {
    return ProcessClipboard();
}

BOOL OpenClipboard(HWND) {
    OpenState& state = Opened();
    if (state.open) return FALSE;
    state = OpenState{};
    state.open = true;
    return TRUE;
}

BOOL CloseClipboard() {
    OpenState& state = Opened();
    if (!state.open) return FALSE;
    state = OpenState{};
    return TRUE;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    return format == CF_UNICODETEXT && !GetScreenBackend()->ClipboardText().empty() ? TRUE : FALSE;
}

HGLOBAL GetClipboardData(UINT format) {
    OpenState& state = Opened();
    if (!state.open || format != CF_UNICODETEXT) return nullptr;
    if (!state.taken) {
        state.text = Utf16FromUtf8(GetScreenBackend()->ClipboardText());
        state.taken = true;
    }
    return state.text.c_str();
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL memory) {
    OpenState& state = Opened();
    if (!state.open || format != CF_UNICODETEXT || !memory) return nullptr;
    state.text = static_cast<const WCHAR*>(memory);
    state.taken = true;
    GetScreenBackend()->SetClipboardText(Utf8FromUtf16(state.text));
    return memory;
}

void* GlobalLock(HGLOBAL memory) {
    return const_cast<void*>(memory);
}

BOOL GlobalUnlock(HGLOBAL memory) {
    return memory ? TRUE : FALSE;
}
