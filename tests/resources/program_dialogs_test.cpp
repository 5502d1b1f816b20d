// The program's own dialog templates run through the dialog manager: every control is made
// with its class, in the pixels its dialog units give, and each dialog fits the handheld's
// screen. Screenshots of them at 240 x 320 and 1080 x 1920 go to the build folder.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/screen.h"
#include "resources/ids.h"

namespace {

// Plays one step each time a loop waits; posts WM_QUIT when they run out.
class StepScreen : public ScreenBackend {
  public:
    std::vector<std::function<void()>> steps;
    std::size_t next = 0;
    void Present(const Surface&, const RECT&) override {}
    void WaitForInput(int, const int*, int) override {
        if (next < steps.size()) {
            steps[next++]();
        } else {
            PostQuitMessage(99);
        }
    }
    void Announce(const char*) override {}
};

struct Seen {
    HWND dialog = nullptr;
    std::vector<POINT> taps;  // WM_LBUTTONDOWN in client pixels
};
Seen gSeen;

INT_PTR ProgramDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            gSeen.dialog = dlg;
            return TRUE;
        case WM_LBUTTONDOWN:
            gSeen.taps.push_back(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dlg, LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

std::u16string ClassOf(HWND hwnd) {
    WCHAR name[32] = {0};
    GetClassNameW(hwnd, name, 32);
    return name;
}

struct WantControl {
    int id;
    const char16_t* cls;
    int x, y, cx, cy;  // dialog units; cx 0: the size is not the template's
};

class ProgramDialogs : public ::testing::Test {
  protected:
    void SetUp() override { SetScreenBackend(&screen); }
    void TearDown() override {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        SetScreenBackend(nullptr);
    }
    // Opens dialog id and runs check while it is open, then closes it with its close box.
    INT_PTR Open(int id, int width, int height, std::function<void()> check) {
        SetScreenSize(width, height);
        gSeen = Seen{};
        screen.steps = {[check] { check(); },
                        [] { SendMessageW(GetActiveWindow(), WM_CLOSE, 0, 0); }};
        screen.next = 0;
        return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), nullptr,
                               ProgramDialogProc, 0);
    }
    StepScreen screen;
};

TEST_F(ProgramDialogs, EveryControlIsMadeWhereItsUnitsSay) {
    struct Case {
        int dialog;
        const char* name;
        std::vector<WantControl> controls;
    };
    const Case cases[] = {
        {IDD_ABOUT,
         "about",
         {{IDC_STATIC, u"Static", 7, 7, 81, 8},
          {IDC_STATIC, u"Static", 88, 7, 0, 0},  // a bitmap static takes its image's size
          {IDC_STATIC, u"Static", 7, 24, 45, 8},
          {IDC_STATIC, u"Static", 7, 41, 80, 8},
          {IDC_MAKER_LINK, u"Button", 7, 58, 100, 8}}},
        {IDD_CHOOSE_FONT,
         "choose_font",
         {{IDC_FACE_LIST, u"ListBox", 7, 7, 85, 95},
          {IDC_SIZE_LIST, u"ListBox", 99, 59, 46, 43},
          {IDC_PREVIEW, u"Edit", 7, 102, 138, 51},
          {IDC_BASE_128, u"Button", 99, 7, 46, 10},
          {IDC_BASE_224, u"Button", 99, 24, 46, 10},
          {IDC_BASE_1488, u"Button", 99, 41, 46, 10}}},
        {IDD_SEARCH,
         "search",
         {{IDC_STATIC, u"Static", 7, 7, 112, 8},
          {IDC_SEARCH_EDIT, u"Edit", 7, 21, 112, 43},
          {IDC_STATIC, u"Static", 7, 71, 0, 0}}},
        {IDD_CHOOSE_SECTION, "choose_section", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& size : {std::pair{240, 320}, std::pair{1080, 1920}}) {
            const int w =
                size.first;  // a structured binding cannot be captured before C++20 in clang 14
            const int h = size.second;
            const INT_PTR result = Open(c.dialog, w, h, [&c, w] {
                HWND dlg = gSeen.dialog;
                ASSERT_TRUE(IsWindow(dlg));
                RECT frame{};
                GetWindowRect(dlg, &frame);
                EXPECT_GE(frame.left, 0);
                EXPECT_LE(frame.right, w) << "fits the screen";
                std::vector<HWND> made;
                for (HWND k = GetWindow(dlg, GW_CHILD); k; k = GetWindow(k, GW_HWNDNEXT)) {
                    made.push_back(k);
                }
                ASSERT_EQ(made.size(), c.controls.size());
                for (std::size_t i = 0; i < made.size(); ++i) {
                    const WantControl& want = c.controls[i];
                    // Position and size are each mapped, as the dialog manager maps them.
                    RECT units{want.x, want.y, want.cx, want.cy};
                    MapDialogRect(dlg, &units);
                    RECT got{};
                    GetWindowRect(made[i], &got);
                    POINT origin{0, 0};
                    ClientToScreen(dlg, &origin);
                    EXPECT_EQ(GetDlgCtrlID(made[i]), want.id) << "control " << i;
                    EXPECT_EQ(ClassOf(made[i]), want.cls) << "control " << i;
                    EXPECT_EQ(got.left - origin.x, units.left) << "control " << i;
                    EXPECT_EQ(got.top - origin.y, units.top) << "control " << i;
                    if (want.cx == 0) continue;
                    EXPECT_EQ(got.right - got.left, units.right) << "control " << i;
                    EXPECT_EQ(got.bottom - got.top, units.bottom) << "control " << i;
                }
                const std::string shot = std::string(PELMORA_BINARY_DIR) + "/dialog_" + c.name +
                                         "_" + std::to_string(w) + ".png";
                EXPECT_TRUE(SaveScreenshot(shot.c_str()));
            });
            EXPECT_EQ(result, IDCANCEL) << "the close box is IDCANCEL";
        }
    }
}

// The keyboard picture is a static without SS_NOTIFY: a tap on it reaches the dialog itself,
// at the client pixels the Search dialog's procedure reckons the picture from.
TEST_F(ProgramDialogs, ATapOnTheKeyboardPictureReachesTheSearchDialog) {
    POINT tapped{};
    SetScreenSize(240, 320);
    gSeen = Seen{};
    screen.steps = {[&] {
                        const LONG units = GetDialogBaseUnits();
                        POINT p{7 * LOWORD(units) / 4 + 20, 71 * HIWORD(units) / 8 + 30};
                        tapped = p;
                        ClientToScreen(gSeen.dialog, &p);
                        InjectMouseButton(true, p.x, p.y);
                    },
                    [] { InjectMouseButton(false, 0, 0); },
                    [] { SendMessageW(GetActiveWindow(), WM_CLOSE, 0, 0); }};
    screen.next = 0;
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_SEARCH), nullptr,
                    ProgramDialogProc, 0);
    ASSERT_EQ(gSeen.taps.size(), 1u);
    EXPECT_EQ(gSeen.taps[0].x, tapped.x);
    EXPECT_EQ(gSeen.taps[0].y, tapped.y);
}

}  // namespace
