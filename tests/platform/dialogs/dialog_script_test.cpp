// The script driver and dialogs: `click ID` presses real controls and the caption's buttons,
// `select ID TEXT` taps a list box item, and the `Control=` lines describe every control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/screen.h"
#include "platform/script.h"
#include "tests/platform/dialogs/template_writer.h"

namespace {

// Plays short scripts against a six-control sample dialog and checks the dialog's result, the
// commands it received and the text that describes its state. RunScript parses the script,
// installs a headless screen and opens the modal dialog; ScriptProc fills the controls, logs
// commands and ends the dialog while the steps play. Neither Dump nor ScriptProc is handed the
// current run, so they report through gDumps and gCommands, which RunScript prepares before the
// dialog opens and moves into a ScriptRun afterwards.
std::vector<std::string>* gDumps = nullptr;

// A step of the test's own that records the state lines of the active dialog.
void Dump(const char*) {
    // gDumps is null except while RunScript has its dialog open, so a dump outside a run records
    // nothing.
    if (gDumps) gDumps->push_back(DescribeActiveDialog());
}

std::vector<int> gCommands;

INT_PTR ScriptProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG:
            // The quotes make the state line escape its text; the string is 12 characters long,
            // which gives the selection 0:12 expected below.
            SetDlgItemTextW(dlg, 13, u"he said \"hi\"");
            for (int i = 0; i < 30; ++i) {
                // The letter cycles and the digit counts the cycles, so the 30 names stay
                // distinct: i = 2 gives "item c0", i = 26 "item a1" and i = 28 "item c1". Two
                // items therefore begin with "item c", and a select of that prefix has to take the
                // first.
                const std::u16string item =
                    u"item " + std::u16string(1, u'a' + i % 26) + std::u16string(1, u'0' + i / 26);
                SendDlgItemMessageW(dlg, 14, LB_ADDSTRING, 0,
                                    reinterpret_cast<LPARAM>(item.c_str()));
            }
            // TRUE lets the dialog manager set the focus, which goes to the first tab stop, edit
            // 13, and selects its text.
            return TRUE;
        case WM_COMMAND:
            // Presses and selections only, not the focus and change notifications.
            if (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == LBN_SELCHANGE) {
                if (LOWORD(wParam) != 13) gCommands.push_back(LOWORD(wParam));
            }
            // The control or caption id becomes the dialog's result, so a test can tell from the
            // result which press closed it.
            if (LOWORD(wParam) == 10 || LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dlg, LOWORD(wParam));
            }
            return TRUE;
        default:
            return FALSE;
    }
}

// Only the list box (class 0x83) is 40 units high; at y = 50 it ends at 90, just above the push
// button at 95.
ItemSpec Item(WORD cls, int id, DWORD style, int y, const char16_t* title) {
    ItemSpec it;
    it.classOrdinal = cls;
    it.id = id;
    it.style = WS_CHILD | WS_VISIBLE | style;
    it.x = 5;
    it.y = y;
    it.cx = 80;
    it.cy = cls == 0x83 ? 40 : 10;
    it.title = title;
    return it;
}

// The item order is also the order of the state lines, so wantBefore and wantAfter must follow it.
// WS_GROUP on 11 and again on 14 bounds the radio group to 11 and 12. No control has id 1 or 2,
// which leaves those ids to the caption's buttons.
std::vector<BYTE> SampleDialog() {
    DialogSpec d;
    d.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_SETFONT;
    d.exStyle = WS_EX_CAPTIONOKBTN;
    d.cx = 120;
    d.cy = 130;
    d.title = u"Script";
    d.items = {
        Item(0x82, -1, SS_LEFT, 2, u"Label"),
        Item(0x81, 13, WS_BORDER | WS_TABSTOP, 14, u""),
        Item(0x80, 11, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 26, u"A"),
        Item(0x80, 12, BS_AUTORADIOBUTTON, 38, u"B"),
        Item(0x83, 14, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_GROUP | WS_TABSTOP, 50, u""),
        Item(0x80, 10, BS_PUSHBUTTON | WS_TABSTOP, 95, u"Push"),
    };
    return BuildTemplate(d);
}

