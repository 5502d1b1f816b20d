// The one case fold: the same rule for class names, face names and registry names.
#include "platform/case_fold.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/api.h"

namespace {

LRESULT QuietProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Class names fold by the registry's wider rule too, not only A-Z.
TEST(CaseFold, ClassNamesFoldBeyondAscii) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = QuietProc;
    wc.lpszClassName = u"\u00C9t\u00E9 \u0414\u0430";
    ASSERT_NE(RegisterClassW(&wc), 0);
    WNDCLASSW found{};
    EXPECT_TRUE(GetClassInfoW(nullptr, u"\u00E9T\u00C9 \u0434\u0410", &found));
    EXPECT_EQ(RegisterClassW(&wc), 0) << "the same name in another case is taken";
    EXPECT_FALSE(GetClassInfoW(nullptr, u"Ete \u0414\u0430", &found)) << "accents still count";
    EXPECT_TRUE(UnregisterClassW(u"\u00C9T\u00C9 \u0434\u0430", nullptr));
}

// Face names are LF_FACESIZE units, terminated or not; nothing past that is read.
TEST(CaseFold, BoundedNamesStopAtTheirSize) {
    WCHAR a[LF_FACESIZE + 1], b[LF_FACESIZE + 1];
    for (int i = 0; i < LF_FACESIZE; ++i) {
        a[i] = u'a';
        b[i] = u'A';
    }
    a[LF_FACESIZE] = u'x';  // beyond the size: never compared
    b[LF_FACESIZE] = u'y';
    EXPECT_TRUE(EqualIgnoringCase(a, b, LF_FACESIZE));
    b[3] = 0;
    EXPECT_FALSE(EqualIgnoringCase(a, b, LF_FACESIZE));
    EXPECT_TRUE(EqualIgnoringCase(u"Pelmora", u"pELMORA\0junk", LF_FACESIZE));
}

TEST(CaseFold, FoldsLettersOnly) {
    const struct {
        char16_t in, out;
    } cases[] = {
        {u'a', u'A'},           {u'Z', u'Z'},           {u'@', u'@'},
        {u'`', u'`'},           {u'\u00E9', u'\u00C9'}, {u'\u00F7', u'\u00F7'},
        {u'\u00FF', u'\u0178'}, {u'\u03C2', u'\u03C2'}, {u'\u03B1', u'\u0391'},
        {u'\u0451', u'\u0401'}, {u'\u05D0', u'\u05D0'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FoldCase(c.in), c.out) << "U+" << std::hex << static_cast<int>(c.in);
    }
}

}  // namespace
