// Search Again through the whole program (build/pelmora-script, the stored articles, a private
// config folder): Enter and command 117 with a stored pattern, the occurrences in reading order
// across the articles, "Not Found!" over the main window, and Enter with no pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/article_store.h"
#include "platform/api.h"
#include "platform/screen_backend.h"
#include "resources/ids.h"
#include "search/matcher.h"
#include "search/search_dialog.h"
#include "state/app_state.h"
#include "tests/dialogs/dialog_steps.h"
#include "tests/support/script_driver.h"
#include "tests/support/script_fixture.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ScriptRun;
using testsupport::State;

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    char two[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(two, sizeof two, i ? ",%02x" : "%02x", bytes[i]);
        out += two;
    }
    return out;
}

std::string HexUpper(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    char two[3];
    for (std::uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02X", b);
        out += two;
    }
    return out;
}

// The folded letters of each record of article n, points dropped: the model a plain pattern
// (no wildcards) is found in.
std::vector<std::string> FoldedRecords(int n) {
    std::vector<std::string> records;
    std::uint8_t* doc = LoadArticle(n, nullptr);
    if (!doc) return records;
    int pos = 0;
    while (doc[pos] != 0) {
        std::string folded;
        int p = pos + 2;
        for (; doc[p] != 0; ++p) {
            if (FoldCode(doc[p]) != 0) folded += static_cast<char>(FoldCode(doc[p]) & 0xFF);
        }
        records.push_back(folded);
        pos = p + 1;
    }
    std::free(doc);
    return records;
}

int Occurrences(int n, const std::string& foldedPattern) {
    int count = 0;
    for (const std::string& r : FoldedRecords(n)) {
        for (std::size_t at = r.find(foldedPattern); at != std::string::npos;
             at = r.find(foldedPattern, at + 1)) {
            ++count;
        }
    }
    return count;
}

class SearchProgramTest : public testsupport::ScriptRunTest<> {
  protected:
    SearchProgramTest() : ScriptRunTest("pelmora-search") {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ScriptRunTest::SetUp());
        fs::create_directories(dir_ / "config" / "pelmora");
    }

    void Store(const std::vector<std::uint8_t>& pattern, int lesson, int codeBase = 1488,
               unsigned flags = 0xD1140040) {
        char numbers[160];
        std::snprintf(numbers, sizeof numbers,
                      "\"Lesson\"=dword:%08x\n\"FontAsciiBase\"=dword:%08x\n\"Flags\"=dword:%08x\n",
                      lesson, codeBase, flags);
        std::string text =
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)]\n"
            "\"FontName\"=\"DejaVu Sans\"\n"
            "\"FontSize\"=dword:00000010\n" +
            std::string(numbers);
        if (!pattern.empty()) text += "\"SearchString\"=hex:" + Hex(pattern) + ",00\n";
        std::ofstream(dir_ / "config" / "pelmora" / "registry.reg", std::ios::binary) << text;
    }
};

// The first four letters of the first word of four or more letters in article 7's fifth
// record, reading order, points left out, as stored codes.
std::vector<std::uint8_t> WordOfArticleSeven(std::string* folded) {
    std::vector<std::uint8_t> word;
    std::uint8_t* doc = LoadArticle(7, nullptr);
    if (!doc) return word;
    auto textLength = [doc](int at) {
        return static_cast<int>(std::strlen(reinterpret_cast<const char*>(doc + at + 2)));
    };
    int pos = 0;
    for (int record = 0; record < 4; ++record) pos += 2 + textLength(pos) + 1;
    const int end = pos + 2 + textLength(pos);
    std::vector<std::uint8_t> run;  // letters of the current word, reading order
    for (int p = end - 1; p >= pos + 1 && word.empty(); --p) {
        const int f = p >= pos + 2 ? FoldCode(doc[p]) : -1;
        if (f == 0) continue;
        if (f >= 0xE0 && f <= 0xFA) {
            run.push_back(doc[p]);
            continue;
        }
        if (run.size() >= 4) word.assign(run.begin(), run.begin() + 4);
        run.clear();
    }
    std::free(doc);
    std::reverse(word.begin(), word.end());  // stored order
    folded->clear();
    for (std::uint8_t c : word) folded->push_back(static_cast<char>(FoldCode(c) & 0xFF));
    return word;
}

