// The settings store against the real registry file in a private config folder: defaults, the
// number reader's rule, cut-offs, the write rules of shut-down and the current-article rule.
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bookmarks/bookmark_list.h"
#include "platform/api.h"
#include "platform/screen.h"
#include "platform/script.h"
#include "state/app_state.h"
#include "state/registry_values.h"
#include "tests/support/sanitizers.h"
#include "tests/support/user_folder_fixture.h"

namespace {

// Each test gets an empty config folder of its own and a zeroed AppState.
class SettingsTest : public ::testing::Test {
  protected:
    // A failed ASSERT here makes gtest skip the test body, so no test goes on to store values
    // without a private folder. gApp and the message queue outlive a single test, hence the reset
    // and the draining before the body runs.
    void SetUp() override {
        ASSERT_FALSE(config_.Path().empty());
        gApp = AppState{};
        DrainQueue();
    }
    void TearDown() override {
        DrainQueue();     // ShutDown posts the quit message
        FreeBookmarks();  // a test that loads the settings without shutting down owns the list
        gApp = AppState{};
    }

    // Takes messages off one by one until none is left. PeekMessageW also returns true for
    // WM_QUIT, unlike GetMessageW, so a posted quit message is removed like the others and does
    // not end the loop early.
    static void DrainQueue() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    // Stores raw data of any type, as an earlier run or a hand edit might have left it.
    static void Store(LPCWSTR name, DWORD type, const void* data, DWORD size) {
        HKEY key;
        // Opens the key if it is there and creates it if not, so several Store calls in one test
        // add to the same key. A failing ASSERT leaves this helper but not the test that called
        // it.
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // The size is in bytes and counts the terminating zero unit unless terminated is false: u"10"
    // is stored as 6 bytes with it and as 4 without.
    static void StoreText(LPCWSTR name, std::u16string text, bool terminated = true) {
        Store(name, REG_SZ, text.c_str(),
              static_cast<DWORD>((text.size() + (terminated ? 1 : 0)) * sizeof(char16_t)));
    }
    static void StoreDword(LPCWSTR name, DWORD value) { Store(name, REG_DWORD, &value, 4); }

    // A missing key or value leaves present false and data empty, which tells it apart from a
    // stored value of zero length.
    struct Stored {
        bool present = false;
        DWORD type = 0;
        std::vector<BYTE> data;
    };
    static Stored Fetch(LPCWSTR name) {
        Stored out;
        HKEY key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
            return out;
        }
        DWORD size = 0;
        // The first query passes no buffer and yields the type and the byte count; the second
        // fills the vector sized from that count.
        if (RegQueryValueExW(key, name, nullptr, &out.type, nullptr, &size) == ERROR_SUCCESS) {
            out.data.resize(size);
            out.present = RegQueryValueExW(key, name, nullptr, nullptr, out.data.data(), &size) ==
                          ERROR_SUCCESS;
        }
        RegCloseKey(key);
        return out;
    }
    // The checks are EXPECTs, so a missing value is reported and the test goes on with 0. The
    // bytes are copied out only when there are exactly 4 of them.
    static DWORD FetchDword(LPCWSTR name) {
        const Stored s = Fetch(name);
        EXPECT_TRUE(s.present) << "value missing";
        EXPECT_EQ(s.type, REG_DWORD);
        DWORD v = 0;
        if (s.data.size() == 4) std::memcpy(&v, s.data.data(), 4);
        return v;
    }

