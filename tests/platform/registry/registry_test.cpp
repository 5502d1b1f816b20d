// The registry calls over the file: Win32 results, case-insensitive names, unknown keys kept,
// damaged, huge, unreadable and unwritable files.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/registry/internal/reg_file.h"
#include "platform/registry/internal/reg_text.h"
#include "tests/platform/registry/registry_fixture.h"

namespace {

// Drives the registry calls against a real .reg text file and checks both sides: the result codes
// and values the calls return, and the text, type or mode of what is left on disk. Tests seed the
// file with WriteFile or through the calls, act through SetDword, SetValue or raw handles, then
// compare the outcome with ReadFile or regtext::Parse. The path, the environment and the file are
// shared state, so a file has to be in place before the call that should see it. Two parameterized
// suites run one body over a table of damaged files and a table of paths that must not be
// replaced.
const std::string kFileHead = "Windows Registry Editor Version 5.00\n\n";
const std::string kSettingsLine = "[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)]\n";

TEST_F(RegistryTest, EmptyRegistryHasNoKeyUntilOneIsCreated) {
    HKEY k = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &k),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(k, nullptr);
    EXPECT_FALSE(std::filesystem::exists(path_));

    DWORD how = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &k, &how),
              ERROR_SUCCESS);
    EXPECT_EQ(how, REG_CREATED_NEW_KEY);
    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueExW(k, u"FontName", nullptr, &type, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
    // Compared only after RegCloseKey, because changes made while a key is open reach the file at
    // its close. A key without values still gets its section line, which is what lets the second
    // create below find it.
    EXPECT_EQ(ReadFile(), kFileHead + kSettingsLine + "\n");
    // The mask drops set-id and sticky bits, which a folder can inherit from its parent. The nine
    // bits left must be exactly 0700.
    EXPECT_EQ(std::filesystem::status(std::filesystem::path(path_).parent_path()).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &k, &how),
              ERROR_SUCCESS);
    EXPECT_EQ(how, REG_OPENED_EXISTING_KEY);
    RegCloseKey(k);
}

// Walks through the size protocol: no buffer yields type and size, a short buffer yields
// ERROR_MORE_DATA with the size needed, an exact one is filled. The size is both input and output,
// so it is set again before each call that passes a buffer and a size.
TEST_F(RegistryTest, QueryReportsTypeAndSizeThenFillsOrAsksForMore) {
    const BYTE pattern[] = {0xE0, 0xE1, 0xE2, 0};
    ASSERT_EQ(SetValue(kSettingsKey, u"SearchString", REG_BINARY, {pattern, pattern + 4}),
              ERROR_SUCCESS);
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &k), ERROR_SUCCESS);

    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueExW(k, u"SearchString", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(size, 4u);

    // The 7 is a marker: the stored value starts with 0xE0, so a partial copy of three bytes would
    // show in small[0].
    BYTE small[3] = {7, 7, 7};
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExW(k, u"SearchString", nullptr, &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(small[0], 7) << "a buffer too small stays untouched";

    BYTE exact[4] = {};
    size = sizeof exact;
    EXPECT_EQ(RegQueryValueExW(k, u"searchstring", nullptr, nullptr, exact, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::vector<BYTE>(exact, exact + 4), std::vector<BYTE>(pattern, pattern + 4));

    // A buffer without a size has no known bound, so it is refused. With both pointers null the
    // call only asks whether the value exists, and succeeds.
    EXPECT_EQ(RegQueryValueExW(k, u"SearchString", nullptr, nullptr, exact, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExW(k, u"SearchString", nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(k);
}

TEST_F(RegistryTest, NamesIgnoreCaseAndParentsExistThroughTheirChildren) {
    ASSERT_EQ(SetDword(u"Lesson", 5), ERROR_SUCCESS);
    // Only the deepest key was written, so the two shorter paths have no section of their own and
    // must be found as parents of it. One trailing backslash is tolerated, and the empty path
    // names the key of the handle itself.
    const std::u16string opens[] = {
        u"software\\Quillmere",
        u"SOFTWARE",
        u"software\\quillmere\\pelmora (vowels)",
        u"Software\\Quillmere\\Pelmora (Vowels)\\",
        u"",
    };
    for (const std::u16string& path : opens) {
        HKEY k = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &k), ERROR_SUCCESS)
            << std::string(path.begin(), path.end());
        RegCloseKey(k);
    }
    // "Software\Quill" is a textual prefix of "Software\Quillmere" but not a whole path component,
    // so a plain starts-with comparison would wrongly find it.
    const std::u16string missing[] = {u"Software\\Quill",
                                      u"Software\\Quillmere\\Pelmora (Vowels)\\Sub", u"Other"};
    for (const std::u16string& path : missing) {
        HKEY k = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &k),
                  ERROR_FILE_NOT_FOUND)
            << std::string(path.begin(), path.end());
    }
    EXPECT_EQ(GetDword(u"LESSON", 0), 5u);

    // A key opened from another handle is relative to it.
    HKEY maker = nullptr, settings = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\quillmere", 0, KEY_READ, &maker),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExW(maker, u"Pelmora (Vowels)", 0, KEY_READ, &settings), ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(settings, u"Lesson", nullptr, nullptr, nullptr, &size),
              ERROR_SUCCESS);
    RegCloseKey(settings);
    RegCloseKey(maker);

    // Setting a value under another spelling of the key changes the one key.
    ASSERT_EQ(
        SetValue(u"SOFTWARE\\quillmere\\PELMORA (vowels)", u"lesson", REG_DWORD, {9, 0, 0, 0}),
        ERROR_SUCCESS);
    EXPECT_EQ(GetDword(u"Lesson", 0), 9u);
    // The first spelling wins: neither the differently cased path nor "lesson" alters the section
    // line or the value name. The bytes 9, 0, 0, 0 are little-endian and come out as
    // dword:00000009.
    EXPECT_EQ(ReadFile(), kFileHead + kSettingsLine + "\"Lesson\"=dword:00000009\n\n");
}