// Holds copies of what one run left behind, so tests can read it after the screen and the dialog
// are gone. An empty failure means that no step failed.
struct ScriptRun {
    INT_PTR result = 0;
    std::vector<std::string> dumps;
    std::vector<int> commands;
    std::string failure;
};

ScriptRun RunScript(const char* script) {
    // Registered before the parse, so that the script text may use the verb.
    RegisterScriptVerb({"dump", nullptr, Dump});
    ScriptSteps steps;
    int line = 0;
    std::string error;
    ScriptRun run;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(ParseScript(script, &steps, &line, &error)) << error;
    HeadlessScreen screen(&steps);
    screen.echo = false;
    SetScreenSize(240, 320);
    SetScreenBackend(&screen);
    gDumps = &run.dumps;
    gCommands.clear();
    const std::vector<BYTE> bytes = SampleDialog();
    // Blocks until the dialog ends; bytes, steps and screen are locals that outlive the call.
    run.result = DialogBoxIndirectParamW(nullptr, bytes.data(), nullptr, ScriptProc, 0);
    // run is a local, so the pointer into it is dropped before the function returns.
    gDumps = nullptr;
    run.commands = gCommands;
    run.failure = screen.failure;
    MSG msg;
    // Empties the thread's queue, so that a leftover message such as WM_QUIT cannot reach the next
    // run's dialog.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    SetScreenBackend(nullptr);
    return run;
}

// The fields of one Control= line, split at the commas before the quoted text.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    const std::size_t quote = line.find('"');
    std::size_t start = line.find('=') + 1;
    // Stops at the opening quote, so commas in the text do not split it: Control=7,"a,b" gives 7
    // and "a,b", the latter with its quotes.
    while (start < quote) {
        const std::size_t comma = line.find(',', start);
        out.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    out.push_back(line.substr(quote));
    return out;
}

// For text whose lines each end in a line feed: "a\nb\n" gives a and b, with no empty line after
// them.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

