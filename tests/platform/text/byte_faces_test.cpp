// The derived 8-bit faces: listed after each face with the Hebrew letters and points, with no
// Hebrew character set, and drawing that face's Hebrew glyphs at the layouts' byte positions
// (the same ink as the Unicode letter, point or form in the base face), everything else as the
// base face draws it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/text.h"
#include "tests/platform/text/bitmap_context.h"

namespace {

// Checks the derived faces from three sides: what enumeration lists, which pixels one unit draws,
// and what a created font reports. Listings are gathered by an EnumFontsW callback into a map
// keyed by face name, so a name handed out twice would keep just its last character set. Drawing
// is compared by rendering one unit into a small bitmap per face and matching the pixel vectors.
// The last test creates a font by derived name and reads its metrics and LOGFONTW back through the
// ordinary GDI calls.
std::map<std::u16string, BYTE> EnumeratedFaces() {
    std::map<std::u16string, BYTE> faces;
    EnumFontsW(
        nullptr, nullptr,
        [](const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD, LPARAM data) {
            (*reinterpret_cast<std::map<std::u16string, BYTE>*>(data))[lf->lfFaceName] =
                tm->tmCharSet;
            return 1;
        },
        reinterpret_cast<LPARAM>(&faces));
    return faces;
}

// The pixels of one unit drawn black on white in face at 24 pixels, with its advance first.
std::vector<COLORREF> Ink(const char16_t* face, WCHAR unit) {
    LOGFONTW lf{};
    lf.lfHeight = -24;
    // The zero-filled structure supplies the terminator, so the name has to be shorter than
    // LF_FACESIZE; the longest used here has 21 units.
    for (int i = 0; face[i]; ++i) lf.lfFaceName[i] = face[i];
    const BitmapContext context(40, 40, lf);
    const HDC dc = context.dc();
    RECT all{0, 0, 40, 40};
    SetBkColor(dc, 0x00FFFFFF);
    // The pen starts halfway across, so a point whose ink lies left of its origin still lands in
    // the bitmap. ETO_OPAQUE paints the whole square white first.
    ExtTextOutW(dc, 20, 4, ETO_OPAQUE, &all, &unit, 1, nullptr);
    SIZE size{};
    GetTextExtentPoint32W(dc, &unit, 1, &size);
    // Braces make a vector of one element, the advance, so glyphs that look alike but advance
    // differently compare unequal.
    std::vector<COLORREF> pixels{static_cast<COLORREF>(size.cx)};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) pixels.push_back(GetPixel(dc, x, y));
    return pixels;
}

TEST(ByteFacesTest, EachHebrewFaceWithPointsHasTwoDerivedFacesWithoutTheHebrewCharSet) {
    const auto faces = EnumeratedFaces();
    ASSERT_EQ(faces.count(u"DejaVu Sans"), 1u);
    EXPECT_EQ(faces.at(u"DejaVu Sans"), HEBREW_CHARSET);
    for (const char16_t* derived : {u"DejaVu Sans 8-bit 224", u"DejaVu Sans 8-bit 128"}) {
        ASSERT_EQ(faces.count(derived), 1u);
        EXPECT_EQ(faces.at(derived), ANSI_CHARSET);
    }
    for (const auto& [name, charSet] : faces) {
        // The base name is whatever precedes the marker: "DejaVu Sans 8-bit 224" gives "DejaVu
        // Sans".
        const auto at = name.find(u" 8-bit ");
        if (at == std::u16string::npos) continue;
        ASSERT_EQ(faces.count(name.substr(0, at)), 1u) << "derived from a listed face";
        EXPECT_EQ(faces.at(name.substr(0, at)), HEBREW_CHARSET);
        EXPECT_EQ(charSet, ANSI_CHARSET);
    }
    std::map<std::u16string, BYTE> one;
    // The odd letter case shows that a derived name is matched without regard to case.
    EnumFontsW(
        nullptr, u"dejavu sans 8-BIT 128",
        [](const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD, LPARAM data) {
            (*reinterpret_cast<std::map<std::u16string, BYTE>*>(data))[lf->lfFaceName] =
                tm->tmCharSet;
            return 1;
        },
        reinterpret_cast<LPARAM>(&one));
    EXPECT_EQ(one.size(), 1u) << "a derived face is found by its name";
}

TEST(ByteFacesTest, BytePositionsDrawTheBaseFacesHebrewGlyphs) {
    // Letters keep their order from the face's first position: 0x05EA is 26 after 0x05D0, hence
    // 0xFA after 0xE0 and 0x9A after 0x80.
    struct Case {
        const char16_t* face;
        WCHAR byte;
        WCHAR unicode;
    } cases[] = {
        {u"DejaVu Sans 8-bit 224", 0xE0, 0x05D0},
        {u"DejaVu Sans 8-bit 224", 0xFA, 0x05EA},
        {u"DejaVu Sans 8-bit 128", 0x80, 0x05D0},
        {u"DejaVu Sans 8-bit 128", 0x9A, 0x05EA},
        {u"DejaVu Sans 8-bit 128", 0xC0, 0x05B0},
        {u"DejaVu Sans 8-bit 128", 0xC8, 0x05B8},
        {u"DejaVu Sans 8-bit 128", 0xCB, 0x05BB},
        {u"DejaVu Sans 8-bit 128", 0xA0, 0xFB31},
        {u"DejaVu Sans 8-bit 128", 0xB2, 0xFB48},
        {u"DejaVu Sans 8-bit 128", 0xB9, 0xFB2D},
        {u"DejaVu Sans 8-bit 128", 0xEA, 0x05DA},
        {u"DejaVu Sans 8-bit 128", 0xEC, 0x05DC},
        // Elsewhere a derived face is its base face.
        {u"DejaVu Sans 8-bit 224", u'a', u'a'},
        {u"DejaVu Sans 8-bit 128", 0xE0, 0xE0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.byte));
        const auto derived = Ink(c.face, c.byte);
        EXPECT_EQ(derived, Ink(u"DejaVu Sans", c.unicode));
        // Rules out agreement reached because both faces fell back to a question mark.
        EXPECT_NE(derived, Ink(u"DejaVu Sans", u'?'));
    }
}

TEST(ByteFacesTest, DerivedFontsReportNoHebrewCharSet) {
    for (const char16_t* face : {u"DejaVu Sans 8-bit 224", u"DejaVu Sans 8-bit 128"}) {
        LOGFONTW lf{};
        for (int i = 0; face[i]; ++i) lf.lfFaceName[i] = face[i];
        const HFONT font = CreateFontIndirectW(&lf);
        const HDC dc = CreateCompatibleDC(nullptr);
        const HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
        LOGFONTW back{};
        GetObjectW(font, sizeof back, &back);
        EXPECT_EQ(std::u16string(back.lfFaceName), face) << "the name stays as asked";
        // The old font goes back in first, since a font should not be deleted while a context has
        // it selected.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(font);
    }
}

}  // namespace