TEST_F(RegistryTest, BadHandlesNamesAndAccessAreRefused) {
    HKEY k = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"A", 0, KEY_READ, nullptr),
              ERROR_INVALID_PARAMETER);
    // A leading or doubled backslash makes an empty path component, a newline would split the
    // section line of the text file, and 0xD800 without its second half has no valid UTF-8 form.
    const std::u16string badPaths[] = {u"\\Software", u"Software\\\\Quillmere", u"Soft\nware",
                                       std::u16string(u"Soft") + char16_t(0xD800) + u"ware"};
    for (const std::u16string& path : badPaths)
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &k, nullptr),
                  ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SetValue(kSettingsKey, u"bad\nname", REG_DWORD, {1, 0, 0, 0}),
              ERROR_INVALID_PARAMETER);

    // An arbitrary number in place of an opened handle. The calls must tell it from a real one
    // without reading through it, since dereferencing 0x1234 would normally crash the test.
    auto* bogus = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x1234));
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(bogus, u"A", nullptr, nullptr, nullptr, &size),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(bogus), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);

    ASSERT_EQ(SetDword(u"Lesson", 1), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &k), ERROR_SUCCESS);
    const BYTE two[] = {2, 0, 0, 0};
    // The handle was opened with KEY_READ, so a well-formed write is denied. The next call passes
    // null data with size 4 and gets ERROR_INVALID_PARAMETER on the same handle, so bad arguments
    // are reported ahead of missing access.
    EXPECT_EQ(RegSetValueExW(k, u"Lesson", 0, REG_DWORD, two, 4), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegSetValueExW(k, u"Lesson", 0, REG_DWORD, nullptr, 4), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(k), ERROR_INVALID_HANDLE) << "a handle closes once";
    EXPECT_EQ(GetDword(u"Lesson", 0), 1u);
}

