// The .reg text format: round trips of every kind of data, the exact text users see, and
// damaged input read as far as it makes sense.
#include "platform/registry/internal/reg_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/case_fold.h"
#include "platform/unicode.h"

namespace {

using regtext::Document;
using regtext::Key;
using regtext::Value;

// Takes plain ints so that callers can list hex literals without casts; each one is cut down to
// its low byte.
std::vector<BYTE> Bytes(std::initializer_list<int> list) {
    std::vector<BYTE> out;
    for (int b : list) out.push_back(static_cast<BYTE>(b));
    return out;
}

// Gives the bytes a text value is stored as: two per UTF-16 unit, low byte first whatever the
// host's own order, then a zero unit. "Tahoma" gives 6 * 2 + 2 = 14 bytes, and an empty string
// still gives two, which is not the same as a value with no data.
std::vector<BYTE> Utf16z(std::u16string_view s) {
    std::vector<BYTE> out;
    for (char16_t c : s) {
        out.push_back(static_cast<BYTE>(c));
        out.push_back(static_cast<BYTE>(c >> 8));
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

// kHead spells this same path out by hand, so the two must change together. Otherwise the
// ParseDamaged cases would look under a key their text lacks, and those that expect a missing
// value would pass for the wrong reason.
constexpr char16_t kKey[] = u"HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)";

// One value to write and read back. The type is the raw registry number, so that types without a
// spelling of their own can be tried too.
struct RoundTripCase {
    const char* what;
    DWORD type;
    std::vector<BYTE> data;
    const char* line;  // the value's line as written, or null when only the round trip matters
};

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

// Writes a document with one value, reads it back, compares the parts, then writes it a second
// time.
TEST_P(RoundTrip, DataComesBackByteForByte) {
    const RoundTripCase& c = GetParam();
    Document doc{{Key{kKey, {Value{u"Name", c.type, c.data}}}}};
    std::string text = regtext::Format(doc);
    // The newline is part of the search, so a line that merely begins with the expected text does
    // not pass: hex:01 is not found in hex:01,02.
    if (c.line) {
        EXPECT_NE(text.find(std::string(c.line) + "\n"), std::string::npos) << text;
    }
    regtext::ParseReport report;
    Document back = regtext::Parse(text, &report);
    EXPECT_TRUE(report.header);
    EXPECT_EQ(report.rejectedLines, 0u) << text;
    // The sizes are asserted, not just expected, because the next lines index into the vectors.
    ASSERT_EQ(back.keys.size(), 1u);
    EXPECT_EQ(back.keys[0].path, kKey);
    ASSERT_EQ(back.keys[0].values.size(), 1u);
    EXPECT_EQ(back.keys[0].values[0].type, c.type);
    EXPECT_EQ(back.keys[0].values[0].data, c.data);
    // The value's name is not compared on its own above; it is covered here, since a changed name
    // would change the second text.
    EXPECT_EQ(regtext::Format(back), text);
}

// Test data in which neighbouring bytes differ: 0, 7, 14, 21 and so on, modulo 256. As 7 is odd,
// the first 256 bytes take each byte value once, so Ramp(1000) holds them all; Ramp(0) is empty.
std::vector<BYTE> Ramp(std::size_t n) {
    std::vector<BYTE> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<BYTE>(i * 7);
    return out;
}

// The expected lines pin down when the short spellings are used. Text is quoted when it is valid
// UTF-16 with one zero at its end; with a newline or without that zero it becomes hex(1). Type 4
// is written as dword only with exactly four bytes, read low byte first: 40 00 14 D1 gives
// d1140040, while three bytes give hex(4). Type 3 is a bare hex, and other types carry their
// number in hex digits, so 11 is hex(b).
INSTANTIATE_TEST_SUITE_P(
    Values, RoundTrip,
    testing::Values(
        RoundTripCase{"plain text", 1, Utf16z(u"Tahoma"), "\"Name\"=\"Tahoma\""},
        RoundTripCase{"empty text", 1, Utf16z(u""), "\"Name\"=\"\""},
        RoundTripCase{"quotes and backslashes", 1, Utf16z(u"a\"b\\c\\"),
                      "\"Name\"=\"a\\\"b\\\\c\\\\\""},
        RoundTripCase{"Hebrew with points", 1,
                      Utf16z(u"\u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD"),
                      "\"Name\"=\"\u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD\""},
        RoundTripCase{"outside the BMP", 1, Utf16z(u"\U0001F600"), "\"Name\"=\"\U0001F600\""},
        RoundTripCase{"text with a newline", 1, Utf16z(u"a\nb"),
                      "\"Name\"=hex(1):61,00,0a,00,62,00,00,00"},
        RoundTripCase{"text without its zero", 1, Bytes({0x41, 0}), "\"Name\"=hex(1):41,00"},
        RoundTripCase{"text with two zeros", 1, Bytes({0x41, 0, 0, 0, 0, 0}), nullptr},
        RoundTripCase{"text of odd length", 1, Bytes({0x41, 0, 0}), nullptr},
        RoundTripCase{"text with a lone surrogate", 1, Bytes({0x00, 0xD8, 0, 0}), nullptr},
        RoundTripCase{"dword", 4, Bytes({0x40, 0, 0x14, 0xD1}), "\"Name\"=dword:d1140040"},
        RoundTripCase{"dword of three bytes", 4, Bytes({1, 2, 3}), "\"Name\"=hex(4):01,02,03"},
        RoundTripCase{"binary", 3, Bytes({0xE0, 0xE1, 0}), "\"Name\"=hex:e0,e1,00"},
        RoundTripCase{"empty binary", 3, Bytes({}), "\"Name\"=hex:"},
        RoundTripCase{"long binary, wrapped", 3, Ramp(1000), nullptr},
        RoundTripCase{"expandable text", 2, Utf16z(u"%HOME%"), nullptr},
        RoundTripCase{"qword", 11, Bytes({1, 2, 3, 4, 5, 6, 7, 8}),
                      "\"Name\"=hex(b):01,02,03,04,05,06,07,08"},
        RoundTripCase{"type with all bits", 0xFFFFFFFF, Bytes({9}), "\"Name\"=hex(ffffffff):09"}),
    [](const testing::TestParamInfo<RoundTripCase>& info) {
        // GoogleTest wants test names of letters, digits and underscores, so other characters
        // become underscores: "outside the BMP" gives outside_the_BMP. Names must also be unique
        // in the suite, so two descriptions may not differ in punctuation alone.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// Pins the whole layout: the header, a blank line, then for each key its path, its values in the
// order given and a blank line, after the last key too. The value with an empty name is written as
// @ without quotes, and the bytes 05 00 00 00 read as 00000005.
TEST(RegText, FormatWritesTheFileUsersRead) {
    Document doc{{
        Key{u"HKEY_CURRENT_USER\\software\\Quillmere",
            {Value{u"SurroundingGutter", 4, Bytes({5, 0, 0, 0})}}},
        Key{kKey, {Value{u"FontName", 1, Utf16z(u"DejaVu Sans")}, Value{u"", 3, Bytes({1, 0})}}},
    }};
    EXPECT_EQ(regtext::Format(doc),
              "Windows Registry Editor Version 5.00\n"
              "\n"
              "[HKEY_CURRENT_USER\\software\\Quillmere]\n"
              "\"SurroundingGutter\"=dword:00000005\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)]\n"
              "\"FontName\"=\"DejaVu Sans\"\n"
              "@=hex:01,00\n"
              "\n");
}

// Walks the text line by line. The 300 bytes take about 900 characters at three each ("xx,"),
// which cannot fit in fewer than 12 lines of 80.
TEST(RegText, LongHexLinesWrapAtTheUsualWidth) {
    Document doc{{Key{kKey, {Value{u"Bookmarks", 3, Ramp(300)}}}}};
    std::string text = regtext::Format(doc);
    std::size_t start = 0;
    int continued = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The width counts the closing backslash but not the newline.
        EXPECT_LE(end - start, 80u) << text.substr(start, end - start);
        // On a blank line this looks at the newline before it, which is not a backslash, so blank
        // lines are not counted.
        if (text[end - 1] == '\\') ++continued;
        start = end + 1;
    }
    EXPECT_GT(continued, 5);
}

// One parse case: a file's text and what must be read from it.
struct ParseCase {
    // Becomes the test's name, through the lambda at the end of the instantiation.
    const char* what;
    std::string text;
    std::u16string name;  // the value looked up under kKey
    DWORD type;           // 0xFFFFFFFF: the value must be missing
    // Not looked at when type is kMissing.
    std::vector<BYTE> data;
    std::size_t rejectedLines;  // kAnyCount: not checked
};

// The largest size_t, a count no real file reaches. It is for inputs where only the value matters,
// not how many lines were given up on the way to it.
constexpr std::size_t kAnyCount = static_cast<std::size_t>(-1);

// This is also a type number that a file can hold (RoundTrip writes it as hex(ffffffff)), so a
// ParseCase cannot expect a value of that type.
constexpr DWORD kMissing = 0xFFFFFFFF;
// Ends just after the key line, so that a value line appended to it lands under kKey.
const std::string kHead =
    "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora "
    "(Vowels)]\n";

class ParseDamaged : public testing::TestWithParam<ParseCase> {};

// Parses the text and looks up one value. A case checks only that value and, unless it opts out,
// the number of rejected lines.
TEST_P(ParseDamaged, ReadsWhatMakesSense) {
    const ParseCase& c = GetParam();
    regtext::ParseReport report;
    Document doc = regtext::Parse(c.text, &report);
    if (c.rejectedLines != kAnyCount) {
        EXPECT_EQ(report.rejectedLines, c.rejectedLines);
    }
    Key* key = regtext::FindKey(doc, kKey);
    // A key that was never read counts as a missing value, which is what the cases with a broken
    // or deleted key line rely on.
    Value* v = key ? regtext::FindValue(*key, c.name) : nullptr;
    if (c.type == kMissing) {
        EXPECT_EQ(v, nullptr);
        // Leaves before v, which is null here, would be used.
        return;
    }
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type, c.type);
    EXPECT_EQ(v->data, c.data);
}

// A valid start, 4096 bytes of noise, then a good key. As 131 is odd, the noise holds each byte
// value 16 times, line ends, brackets, quotes and zeros among them.
std::string Junk() {
    std::string s = kHead;
    for (int i = 0; i < 4096; ++i) s.push_back(static_cast<char>((i * 131 + 7) % 256));
    // The newline first closes the last line of noise. The key line is repeated because the noise
    // may have changed which key is current.
    s +=
        "\n[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)]\n\"Lesson\"=dword:00000003\n";
    return s;
}

// The same small file in UTF-16LE, with or without the FF FE mark; without it the parser has only
// the bytes to go by. The Hebrew letter shows that units above 0xFF are put together in the right
// order (D0 05).
std::string Utf16LeFile(bool mark = true) {
    std::u16string text =
        u"Windows Registry Editor Version 5.00\r\n\r\n"
        u"[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)]\r\n"
        u"\"FontName\"=\"\u05D0b\"\r\n";
    std::string bytes = mark ? "\xFF\xFE" : "";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// A rejected line counts once and leaves the lines after it readable. A broken key line followed
// by a value counts 2, as the value then has no key to go under. Deletions are understood rather
// than rejected: they count 0 and yield no value. Short numbers are filled up with zeros (dword:a
// is 0A 00 00 00), but nine digits do not fit 32 bits and are refused. The NUL case gives its
// length, 16, because a plain literal would end at the zero; it stops after the closing quote, so
// that line has no newline.
INSTANTIATE_TEST_SUITE_P(
    Files, ParseDamaged,
    testing::Values(
        ParseCase{"dword", kHead + "\"Lesson\"=dword:00000007\n", u"Lesson", 4, Bytes({7, 0, 0, 0}),
                  0},
        ParseCase{"names ignore case", kHead + "\"LESSON\"=dword:7\n", u"lesson", 4,
                  Bytes({7, 0, 0, 0}), 0},
        ParseCase{"short dword", kHead + "\"Lesson\"=dword:a\n", u"Lesson", 4, Bytes({10, 0, 0, 0}),
                  0},
        ParseCase{"dword of nine digits",
                  kHead + "\"Lesson\"=dword:123456789\n",
                  u"Lesson",
                  kMissing,
                  {},
                  1},
        ParseCase{"dword not hex", kHead + "\"Lesson\"=dword:12x4\n", u"Lesson", kMissing, {}, 1},
        ParseCase{"empty dword", kHead + "\"Lesson\"=dword:\n", u"Lesson", kMissing, {}, 1},
        ParseCase{"unknown type word", kHead + "\"Lesson\"=qword:1\n", u"Lesson", kMissing, {}, 1},
        ParseCase{"bad hex byte", kHead + "\"B\"=hex:01,zz,03\n", u"B", kMissing, {}, 1},
        ParseCase{"three hex digits", kHead + "\"B\"=hex:012\n", u"B", kMissing, {}, 1},
        ParseCase{"empty hex item", kHead + "\"B\"=hex:01,,03\n", u"B", kMissing, {}, 1},
        ParseCase{"hex with spaces", kHead + "\"B\"=hex: 01 , 2,ff \n", u"B", 3, Bytes({1, 2, 255}),
                  0},
        ParseCase{"bad hex type", kHead + "\"B\"=hex(zz):01\n", u"B", kMissing, {}, 1},
        ParseCase{"unclosed hex type", kHead + "\"B\"=hex(2:01\n", u"B", kMissing, {}, 1},
        ParseCase{"continued hex", kHead + "\"B\"=hex:01,02,\\\n  03,\\\n  04\n\"C\"=dword:1\n",
                  u"B", 3, Bytes({1, 2, 3, 4}), 0},
        ParseCase{"continuation at the end of the file", kHead + "\"B\"=hex:01,\\", u"B", 3,
                  Bytes({1}), 0},
        ParseCase{"missing closing quote of a name",
                  kHead + "\"FontName=\"x\"\n",
                  u"FontName",
                  kMissing,
                  {},
                  1},
        ParseCase{"missing closing quote of data",
                  kHead + "\"FontName\"=\"x\n",
                  u"FontName",
                  kMissing,
                  {},
                  1},
        ParseCase{"data not quoted", kHead + "\"FontName\"=x\n", u"FontName", kMissing, {}, 1},
        ParseCase{
            "text after the data", kHead + "\"FontName\"=\"x\" y\n", u"FontName", kMissing, {}, 1},
        ParseCase{"no equals sign", kHead + "\"FontName\" \"x\"\n", u"FontName", kMissing, {}, 1},
        ParseCase{"invalid UTF-8 in data",
                  kHead + "\"FontName\"=\"\xC3\x28\"\n",
                  u"FontName",
                  kMissing,
                  {},
                  1},
        ParseCase{
            "overlong UTF-8", kHead + "\"FontName\"=\"\xC0\xAF\"\n", u"FontName", kMissing, {}, 1},
        ParseCase{"encoded surrogate",
                  kHead + "\"FontName\"=\"\xED\xA0\x80\"\n",
                  u"FontName",
                  kMissing,
                  {},
                  1},
        ParseCase{"control character in data",
                  kHead + "\"FontName\"=\"a\x01\"\n",
                  u"FontName",
                  kMissing,
                  {},
                  1},
        ParseCase{"NUL in data",
                  kHead + std::string("\"FontName\"=\"a\0b\"\n", 16),
                  u"FontName",
                  kMissing,
                  {},
                  1},
        ParseCase{"other backslash kept", kHead + "\"FontName\"=\"a\\nb\"\n", u"FontName", 1,
                  Utf16z(u"a\\nb"), 0},
        ParseCase{"spaces around equals", kHead + "\"FontName\" = \"x\"\n", u"FontName", 1,
                  Utf16z(u"x"), 0},
        ParseCase{"CRLF line ends",
                  "Windows Registry Editor Version "
                  "5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora "
                  "(Vowels)]\r\n\"FontName\"=\"x\"\r\n",
                  u"FontName", 1, Utf16z(u"x"), 0},
        ParseCase{"byte order mark", "\xEF\xBB\xBF" + kHead + "\"FontName\"=\"x\"\n", u"FontName",
                  1, Utf16z(u"x"), 0},
        ParseCase{"UTF-16 file", Utf16LeFile(), u"FontName", 1, Utf16z(u"\u05D0b"), 0},
        ParseCase{"UTF-16 file without its mark", Utf16LeFile(false), u"FontName", 1,
                  Utf16z(u"\u05D0b"), 0},
        ParseCase{"CR line ends",
                  "Windows Registry Editor Version "
                  "5.00\r\r[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora "
                  "(Vowels)]\r\"A\"=dword:1\r\"B\"=dword:2\r",
                  u"B", 4, Bytes({2, 0, 0, 0}), 0},
        // A continuation that runs into a key line ends there; the key line is read as a key.
        ParseCase{"continued hex then a key line",
                  "[HKEY_CURRENT_USER\\Other]\n\"B\"=hex:01,\\\n" + kHead.substr(kHead.find('[')) +
                      "\"A\"=dword:5\n",
                  u"A", 4, Bytes({5, 0, 0, 0}), kAnyCount},
        ParseCase{"continued hex then a value line", kHead + "\"B\"=hex:01,02,\\\n\"A\"=dword:5\n",
                  u"A", 4, Bytes({5, 0, 0, 0}), kAnyCount},
        ParseCase{"no header",
                  "[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)]\n\"A\"=dword:1\n",
                  u"A", 4, Bytes({1, 0, 0, 0}), 0},
        ParseCase{"old header",
                  "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora "
                  "(Vowels)]\n\"A\"=dword:1\n",
                  u"A", 4, Bytes({1, 0, 0, 0}), 0},
        ParseCase{"comments", kHead + "; a note\n\"A\"=dword:1\n", u"A", 4, Bytes({1, 0, 0, 0}), 0},
        ParseCase{"value before any key", "\"A\"=dword:1\n", u"A", kMissing, {}, 1},
        ParseCase{"key line not closed",
                  "[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)\n\"A\"=dword:1\n",
                  u"A",
                  kMissing,
                  {},
                  2},
        ParseCase{"key with an empty part",
                  "[HKEY_CURRENT_USER\\Software\\\\Quillmere]\n\"A\"=dword:1\n",
                  u"A",
                  kMissing,
                  {},
                  2},
        ParseCase{"key with a trailing backslash",
                  "[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)\\]\n\"A\"=dword:1\n",
                  u"A", 4, Bytes({1, 0, 0, 0}), 0},
        ParseCase{"deleted key's values dropped",
                  "[-HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)]\n\"A\"=dword:1\n",
                  u"A",
                  kMissing,
                  {},
                  0},
        ParseCase{"deletion directive", kHead + "\"A\"=-\n", u"A", kMissing, {}, 0},
        ParseCase{"repeated value: the last wins", kHead + "\"A\"=dword:1\n\"a\"=hex:02\n", u"A", 3,
                  Bytes({2}), 0},
        ParseCase{"repeated key merges",
                  kHead + "\"A\"=dword:1\n[hkey_current_user\\software\\quillmere\\pelmora "
                          "(vowels)]\n\"B\"=dword:2\n",
                  u"A", 4, Bytes({1, 0, 0, 0}), 0},
        ParseCase{"a broken line leaves the next", kHead + "\"A\"=dword:zz\n\"B\"=dword:2\n", u"B",
                  4, Bytes({2, 0, 0, 0}), 1},
        ParseCase{"a stray line", kHead + "garbage here\n\"B\"=dword:2\n", u"B", 4,
                  Bytes({2, 0, 0, 0}), 1},
        ParseCase{"binary junk before a good key", Junk(), u"Lesson", 4, Bytes({3, 0, 0, 0}),
                  kAnyCount},
        ParseCase{"empty file", "", u"A", kMissing, {}, 0},
        ParseCase{"only a header", "Windows Registry Editor Version 5.00", u"A", kMissing, {}, 0}),
    [](const testing::TestParamInfo<ParseCase>& info) {
        // Each character is replaced on its own, so "repeated value: the last wins" gets two
        // underscores after "value". Descriptions must stay unique after this.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// Neither keys nor values are sorted: Z's key comes first, y stays before X, and B before A. A key
// without values is kept too.
TEST(RegText, KeysAndValuesKeepTheirOrderAndSpelling) {
    std::string text =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_LOCAL_MACHINE\\Other]\n\"Z\"=\"1\"\n\n"
        "[HKEY_CURRENT_USER\\B]\n\"y\"=dword:00000002\n\"X\"=hex(2):25,00,00,00\n\n"
        "[HKEY_CURRENT_USER\\A]\n\n";
    // Works only because the text is already in the form Format writes, with eight-digit dwords,
    // lower-case hex and a blank line after each key.
    EXPECT_EQ(regtext::Format(regtext::Parse(text)), text);
}

// Two spellings and whether SameName must take them for one name.
struct NameCase {
    std::u16string a, b;
    bool same;
};

// The hex data ends in a comma and a backslash, which asks for another line, but the next line
// opens a key. The value must end there with the two bytes it has, and y must land under B, not A.
TEST(RegText, AContinuedValueNeverTakesTheNextKeysValues) {
    const Document doc = regtext::Parse(
        "[HKEY_CURRENT_USER\\A]\n\"x\"=hex:01,02,\\\n[HKEY_CURRENT_USER\\B]\n\"y\"=dword:1\n");
    ASSERT_EQ(doc.keys.size(), 2u);
    EXPECT_EQ(doc.keys[1].path, u"HKEY_CURRENT_USER\\B");
    ASSERT_EQ(doc.keys[1].values.size(), 1u);
    EXPECT_EQ(doc.keys[1].values[0].name, u"y");
    ASSERT_EQ(doc.keys[0].values.size(), 1u);
    EXPECT_EQ(doc.keys[0].values[0].data, Bytes({1, 2}));
}

// The unequal pairs guard against shortcuts. Clearing bit 0x20 would make @ and ` equal, and
// likewise U+00F7 and U+00D7, which sit among the Latin-1 letters; "ab" and "a" catch a comparison
// that stops at the shorter name.
TEST(RegText, SameNameFoldsCase) {
    const NameCase cases[] = {
        {u"Software\\Quillmere", u"software\\quillmere", true},
        {u"FontName", u"FONTNAME", true},
        {u"\u00E9t\u00E9", u"\u00C9T\u00C9", true},  // Latin-1
        {u"\u0434\u0430", u"\u0414\u0410", true},    // Cyrillic
        {u"\u03B1", u"\u0391", true},                // Greek
        {u"\u05D0", u"\u05D0", true},
        {u"a", u"b", false},
        {u"ab", u"a", false},
        {u"@", u"`", false},            // 0x40 and 0x60 differ by the case bit only
        {u"\u00F7", u"\u00D7", false},  // division and multiplication signs
    };
    // The names are cut to one byte per unit for the message only, so those outside Latin-1 print
    // as other characters.
    for (const NameCase& c : cases)
        EXPECT_EQ(regtext::SameName(c.a, c.b), c.same)
            << std::string(c.a.begin(), c.a.end()) << " vs " << std::string(c.b.begin(), c.b.end());
}

// A large generated file: keys of one to thousands of values (past the point where a key's
// values are found through an index), names and text in several scripts, every kind of data.
Document LargeDocument() {
    // One stem has a quote and a backslash: in a value name both need escaping, while in a key
    // path the backslash is one more separator.
    static const std::u16string kStems[] = {u"Font",          u"\u05E9\u05DC\u05D5\u05DD",
                                            u"\u00E9t\u00E9", u"\u0434\u0430",
                                            u"\u03B1\u03B2",  u"q\"uo\\te",
                                            u"\U0001F600"};
    Document doc;
    // A fixed seed, so each call builds the same document and a failure can be repeated.
    unsigned seed = 12345;
    // The comma makes this two steps: advance the seed, then return its bits 16 to 30, a number
    // from 0 to 32767. The low bits are left out because in a generator of this kind they repeat
    // after few steps. Unsigned overflow wraps, so it is harmless here.
    auto next = [&seed] { return seed = seed * 1103515245 + 12345, (seed >> 16) & 0x7FFF; };
    for (int k = 0; k < 400; ++k) {
        // The letter and two digits make each path unique, as k = 260 * last digit + 26 * first
        // digit + letter. For k = 399 that is j, 5 and 1, giving Font\Kj51. Equal paths would
        // merge when read back and break the comparison.
        Key key{u"HKEY_CURRENT_USER\\Software\\" + kStems[k % 7] + u"\\K" +
                    std::u16string(1, static_cast<char16_t>(u'a' + k % 26)) +
                    std::u16string(1, static_cast<char16_t>(u'0' + k / 26 % 10)) +
                    std::u16string(1, static_cast<char16_t>(u'0' + k / 260)),
                {}};
        // Keys 0, 50, 100 and so on up to 350 get 3000 values; the others get 0 to 11, so some may
        // be empty.
        const int count = k % 50 == 0 ? 3000 : static_cast<int>(next() % 12);
        for (int i = 0; i < count; ++i) {
            // Every third key starts with an unnamed value, the one written as @.
            std::u16string name = i == 0 && k % 3 == 0 ? u"" : kStems[i % 7];
            // Appends the digits of i in reverse, so value 123 is stem 4 followed by 321. The last
            // digit added is never zero, so no two names in a key are equal; equal ones would
            // merge. Value 0 gets no digits.
            for (int n = i; n > 0; n /= 10) name.push_back(static_cast<char16_t>(u'0' + n % 10));
            switch (next() % 6) {
                case 0:
                    // The space and tab at the end must come back, so the parser may not trim
                    // inside the quotes.
                    key.values.push_back(Value{name, 1, Utf16z(kStems[next() % 7] + u" \t")});
                    break;
                case 1:
                    key.values.push_back(Value{name, 4, Bytes({int(next() & 255), 0, 7, 1})});
                    break;
                case 2:
                    // Up to 199 bytes, enough for lines that wrap.
                    key.values.push_back(Value{name, 3, Ramp(next() % 200)});
                    break;
                case 3:
                    // Type and data are drawn separately, so they often do not fit each other,
                    // such as text of odd length. Inside braces the two calls of next run left to
                    // right, which keeps the document the same with any compiler.
                    key.values.push_back(Value{name, next() % 12, Ramp(next() % 9)});
                    break;
                case 4:
                    key.values.push_back(Value{name, 1, Bytes({0x0A, 0, 0, 0})});  // not plain
                    break;
                default:
                    // Two bytes are too few for the dword spelling, so this goes out as hex(4).
                    key.values.push_back(Value{name, 4, Bytes({1, 2})});
                    break;
            }
        }
        doc.keys.push_back(std::move(key));
    }
    return doc;
}

// Compares order, exact spelling, type and data. It stops at the first difference and names it as
// key/value index, rather than printing thousands of lines. A failed ASSERT leaves only this
// function; the calling test goes on.
void ExpectSameDocument(const Document& a, const Document& b) {
    ASSERT_EQ(a.keys.size(), b.keys.size());
    for (std::size_t k = 0; k < a.keys.size(); ++k) {
        ASSERT_EQ(a.keys[k].path, b.keys[k].path) << k;
        ASSERT_EQ(a.keys[k].values.size(), b.keys[k].values.size()) << k;
        for (std::size_t i = 0; i < a.keys[k].values.size(); ++i) {
            const Value& x = a.keys[k].values[i];
            const Value& y = b.keys[k].values[i];
            ASSERT_TRUE(x.name == y.name && x.type == y.type && x.data == y.data) << k << "/" << i;
        }
    }
}

TEST(RegText, ALargeFileComesBackByteForByte) {
    const Document doc = LargeDocument();
    const std::string text = regtext::Format(doc);
    // Keeps the test honest: if the generator is changed to make less, this fails instead of
    // quietly testing a small file.
    ASSERT_GT(text.size(), 1000000u);
    regtext::ParseReport report;
    const Document back = regtext::Parse(text, &report);
    EXPECT_EQ(report.rejectedLines, 0u);
    ExpectSameDocument(back, doc);
    EXPECT_EQ(regtext::Format(back), text);

    // The same content with CRLF line ends, or saved as UTF-16LE, is written the same way.
    std::string crlf;
    // Newlines inside text values are written as hex, so the ones found here are line ends and no
    // data is altered.
    for (char c : text) {
        if (c == '\n') crlf.push_back('\r');
        crlf.push_back(c);
    }
    EXPECT_EQ(regtext::Format(regtext::Parse(crlf)), text);
    std::u16string units = Utf16FromUtf8(text);
    std::string utf16 = "\xFF\xFE";
    // Characters outside the BMP are two units here, each written low byte first: U+1F600 becomes
    // 3D D8 00 DE.
    for (char16_t u : units) {
        utf16.push_back(static_cast<char>(u & 0xFF));
        utf16.push_back(static_cast<char>(u >> 8));
    }
    EXPECT_EQ(regtext::Format(regtext::Parse(utf16)), text);
}

TEST(RegText, RepeatsInALargeFileMergeIntoTheFirst) {
    // Every key again with its path and names in other case and new data: nothing is added,
    // each value keeps its place and first spelling and takes the last data.
    Document doc = LargeDocument();
    // Must come before the loop, which changes doc: this text holds the old data that the repeats
    // have to replace.
    std::string text = regtext::Format(doc);
    Document again;
    // Does two things at once: fills again with the respelled copy, and turns doc into the
    // expected result, with its own spelling but the new type and data.
    for (Key& key : doc.keys) {
        Key upper{key.path, {}};
        for (char16_t& c : upper.path) c = FoldCase(c);
        for (Value& v : key.values) {
            std::u16string name = v.name;
            for (char16_t& c : name) c = FoldCase(c);
            v.type = 3;
            // The new data is one byte, the old size: a value of 14 bytes becomes the single byte
            // 14.
            v.data = Bytes({int(v.data.size() & 255)});
            upper.values.push_back(Value{name, v.type, v.data});
        }
        again.keys.push_back(std::move(upper));
    }
    const std::string repeats = regtext::Format(again);
    // Skips the second header by starting at the first key line; the header has no bracket in it.
    // The first text ends with a blank line, so the key starts on a line of its own.
    text += repeats.substr(repeats.find('['));
    regtext::ParseReport report;
    const Document back = regtext::Parse(text, &report);
    EXPECT_EQ(report.rejectedLines, 0u);
    ExpectSameDocument(back, doc);
}

}  // namespace