    // Built together with the fixture object, which gtest creates anew for each test, so the
    // folder is already in place when SetUp looks at its path.
    testsupport::TemporaryUserFolder config_{"XDG_CONFIG_HOME", "pelmora-settings"};
};

TEST_F(SettingsTest, EmptyRegistryGivesTheDefaults) {
    LoadSettings();
    // SetLesson(0) asks for no particular article: it keeps the current one and turns a Lesson of
    // 0 into 1.
    SetLesson(0);
    EXPECT_EQ(gApp.Font.FaceName[0], u'\0');
    EXPECT_EQ(gApp.Font.Size, 0);
    EXPECT_EQ(gApp.Font.CodeBase, 1488);
    // Spelled out as a number so that a change of DefaultFlags shows up here; the test of the
    // second shut-down compares with the constant itself.
    EXPECT_EQ(gApp.Flags, 0xD1140040u);
    EXPECT_EQ(gApp.Lesson, 1);
    EXPECT_EQ(gApp.LastPosition, 0);
    EXPECT_EQ(gApp.SearchString[0], 0);
    EXPECT_EQ(gApp.SurroundingGutter, 0);
}

// data holds the raw registry bytes, low byte first. An expected value of -7 means that ReadNumber
// gave back the fallback passed by the test.
struct NumberCase {
    const char* what;
    DWORD type;
    std::vector<BYTE> data;
    std::int32_t expected;
};

// Lays the text out as a REG_SZ value holds it, two bytes a unit with the low byte first: u"10"
// becomes 31 00 30 00 and then 00 00 for the terminator.
std::vector<BYTE> Utf16(const std::u16string& s, bool terminated = true) {
    std::vector<BYTE> out;
    for (char16_t c : s) {
        out.push_back(static_cast<BYTE>(c & 0xFF));
        out.push_back(static_cast<BYTE>(c >> 8));
    }
    if (terminated) out.insert(out.end(), {0, 0});
    return out;
}

// Text is read as value * 10 + (unit - '0') without checking that the unit is a digit. So "1a" is
// 10 + (97 - 48) = 59, and "-1" is (45 - 48) * 10 + 1 = -29. 4294967297 is 2^32 + 1 and wraps to
// 1. A dword shorter than 4 bytes is filled up with zeros, while one of 8 bytes is refused and
// gives the fallback.
TEST_F(SettingsTest, ReadNumberTakesDwordsAndDigitText) {
    const NumberCase cases[] = {
        {"dword", REG_DWORD, {0x70, 0x11, 0x01, 0x00}, 70000},
        {"dword all ones", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {"short dword", REG_DWORD, {0x05, 0x00}, 5},
        {"long dword", REG_DWORD, {1, 0, 0, 0, 0, 0, 0, 0}, -7},
        {"text 10", REG_SZ, Utf16(u"10"), 10},
        {"text 1a", REG_SZ, Utf16(u"1a"), 59},
        {"text without terminator", REG_SZ, Utf16(u"12", false), 12},
        {"text stops at zero unit", REG_SZ,
         Utf16(u"3\0"
               u"9"),
         3},
        {"empty text", REG_SZ, {}, 0},
        {"text wraps in 32 bits", REG_SZ, Utf16(u"4294967297"), 1},
        {"minus sign taken as a digit", REG_SZ, Utf16(u"-1"), -29},
        {"binary read as units", REG_BINARY, Utf16(u"42"), 42},
        {"odd byte count", REG_BINARY, {'7', 0, '2'}, 72},
    };
    for (const NumberCase& c : cases) {
        // Each case overwrites the same value, so the last one in the table is what stays stored
        // after the loop.
        Store(u"Probe", c.type, c.data.data(), static_cast<DWORD>(c.data.size()));
        EXPECT_EQ(ReadNumber(SettingsKey, u"Probe", -7), c.expected) << c.what;
    }
    EXPECT_EQ(ReadNumber(SettingsKey, u"Absent", -7), -7);
    EXPECT_EQ(ReadNumber(u"Software\\Nowhere", u"Probe", -7), -7);
    // Reads what the last case left behind, the odd byte count with its 72. A case added at the
    // end of the table changes the number expected here.
    EXPECT_EQ(ReadNumber(u"SOFTWARE\\QUILLMERE\\PELMORA (VOWELS)", u"PROBE", -7), 72)
        << "names compare without regard to case";
}

TEST_F(SettingsTest, GutterComesFromTheMakerKey) {
    // Written by hand because Store puts its values under SettingsKey, and this one belongs one
    // level higher.
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Quillmere", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD gutter = 6;
    ASSERT_EQ(RegSetValueExW(key, u"SurroundingGutter", 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&gutter), 4),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(ReadNumber(MakerKey, u"SurroundingGutter", 0), 6);
    // A key does not inherit values from its parent, so the settings key gives the fallback 0.
    EXPECT_EQ(ReadNumber(SettingsKey, u"SurroundingGutter", 0), 0) << "only the maker key has it";
}

// Stored numbers end up in narrower fields: 70000 - 65536 = 4464 for Lesson, and 0x10007 keeps 7
// for LastPosition. Flags replaces the default as a whole and is not merged with it.
TEST_F(SettingsTest, LoadSettingsTakesStoredValues) {
    StoreText(u"FontSize", u"1a");
    StoreText(u"FontAsciiBase", u"224");
    StoreDword(u"LastPosition", 0x10007);  // low 16 bits kept
    StoreDword(u"Flags", 0x00000800);
    StoreDword(u"Lesson", 70000);  // 4464: no such article, the view reports it
    StoreText(u"FontName", u"DejaVu Sans");
    const char search[] = "abc";
    Store(u"SearchString", REG_BINARY, search, sizeof search);
    LoadSettings();
    EXPECT_EQ(gApp.Font.Size, 59);
    EXPECT_EQ(gApp.Font.CodeBase, 224);
    EXPECT_EQ(gApp.LastPosition, 7);
    EXPECT_EQ(gApp.Flags, 0x800u);
    EXPECT_EQ(gApp.Lesson, 4464);
    EXPECT_EQ(std::u16string(gApp.Font.FaceName), u"DejaVu Sans");
    EXPECT_STREQ(reinterpret_cast<const char*>(gApp.SearchString), "abc");

    // With an article already loaded, 0 changes nothing, so the stored line survives the start.
    SetLesson(0);
    EXPECT_EQ(gApp.Lesson, 4464);
    EXPECT_EQ(gApp.LastPosition, 7);
}

TEST_F(SettingsTest, FontSizeStoredAsDigitTextIsRead) {
    StoreText(u"FontSize", u"10");
    LoadSettings();
    EXPECT_EQ(gApp.Font.Size, 10);
}

TEST_F(SettingsTest, StoredLessonZeroStartsAtArticleOneLineZero) {
    StoreDword(u"Lesson", 0);
    StoreDword(u"LastPosition", 40);
    LoadSettings();
    SetLesson(0);
    EXPECT_EQ(gApp.Lesson, 1);
    EXPECT_EQ(gApp.LastPosition, 0);
}

// Both fields keep room for a terminator: 31 of the 40 letters remain in the face name and 33 of
// the 40 codes in the search string. The search bytes are stored without a zero, so the cut comes
// from the field and not from the data.
TEST_F(SettingsTest, OverlongTextIsCut) {
    StoreText(u"FontName", std::u16string(40, u'F'));
    const std::string search(40, 's');
    Store(u"SearchString", REG_BINARY, search.data(), static_cast<DWORD>(search.size()));
    LoadSettings();
    EXPECT_EQ(std::u16string(gApp.Font.FaceName), std::u16string(31, u'F'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(gApp.SearchString)), std::string(33, 's'));
}

TEST_F(SettingsTest, FaceNameWithoutTerminatorEndsAtItsData) {
    // Stores 4 bytes, two letters and no zero unit, so the end of the name has to come from the
    // size of the value.
    StoreText(u"FontName", u"Ab", false);
    LoadSettings();
    EXPECT_EQ(std::u16string(gApp.Font.FaceName), u"Ab");
}

struct ByteStringCase {
    const char* what;
    bool stored;
    std::vector<BYTE> data;
    std::size_t capacity;
    std::string expected;  // buffer starts as "zz"
};

// The "zz" shows whether the buffer was touched. A missing value, an empty one and one starting
// with a zero byte leave it alone. Capacity counts the terminator, so 3 lets "ab" through, and 1
// leaves room for the zero alone, which gives "".
TEST_F(SettingsTest, ReadByteStringCopiesToZeroEndOrCapacity) {
    const ByteStringCase cases[] = {
        {"absent", false, {}, 8, "zz"},
        {"first byte zero", true, {0, 'a'}, 8, "zz"},
        {"empty value", true, {}, 8, "zz"},
        {"stops at zero", true, {'a', 'b', 0, 'c'}, 8, "ab"},
        {"no zero byte", true, {'a', 'b', 'c'}, 8, "abc"},
        {"capacity", true, {'a', 'b', 'c', 'd', 0}, 3, "ab"},
        {"capacity one", true, {'a', 0}, 1, ""},
    };
    for (const ByteStringCase& c : cases) {
        if (c.stored) Store(u"Bytes", REG_BINARY, c.data.data(), static_cast<DWORD>(c.data.size()));
        char buffer[16] = "zz";
        // The absent case asks for a name that is not stored at all, so it holds wherever it
        // stands in the table, though "Bytes" stays behind from case to case.
        ReadByteString(c.stored ? u"Bytes" : u"Absent", reinterpret_cast<BYTE*>(buffer),
                       c.capacity);
        EXPECT_EQ(std::string(buffer), c.expected) << c.what;
    }
}

// Checks the writers through Fetch, that is on raw bytes, before the readers are tried on the same
// values. -2 is stored as FE FF FF FF; text and byte strings include their terminator, while a
// blob keeps its inner zero because its length is given.
TEST_F(SettingsTest, WritersStoreTheirTypesAndSizes) {
    EXPECT_EQ(WriteNumber(u"N", -2), 0);
    EXPECT_EQ(WriteText(u"T", u"ab"), 0);
    EXPECT_EQ(WriteByteString(u"B", reinterpret_cast<const BYTE*>("xy")), 0);
    const BYTE blob[] = {1, 0, 2};
    EXPECT_EQ(WriteBlob(u"L", blob, 3), 0);

    const Stored n = Fetch(u"N"), t = Fetch(u"T"), b = Fetch(u"B"), l = Fetch(u"L");
    EXPECT_EQ(n.type, REG_DWORD);
    EXPECT_EQ(n.data, (std::vector<BYTE>{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(t.type, REG_SZ);
    EXPECT_EQ(t.data, Utf16(u"ab"));
    EXPECT_EQ(b.type, REG_BINARY);
    EXPECT_EQ(b.data, (std::vector<BYTE>{'x', 'y', 0}));
    EXPECT_EQ(l.type, REG_BINARY);
    EXPECT_EQ(l.data, (std::vector<BYTE>{1, 0, 2}));

    WCHAR* text = ReadText(u"T");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), u"ab");
    // ReadText returns a heap block that the caller must free.
    std::free(text);

    DWORD count = 99;
    int fallback = 0;
    void* got = ReadBlob(u"L", &fallback, &count);
    // ReadBlob returns either a heap block or the fallback pointer itself. This must be an ASSERT:
    // going on with the fallback would pass the address of a local variable to free below.
    ASSERT_NE(got, &fallback);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(std::memcmp(got, blob, 3), 0);
    std::free(got);
    count = 99;
    EXPECT_EQ(ReadBlob(u"Absent", &fallback, &count), &fallback);
    EXPECT_EQ(count, 99u) << "a missing blob leaves the count alone";
    EXPECT_EQ(ReadBytes(u"Absent"), nullptr);
    EXPECT_EQ(ReadText(u"Absent"), nullptr);
}

TEST_F(SettingsTest, ShutDownWritesTheSettings) {
    LoadSettings();
    SetLesson(5);
    std::memcpy(gApp.SearchString, "q*", 3);
    // Five units of two bytes, the four letters and the terminator.
    std::memcpy(gApp.Font.FaceName, u"Face", 10);
    gApp.Font.Size = 12;
    gApp.Font.CodeBase = 97;
    gApp.Flags = 0x12345678;
    ShutDown();

    EXPECT_EQ(FetchDword(u"Lesson"), 5u);
    EXPECT_EQ(FetchDword(u"FontSize"), 12u);
    EXPECT_EQ(FetchDword(u"FontAsciiBase"), 97u);
    EXPECT_EQ(FetchDword(u"Flags"), 0x12345678u);
    EXPECT_EQ(Fetch(u"SearchString").data, (std::vector<BYTE>{'q', '*', 0}));
    EXPECT_EQ(Fetch(u"FontName").data, Utf16(u"Face"));
    EXPECT_FALSE(Fetch(u"LastPosition").present) << "no view, no position";

    // Clears the record so that the values checked next can only come from the registry.
    gApp = AppState{};
    LoadSettings();
    EXPECT_EQ(gApp.Lesson, 5);
    EXPECT_EQ(gApp.Font.Size, 12);
    EXPECT_EQ(gApp.Flags, 0x12345678u);
    EXPECT_STREQ(reinterpret_cast<const char*>(gApp.SearchString), "q*");
}

TEST_F(SettingsTest, FullSearchStringIsWrittenAsItsFirst33Codes) {
    LoadSettings();
    // Fills the field to its last byte, leaving no zero for the writer to stop at; it must cut the
    // string itself and add the terminator.
    std::memset(gApp.SearchString, 'q', sizeof gApp.SearchString);
    ShutDown();
    std::vector<BYTE> want(33, 'q');
    want.push_back(0);
    EXPECT_EQ(Fetch(u"SearchString").data, want);
}

TEST_F(SettingsTest, EmptyOrZeroValuesKeepWhatIsStored) {
    const char search[] = "old";
    Store(u"SearchString", REG_BINARY, search, sizeof search);
    StoreText(u"FontName", u"Stored Face");
    StoreDword(u"FontSize", 14);
    StoreDword(u"FontAsciiBase", 128);
    StoreDword(u"Lesson", 9);
    StoreDword(u"LastPosition", 33);
    // Needed although the fields are cleared right after: a shut-down without a load writes
    // nothing, and the stored values would then survive for another reason than the one tested.
    LoadSettings();
    gApp.SearchString[0] = 0;
    gApp.Font.FaceName[0] = 0;
    gApp.Font.Size = 0;
    gApp.Font.CodeBase = 0;
    gApp.Lesson = 0;
    gApp.Flags = 0;
    ShutDown();

    EXPECT_EQ(Fetch(u"SearchString").data, (std::vector<BYTE>{'o', 'l', 'd', 0}));
    EXPECT_EQ(Fetch(u"FontName").data, Utf16(u"Stored Face"));
    EXPECT_EQ(FetchDword(u"FontSize"), 14u);
    EXPECT_EQ(FetchDword(u"FontAsciiBase"), 128u);
    EXPECT_EQ(FetchDword(u"Lesson"), 9u);
    EXPECT_EQ(FetchDword(u"LastPosition"), 33u);
    // No Flags value was stored beforehand, so the 0 found here was written by ShutDown.
    EXPECT_EQ(FetchDword(u"Flags"), 0u) << "Flags is always written";
}

// One load allows one save: the values changed after the first ShutDown must not reach the
// registry.
TEST_F(SettingsTest, SecondShutDownWritesNothing) {
    LoadSettings();
    SetLesson(3);
    ShutDown();
    gApp.Lesson = 4;
    gApp.Flags = 1;
    ShutDown();
    EXPECT_EQ(FetchDword(u"Lesson"), 3u);
    EXPECT_EQ(FetchDword(u"Flags"), DefaultFlags);
}

// Out of memory while the gutter or a setting is being read shuts down with a record that is
// still zero: the stored settings must come back at the next start as they were.
TEST_F(SettingsTest, ShutDownBeforeTheSettingsAreLoadedWritesNothing) {
    StoreDword(u"Flags", 0x80000040);
    StoreDword(u"Lesson", 9);
    // Differs from the stored 9 and is not zero, so an unwanted save would show.
    gApp.Lesson = 2;
    ShutDown();
    EXPECT_EQ(FetchDword(u"Flags"), 0x80000040u);
    EXPECT_EQ(FetchDword(u"Lesson"), 9u);
    EXPECT_FALSE(Fetch(u"FontAsciiBase").present);
    MSG msg{};
    // The quit message is posted even when nothing is saved, so the program still ends.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
}

TEST_F(SettingsTest, OutOfMemoryTellsTheUserAndShutsDownOnce) {
#if defined(PELMORA_UNDER_ASAN)
    GTEST_SKIP() << "the sanitizer's allocator stops the program instead of failing";
#endif
    LoadSettings();
    SetLesson(6);
    ScriptSteps steps;
    int line = 0;
    std::string error;
    // The single step answers the message box that the failed allocation brings up; the box is
    // modal and no user is there to close it.
    ASSERT_TRUE(ParseScript("click 1\n", &steps, &line, &error)) << error;
    HeadlessScreen screen(&steps);
    screen.echo = false;
    SetScreenBackend(&screen);
    SetOutOfMemoryShutDown(ShutDown);  // as ProgramMain does
    // Asks for half the address space, which the allocator cannot grant.
    void* block = AllocOrAbort(SIZE_MAX / 2);
    // Withdrawn before the checks, since a failing ASSERT returns at once and the backend would
    // then point to a screen that no longer exists.
    SetScreenBackend(nullptr);

    EXPECT_EQ(block, nullptr);
    ASSERT_EQ(screen.announcements.size(), 1u);
    EXPECT_EQ(screen.announcements[0],
              "messagebox \"Error\" \"There is not enough memory, aborting\"");
    EXPECT_EQ(FetchDword(u"Lesson"), 6u) << "settings saved on the way out";
    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    // wParam of WM_QUIT carries the exit code.
    EXPECT_EQ(msg.wParam, 0u);

    gApp.Lesson = 7;  // the WM_DESTROY that may still follow must not save again
    ShutDown();
    EXPECT_EQ(FetchDword(u"Lesson"), 6u);
}

// lesson and position are the record before the call and n is the argument. n is an int, so it can
// hold numbers that do not fit the 16-bit Lesson.
struct LessonCase {
    std::uint16_t lesson, position;
    int n;
    std::uint16_t wantLesson, wantPosition;
};

TEST(SetLessonTest, SameArticleKeepsThePositionAnotherRestartsIt) {
    const LessonCase cases[] = {
        {3, 5, 3, 3, 5}, {3, 5, 4, 4, 0},       {3, 5, 0, 3, 5},       {0, 5, 0, 1, 0},
        {0, 5, 7, 7, 0}, {3, 5, 0x10003, 3, 5}, {3, 5, 0x10004, 4, 0}, {18, 9, 1, 1, 0},
    };
    for (const LessonCase& c : cases) {
        gApp = AppState{};
        gApp.Lesson = c.lesson;
        gApp.LastPosition = c.position;
        SetLesson(c.n);
        EXPECT_EQ(gApp.Lesson, c.wantLesson) << "Lesson " << c.lesson << ", n " << c.n;
        EXPECT_EQ(gApp.LastPosition, c.wantPosition) << "Lesson " << c.lesson << ", n " << c.n;
    }
    // This test runs without the fixture, so it must itself leave a zeroed record behind.
    gApp = AppState{};
}

}  // namespace