TEST_F(SearchProgramTest, EnterAndSearchAgainWalkTheOccurrences) {
    std::string folded;
    const std::vector<std::uint8_t> word = WordOfArticleSeven(&folded);
    ASSERT_EQ(word.size(), 4u);
    // The first article from 1 on that holds it, and how often it occurs in all.
    int first = 0;
    int total = 0;
    for (int n = 1; n <= kArticleCount; ++n) {
        const int k = Occurrences(n, folded);
        if (k > 0 && first == 0) first = n;
        total += k;
    }
    ASSERT_GE(first, 1);
    ASSERT_LE(first, 7);
    Store(word, 1);
    std::string script = "state\nkey RETURN\nstate\n";
    for (int i = 0; i < total; ++i) script += "command 117\nstate\n";
    const ScriptRun run = testsupport::RunPelmoraScript(dir_, script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), static_cast<std::size_t>(total + 2)) << run.out;
    EXPECT_EQ(run.states[0].at("SearchString"), HexUpper(word));
    EXPECT_EQ(run.states[0].at("MatchEnd"), "0");
    EXPECT_EQ(run.states[1].at("Lesson"), std::to_string(first));
    EXPECT_NE(run.states[1].at("MatchEnd"), "0");
    // Every search shows another occurrence until all have been shown; then the first again.
    std::vector<std::string> seen;
    for (int i = 1; i <= total; ++i) {
        const State& s = run.states[i];
        const std::string where =
            s.at("Lesson") + ":" + s.at("MatchStart") + "-" + s.at("MatchEnd");
        EXPECT_EQ(std::find(seen.begin(), seen.end(), where), seen.end()) << where;
        seen.push_back(where);
        EXPECT_LT(std::stoi(s.at("MatchStart")), std::stoi(s.at("MatchEnd")));
    }
    const State& again = run.states[total + 1];
    EXPECT_EQ(again.at("Lesson") + ":" + again.at("MatchStart") + "-" + again.at("MatchEnd"),
              seen.front());
    EXPECT_EQ(run.out.find("messagebox"), std::string::npos) << run.out;
}

TEST_F(SearchProgramTest, NotFoundOverTheMainWindowChangesNothing) {
    Store({'{', '{', '{', '{', '{', '{', '{'}, 4);
    const ScriptRun run = testsupport::RunPelmoraScript(
        dir_, "key NEXT\nstate\nkey RETURN\nstate\nclick 1\ncommand 117\nstate\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 3u) << run.out;
    for (const char* name : {"Lesson", "TopRow", "MatchStart", "MatchEnd"}) {
        EXPECT_EQ(run.states[1].at(name), run.states[0].at(name)) << name;
        EXPECT_EQ(run.states[2].at(name), run.states[0].at(name)) << name;
    }
    std::size_t boxes = 0;
    for (std::size_t at = run.out.find("messagebox \"Pelmora (Vowels)\" \"Not Found!\"");
         at != std::string::npos; at = run.out.find("messagebox", at + 1)) {
        ++boxes;
    }
    EXPECT_EQ(boxes, 2u) << run.out;
}

TEST_F(SearchProgramTest, EnterWithNoPatternDoesNothing) {
    Store({}, 2);
    const ScriptRun run = testsupport::RunPelmoraScript(dir_, "state\nkey RETURN\nstate\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 2u) << run.out;
    EXPECT_EQ(run.states[1], run.states[0]);
    EXPECT_EQ(run.out.find("messagebox"), std::string::npos) << run.out;
}

}  // namespace

namespace {

// The lines `Control=ID,CLASS,X,Y,W,H,CHECK,SEL,"TEXT"` of a run's last dialog state, by id
// (the picture is the Static without text that is not the caption).
struct ControlLine {
    int id = 0;
    std::string cls;
    int x = 0, y = 0, w = 0, h = 0;
    std::string sel;
    std::string text;
};

std::vector<ControlLine> Controls(const std::string& out) {
    std::vector<ControlLine> all;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("Lesson=", 0) == 0) all.clear();  // a new state block
        if (line.rfind("Control=", 0) != 0) continue;
        ControlLine c;
        std::istringstream fields(line.substr(8));
        std::string f[9];
        for (int i = 0; i < 8; ++i) std::getline(fields, f[i], ',');
        std::getline(fields, f[8]);
        c.id = std::stoi(f[0]);
        c.cls = f[1];
        c.x = std::stoi(f[2]);
        c.y = std::stoi(f[3]);
        c.w = std::stoi(f[4]);
        c.h = std::stoi(f[5]);
        c.sel = f[7];
        c.text = f[8];
        all.push_back(c);
    }
    return all;
}

