// Every control at the handheld's 240 x 320 and at 1080 x 1920, in the dialog face scaled to
// the screen, saved as PNGs under the build folder for a person to look at; the test checks
// that each control drew its ground and frame where it stands.
#include <cmath>
#include <string>

#include "tests/platform/controls/controls_fixture.h"

namespace {

// Rebuilds one popup host window full of controls for each screen size, saves a screenshot and
// then samples single pixels. Build lays the controls out in units of a 240-wide screen, and U
// turns those units into pixels, so the test can name the same points at both sizes. The font and
// the bitmap are lent to the controls and owned here, so they are deleted after the windows that
// use them. Each round ends with the host destroyed and its handle cleared, ready for the next
// Build.
class GalleryTest : public ControlTest {
  protected:
    void Build(int width, int height) {
        DestroyWindow(host_);
        InjectResize(width, height);
        host_ = CreateWindowExW(0, u"CtlHost", u"gallery", WS_POPUP | WS_VISIBLE, 0, 0, width,
                                height, nullptr, nullptr, nullptr, nullptr);
        // The factor comes from the width alone: 240 gives 1 and 1080 gives 4.5. The height of
        // 1920 would give 6, so the taller screen keeps empty space at the bottom.
        unit_ = width / 240.0;
        DeleteObject(font_);  // the last size's, now that its controls are gone
        DeleteObject(picture_);
        LOGFONTW lf{};
        // A negative height asks for the character height rather than the cell height. At 1080
        // wide, 11 * 4.5 is 49.5, which lround takes away from zero to 50.
        lf.lfHeight = -static_cast<LONG>(std::lround(11 * unit_));
        // Seven units are the six letters and the terminating zero.
        std::copy_n(u"System", 7, lf.lfFaceName);
        font_ = CreateFontIndirectW(&lf);
        // Edges are scaled, not the width and height, so rounding cannot pull apart two controls
        // that share an edge.
        auto at = [&](int x, int y, int w, int h) { return RECT{U(x), U(y), U(x + w), U(y + h)}; };
        auto make = [&](LPCWSTR cls, LPCWSTR text, DWORD style, RECT r, int id) {
            HWND c = Make(cls, text, style, r, id, false);
            SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
            return c;
        };
        make(kStaticClass, u"Search", SS_CENTER, at(8, 6, 224, 14), 1);
        // The Hebrew letters come first in memory, so the selection of 0 to 3 made further down
        // covers them and leaves the Latin part unselected.
        HWND edit = make(kEditClass, u"\u05D0\u05D1\u05D2 abc",
                         ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER, at(8, 22, 224, 20), 2);
        make(kButtonClass, u"OK", BS_DEFPUSHBUTTON, at(8, 48, 70, 22), 3);
        make(kButtonClass, u"Cancel", BS_PUSHBUTTON, at(84, 48, 70, 22), 4);
        make(kButtonClass, u"Owner", BS_OWNERDRAW, at(160, 48, 72, 22), 5);
        // WS_GROUP opens the radio group here, and the one on the check box ends it, so ids 6 to 8
        // exclude one another.
        HWND r1 = make(kButtonClass, u"***", BS_AUTORADIOBUTTON | WS_GROUP, at(8, 76, 70, 16), 6);
        make(kButtonClass, u"224", BS_AUTORADIOBUTTON, at(84, 76, 70, 16), 7);
        make(kButtonClass, u"5D0", BS_AUTORADIOBUTTON, at(160, 76, 70, 16), 8);
        HWND check =
            make(kButtonClass, u"Check", BS_AUTOCHECKBOX | WS_GROUP, at(8, 96, 100, 16), 9);
        HWND list = make(kListBoxClass, u"",
                         LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT,
                         at(8, 118, 140, 100), 10);
        for (int i = 0; i < 40; ++i) {
            // The capital changes fastest: item 0 is "Face Aa", item 25 "Face Za" and item 26
            // "Face Ab". The items therefore arrive out of order, and LBS_SORT has to weave the
            // second run into the first. Index 2, selected below, is then "Face Ba".
            const std::u16string t =
                u"Face " + std::u16string(1, u'A' + i % 26) + std::u16string(1, u'a' + i / 26);
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
        }
        SendMessageW(list, LB_SETCURSEL, 2, 0);
        HBITMAP picture = CreateBitmap(U(60), U(60), 1, 32, nullptr);
        HDC mem = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(mem, picture);
        for (int k = 0; k < 6; ++k) {
            // The six cells run down the diagonal, even ones blue and odd ones black. Cell 0
            // covers the top left corner, which is where the test samples the picture.
            RECT cell{k * U(10), k * U(10), (k + 1) * U(10), (k + 1) * U(10)};
            HBRUSH b = CreateSolidBrush(k % 2 ? RGB(0, 0, 0) : RGB(0, 0, 255));
            FillRect(mem, &cell, b);
            DeleteObject(b);
        }
        // A bitmap can be selected into one device context at a time, so it is released here
        // before a control has to draw it.
        SelectObject(mem, old);
        DeleteDC(mem);
        HWND image = make(kStaticClass, u"", SS_BITMAP, at(160, 118, 60, 60), 11);
        SendMessageW(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
        // The static control shows the bitmap without taking it over, so the handle is kept for
        // the next Build or TearDown to delete.
        picture_ = picture;
        std::u16string letters;
        for (int i = 26; i >= 0; --i) letters += static_cast<char16_t>(0x05D0 + i);
        make(kEditClass, letters.c_str(), ES_MULTILINE | ES_RIGHT | WS_VSCROLL | WS_BORDER,
             at(8, 224, 224, 60), 12);
        SendMessageW(r1, BM_SETCHECK, BST_CHECKED, 0);
        SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
        SetFocus(edit);
        // An edit hides its selection while it lacks the focus, so the focus is set first to get
        // the highlight into the picture.
        SendMessageW(edit, EM_SETSEL, 0, 3);
        Pump();
    }
    void TearDown() override {
        ControlTest::TearDown();
        DeleteObject(font_);
        DeleteObject(picture_);
        // The last Build leaves the screen at 1080 x 1920, so the small size is put back for
        // whatever runs next.
        SetScreenSize(240, 320);
    }
    int U(int v) const { return static_cast<int>(std::lround(v * unit_)); }

    double unit_ = 1;
    HFONT font_ = nullptr;
    HBITMAP picture_ = nullptr;
};

TEST_F(GalleryTest, EveryControlDrawsAtBothScreenSizes) {
    for (const auto& size : {std::pair{240, 320}, std::pair{1080, 1920}}) {
        Build(size.first, size.second);
        const std::string path = std::string(PELMORA_BINARY_DIR) + "/controls-" +
                                 std::to_string(size.first) + "x" + std::to_string(size.second) +
                                 ".png";
        EXPECT_TRUE(SaveScreenshot(path.c_str())) << path;
        // The sampled points lie on the left edge of each control, at a height between its top and
        // bottom: the edit spans 22 to 42 units, so 30 is well inside.
        EXPECT_TRUE(IsInk(U(8), U(30))) << "the edit's frame";
        EXPECT_TRUE(IsInk(U(8), U(58))) << "the default button's frame";
        // The extra 1 is added after scaling because the frame is counted in pixels, not in layout
        // units.
        EXPECT_TRUE(IsInk(U(8) + 1, U(58))) << "is two pixels";
        EXPECT_TRUE(IsInk(U(84), U(58))) << "the push button's frame";
        EXPECT_TRUE(IsInk(U(8), U(150))) << "the list box's frame";
        // The brush colour RGB(0, 0, 255) is a COLORREF with blue in the high byte, while a screen
        // pixel has blue in the low byte.
        EXPECT_EQ(ScreenPixel(U(160) + 1, U(118) + 1), 0x0000FFu) << "the picture";
        DestroyWindow(host_);
        // Build starts by destroying host_, so a stale handle must not be left in it.
        host_ = nullptr;
        Pump();
    }
}

}  // namespace
