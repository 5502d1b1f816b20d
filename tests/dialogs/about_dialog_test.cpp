// The About dialog in-process over template 103: the link's font and size, its drawing, the
// version line, and that OK deletes the font while pressing the link keeps the dialog open.
#include "dialogs/about_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "pelmora_version.h"
#include "platform/api.h"
#include "platform/reset.h"
#include "resources/ids.h"
#include "tests/dialogs/dialog_steps.h"

namespace {

// Fixture that runs the modal dialog inside the test. A test queues steps with Then, and Run opens
// the dialog, whose loop plays one step whenever it waits for input. Steps capture the test's
// locals by reference, so those must outlive Run, and the last step has to close the dialog or the
// loop is ended with WM_QUIT.
class AboutDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetScreenSize(240, 320);
        SetScreenBackend(&screen_);
    }
    void TearDown() override { ResetPlatform(); }  // the dialog's records go with it
    void Then(std::function<void(HWND)> step) { screen_.steps.push_back(std::move(step)); }
    // A dialog that closes with steps still queued fails here, so a test can't pass on checks that
    // were not played.
    INT_PTR Run() {
        const INT_PTR r = RunAboutDialog(GetModuleHandleW(nullptr), nullptr);
        EXPECT_TRUE(screen_.Finished());
        return r;
    }
    DialogSteps screen_;
};

// The buffer is zero-filled and has room for 127 characters and a terminator; longer text comes
// back cut.
std::u16string TextOf(HWND w) {
    WCHAR text[128] = {};
    GetWindowTextW(w, text, 128);
    return text;
}

TEST_F(AboutDialogTest, LinkGetsItsOwnFontAndFitsItsText) {
    LOGFONTW dialogFont{}, link{};
    HFONT made = nullptr;
    SIZE extent{};
    RECT box{};
    std::u16string version, label;
    Then([&](HWND d) {
        const HWND b = GetDlgItem(d, IDC_MAKER_LINK);
        // ASSERT_NE leaves this lambda, not the test, so the next queued step still closes the
        // dialog.
        ASSERT_NE(LinkFontOf(d), nullptr);
        // Kept so that the handle can be asked about after the dialog has gone.
        made = LinkFontOf(d);
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(d, WM_GETFONT, 0, 0)), sizeof dialogFont,
                   &dialogFont);
        GetObjectW(LinkFontOf(d), sizeof link, &link);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(b, WM_GETFONT, 0, 0)), LinkFontOf(d));
        label = TextOf(b);
        const HDC dc = GetDC(b);
        // The extent is measured with whatever font the DC holds, so the link's font goes in
        // first, and the old one returns before the DC is released.
        const HGDIOBJ old = SelectObject(dc, LinkFontOf(d));
        GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &extent);
        SelectObject(dc, old);
        ReleaseDC(b, dc);
        GetWindowRect(b, &box);
        for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            if (TextOf(c).rfind(u"Version ", 0) == 0) version = TextOf(c);
        }
    });
    Then([](HWND d) { SendMessageW(d, WM_COMMAND, IDOK, 0); });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(std::u16string(link.lfFaceName), std::u16string(dialogFont.lfFaceName));
    EXPECT_EQ(link.lfHeight, dialogFont.lfHeight);
    EXPECT_EQ(link.lfWeight, FW_EXTRABOLD);
    EXPECT_EQ(link.lfUnderline, 1);
    // One edge on either side of the text: a label 150 wide with an edge of 2 needs a button 154
    // wide.
    EXPECT_EQ(box.right - box.left, extent.cx + 2 * GetSystemMetrics(SM_CXEDGE));
    EXPECT_EQ(box.bottom - box.top, extent.cy + 2 * GetSystemMetrics(SM_CYEDGE));
    EXPECT_EQ(label, u"www.quillmere.example");
    EXPECT_EQ(version, u"Version " PELMORA_VERSION);
    // GetObjectW returns 0 for a handle that no longer names an object, which is how the deletion
    // shows.
    LOGFONTW gone{};
    EXPECT_EQ(GetObjectW(made, sizeof gone, &gone), 0) << "OK deletes the link's font";
}