std::string Utf8(char16_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// The plain letter (97..123) each code of word stands for, in stored order.
std::vector<std::uint8_t> PlainLetters(const std::vector<std::uint8_t>& word) {
    std::vector<std::uint8_t> out;
    for (std::uint8_t c : word) out.push_back(static_cast<std::uint8_t>(FoldCode(c) - 0xE0 + 97));
    return out;
}

}  // namespace

constexpr const char* kLetters = kKeyboardLetters;

TEST_F(SearchProgramTest, SearchDialogTypedHebrewLatinAndTapsAllFindTheWord) {
    std::string folded;
    const std::vector<std::uint8_t> word = WordOfArticleSeven(&folded);
    ASSERT_EQ(word.size(), 4u);
    const std::vector<std::uint8_t> plain = PlainLetters(word);
    // Reading order: the stored word from its end.
    std::string hebrew;
    std::string latin;
    for (auto it = plain.rbegin(); it != plain.rend(); ++it) {
        hebrew += Utf8(static_cast<char16_t>(0x05D0 + (*it - 97)));
        latin += static_cast<char>(*it);
    }
    // First where the picture is: a state with the dialog open.
    Store({}, 1);
    ScriptRun probe = testsupport::RunPelmoraScript(dir_, "command 116\nstate\n");
    ASSERT_EQ(probe.exitCode, 0) << probe.err;
    ControlLine picture;
    for (const ControlLine& c : Controls(probe.out)) {
        if (c.cls == "Static" && c.text != "\"Search\"") picture = c;
    }
    ASSERT_EQ(picture.w, 154) << probe.out;
    std::string taps;
    for (auto it = plain.rbegin(); it != plain.rend(); ++it) {
        const int position = static_cast<int>(std::strchr(kLetters, *it) - kLetters) + 1;
        const int row = (position - 1) / 9;
        const int col = 9 * row + 9 - position;
        taps += "tap " + std::to_string(picture.x + col * 17 + 8) + " " +
                std::to_string(picture.y + row * 25 + 12) + "\n";
    }

    const struct {
        const char* name;
        std::string input;
        std::string confirm;
    } cases[] = {
        {"Hebrew typed in reading order, OK clicked", "type " + hebrew + "\n", "click 1\n"},
        {"Latin letters typed in reading order, Enter", "type " + latin + "\n", "key RETURN\n"},
        {"taps on the picture in reading order", taps, "click 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store({}, 1);
        const ScriptRun run = testsupport::RunPelmoraScript(
            dir_, "command 116\n" + c.input + "state\n" + c.confirm + "state\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_EQ(run.states.size(), 2u) << run.out;
        EXPECT_EQ(run.states[1].at("SearchString"), HexUpper(plain));
        EXPECT_NE(run.states[1].at("MatchEnd"), "0");
        EXPECT_EQ(run.out.find("messagebox"), std::string::npos) << run.out;
        // The dialog has closed: the last state has no controls.
        const std::size_t second = run.out.rfind("Lesson=");
        EXPECT_EQ(run.out.find("Control=", second), std::string::npos) << run.out;
    }
}

TEST_F(SearchProgramTest, SearchDialogCancelKeepsThePatternAndNotFoundKeepsItOpen) {
    Store({'a', 'b'}, 3);
    const ScriptRun cancel =
        testsupport::RunPelmoraScript(dir_, "command 116\ntype xyz\nclick 2\nstate\n");
    ASSERT_EQ(cancel.exitCode, 0) << cancel.err;
    EXPECT_EQ(cancel.state.at("SearchString"), "6162");
    EXPECT_EQ(cancel.out.find("Control="), std::string::npos);

    // Seven tav are nowhere: "Not Found!" over the dialog, which stays with its text selected.
    Store({}, 3);
    const ScriptRun notFound = testsupport::RunPelmoraScript(
        dir_, "command 116\ntype {{{{{{{\nclick 1\nclick 1\nstate\n");  // OK, then the box's OK
    ASSERT_EQ(notFound.exitCode, 0) << notFound.err;
    EXPECT_NE(notFound.out.find("messagebox \"Pelmora (Vowels)\" \"Not Found!\""),
              std::string::npos);
    EXPECT_EQ(notFound.state.at("SearchString"), "7B7B7B7B7B7B7B");
    EXPECT_EQ(notFound.state.at("Lesson"), "3");
    bool editSelected = false;
    for (const ControlLine& c : Controls(notFound.out)) {
        if (c.id == 1013) editSelected = c.sel == "0:7";
    }
    EXPECT_TRUE(editSelected) << notFound.out;
}

TEST_F(SearchProgramTest, SearchDialogLimitAndRefusedCharacters) {
    Store({}, 1);
    // 40 letters: 33 are taken. Then characters that stand for no code are refused.
    const ScriptRun run = testsupport::RunPelmoraScript(
        dir_, "command 116\ntype " + std::string(40, 'a') + "\nstate\nclick 2\ncommand 116\n" +
                  "type |}~\xE4\xB8\x80\nstate\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 2u) << run.out;
    std::istringstream lines(run.out);
    std::vector<std::string> editTexts;
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("Control=1013,", 0) == 0) editTexts.push_back(line.substr(line.find('"')));
    }
    ASSERT_EQ(editTexts.size(), 2u) << run.out;
    std::string alefs;
    for (int i = 0; i < 33; ++i) alefs += Utf8(0x05D0);
    EXPECT_EQ(editTexts[0], "\"" + alefs + "\"");
    EXPECT_EQ(editTexts[1], "\"\"");
}

TEST_F(SearchProgramTest, OnALargeScreenThePictureIsScaledAndTapsFollowIt) {
    Store({}, 1);
    const ScriptRun probe =
        testsupport::RunPelmoraScript(dir_, "screen 1080x1920\ncommand 116\nstate\n");
    ASSERT_EQ(probe.exitCode, 0) << probe.err;
    ControlLine picture;
    for (const ControlLine& c : Controls(probe.out)) {
        if (c.cls == "Static" && c.text != "\"Search\"") picture = c;
    }
    const int scale = picture.w / 154;
    ASSERT_GE(scale, 2) << probe.out;
    EXPECT_EQ(picture.h, 95 * scale);
    // Key 1 (alef, top right), then key 10 (yod, second row right), then the space bar.
    auto tap = [&](int col, int row) {
        return "tap " + std::to_string(picture.x + (col * 17 + 8) * scale) + " " +
               std::to_string(picture.y + (row * 25 + 12) * scale) + "\n";
    };
    const ScriptRun run = testsupport::RunPelmoraScript(
        dir_, "screen 1080x1920\ncommand 116\n" + tap(8, 0) + tap(8, 1) + tap(4, 3) + "state\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string edit;
    for (const ControlLine& c : Controls(run.out)) {
        if (c.id == 1013) edit = c.text;
    }
    EXPECT_EQ(edit, "\" " + Utf8(0x05D9) + Utf8(0x05D0) + "\"") << run.out;
}

TEST_F(SearchProgramTest, APatternOpenedAndConfirmedUnchangedStaysTheSame) {
    // Letters, a dagesh form, a wildcard and digits, under Reverse and in every base.
    const std::vector<std::uint8_t> pattern = {'{', 'm', 'E', '*', '1', '2', 'a'};
    const struct {
        int codeBase;
        unsigned flags;
    } cases[] = {{1488, 0xD1140840}, {128, 0xD1140840}, {224, 0xD1140840},
                 {97, 0xD1140840},   {97, 0xD1140040},  {1488, 0xD1140040}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "base " << c.codeBase << " flags " << std::hex << c.flags);
        Store(pattern, 1, c.codeBase, c.flags);
        const ScriptRun run = testsupport::RunPelmoraScript(
            dir_, "command 116\nclick 2\ncommand 116\nclick 1\nstate\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // A folding base shows the dagesh form as its letter, which is what it searches.
        std::vector<std::uint8_t> expected = pattern;
        if (c.codeBase == 224 || c.codeBase == 97) expected[2] = 'b';
        EXPECT_EQ(run.state.at("SearchString"), HexUpper(expected)) << run.out;
    }
}

namespace {

// A screen that plays keys into the running Search dialog and reads its edit: Ctrl+V, then
// the edit's text is kept and Escape closes the dialog.
class PasteScreen : public ScreenBackend {
  public:
    void Present(const Surface&, const RECT&) override {}
    void WaitForInput(int, const int*, int) override {
        switch (step_++) {
            case 0:
                InjectKey(VK_CONTROL, true);
                InjectKey('V', true);
                InjectKey('V', false);
                InjectKey(VK_CONTROL, false);
                break;
            case 1: {
                WCHAR text[40] = {};
                GetWindowTextW(GetFocus(), text, 40);
                edit = text;
                InjectKey(VK_ESCAPE, true);
                InjectKey(VK_ESCAPE, false);
                break;
            }
            default:
                InjectKey(VK_ESCAPE, true);
                InjectKey(VK_ESCAPE, false);
                break;
        }
    }
    void Announce(const char*) override {}
    std::u16string edit;

  private:
    int step_ = 0;
};

// The global record as a run starts it, DejaVu Sans at base 1488, for a dialog run in-process.
void StartRecord() {
    gApp = AppState{};
    gApp.Flags = 0xD1140040;
    gApp.Font.CodeBase = 1488;
    std::memcpy(gApp.Font.FaceName, u"DejaVu Sans", sizeof u"DejaVu Sans");
}

}  // namespace

TEST(SearchDialogPasteTest, PastedReadingOrderLandsInStoredOrder) {
    PasteScreen screen;
    SetScreenBackend(&screen);
    StartRecord();
    // Reading order: a word, a digit run, a character with no code, then a second line.
    screen.SetClipboardText("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 12|\n\xD7\x90");
    EXPECT_EQ(RunSearchDialog(nullptr), IDCANCEL);
    SetScreenBackend(nullptr);
    // Stored order: 12, space, final mem, vav, lamed, shin; the bar and the second line dropped.
    EXPECT_EQ(screen.edit, u"12 \u05DD\u05D5\u05DC\u05E9");
    EXPECT_EQ(gApp.SearchString[0], 0);  // Cancel stores nothing
}

// Copy and cut hand other programs the selection as it is read, in Unicode, whatever base and
// order the edit shows it in: typed in reading order, read back from the clipboard the same.
TEST(SearchDialogCopyTest, CopiedSelectionIsUnicodeInReadingOrder) {
    enum How { CtrlC, CtrlX, CtrlInsert, ShiftDelete, CopyMessage, CutMessage };
    const std::u16string heavens = u"\u05E9\u05DE\u05D9\u05DD";     // shin mem yod final mem
    const std::u16string peace12 = u"\u05E9\u05DC\u05D5\u05DD 12";  // and a digit run
    const std::u16string betQamats = u"\u05D1\u05B8\u05D9\u05EA";   // bet, qamats, yod, tav
    const struct {
        int codeBase;
        unsigned flags;
        std::u16string typed;  // in reading order, one WM_CHAR each
        int selStart, selEnd;  // of the edit as shown; -1, -1 for all
        How how;
        std::u16string copied;
        bool cut;
    } cases[] = {
        {1488, 0xD1140040, heavens, -1, -1, CtrlX, heavens, true},
        {1488, 0xD1140840, heavens, -1, -1, CtrlC, heavens, false},
        {1488, 0xD1140840, peace12, -1, -1, CtrlInsert, peace12, false},
        {1488, 0xD1140040, peace12, -1, -1, CopyMessage, peace12, false},
        {1488, 0xD1140040, heavens, 0, 2, CtrlC, u"\u05D9\u05DD", false},  // shown first: the end
        {128, 0xD1140840, betQamats, -1, -1, ShiftDelete, betQamats, true},
        {224, 0xD1140840, heavens, -1, -1, CutMessage, heavens, true},
        {97, 0xD1140040, peace12, -1, -1, CtrlC, peace12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "base " << c.codeBase << " flags " << std::hex
                                          << c.flags << " how " << c.how);
        DialogSteps screen;
        SetScreenBackend(&screen);
        StartRecord();
        gApp.Font.CodeBase = c.codeBase;
        gApp.Flags = c.flags;
        screen.SetClipboardText("before");
        std::u16string shown;
        std::u16string left;
        screen.steps.push_back([&](HWND dialog) {
            const HWND edit = GetDlgItem(dialog, IDC_SEARCH_EDIT);
            for (char16_t ch : c.typed) SendMessageW(edit, WM_CHAR, ch, 0);
            shown = ItemText(dialog, IDC_SEARCH_EDIT);
            SendMessageW(edit, EM_SETSEL, c.selStart < 0 ? 0 : c.selStart, c.selEnd);
            auto key = [](UINT modifier, UINT vk) {
                InjectKey(modifier, true);
                InjectKey(vk, true);
                InjectKey(vk, false);
                InjectKey(modifier, false);
            };
            switch (c.how) {
                case CtrlC:
                    key(VK_CONTROL, 'C');
                    break;
                case CtrlX:
                    key(VK_CONTROL, 'X');
                    break;
                case CtrlInsert:
                    key(VK_CONTROL, VK_INSERT);
                    break;
                case ShiftDelete:
                    key(VK_SHIFT, VK_DELETE);
                    break;
                case CopyMessage:
                    SendMessageW(edit, WM_COPY, 0, 0);
                    break;
                case CutMessage:
                    SendMessageW(edit, WM_CUT, 0, 0);
                    break;
            }
        });
        screen.steps.push_back([&](HWND dialog) {
            left = ItemText(dialog, IDC_SEARCH_EDIT);
            SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(RunSearchDialog(nullptr), IDCANCEL);
        std::u16string clipboard = u"(not open)";
        if (OpenClipboard(nullptr)) {
            const HGLOBAL data = GetClipboardData(CF_UNICODETEXT);
            const auto* text = static_cast<const WCHAR*>(GlobalLock(data));
            clipboard = text ? text : u"(none)";
            GlobalUnlock(data);
            CloseClipboard();
        }
        SetScreenBackend(nullptr);
        EXPECT_EQ(clipboard, c.copied);
        EXPECT_EQ(left, c.cut ? u"" : shown) << "a copy leaves the edit as it was";
    }
}

// A Search opened while a Search runs (another program's command could do it) has a record of
// its own: closing it leaves the outer one's edit working, typed letters and all.
TEST(SearchDialogNestingTest, AnInnerDialogLeavesTheOuterOneWorking) {
    DialogSteps screen;
    SetScreenBackend(&screen);
    StartRecord();
    INT_PTR inner = -2;
    std::u16string typed;
    screen.steps.push_back([&](HWND outer) {
        inner = RunSearchDialog(nullptr);
        const HWND edit = GetDlgItem(outer, IDC_SEARCH_EDIT);
        SendMessageW(edit, WM_CHAR, 0x05D0, 0);
        typed = ItemText(outer, IDC_SEARCH_EDIT);
        PostMessageW(outer, WM_COMMAND, IDCANCEL, 0);
    });
    screen.steps.push_back([](HWND d) { SendMessageW(d, WM_COMMAND, IDCANCEL, 0); });  // inner
    EXPECT_EQ(RunSearchDialog(nullptr), IDCANCEL);
    SetScreenBackend(nullptr);
    EXPECT_EQ(inner, IDCANCEL);
    EXPECT_EQ(typed, u"\u05D0") << "the outer edit still types through its own procedure";
}
