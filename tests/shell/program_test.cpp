// The whole program through build/pelmora-script with a private config folder: first start,
// the settings kept across runs, message 1023, and registry files that are damaged, huge or
// cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/registry/internal/reg_text.h"
#include "tests/support/script_driver.h"
#include "tests/support/script_fixture.h"

namespace {

namespace fs = std::filesystem;

// Checks the program from two sides: the state lines a script run prints, and the registry file it
// leaves, parsed again here. A test plants a registry file or leaves it out, runs a script through
// RunScript, then compares run.state with what Stored reads back. Runs within one test share dir_,
// so a later run starts from the file the earlier one saved; tests of persistence rely on that
// order. Looped cases write their own file first, so that one case's save does not feed the next.
constexpr char16_t kSettingsPath[] = u"HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)";
constexpr char16_t kOtherPath[] = u"HKEY_CURRENT_USER\\Software\\Other Program";

// A key that belongs to someone else, planted beside the program's own. Finding Keep still 7 after
// a run shows that saving rewrites the file without losing foreign keys. The path here must match
// kOtherPath, which is used to look it up.
const std::string kOtherKeyText =
    "[HKEY_CURRENT_USER\\Software\\Other Program]\n\"Keep\"=dword:00000007\n";

using testsupport::ReadWhole;
using testsupport::ScriptRun;
using testsupport::WriteWhole;

class ProgramTest : public testsupport::ScriptRunTest<> {
  protected:
    ProgramTest() : ScriptRunTest("pelmora-program") {}
    void TearDown() override {
        std::error_code ignored;
        // A test may leave the file read-only or put a folder in its place, so access is restored
        // before the base class's TearDown runs. owner_all includes the execute bit, without which
        // a folder could not be entered. A failure here is ignored.
        if (fs::exists(RegistryFile()))
            fs::permissions(RegistryFile(), fs::perms::owner_all, ignored);
        ScriptRunTest::TearDown();
    }

    // Runs the script from a file, or from standard input with fromStdin.
    ScriptRun RunScript(const std::string& script, bool fromStdin = false) {
        return testsupport::RunPelmoraScript(dir_, script, fromStdin);
    }