TEST_F(RegistryTest, WritesKeepEverythingTheProgramDoesNotKnow) {
    const std::string others =
        "[HKEY_LOCAL_MACHINE\\Elsewhere]\n\"Kept\"=\"yes\"\n\n"
        "[HKEY_CURRENT_USER\\software\\Quillmere]\n\"SurroundingGutter\"=dword:00000004\n\n";
    const std::string settingsTail =
        "\"Path\"=hex(2):25,00,48,00,00,00\n\"Many\"=hex(7):61,00,00,00,00,00\n@=\"default\"\n";
    // The seed mixes another root key, a parent spelled in lower case, value types the settings do
    // not use and an empty key at the end. A writer that rebuilt the file from the known settings
    // alone would drop them.
    WriteFile(kFileHead + others + kSettingsLine + settingsTail + "\n[HKEY_CURRENT_USER\\Z]\n\n");
    ASSERT_EQ(SetDword(u"Flags", 0xD1140040), ERROR_SUCCESS);
    // The new value goes after the last one of its key and before the blank line that ends the
    // section; the text around it stays byte for byte the same.
    EXPECT_EQ(ReadFile(), kFileHead + others + kSettingsLine + settingsTail +
                              "\"Flags\"=dword:d1140040\n\n[HKEY_CURRENT_USER\\Z]\n\n");

    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_EQ(GetValue(kSettingsKey, u"Path", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_EXPAND_SZ);
    EXPECT_EQ(data, (std::vector<BYTE>{0x25, 0, 0x48, 0, 0, 0}));
    ASSERT_EQ(GetValue(kSettingsKey, u"", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
}

TEST_F(RegistryTest, AnEditOfTheFileIsSeenByTheNextCall) {
    WriteFile(kFileHead + kSettingsLine + "\"Lesson\"=dword:00000002\n");
    EXPECT_EQ(GetDword(u"Lesson", 0), 2u);
    // Both texts have the same length and differ in one digit, so a cache that judged by file size
    // alone would still answer 2.
    WriteFile(kFileHead + kSettingsLine + "\"Lesson\"=dword:00000003\n");
    EXPECT_EQ(GetDword(u"Lesson", 0), 3u);
    std::filesystem::remove(path_);
    // The second argument of GetDword is the answer for a missing value, so 0 here means the 3
    // read before is no longer remembered once the file is gone.
    EXPECT_EQ(GetDword(u"Lesson", 0), 0u);
    // The file vanished while a key was open: a write puts the key back with the value.
    ASSERT_EQ(SetDword(u"Lesson", 4), ERROR_SUCCESS);
    EXPECT_EQ(ReadFile(), kFileHead + kSettingsLine + "\"Lesson\"=dword:00000004\n\n");
}

// A damaged file: what could be read comes back, the rest is missing, and the next write keeps
// every readable value.
struct DamagedCase {
    // Also the source of the test name. The generator below turns characters other than letters
    // and digits into underscores, so two cases must differ in more than punctuation or their
    // names collide.
    const char* what;
    std::string text;
    DWORD lesson;  // what "Lesson" reads as (0: missing)
};

class RegistryDamaged : public RegistryTest, public testing::WithParamInterface<DamagedCase> {};

// Lesson is read before and after the write, so the rewrite may neither lose a readable value nor
// revive a rejected one. Writing Flags forces that rewrite, and its result must have a header even
// where the seed had none, as with the empty file.
TEST_P(RegistryDamaged, ReadsWhatItCanAndWritesTheRestBack) {
    WriteFile(GetParam().text);
    EXPECT_EQ(GetDword(u"Lesson", 0), GetParam().lesson);
    ASSERT_EQ(SetDword(u"Flags", 0x40), ERROR_SUCCESS);
    EXPECT_EQ(GetDword(u"Flags", 0), 0x40u);
    EXPECT_EQ(GetDword(u"Lesson", 0), GetParam().lesson);
    regtext::ParseReport report;
    regtext::Parse(ReadFile(), &report);
    EXPECT_TRUE(report.header);
    EXPECT_EQ(report.rejectedLines, 0u) << "what is written back is clean";
}

// Makes pseudo-random bytes from a fixed seed, so a failing case can be repeated exactly. Unsigned
// 32-bit arithmetic wraps by definition, which gives the same sequence on each platform.
std::string JunkBytes(std::size_t n) {
    std::string s;
    std::uint32_t x = 12345;
    for (std::size_t i = 0; i < n; ++i) {
        // The top byte is used because the low bits of such a generator repeat after short
        // periods. In the first round x becomes 3554416254, and shifting it right by 24 gives 211,
        // the byte 0xD3.
        x = x * 1103515245 + 12345;
        s.push_back(static_cast<char>(x >> 24));
    }
    return s;
}

// The expected number tells how strict reading is. A quoted "7" is text and no dword, so it reads
// as 0; "7z" rejects the line instead of yielding 7; the short form dword:7 is accepted. The
// truncated file keeps the 5 that stands before the cut, and a line of 4 MiB does not hide the 6
// after it.
INSTANTIATE_TEST_SUITE_P(
    Files, RegistryDamaged,
    testing::Values(
        DamagedCase{"garbage then a good key",
                    JunkBytes(5000) + "\n" + kSettingsLine + "\"Lesson\"=dword:7\n", 7},
        DamagedCase{"lesson as text", kFileHead + kSettingsLine + "\"Lesson\"=\"7\"\n", 0},
        DamagedCase{"broken lesson line",
                    kFileHead + kSettingsLine + "\"Lesson\"=dword:7z\n\"Flags\"=dword:1\n", 0},
        DamagedCase{"truncated in the middle",
                    kFileHead + kSettingsLine + "\"Lesson\"=dword:00000005\n\"Flags\"=hex:0", 5},
        DamagedCase{"header only", kFileHead, 0}, DamagedCase{"empty", "", 0},
        DamagedCase{"a value of megabytes",
                    kFileHead + kSettingsLine + "\"Big\"=\"" + std::string(4 << 20, 'x') +
                        "\"\n\"Lesson\"=dword:6\n",
                    6}),
    [](const testing::TestParamInfo<DamagedCase>& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so "header only" becomes
        // "header_only". The cast is needed because isalnum is undefined for negative char values.
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// A file in which not one line can be read is no settings file: whatever it is, it is kept.
TEST_F(RegistryTest, AFileWithNoReadableLineIsNeverReplaced) {
    // Unlike the damaged case that begins with junk, no good section follows here. One text is
    // random bytes, the other a single line of 1 MiB without a line end.
    for (const std::string& text : {JunkBytes(100000), std::string(1 << 20, 'x')}) {
        WriteFile(text);
        EXPECT_EQ(GetDword(u"Lesson", 0), 0u);
        EXPECT_EQ(SetDword(u"Flags", 0x40), ERROR_ACCESS_DENIED);
        EXPECT_EQ(GetDword(u"Flags", 0), 0u);
        // Written as a comparison inside EXPECT_TRUE, because EXPECT_EQ would print both long
        // texts on a mismatch.
        EXPECT_TRUE(ReadFile() == text) << "the file is left as it was";
    }
}

TEST_F(RegistryTest, AFileOfFiftyMegabytesIsReadAndKeptWhole) {
    // One value of 16 MiB (about 48 MB of hex text) beside ordinary settings.
    std::vector<BYTE> big(16 << 20);
    // i * 31 alone repeats every 256 bytes, so a lost or swapped block could go unnoticed. Adding
    // i >> 13 shifts the pattern each 8192 bytes: byte 0 is 0, while byte 8192 is 1.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<BYTE>(i * 31 + (i >> 13));
    regtext::Document doc{{regtext::Key{u"HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)",
                                        {regtext::Value{u"Lesson", REG_DWORD, {3, 0, 0, 0}},
                                         regtext::Value{u"Huge", REG_BINARY, big}}}}};
    std::string text = regtext::Format(doc);
    // 16,777,216 bytes at three characters each, two hex digits and a comma, make 50,331,648. The
    // check stops the test if the format ever becomes so compact that the file no longer has the
    // intended size.
    ASSERT_GT(text.size(), 50'000'000u);
    WriteFile(text);

    EXPECT_EQ(GetDword(u"Lesson", 0), 3u);
    ASSERT_EQ(SetDword(u"Lesson", 4), ERROR_SUCCESS);
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_EQ(GetValue(kSettingsKey, u"Huge", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_TRUE(data == big);
    // Parsed straight from the disk, so the result does not depend on what the registry calls hold
    // in memory. Lesson is replaced in place, which is why the huge value is still at index 1.
    regtext::Document back = regtext::Parse(ReadFile());
    ASSERT_EQ(back.keys.size(), 1u);
    ASSERT_EQ(back.keys[0].values.size(), 2u);
    EXPECT_TRUE(back.keys[0].values[1].data == big) << "the huge value survives the rewrite";
}

// Files that must never be replaced: reads find nothing, writes fail, the file stays as it is.
struct UnreadableCase {
    const char* what;
    // Builds the obstacle at the path it is given. The parent folder must exist already, and being
    // a plain function pointer it accepts only lambdas without captures.
    void (*make)(const std::string& path);
};

class RegistryUnreadable : public RegistryTest,
                           public testing::WithParamInterface<UnreadableCase> {};

TEST_P(RegistryUnreadable, WritesFailAndNothingIsLost) {
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
    GetParam().make(path_);
    // Only the type is compared, as content does not fit all cases: one is a folder, and reading a
    // fifo without a writer would block.
    auto before = std::filesystem::status(path_).type();
    // A plain blocking open of the fifo would hang here, so that this call returns at all is part
    // of the test.
    EXPECT_EQ(GetDword(u"Lesson", 0), 0u);
    EXPECT_EQ(SetDword(u"Lesson", 5), ERROR_ACCESS_DENIED);
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                              nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(GetDword(u"Lesson", 0), 0u) << "a failed write leaves nothing behind in memory";
    EXPECT_EQ(std::filesystem::status(path_).type(), before);
    // Writes go through a temporary file next to the target with ".tmp-" in its name. A refused
    // write must not leave one behind.
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(path_).parent_path()))
        EXPECT_EQ(e.path().string().find(".tmp-"), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RegistryUnreadable,
    testing::Values(
        UnreadableCase{"folder",
                       [](const std::string& p) { std::filesystem::create_directory(p); }},
        UnreadableCase{"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        UnreadableCase{"over the cap",
                       [](const std::string& p) {
                           // The temporary stream closes at the end of the statement, so the
                           // header is on disk before the file is stretched to one byte past the
                           // limit. With a valid header, only the size can be the reason for the
                           // refusal.
                           std::ofstream(p) << "Windows Registry Editor Version 5.00\n";
                           std::filesystem::resize_file(p, regfile::kMaxFileBytes + 1);
                       }}),
    [](const testing::TestParamInfo<UnreadableCase>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(RegistryTest, AReadOnlyFileIsReadAndKeptThenWrittenWhenWritableAgain) {
    const std::string others = "[HKEY_CURRENT_USER\\Other]\n\"Keep\"=hex:01,02\n\n";
    WriteFile(kFileHead + others + kSettingsLine + "\"Lesson\"=dword:00000002\n\n");
    // Replaces the whole mode, leaving 0440. Renaming a new file over an old one needs permission
    // on the folder only, so the file's own mode has to be respected for the writes below to fail.
    std::filesystem::permissions(
        path_, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    std::string before = ReadFile();

    EXPECT_EQ(GetDword(u"Lesson", 0), 2u);
    EXPECT_EQ(SetDword(u"Lesson", 5), ERROR_ACCESS_DENIED);
    EXPECT_EQ(SetDword(u"Flags", 1), ERROR_ACCESS_DENIED);
    EXPECT_EQ(GetDword(u"Lesson", 0), 2u);
    EXPECT_EQ(GetDword(u"Flags", 0), 0u);
    EXPECT_EQ(ReadFile(), before);

    // The add option keeps the two read bits, so the mode is 0640 before the write, and the file
    // that replaces this one must have it too.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    ASSERT_EQ(SetDword(u"Lesson", 5), ERROR_SUCCESS);
    EXPECT_EQ(ReadFile(), kFileHead + others + kSettingsLine + "\"Lesson\"=dword:00000005\n\n");
    EXPECT_EQ(std::filesystem::status(path_).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read)
        << "the file keeps its mode";
}

TEST_F(RegistryTest, AConfigFolderThatIsAFileMakesWritesFailQuietly) {
    std::filesystem::create_directories(root_);
    std::ofstream(root_ + "/config") << "not a folder";
    // The config home is now a regular file, so no folder can be made below it, not even by root,
    // since this is not a matter of permissions.
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    EXPECT_EQ(GetDword(u"Lesson", 0), 0u);
    EXPECT_EQ(SetDword(u"Lesson", 5), ERROR_ACCESS_DENIED);
    EXPECT_EQ(GetDword(u"Lesson", 0), 0u);
}

TEST_F(RegistryTest, TheFileLivesUnderTheConfigHome) {
    struct Case {
        const char* xdg;  // null: unset
        std::string expected;
    };
    // Only an absolute XDG_CONFIG_HOME counts; unset, empty and relative all fall back to .config
    // in the home folder.
    const Case cases[] = {
        {"/somewhere/cfg", "/somewhere/cfg/pelmora/registry.reg"},
        {nullptr, root_ + "/home/.config/pelmora/registry.reg"},
        {"", root_ + "/home/.config/pelmora/registry.reg"},
        {"relative/cfg", root_ + "/home/.config/pelmora/registry.reg"},
    };
    for (const Case& c : cases) {
        if (c.xdg) {
            setenv("XDG_CONFIG_HOME", c.xdg, 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        EXPECT_EQ(RegistryFilePath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST_F(RegistryTest, ALinkedFileStaysLinked) {
    std::filesystem::create_directories(root_ + "/dotfiles");
    // A header alone counts as a readable file, so the write below is not refused.
    std::ofstream(root_ + "/dotfiles/registry.reg") << kFileHead;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
    std::filesystem::create_symlink(root_ + "/dotfiles/registry.reg", path_);
    ASSERT_EQ(SetDword(u"Lesson", 8), ERROR_SUCCESS);
    // A rename onto path_ itself would replace the link with a plain file and leave the target
    // stale, so the write has to follow the link first.
    EXPECT_TRUE(std::filesystem::is_symlink(path_));
    EXPECT_EQ(GetDword(u"Lesson", 0), 8u);
}

// A leftover is removed only if its suffix is the number of a process that is gone and its content
// is either empty or starts like a registry file. Each file that stays breaks one of these
// conditions. The cleanup happens as part of a write, here the SetDword call.
TEST_F(RegistryTest, TemporaryFilesOfDeadWritersAreRemoved) {
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
    pid_t child = fork();
    // _exit skips the exit handlers and stream buffers copied from the parent, which would
    // otherwise run or be printed twice.
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);  // a pid that is surely gone now
    const std::string stale = path_ + ".tmp-" + std::to_string(child);
    const std::string foreign = path_ + ".tmp-abc";
    const std::string lookalike = path_ + ".tmp-" + std::to_string(child + 1000000);
    std::ofstream(stale) << kFileHead << "[HKEY_CURRENT_USER\\Softw";  // a writer killed midway
    std::ofstream(foreign) << "not ours";
    std::ofstream(lookalike) << "another program's file with a name like ours";
    // Killed between making its file and its first write; pid 1 always runs.
    pid_t second = fork();
    if (second == 0) _exit(0);
    waitpid(second, nullptr, 0);
    const std::string emptyStale = path_ + ".tmp-" + std::to_string(second);
    const std::string emptyLive = path_ + ".tmp-1";
    // The braces matter: with parentheses this would declare a stream named emptyStale instead of
    // creating the file.
    std::ofstream{emptyStale};
    std::ofstream{emptyLive};
    ASSERT_EQ(SetDword(u"Lesson", 1), ERROR_SUCCESS);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_FALSE(std::filesystem::exists(emptyStale)) << "an empty one of a dead writer goes too";
    EXPECT_TRUE(std::filesystem::exists(emptyLive)) << "a running writer's file stays";
    EXPECT_TRUE(std::filesystem::exists(foreign));
    EXPECT_TRUE(std::filesystem::exists(lookalike)) << "only files this program wrote are removed";
    EXPECT_FALSE(std::filesystem::exists(path_ + ".tmp-" + std::to_string(getpid())));
}

}  // namespace

namespace {

TEST_F(RegistryTest, AFileThisUserMayNotReadIsNeverReplaced) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    const std::string text = kFileHead + kSettingsLine + "\"Lesson\"=dword:00000002\n\n";
    WriteFile(text);
    // The other user's own file, which it may write but not read.
    ASSERT_EQ(chown(path_.c_str(), 65534, 65534), 0);
    // Mode 0200 lets the owner write but not read. If a failed read were taken for an empty file,
    // the next write would replace the content with its single value.
    ASSERT_EQ(chmod(path_.c_str(), 0200), 0);
    // The folders are open to everyone, so only the registry's own rule keeps the file.
    for (const std::string& dir : {root_, root_ + "/config", root_ + "/config/pelmora"})
        ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    // The user is switched in a child process because root cannot be regained after setuid, and
    // later tests would run as the other user.
    pid_t child = fork();
    if (child == 0) {
        // The group goes first, since after setuid the process may no longer change it.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(8);
        int rc = 0;
        // Failed checks in a child do not reach the parent's test result, so they travel as bits
        // of the exit code: 5 would mean that the read and the write of Flags both went wrong.
        if (GetDword(u"Lesson", 0) != 0) rc |= 1;
        if (SetDword(u"Lesson", 5) != ERROR_ACCESS_DENIED) rc |= 2;
        if (SetDword(u"Flags", 1) != ERROR_ACCESS_DENIED) rc |= 4;
        _exit(rc);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The exit code has a meaning only after a normal exit; a child killed by a signal stops the
    // test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: read, 2 or 4: a write went through, 8: no user switch";
    EXPECT_EQ(ReadFile(), text);
}

TEST_F(RegistryTest, WritesWhileAKeyIsOpenAreOneRewriteAtItsClose) {
    WriteFile(kFileHead + kSettingsLine + "\"Lesson\"=dword:00000002\n");
    // Renaming a new file over the old one changes the inode number, while rereading or leaving
    // the file alone does not, so the number shows whether a rewrite took place.
    const auto inode = [&] {
        struct stat st {};
        stat(path_.c_str(), &st);
        return st.st_ino;
    };
    const ino_t before = inode();
    // This handle stays open across both SetDword calls and holds their writes back. Reads must
    // then answer from memory while the disk still has the old value.
    HKEY outer = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &outer, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetDword(u"Lesson", 7), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(u"Flags", 0x40), ERROR_SUCCESS);
    EXPECT_EQ(GetDword(u"Lesson", 0), 7u) << "reads see the pending value";
    EXPECT_EQ(inode(), before) << "nothing is written while the key is open";
    EXPECT_EQ(ReadFile(), kFileHead + kSettingsLine + "\"Lesson\"=dword:00000002\n");
    ASSERT_EQ(RegCloseKey(outer), ERROR_SUCCESS);
    EXPECT_NE(inode(), before);
    EXPECT_EQ(ReadFile(), kFileHead + kSettingsLine +
                              "\"Lesson\"=dword:00000007\n\"Flags\"=dword:00000040\n\n");
}

TEST_F(RegistryTest, ARewriteKeepsTheFilesOwnerGroupAndMode) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to own a file of another user";
    WriteFile(kFileHead + kSettingsLine);
    // A rewrite makes a new file, which would belong to root unless owner, group and mode are
    // carried over from the old one.
    ASSERT_EQ(chown(path_.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(path_.c_str(), 0640), 0);
    ASSERT_EQ(SetDword(u"Lesson", 3), ERROR_SUCCESS);
    struct stat st {};
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(GetDword(u"Lesson", 0), 3u);
}

TEST_F(RegistryTest, ADanglingLinkStaysALinkAndGetsItsFile) {
    std::filesystem::create_directories(root_ + "/dotfiles");
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
    // The target's folder exists but the target does not. An existence check follows the link and
    // reports nothing there, so the writer has to look at the link itself or it would replace it.
    std::filesystem::create_symlink(root_ + "/dotfiles/registry.reg", path_);
    ASSERT_EQ(SetDword(u"Lesson", 9), ERROR_SUCCESS);
    EXPECT_TRUE(std::filesystem::is_symlink(path_));
    EXPECT_TRUE(std::filesystem::is_regular_file(root_ + "/dotfiles/registry.reg"));
    EXPECT_EQ(GetDword(u"Lesson", 0), 9u);
}

}  // namespace