TEST(DialogScript, StateLinesDescribeEveryControl) {
    // "ITEM C" has to find "item c0", so the match is by prefix and ignores case.
    const ScriptRun run = RunScript("dump\nclick 12\nselect 14 ITEM C\ndump\nkey ESCAPE\n");
    ASSERT_EQ(run.dumps.size(), 2u);
    const std::vector<std::string> before = Lines(run.dumps[0]);
    const std::vector<std::string> after = Lines(run.dumps[1]);
    // The loop below indexes six-row tables by line number, so a different count has to stop the
    // test here.
    ASSERT_EQ(before.size(), 6u) << run.dumps[0];
    ASSERT_EQ(after.size(), 6u) << run.dumps[1];
    // Holds only the fields that do not depend on layout; positions and widths get looser checks.
    struct Want {
        const char* id;
        const char* cls;
        const char* check;
        const char* sel;
        const char* text;
    };
    // The edit took the first focus, so its text is selected; the radio 12 was clicked and
    // the list box item "item c0" tapped.
    const Want wantBefore[] = {
        {"-1", "Static", "0", "-1", "\"Label\""},
        {"13", "Edit", "0", "0:12", "\"he said \\\"hi\\\"\""},
        {"11", "Button", "0", "-1", "\"A\""},
        {"12", "Button", "0", "-1", "\"B\""},
        {"14", "ListBox", "0", "-1", "\"\""},
        {"10", "Button", "0", "-1", "\"Push\""},
    };
    // Two rows differ from wantBefore: radio 12 is checked, and list 14 has index 2 with that
    // item's text.
    const Want wantAfter[] = {
        {"-1", "Static", "0", "-1", "\"Label\""},
        {"13", "Edit", "0", "0:12", "\"he said \\\"hi\\\"\""},
        {"11", "Button", "0", "-1", "\"A\""},
        {"12", "Button", "1", "-1", "\"B\""},
        {"14", "ListBox", "0", "2", "\"item c0\""},
        {"10", "Button", "0", "-1", "\"Push\""},
    };
    for (int pass = 0; pass < 2; ++pass) {
        const auto& lines = pass == 0 ? before : after;
        const Want* want = pass == 0 ? wantBefore : wantAfter;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::vector<std::string> f = Fields(lines[i]);
            // Eight fields before the quoted text and the text itself; fatal, because f[8] is read
            // below.
            ASSERT_EQ(f.size(), 9u) << lines[i];
            EXPECT_EQ(lines[i].rfind("Control=", 0), 0u) << lines[i];
            EXPECT_EQ(f[0], want[i].id) << lines[i];
            EXPECT_EQ(f[1], want[i].cls) << lines[i];
            EXPECT_EQ(f[6], want[i].check) << lines[i];
            EXPECT_EQ(f[7], want[i].sel) << lines[i];
            EXPECT_EQ(f[8], want[i].text) << lines[i];
            EXPECT_GT(std::stoi(f[4]), 0) << "a width: " << lines[i];
        }
    }
    // Screen pixels: the first control sits inside the centred dialog, below its caption.
    const std::vector<std::string> label = Fields(before[0]);
    EXPECT_GT(std::stoi(label[2]), 0);
    EXPECT_GT(std::stoi(label[3]), 20);
    EXPECT_EQ(run.commands, (std::vector<int>{12, 14, IDCANCEL}))
        << "the radio button's BN_CLICKED, the list's LBN_SELCHANGE, then Escape";
    EXPECT_EQ(run.result, IDCANCEL);
}

TEST(DialogScript, ClickPressesControlsAndTheCaptionButtons) {
    struct Case {
        const char* script;
        INT_PTR result;
    };
    const Case cases[] = {
        {"click 10\n", 10},       // a push button sends its command
        {"click 1\n", IDOK},      // no control 1: the caption's OK button
        {"click 2\n", IDCANCEL},  // no control 2: the close box
    };
    for (const Case& c : cases) {
        // Each script is a single step, so that one press has to close the dialog.
        const ScriptRun run = RunScript(c.script);
        EXPECT_EQ(run.result, c.result) << c.script;
        EXPECT_EQ(run.failure, "") << c.script;
    }
}

TEST(DialogScript, SelectOfAMissingItemOrListFailsTheScript) {
    struct Case {
        const char* script;
        const char* failure;
    };
    // Id 10 exists but is a button, so the second case shows that select checks the control's kind
    // and not just its id.
    const Case cases[] = {
        {"select 14 zzz\n", "select: list box 14 has no item beginning with \"zzz\""},
        {"select 10 item\n", "select: the active window has no list box 10"},
    };
    for (const Case& c : cases) {
        const ScriptRun run = RunScript(c.script);
        EXPECT_EQ(run.failure, c.failure) << c.script;
    }
    ScriptSteps steps;
    int line = 0;
    std::string error;
    // These are refused while parsing, before any dialog exists: a missing id, a missing text, an
    // id that is no number, and 70000, which exceeds the 65535 that a 16-bit control id can hold.
    for (const char* bad : {"select\n", "select 14\n", "select x y\n", "select 70000 a\n"}) {
        EXPECT_FALSE(ParseScript(bad, &steps, &line, &error)) << bad;
    }
    // Blanks around the text are dropped and the one inside is kept. Reading index 0 also expects
    // the refused parses above to have left no step in the same object.
    ASSERT_TRUE(ParseScript("select 14   two words \n", &steps, &line, &error)) << error;
    EXPECT_EQ(steps.steps[0].text, u"two words");
}

}  // namespace