    // The registry file as parsed now; null value pointers when absent.
    regtext::Document Stored() const { return regtext::Parse(ReadWhole(RegistryFile())); }
    // The result points into doc, so doc must outlive it. Taking a non-const reference enforces
    // part of this: Find(Stored(), ...) does not compile, and callers have to keep a named
    // document.
    static const regtext::Value* Find(regtext::Document& doc, std::u16string_view key,
                                      std::u16string_view name) {
        regtext::Key* k = regtext::FindKey(doc, key);
        return k ? regtext::FindValue(*k, name) : nullptr;
    }
    // Gives -1 when the value is missing, is not a dword (type 4) or is not four bytes long. No
    // real dword can be mistaken for that, since the result is wider than 32 bits and ffffffff
    // comes back as 4294967295.
    static long long Dword(regtext::Document& doc, std::u16string_view key,
                           std::u16string_view name) {
        const regtext::Value* v = Find(doc, key, name);
        if (!v || v->type != 4 || v->data.size() != 4) return -1;
        // Lowest byte first: 40 00 14 D1 gives 0xD1140040. The top byte is widened before its
        // shift; in a 32-bit int, D1 would reach the sign bit and the flags would not compare
        // equal.
        return v->data[0] | (v->data[1] << 8) | (v->data[2] << 16) |
               (static_cast<long long>(v->data[3]) << 24);
    }
};

TEST_F(ProgramTest, FirstStartShowsArticleOneAndSavesOnClose) {
    const ScriptRun run = RunScript("state\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.state.at("Lesson"), "1");
    EXPECT_EQ(run.state.at("Flags"), "0xD1140040");
    EXPECT_EQ(run.state.at("CodeBase"), "1488");
    EXPECT_EQ(run.state.at("FontSize"), "0");
    EXPECT_EQ(run.state.at("FontFace"), "");
    EXPECT_EQ(run.state.at("SearchString"), "");
    EXPECT_EQ(run.state.at("Bookmarks"), "");
    EXPECT_EQ(run.state.at("TopRow"), "0");

    // The script posts no close message, so this also shows that simply reaching the script's end
    // saves the settings.
    regtext::Document doc = Stored();
    EXPECT_EQ(Dword(doc, kSettingsPath, u"Flags"), 0xD1140040);
    EXPECT_EQ(Dword(doc, kSettingsPath, u"Lesson"), 1);
    EXPECT_EQ(Dword(doc, kSettingsPath, u"FontAsciiBase"), 1488);
    EXPECT_EQ(Dword(doc, kSettingsPath, u"LastPosition"), 0) << "the view's row";
    for (const char16_t* name : {u"FontName", u"SearchString", u"FontSize"}) {
        EXPECT_EQ(Find(doc, kSettingsPath, name), nullptr) << "empty or 0 is not written";
    }
}

TEST_F(ProgramTest, StoredSettingsComeBack) {
    WriteWhole(RegistryFile(),
               "Windows Registry Editor Version 5.00\n\n"
               "[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)]\n"
               "\"Lesson\"=dword:00000003\n\"FontSize\"=\"1a\"\n\"Flags\"=dword:91140840\n"
               "\"FontName\"=\"DejaVu Sans\"\n\"SearchString\"=hex:e0,2a,00\n"
               "\"FontAsciiBase\"=dword:00000080\n\n" +
                   kOtherKeyText);
    const ScriptRun run = RunScript("state\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.state.at("Lesson"), "3");
    // The file holds the text "1a", not a dword. 59 is what digit arithmetic without a digit check
    // gives: 1 * 10 + ('a' - '0') = 10 + 49.
    EXPECT_EQ(run.state.at("FontSize"), "59");
    EXPECT_EQ(run.state.at("Flags"), "0x91140840");
    EXPECT_EQ(run.state.at("FontFace"), "DejaVu Sans");
    // The stored bytes are e0 2a 00; the closing zero ends the string and is not part of it.
    EXPECT_EQ(run.state.at("SearchString"), "E02A");
    EXPECT_EQ(run.state.at("CodeBase"), "128");
    EXPECT_EQ(run.state.at("ActiveWindow"), "Pelmora (Vowels)");

    regtext::Document doc = Stored();
    EXPECT_EQ(Dword(doc, kSettingsPath, u"FontSize"), 59) << "written back as a dword";
    EXPECT_EQ(Dword(doc, kOtherPath, u"Keep"), 7);
}

TEST_F(ProgramTest, Message1023ClosesWithThePositionSaved) {
    // Nothing stored: the first run's Choose Font comes first, and Cancel puts it away.
    const ScriptRun first = RunScript("click 2\nkey NEXT\nstate\npost 1023 0 0\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_TRUE(first.state.count("TopRow")) << "no view: " << first.out;
    const std::string top = first.state.at("TopRow");
    // Row 0 is also where a first start stands, so without a move the comparisons below would pass
    // even if nothing had been saved.
    EXPECT_NE(top, "0") << "the page key moved the view";
    regtext::Document doc = Stored();
    EXPECT_EQ(std::to_string(Dword(doc, kSettingsPath, u"LastPosition")), top);

    const ScriptRun second = RunScript("state\n");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.state.at("TopRow"), top);
}

TEST_F(ProgramTest, StoredLessonWithNoArticleWarnsOnceThenShowsArticleOne) {
    // 0x11170 is 70000, too big for 16 bits; 0x13 is 19, just past article 18; 0xffff is 65535;
    // the last is text where a number belongs.
    for (const char* lesson : {"dword:00011170", "dword:00000013", "dword:0000ffff", "\"ab\""}) {
        WriteWhole(RegistryFile(),
                   "Windows Registry Editor Version 5.00\n\n"
                   "[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)]\n"
                   "\"Lesson\"=" +
                       std::string(lesson) + "\n");
        // The click answers the warning box, so that state is read after the fallback to article
        // 1.
        const ScriptRun run = RunScript("click 1\nstate\n");
        ASSERT_EQ(run.exitCode, 0) << lesson << ": " << run.err;
        EXPECT_NE(run.out.find("messagebox \"Error\" \"Resource not found\""), std::string::npos)
            << lesson << ": " << run.out;
        EXPECT_EQ(run.state.at("Lesson"), "1") << lesson << ": after the warning, article 1";
        EXPECT_GT(std::stoi(run.state.at("LineCount")), 0) << lesson;
        regtext::Document doc = Stored();
        EXPECT_EQ(Dword(doc, kSettingsPath, u"Lesson"), 1) << lesson << ": and it is stored";
        // No click this time: the first run has replaced the bad number in the file, so a second
        // warning would mean the repair was not stored.
        const ScriptRun next = RunScript("state\n");
        EXPECT_EQ(next.out.find("messagebox"), std::string::npos) << lesson << ": " << next.out;
    }
}

TEST_F(ProgramTest, StoredNumbersOutsideTheirRangeAreTakenAtTheNearestEnd) {
    struct Case {
        const char* values;
        const char* fontSize;
    };
    // The dwords are read as signed: 80000000 is -2147483648 and stops at -1024, while ffffffec is
    // -20, within the range, and passes unchanged.
    const Case cases[] = {
        {"\"FontSize\"=dword:7fffffff\n", "1024"},
        {"\"FontSize\"=dword:80000000\n", "-1024"},
        {"\"FontSize\"=dword:ffffffec\n", "-20"},
    };
    for (const Case& c : cases) {
        // SurroundingGutter goes under the parent key, hence the second header. Its huge value is
        // tested only by the run paging and ending normally.
        WriteWhole(RegistryFile(),
                   "Windows Registry Editor Version 5.00\n\n"
                   "[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)]\n" +
                       std::string(c.values) +
                       "[HKEY_CURRENT_USER\\Software\\Quillmere]\n"
                       "\"SurroundingGutter\"=dword:7fffffff\n");
        const ScriptRun run = RunScript("key NEXT\nstate\n");
        ASSERT_EQ(run.exitCode, 0) << c.values << run.err;
        EXPECT_EQ(run.state.at("FontSize"), c.fontSize) << c.values;
    }
}

struct DamagedCase {
    const char* what;
    // A std::string because the bytes may include a zero, which would cut a plain C string short.
    std::string content;  // the registry file's bytes
    bool keepsOtherKey;   // its readable Other Program key survives the program's write
};

TEST_F(ProgramTest, DamagedOrHugeFileStartsWithDefaultsAndKeepsWhatItCouldRead) {
    // 17,000,000 times "ab," is 51 MB of text, and the final "cd" adds one more byte without a
    // trailing comma. The value has no header of its own, so it must directly follow kOtherKeyText
    // to belong to that key.
    std::string hugeValue = "\"Big\"=hex:";
    for (int i = 0; i < 17 * 1000 * 1000; ++i) hugeValue += "ab,";
    hugeValue += "cd\n";
    // The leading zero byte is built separately because a literal starting with \0 would convert
    // to an empty string. Lesson and Flags are present but unreadable, so the defaults expected
    // below must replace them.
    const DamagedCase cases[] = {
        {"garbage around a readable key",
         std::string(1, '\0') + "\xff\xfe[[[\n\"x\"=dword:zz\n\"y\"=hex:4g,\n" + kOtherKeyText +
             "\"unterminated=\"\n\x01\x02\x03 junk\n[HKEY_CURRENT_USER\\Software\\Quillmere\\"
             "Pelmora (Vowels)]\n\"Lesson\"=hex:zz\n\"Flags\"=\"\n",
         true},
        {"50 MB of a readable file with a huge value",
         "Windows Registry Editor Version 5.00\n\n" + kOtherKeyText + hugeValue, true},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteWhole(RegistryFile(), c.content);
        const ScriptRun run = RunScript("state\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.state.at("Lesson"), "1");
        EXPECT_EQ(run.state.at("Flags"), "0xD1140040");
        EXPECT_EQ(run.state.at("CodeBase"), "1488");
        regtext::Document doc = Stored();
        EXPECT_EQ(Dword(doc, kSettingsPath, u"Lesson"), 1) << "settings written";
        if (c.keepsOtherKey) {
            EXPECT_EQ(Dword(doc, kOtherPath, u"Keep"), 7);
        }
    }
    // The file is now the one saved by the last case, so the case with the huge value has to stay
    // last.
    regtext::Document doc = Stored();
    const regtext::Value* big = Find(doc, kOtherPath, u"Big");
    ASSERT_NE(big, nullptr) << "the huge value is kept";
    EXPECT_EQ(big->data.size(), 17u * 1000 * 1000 + 1);
}

TEST_F(ProgramTest, FolderInPlaceOfTheFileStartsWithDefaults) {
    // The folder takes the file's own path, so settings can be neither read from it nor saved to
    // it; the run must still end with code 0.
    fs::create_directories(RegistryFile());
    const ScriptRun run = RunScript("state\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.state.at("Lesson"), "1");
    EXPECT_EQ(run.state.at("Flags"), "0xD1140040");
    EXPECT_TRUE(fs::is_directory(RegistryFile()));
}

TEST_F(ProgramTest, ReadOnlyFileIsUsedLeftAloneAndWrittenOnceWritable) {
    const std::string original =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora "
        "(Vowels)]\n\"Lesson\"=dword:00000005\n\n" +
        kOtherKeyText;
    WriteWhole(RegistryFile(), original);
    fs::permissions(RegistryFile(), fs::perms::owner_read | fs::perms::group_read);

    const ScriptRun locked = RunScript("state\n");
    ASSERT_EQ(locked.exitCode, 0) << locked.err;
    EXPECT_EQ(locked.state.at("Lesson"), "5");
    // Compared byte for byte, so even a rewrite with equal values would fail. The file's mode
    // alone does not prevent replacement by rename, which depends on the folder's permissions.
    EXPECT_EQ(ReadWhole(RegistryFile()), original) << "a read-only file is not replaced";

    fs::permissions(RegistryFile(), fs::perms::owner_read | fs::perms::owner_write);
    const ScriptRun writable = RunScript("post 1023 0 0\n");
    ASSERT_EQ(writable.exitCode, 0) << writable.err;
    regtext::Document doc = Stored();
    EXPECT_EQ(Dword(doc, kSettingsPath, u"Lesson"), 5);
    EXPECT_EQ(Dword(doc, kSettingsPath, u"Flags"), 0xD1140040);
    EXPECT_EQ(Dword(doc, kOtherPath, u"Keep"), 7);
}

TEST_F(ProgramTest, ScriptFromStandardInput) {
    const ScriptRun run = RunScript("# comment\n\nstate\n", true);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.state.at("Lesson"), "1");
}

TEST_F(ProgramTest, BadScriptLineStopsWithItsLineNumber) {
    const struct {
        const char* script;
        const char* where;
    } cases[] = {
        {"state\ncommand\n", "script.txt:2"},
        {"command 70000\n", "script.txt:1"},
        {"command x1\n", "script.txt:1"},
        {"state now\n", "script.txt:1"},
    };
    for (const auto& c : cases) {
        const ScriptRun run = RunScript(c.script);
        EXPECT_EQ(run.exitCode, 2) << c.script;
        EXPECT_NE(run.err.find(c.where), std::string::npos) << c.script << run.err;
        EXPECT_FALSE(fs::exists(RegistryFile())) << "the program did not start";
    }
}

}  // namespace
