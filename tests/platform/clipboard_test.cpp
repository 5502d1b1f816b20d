// The clipboard read as Win32 reads it, over the screen's clipboard text.
#include <gtest/gtest.h>

#include <string>

#include "platform/api.h"

namespace {

// Turns a failed read into text: a null handle locks to null and gives "(none)", so a refused
// format stays distinct from empty text, which gives "". The text is copied out before the unlock,
// so the result outlives the lock.
std::u16string Read(UINT format) {
    const HGLOBAL data = GetClipboardData(format);
    const auto* text = static_cast<const WCHAR*>(GlobalLock(data));
    std::u16string out = text ? text : u"(none)";
    if (text) GlobalUnlock(data);
    return out;
}

TEST(ClipboardTest, TextIsReadOnlyWhileOpenAndAsUtf16) {
    GetScreenBackend()->SetClipboardText("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 12\nsecond");
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr) << "not open";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr)) << "already open";
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    // Each two-byte UTF-8 pair becomes one UTF-16 unit, D7 A9 giving 05E9, and the line feed stays
    // a bare LF.
    EXPECT_EQ(Read(CF_UNICODETEXT), u"\u05E9\u05DC\u05D5\u05DD 12\nsecond");
    EXPECT_EQ(Read(CF_TEXT), u"(none)") << "only UTF-16 text is offered";
    EXPECT_TRUE(CloseClipboard());
    // The second close fails because the first already ended the open state.
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);

    GetScreenBackend()->SetClipboardText("");
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    // With empty text the format is reported unavailable, yet a read while open still gives an
    // empty string, not "(none)".
    EXPECT_EQ(Read(CF_UNICODETEXT), u"");
    EXPECT_TRUE(CloseClipboard());
}

TEST(ClipboardTest, TextIsWrittenOnlyWhileOpenAndAsUtf8) {
    GetScreenBackend()->SetClipboardText("before");
    const std::u16string text = u"\u05E9\u05DE\u05D9\u05DD 12";
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, text.c_str()), nullptr) << "not open";
    EXPECT_EQ(GetScreenBackend()->ClipboardText(), "before");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(SetClipboardData(CF_TEXT, text.c_str()), nullptr) << "only UTF-16 text is taken";
    // Success hands back the very pointer passed in, here a string's own buffer.
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, text.c_str()), text.c_str());
    EXPECT_EQ(Read(CF_UNICODETEXT), text) << "read back while still open";
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GetScreenBackend()->ClipboardText(), "\xD7\xA9\xD7\x9E\xD7\x99\xD7\x9D 12");
}

}  // namespace
