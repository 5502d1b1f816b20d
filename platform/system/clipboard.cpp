// The clipboard of a screen with no desktop behind it: one text kept for this process.
#include <string>

#include "platform/screen_backend.h"

namespace {

std::string& ProcessClipboard() {
    static std::string text;
    return text;
}

}  // namespace

void ScreenBackend::SetClipboardText(const std::string& utf8) {
    ProcessClipboard() = utf8;
}

std::string ScreenBackend::ClipboardText() {
    return ProcessClipboard();
}