// An About opened while one runs makes and deletes a font of its own; the outer one's stays.
TEST_F(AboutDialogTest, AnInnerAboutLeavesTheOuterLinkFontAlone) {
    HFONT outerFont = nullptr;
    LOGFONTW seen{};
    // Starts at -1 so that a step that didn't run differs from GetObjectW's 0 for a deleted font.
    int seenBytes = -1;
    Then([&](HWND d) {
        outerFont = LinkFontOf(d);
        // Runs a second modal loop inside the first step. The step index has already moved on, so
        // the inner loop plays the second step, which closes the inner dialog; this call then
        // returns and the outer loop plays the third.
        RunAboutDialog(GetModuleHandleW(nullptr), nullptr);
    });
    Then([](HWND d) { SendMessageW(d, WM_COMMAND, IDOK, 0); });  // the inner one
    Then([&](HWND d) {
        EXPECT_EQ(LinkFontOf(d), outerFont);
        seenBytes = GetObjectW(outerFont, sizeof seen, &seen);
        SendMessageW(d, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(Run(), IDOK);
    ASSERT_NE(outerFont, nullptr);
    EXPECT_GT(seenBytes, 0) << "the outer link's font was deleted by the inner dialog";
}

TEST_F(AboutDialogTest, ButtonWithoutFontGetsTahomaAtTenPoints) {
    LOGFONTW link{};
    Then([&](HWND d) {
        // With its font taken away the button answers WM_GETFONT with null, so SetUpLinkButton has
        // no font to start from.
        SendDlgItemMessageW(d, IDC_MAKER_LINK, WM_SETFONT, 0, FALSE);
        const HFONT font = SetUpLinkButton(d);
        ASSERT_NE(font, nullptr);
        GetObjectW(font, sizeof link, &link);
        // The button lets go of the font before it is deleted, or it would be left holding a dead
        // handle.
        SendDlgItemMessageW(d, IDC_MAKER_LINK, WM_SETFONT, 0, FALSE);
        DeleteObject(font);
        SendMessageW(d, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(std::u16string(link.lfFaceName), u"Tahoma");
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // Integer division drops the fraction: 96 dpi gives 960 / 72 = 13, so -13. A negative height
    // asks for character height, not cell height.
    EXPECT_EQ(link.lfHeight, -(dpi * 10 / 72));
    if (dpi == 96) {
        EXPECT_EQ(link.lfHeight, -13);
    }
    EXPECT_EQ(link.lfWeight, FW_EXTRABOLD);
    EXPECT_EQ(link.lfUnderline, 1);
}

TEST_F(AboutDialogTest, LinkDrawsBlueOnWhiteAndPressingItKeepsTheDialogOpen) {
    COLORREF ink = 0, ground = 0;
    bool stillOpen = false;
    Then([&](HWND d) {
        // Drawn into a memory bitmap through the dialog's own WM_DRAWITEM handling.
        const HDC screen = GetDC(nullptr);
        const HDC dc = CreateCompatibleDC(screen);
        // Made from the screen DC: a new memory DC holds a monochrome bitmap, and one compatible
        // with that would lose the colours.
        const HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 30);
        const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        const HGDIOBJ oldFont = SelectObject(dc, LinkFontOf(d));
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = IDC_MAKER_LINK;
        item.hDC = dc;
        item.rcItem = RECT{0, 0, 200, 30};
        SendMessageW(d, WM_DRAWITEM, IDC_MAKER_LINK, reinterpret_cast<LPARAM>(&item));
        // Right and bottom of a RECT are exclusive, so this is the item's last pixel, in the
        // corner away from the text.
        ground = GetPixel(dc, 199, 29);
        // The most inked pixel: the least red and green (the edges are smoothed).
        int least = 2 * 255 + 1;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 200; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                // A COLORREF has red in the low byte and green in the next. White sums to 510 and
                // pure blue to 0; least starts at 511, so the first pixel is taken whatever its
                // colour.
                const int redGreen = static_cast<int>((c & 0xFF) + ((c >> 8) & 0xFF));
                if (redGreen < least) {
                    least = redGreen;
                    ink = c;
                }
            }
        // A bitmap can't be deleted while a DC holds it, so the old objects go back first.
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        // A press with no opener on PATH: the dialog stays.
        const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", "/nonexistent", 1);
        SendMessageW(GetDlgItem(d, IDC_MAKER_LINK), BM_CLICK, 0, 0);
        setenv("PATH", path.c_str(), 1);
    });
    Then([&](HWND d) {
        stillOpen = GetDlgItem(d, IDC_MAKER_LINK) != nullptr;
        SendMessageW(d, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(ground, 0x00FFFFFFu);
    EXPECT_EQ(ink, 0x00FF0000u) << std::hex << ink << ": blue ink";
    EXPECT_TRUE(stillOpen);
    // Comparing the whole list also proves that the address was announced just once.
    EXPECT_EQ(screen_.lines, std::vector<std::string>{"open https://www.quillmere.example/"});
}

}  // namespace
