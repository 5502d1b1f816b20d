// Choose Font in-process over the program's template 105 and this machine's faces: the code
// bases (stored and pressed), the size list, the stored face found by its beginning, the
// Hebrew character-set rule and what OK and Cancel write into the record.
#include "dialogs/font_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/reset.h"
#include "resources/ids.h"
#include "tests/dialogs/dialog_steps.h"

namespace {

// Copies the face with its terminator, two bytes a character. The length is not checked against
// FaceName, so callers must pass a name that fits.
FontSettings Settings(const char16_t* face, int size, int base) {
    FontSettings s{};
    std::memcpy(s.FaceName, face, (std::char_traits<char16_t>::length(face) + 1) * 2);
    s.Size = size;
    s.CodeBase = base;
    return s;
}

// The first enumerated face with or without the Hebrew letters.
std::u16string FaceWithCharSet(bool hebrew) {
    // The callback captures nothing, as EnumFontsW takes a plain function pointer, so the wish and
    // the answer travel through LPARAM. Returning 1 goes on to the next face and 0 stops at the
    // first match; with no match the name stays empty.
    struct Found {
        bool hebrew;
        std::u16string name;
    } found{hebrew, {}};
    EnumFontsW(
        nullptr, nullptr,
        [](const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD, LPARAM data) {
            auto* f = reinterpret_cast<Found*>(data);
            if ((tm->tmCharSet == HEBREW_CHARSET) != f->hebrew) return 1;
            f->name = lf->lfFaceName;
            return 0;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.name;
}

// Same scheme as a script: Then and Press queue steps, Run opens the dialog and the backend plays
// them in order. Locals that the steps capture by reference must live until Run returns.
class FontDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetScreenSize(240, 320);
        SetScreenBackend(&screen_);
        // Clears the dialog width and height that another test may have left in the shared state.
        gApp = AppState{};
    }
    void TearDown() override { ResetPlatform(); }  // the dialog's records go with it

    INT_PTR Run(FontSettings* settings) {
        const INT_PTR result = RunFontDialog(GetModuleHandleW(nullptr), nullptr, settings);
        EXPECT_TRUE(screen_.Finished()) << "the dialog ended before its steps ran out";
        return result;
    }
    void Then(std::function<void(HWND)> step) { screen_.steps.push_back(std::move(step)); }
    // Queues a command as if the button had sent it. The id is captured by value because the step
    // runs after Press has returned.
    void Press(int id) {
        Then([id](HWND d) { SendMessageW(d, WM_COMMAND, id, 0); });
    }

    DialogSteps screen_;
};

TEST_F(FontDialogTest, StoredCodeBaseSetsTheButtonsAndPreviewAndOkKeepsIt) {
    // Buttons reads in the order 128, 224, 1488, so "001" means 1488 is on. A stored 97 matches
    // none of them: no button is on, yet the preview starts at 97 and OK keeps it.
    struct Case {
        int stored;
        int end;  // IDOK or IDCANCEL, touching nothing
        const char* buttons;
        int previewBase;
        int after;
    } cases[] = {
        {0, IDCANCEL, "001", 1488, 1488},  // 0 means 1488 at once, even on Cancel
        {0, IDOK, "001", 1488, 1488},        {97, IDOK, "000", 97, 97},
        {128, IDOK, "100", 128, 128},        {224, IDOK, "010", 224, 224},
        {1488, IDCANCEL, "001", 1488, 1488},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        screen_.steps.clear();
        FontSettings s = Settings(u"", 16, c.stored);
        std::string buttons;
        std::u16string preview;
        int seenBase = -1;
        Then([&](HWND d) {
            buttons = Buttons(d);
            preview = PreviewAsOneLine(ItemText(d, IDC_PREVIEW));
            // Reads the caller's record while the dialog is still open, to show that 0 has already
            // become 1488 there before OK or Cancel.
            seenBase = s.CodeBase;
        });
        Press(c.end);
        EXPECT_EQ(Run(&s), c.end);
        EXPECT_EQ(buttons, c.buttons);
        // PreviewOf gives 27 characters from the last down to the first: base 1488 runs from 0x5EA
        // to 0x5D0.
        EXPECT_EQ(preview, PreviewOf(c.previewBase));
        EXPECT_EQ(seenBase, c.stored == 0 ? 1488 : c.stored) << "the record holds it while open";
        EXPECT_EQ(s.CodeBase, c.after);
        // Assigning a fresh object clears the step index and the recorded lines as well as the
        // steps. It happens in place, so the pointer registered in SetUp stays good.
        screen_ = DialogSteps{};
    }
}

TEST_F(FontDialogTest, StoredHebrewFaceLeavesAStored8BitBaseAlone) {
    // The face list gets the focus as the dialog opens; only a pick applies the Hebrew rule.
    const std::u16string hebrew = FaceWithCharSet(true);
    for (const int base : {97, 128, 224}) {
        SCOPED_TRACE(base);
        screen_ = DialogSteps{};
        FontSettings s = Settings(hebrew.c_str(), 16, base);
        std::string buttons;
        // The step reads and picks nothing, so a changed base could come from opening the dialog
        // or from OK alone.
        Then([&](HWND d) { buttons = Buttons(d); });
        Press(IDOK);
        EXPECT_EQ(Run(&s), IDOK);
        EXPECT_EQ(buttons, base == 97 ? "000" : base == 128 ? "100" : "010");
        EXPECT_EQ(s.CodeBase, base);
    }
}

TEST_F(FontDialogTest, PressedCodeBaseShowsItsLettersAndOkStoresIt) {
    struct Case {
        int button;
        int base;
    } cases[] = {{IDC_BASE_128, 128}, {IDC_BASE_224, 224}, {IDC_BASE_1488, 1488}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        screen_ = DialogSteps{};
        // 97 belongs to no button, so all three start off and the one found on afterwards was set
        // by the click.
        FontSettings s = Settings(u"", 0, 97);
        std::u16string preview;
        std::string buttons;
        Then([&](HWND d) {
            // The click goes to the button itself, so its own handling and its notice to the
            // dialog are both exercised, unlike Press, which sends the dialog the command
            // directly.
            SendMessageW(GetDlgItem(d, c.button), BM_CLICK, 0, 0);
            preview = PreviewAsOneLine(ItemText(d, IDC_PREVIEW));
            buttons = Buttons(d);
        });
        Press(IDOK);
        EXPECT_EQ(Run(&s), IDOK);
        EXPECT_EQ(preview, PreviewOf(c.base));
        // The three buttons exclude one another: pressing one must not leave a second one on.
        EXPECT_EQ(std::count(buttons.begin(), buttons.end(), '1'), 1) << buttons;
        EXPECT_EQ(s.CodeBase, c.base);
    }
}

TEST_F(FontDialogTest, SizeListTakesAStoredSizeInItsPlace) {
    const std::vector<std::u16string> fixed = {u"10", u"11", u"12", u"14", u"16", u"18", u"20",
                                               u"22", u"24", u"26", u"28", u"32", u"52", u"72"};
    // Builds the expected list by inserting at a given index: 13 goes in at index 3, between 12
    // and 14.
    auto with = [&](std::size_t at, const char16_t* extra) {
        std::vector<std::u16string> v = fixed;
        v.insert(v.begin() + static_cast<long>(at), extra);
        return v;
    };
    // A size below 72 that is missing from the list is added in numeric order, so 5 and -13 both
    // come before 10. 0 and 100 are not added and select nothing, but OK still keeps them in the
    // record.
    struct Case {
        int stored;
        std::vector<std::u16string> items;
        std::u16string selected;
        int afterOk;
    } cases[] = {
        {13, with(3, u"13"), u"13", 13}, {12, fixed, u"12", 12},
        {5, with(0, u"5"), u"5", 5},     {100, fixed, u"(none)", 100},
        {0, fixed, u"(none)", 0},        {-13, with(0, u"-13"), u"-13", -13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        screen_ = DialogSteps{};
        FontSettings s = Settings(u"", c.stored, 1488);
        std::vector<std::u16string> items;
        std::u16string selected;
        Then([&](HWND d) {
            items = ListItems(d, IDC_SIZE_LIST);
            selected = SelectedItem(d, IDC_SIZE_LIST);
        });
        Press(IDOK);
        EXPECT_EQ(Run(&s), IDOK);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(s.Size, c.afterOk);
    }
}

TEST_F(FontDialogTest, PickedSizeAndCutShortFaceNameAreStoredInFull) {
    const std::u16string face = FaceWithCharSet(true);
    // Guarantees that a face was found and that at least two characters remain once two are cut
    // off.
    ASSERT_GE(face.size(), 4u) << "no installed face has the Hebrew letters";
    const std::u16string cut = face.substr(0, face.size() - 2);
    // 100 is not in the size list, so the 20 checked at the end can come from the pick alone.
    FontSettings s = Settings(cut.c_str(), 100, 224);
    std::u16string selected;
    Then([&](HWND d) {
        selected = SelectedItem(d, IDC_FACE_LIST);
        PickItem(d, IDC_SIZE_LIST, u"20");
    });
    Press(IDOK);
    EXPECT_EQ(Run(&s), IDOK);
    // Compares beginnings because several installed faces may start with the cut name, and the one
    // selected need not be the face it was cut from.
    EXPECT_EQ(selected.substr(0, cut.size()), cut);
    EXPECT_EQ(std::u16string(s.FaceName), selected) << "the listed name, not the stored one";
    EXPECT_EQ(s.Size, 20);
}

TEST_F(FontDialogTest, UnknownStoredFaceSelectsNothingAndOkKeepsIt) {
    FontSettings s = Settings(u"No Such Face At All", 16, 1488);
    std::u16string selected;
    Then([&](HWND d) { selected = SelectedItem(d, IDC_FACE_LIST); });
    Press(IDOK);
    EXPECT_EQ(Run(&s), IDOK);
    EXPECT_EQ(selected, u"(none)");
    // With nothing selected OK must not blank the name, so a face missing on this machine survives
    // a visit to the dialog.
    EXPECT_EQ(std::u16string(s.FaceName), u"No Such Face At All");
}

TEST_F(FontDialogTest, HebrewFaceTurnsOn5D0AndOthersLeaveTheChosenBase) {
    const std::u16string hebrew = FaceWithCharSet(true);
    const std::u16string latin = FaceWithCharSet(false);
    ASSERT_FALSE(hebrew.empty());
    // Picking a face with the Hebrew set moves a stored 224 or 128 to 1488, while a face without
    // it leaves the stored base as it was. The preview has to follow in both cases.
    struct Case {
        std::u16string face;
        int stored;
        const char* buttons;
        int previewBase;
        int after;
    } cases[] = {
        {hebrew, 224, "001", 1488, 1488},
        {hebrew, 128, "001", 1488, 1488},
        {hebrew, 1488, "001", 1488, 1488},
        {latin, 224, "010", 224, 224},
        // A derived 8-bit face reports no Hebrew set: the 8-bit button chosen stays.
        {hebrew + u" 8-bit 128", 128, "100", 128, 128},
        {hebrew + u" 8-bit 224", 224, "010", 224, 224},
    };
    for (const Case& c : cases) {
        if (c.face.empty()) continue;  // a machine with only Hebrew faces
        SCOPED_TRACE(c.stored);
        screen_ = DialogSteps{};
        FontSettings s = Settings(u"", 16, c.stored);
        std::string buttons;
        std::u16string preview;
        Then([&](HWND d) {
            // Setting a list's selection by message sends no notice to its parent, so PickItem
            // also sends LBN_SELCHANGE; without it the dialog would not react to the new face.
            PickItem(d, IDC_FACE_LIST, c.face);
            buttons = Buttons(d);
            preview = PreviewAsOneLine(ItemText(d, IDC_PREVIEW));
        });
        Press(IDOK);
        EXPECT_EQ(Run(&s), IDOK);
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(preview, PreviewOf(c.previewBase));
        EXPECT_EQ(s.CodeBase, c.after);
        // LB_SELECTSTRING matches beginnings, so this full comparison proves that the plain face
        // was picked and not a derived one whose name starts the same way.
        EXPECT_EQ(std::u16string(s.FaceName), c.face);
    }
}

TEST_F(FontDialogTest, PreviewDrawsInTheChoiceAndControlsFillTheDialogSize) {
    // The dialog takes its outer size from these two values, as the last checks show; both fit the
    // 240 by 320 screen.
    gApp.DialogWidth = 240;
    gApp.DialogHeight = 300;
    const std::u16string face = FaceWithCharSet(true);
    FontSettings s = Settings(u"", 0, 1488);
    LOGFONTW lf{};
    RECT dialogRect{}, faces{}, preview{};
    Then([&](HWND d) {
        PickItem(d, IDC_FACE_LIST, face);
        PickItem(d, IDC_SIZE_LIST, u"24");
        // Queried after both picks and while the dialog is open, since the preview's font reflects
        // the current choice.
        const auto font =
            reinterpret_cast<HFONT>(SendDlgItemMessageW(d, IDC_PREVIEW, WM_GETFONT, 0, 0));
        if (font) GetObjectW(font, sizeof lf, &lf);
        GetWindowRect(d, &dialogRect);
        GetWindowRect(GetDlgItem(d, IDC_FACE_LIST), &faces);
        GetWindowRect(GetDlgItem(d, IDC_PREVIEW), &preview);
        RECT client;
        GetClientRect(d, &client);
        const int w = client.right, h = client.bottom;
        // With a client area of 240 by 300, a is 452 / 3 = 150 and b is 572 / 3 = 190. The face
        // list is then 143 by 183 and the preview 226 by 96. The divisions drop the fraction, so
        // the order of the terms matters.
        const int a = (2 * w - 28) / 3, b = (2 * h - 28) / 3;
        EXPECT_EQ(faces.right - faces.left, a - 7);
        EXPECT_EQ(faces.bottom - faces.top, b - 7);
        EXPECT_EQ(preview.right - preview.left, w - 14);
        EXPECT_EQ(preview.bottom - preview.top, h - b - 14);
    });
    Press(IDCANCEL);
    EXPECT_EQ(Run(&s), IDCANCEL);
    EXPECT_EQ(std::u16string(lf.lfFaceName), face);
    // The picked size is used as a positive height as it stands, with no conversion from points.
    EXPECT_EQ(lf.lfHeight, 24);
    EXPECT_EQ(dialogRect.right - dialogRect.left, 240);
    EXPECT_EQ(dialogRect.bottom - dialogRect.top, 300);
    EXPECT_EQ(s.FaceName[0], 0) << "Cancel leaves the face alone";
}

// A second Choose Font opened while one runs (the only way is another program's command) has
// a record of its own: closing it leaves the first one's faces and target alone.
TEST_F(FontDialogTest, ADialogOpenedInsideAnotherLeavesItsRecordAlone) {
    FontSettings outer = Settings(u"", 16, 1488);
    FontSettings inner = Settings(u"", 16, 1488);
    // Neither IDOK nor IDCANCEL, so an inner dialog that did not run can't pass for a cancelled
    // one.
    INT_PTR innerResult = -2;
    // The inner dialog's loop runs inside this step and plays the next two, the pick of 12 and the
    // Cancel. Then the call returns and the outer loop plays the rest.
    Then([&](HWND) { innerResult = RunFontDialog(GetModuleHandleW(nullptr), nullptr, &inner); });
    Then([](HWND d) { PickItem(d, IDC_SIZE_LIST, u"12"); });
    Press(IDCANCEL);  // the inner one
    Then([](HWND d) {
        // By now the inner dialog has closed and released its own list, so a record shared between
        // the two would show here as an empty First.
        const FontDialogState* state = FontDialogStateOf(d);
        ASSERT_NE(state, nullptr);
        EXPECT_NE(state->First, nullptr) << "the outer face list is still there";
        PickItem(d, IDC_SIZE_LIST, u"20");
    });
    Press(IDOK);
    EXPECT_EQ(Run(&outer), IDOK);
    EXPECT_EQ(innerResult, IDCANCEL);
    // The inner dialog had 12 picked when it was cancelled, so 16 shows that the pick did not
    // reach the record.
    EXPECT_EQ(inner.Size, 16) << "Cancel keeps the inner record";
    EXPECT_EQ(outer.Size, 20) << "OK writes into the outer dialog's own record";
}

// A preview too wide for one line: each line the edit shows reads on from where the one above
// stopped, starting from alef, and the edit breaks none of them again.
TEST_F(FontDialogTest, AWrappedPreviewReadsFromAlefOnEveryLine) {
    const std::u16string face = FaceWithCharSet(true);
    for (const char16_t* size : {u"32", u"72"}) {
        // screen_ needs no reset between sizes: the second pass adds its steps after the played
        // ones and the step index carries on from there.
        FontSettings s = Settings(u"", 0, 1488);
        std::u16string text;
        LRESULT shownLines = 0;
        Then([&](HWND d) {
            PickItem(d, IDC_FACE_LIST, face);
            PickItem(d, IDC_SIZE_LIST, size);
            text = ItemText(d, IDC_PREVIEW);
            // Asked while the dialog is open, because the count depends on the live edit's width
            // and font.
            shownLines = SendDlgItemMessageW(d, IDC_PREVIEW, EM_GETLINECOUNT, 0, 0);
        });
        Press(IDCANCEL);
        Run(&s);
        const std::string at = size[0] == u'3' ? "size 32" : "size 72";
        // Undoing the breaks must give back all 27 letters in order, so none is lost or repeated
        // where a line ends.
        EXPECT_EQ(PreviewAsOneLine(text), PreviewOf(1488)) << at;
        // Lines are one more than the breaks between them: two breaks make three lines.
        LRESULT lines = 1;
        for (std::size_t p = text.find(u"\r\n"); p != std::u16string::npos;
             p = text.find(u"\r\n", p + 2)) {
            ++lines;
        }
        EXPECT_GT(lines, 1) << at << " fits the letters on one line";
        // EM_GETLINECOUNT also counts lines the edit wraps by itself, so an equal count means that
        // the stored breaks were the sole ones.
        EXPECT_EQ(shownLines, lines) << at << ": the edit broke a line again";
    }
}

// The face list on its own: nodes in blocks of 25, in enumeration order, released by blocks.
TEST(FaceListTest, NodesComeInBlocksOf25InOrder) {
    // Drives AddFace directly, without a dialog or installed fonts, so the block limits are met at
    // known positions.
    FontDialogState state{};
    ResetFaceList(&state);
    LOGFONTW lf{};
    TEXTMETRICW tm{};
    // 60 faces fill two blocks of 25 and put 10 in a third, which tests both a full and a partly
    // used block.
    for (int i = 0; i < 60; ++i) {
        // Two characters keep the names distinct past Z: face 27 is "B1". The rest of lfFaceName
        // is zero, so the name is terminated.
        lf.lfFaceName[0] = static_cast<WCHAR>(u'A' + i % 26);
        lf.lfFaceName[1] = static_cast<WCHAR>(u'0' + i / 26);
        tm.tmCharSet = i % 2 ? HEBREW_CHARSET : ANSI_CHARSET;
        // AddFace has the form of an enumeration callback: 1 asks for the next face, and the
        // record to fill arrives through LPARAM.
        ASSERT_EQ(AddFace(&lf, &tm, TRUETYPE_FONTTYPE, reinterpret_cast<LPARAM>(&state)), 1);
    }
    int i = 0;
    for (const FaceNode* n = state.First; n; n = n->Next, ++i) {
        // Nodes 0, 25 and 50 start a block and carry the mark. Since nodes are released by blocks,
        // a mark on another node would free an address inside a block.
        EXPECT_EQ(n->OwnsBlock, i % kFaceBlockNodes == 0 ? 1 : 0) << i;
        EXPECT_EQ(n->FaceName[0], static_cast<WCHAR>(u'A' + i % 26)) << i;
        EXPECT_EQ(n->CharSet, i % 2 ? HEBREW_CHARSET : ANSI_CHARSET) << i;
        // Node 24 links to node 25 in another block, so neighbouring addresses are expected within
        // a block alone; the last node has no Next to compare.
        if (n->Next && i % kFaceBlockNodes != kFaceBlockNodes - 1) {
            EXPECT_EQ(n->Next, n + 1) << "one block holds 25 neighbours";
        }
    }
    EXPECT_EQ(i, 60);
    // Three blocks hold 75 nodes and 60 are taken, which leaves 15 free in the last.
    EXPECT_EQ(state.FreeInBlock, 15);
    FreeFaceList(&state);  // the sanitizer build sees a block left behind or released twice
    EXPECT_EQ(state.First, nullptr);
    // The free count must drop to zero with the list, or the next AddFace would take a node from a
    // released block.
    EXPECT_EQ(state.FreeInBlock, 0);
    // A zero LPARAM stands for a missing record, and the 0 returned is what tells EnumFontsW to
    // stop.
    EXPECT_EQ(AddFace(&lf, &tm, TRUETYPE_FONTTYPE, 0), 0) << "no record: the enumeration stops";
}

}  // namespace
