// The compiled test resource script (data/test.rc): every kind of entry is found by type and id
// with the bytes the resource compiler wrote, the .res reader refuses malformed files, and the
// constants the scripts read agree with the platform's.
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "platform_fixture.h"

namespace {

// A view of a resource's bytes that owns nothing. Null data means the entry was not found, while
// non-null data with size 0 is an entry that exists but is empty.
struct Blob {
    const BYTE* data = nullptr;
    DWORD size = 0;
};

// Looks only in the running module. A failed lookup gives a default Blob, so callers test data and
// not size.
Blob Find(WORD id, LPCWSTR type) {
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC r = FindResourceW(self, MAKEINTRESOURCEW(id), type);
    if (!r) return {};
    return {static_cast<const BYTE*>(LockResource(LoadResource(self, r))), SizeofResource(self, r)};
}

// Builds the value low byte first from single bytes, so p needs no alignment. The bytes 0x2C 0x01
// give 0x012C, which is 300.
WORD W(const BYTE* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}
// Two little-endian words, the low one first. The cast to DWORD comes before the shift so that the
// high word is shifted as an unsigned 32-bit value.
DWORD D(const BYTE* p) {
    return W(p) | (static_cast<DWORD>(W(p + 2)) << 16);
}

// Reads a zero-terminated UTF-16 string of the template at p into ASCII and moves p past it.
std::string Sz(const BYTE*& p) {
    std::string s;
    // The cast keeps only the low byte of each unit, which is enough for the ASCII text in the
    // test script.
    for (; W(p) != 0; p += 2) s += static_cast<char>(W(p));
    // Steps over the terminator too, so even an empty string moves p by two bytes.
    p += 2;
    return s;
}

// Rounds the offset from base up to a multiple of 4, not the address itself, because the
// template's alignment counts from its own start. Offset 18 becomes 20, and 20 stays 20.
const BYTE* AlignDword(const BYTE* base, const BYTE* p) {
    return base + ((p - base + 3) & ~std::ptrdiff_t{3});
}

// Walks the template with one moving pointer. The strings vary in length, so each field's place
// depends on everything before it having been read correctly.
TEST(ResourceScript, DialogTemplateIsTheStandardForm) {
    const Blob dlg = Find(300, RT_DIALOG);
    ASSERT_NE(dlg.data, nullptr);
    const BYTE* p = dlg.data;
    EXPECT_EQ(D(p), WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | 0x0800u | 0x40u);
    EXPECT_EQ(D(p + 4), WS_EX_CAPTIONOKBTN);
    EXPECT_EQ(W(p + 8), 7);  // controls
    // W returns an unsigned value, but positions in a template are signed, hence the cast before
    // comparing.
    EXPECT_EQ(static_cast<std::int16_t>(W(p + 10)), 10);
    EXPECT_EQ(static_cast<std::int16_t>(W(p + 12)), 20);
    EXPECT_EQ(W(p + 14), 160);
    EXPECT_EQ(W(p + 16), 120);
    // The fixed part is two DWORDs and five WORDs: 4 + 4 + 5 * 2 = 18 bytes. The variable fields
    // follow it.
    p += 18;
    EXPECT_EQ(W(p), 0);  // no menu
    p += 2;
    EXPECT_EQ(W(p), 0);  // the standard dialog class
    p += 2;
    EXPECT_EQ(Sz(p), "Test Dialog");
    // The font's point size, followed by its face name. These two fields end the dialog's own
    // header, and the items come next.
    EXPECT_EQ(W(p), 8);
    p += 2;
    EXPECT_EQ(Sz(p), "System");

    // Each item: style, extended style, x, y, cx, cy, id, class, text, extra count. The
    // statements add their usual styles to the ones the script names.
    struct Item {
        DWORD style;
        WORD id;
        std::string cls;  // "#128" button, "#129" edit, "#130" static, "#131" list box
        std::string text;
    };
    // In template order, since the loop below matches by position. The class "STATIC" is stored as
    // a string where the others are stored as numbers, and the text "#320" is a number too: the id
    // of the bitmap that BitmapsLoadAtTheirDepth loads.
    const Item want[] = {
        {WS_CHILD | WS_VISIBLE | WS_GROUP | 0x1, 0xFFFF, "#130", "Hello"},
        {WS_CHILD | WS_VISIBLE | 0x2 | 0x80 | WS_BORDER | WS_TABSTOP, 1013, "#129", ""},
        {WS_CHILD | WS_VISIBLE | 0x2 | 0x1 | WS_BORDER | WS_VSCROLL, 1001, "#131", ""},
        // Named styles replace a statement's default tab stop.
        {WS_CHILD | WS_VISIBLE | 0x9 | WS_GROUP, 1004, "#128", "One"},
        {WS_CHILD | WS_VISIBLE | 0x9 | WS_TABSTOP, 1005, "#128", "Two"},
        {WS_CHILD | WS_VISIBLE | 0xE, 0xFFFF, "STATIC", "#320"},
        {WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x1, IDOK, "#128", "OK"},
    };
    // A name field: 0xFFFF and a number ("#N"), or a zero-terminated string.
    auto nameField = [](const BYTE*& q) {
        // Both paths leave q just past the field: Sz moves it past the terminator, and the numeric
        // form takes four bytes, the marker and the number.
        if (W(q) != 0xFFFF) return Sz(q);
        const std::string s = "#" + std::to_string(W(q + 2));
        q += 4;
        return s;
    };
    for (const Item& w : want) {
        // Each item starts on a DWORD boundary, but the strings and creation data before it can
        // end on any word.
        p = AlignDword(dlg.data, p);
        // Stops the test before it reads an item that would begin past the end of the resource.
        ASSERT_LT(p - dlg.data, static_cast<std::ptrdiff_t>(dlg.size));
        EXPECT_EQ(D(p), w.style) << w.text;
        // The id follows style, extended style and four position words: 4 + 4 + 4 * 2 = 16. With
        // the id itself the fixed part of an item is 18 bytes.
        EXPECT_EQ(W(p + 16), w.id) << w.text;
        p += 18;
        EXPECT_EQ(nameField(p), w.cls) << w.text;
        EXPECT_EQ(nameField(p), w.text);
        // The count word takes two bytes and is followed by that many bytes of data, so a count of
        // zero still moves p by two.
        p += 2 + W(p);  // the creation data
    }
    // Less or equal, because the resource may hold padding after the last item.
    EXPECT_LE(p - dlg.data, static_cast<std::ptrdiff_t>(dlg.size));
}

// An extended template opens with version 1 and the marker 0xFFFF where a standard one has its
// style. That shifts the other fields, so the control count sits at offset 16 and not at 8.
TEST(ResourceScript, ExtendedDialogCarriesItsSignature) {
    const Blob dlg = Find(301, RT_DIALOG);
    ASSERT_NE(dlg.data, nullptr);
    EXPECT_EQ(W(dlg.data), 1);
    EXPECT_EQ(W(dlg.data + 2), 0xFFFF);
    EXPECT_EQ(W(dlg.data + 16), 1);  // one control
    // The id exists as a dialog only, so a lookup must match the type as well as the number.
    EXPECT_EQ(Find(301, RT_MENU).data, nullptr);
}

TEST(ResourceScript, MenuTemplateHoldsPopupsAndItems) {
    const Blob menu = Find(310, RT_MENU);
    ASSERT_NE(menu.data, nullptr);
    const BYTE* p = menu.data;
    EXPECT_EQ(W(p), 0);  // version
    EXPECT_EQ(W(p + 2), 0);
    p += 4;
    // flags [id] text, in order; a popup has no id, the last of a level has MF_END (0x80).
    struct Item {
        WORD flags;
        WORD id;
        std::string text;
    };
    // The menu tree written flat, depth first. "&File" opens a level that ends at "E&xit" with its
    // 0x80 bit. "&Go" is 0x90, both a popup and the last entry of the top level, and its single
    // item closes its own level.
    const Item want[] = {
        {0x10, 0, "&File"},           {0, 40004, "&About"},          {0, 0, ""},
        {0x08, 122, "Re&verse"},      {0x80 | 0x01, 40005, "E&xit"}, {0x90, 0, "&Go"},
        {0x80, 109, "&Next Article"},
    };
    for (const Item& w : want) {
        ASSERT_LT(p - menu.data, static_cast<std::ptrdiff_t>(menu.size));
        const WORD flags = W(p);
        p += 2;
        EXPECT_EQ(flags, w.flags) << w.text;
        // A popup stores no id word. Reading one here would swallow the first character of its
        // text and put every later entry out of step.
        if (!(flags & 0x10)) {
            EXPECT_EQ(W(p), w.id) << w.text;
            p += 2;
        }
        EXPECT_EQ(Sz(p), w.text);
    }
    // The walk must use up the resource exactly, so extra entries after the expected ones fail as
    // well.
    EXPECT_EQ(p - menu.data, static_cast<std::ptrdiff_t>(menu.size));
}

TEST(ResourceScript, BitmapsLoadAtTheirDepth) {
    struct Case {
        WORD id;
        int width, height, bits;
        int x, y;
        COLORREF color;
    };
    for (const Case& c :
         {Case{320, 12, 5, 1, 0, 0, RGB(0, 0, 0)}, Case{320, 12, 5, 1, 1, 0, RGB(255, 255, 255)},
          Case{320, 12, 5, 1, 11, 4, RGB(0, 0, 0)}, Case{321, 8, 3, 4, 1, 0, RGB(128, 0, 0)},
          Case{321, 8, 3, 4, 7, 1, RGB(255, 255, 255)}}) {
        // A .res keeps a bitmap without its file header: the DIB alone.
        const Blob raw = Find(c.id, RT_BITMAP);
        ASSERT_NE(raw.data, nullptr);
        // The first field of a DIB is the size of its info header, 40 bytes. With a file header in
        // front, this position would hold the file's signature instead.
        EXPECT_EQ(D(raw.data), 40u);
        HBITMAP bm = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(c.id));
        ASSERT_NE(bm, nullptr) << c.id;
        BITMAP info{};
        ASSERT_NE(GetObjectW(bm, sizeof info, &info), 0);
        EXPECT_EQ(info.bmWidth, c.width);
        EXPECT_EQ(info.bmHeight, c.height);
        EXPECT_EQ(info.bmBitsPixel, c.bits);
        // GetPixel reads through a device context, so the bitmap is selected into a memory one
        // first.
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bm);
        EXPECT_EQ(GetPixel(dc, c.x, c.y), c.color) << c.id << " at " << c.x << "," << c.y;
        // The old object goes back before the cleanup, because a bitmap must not be deleted while
        // it is selected into a device context.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bm);
    }
}

TEST(ResourceScript, IconGroupNamesItsImages) {
    const Blob group = Find(330, RT_GROUP_ICON);
    ASSERT_NE(group.data, nullptr);
    ASSERT_GE(group.size, 6u);
    EXPECT_EQ(W(group.data + 2), 1);  // icons
    const WORD count = W(group.data + 4);
    ASSERT_EQ(count, 2);
    // A 6-byte header and 14 bytes for each image, here 6 + 28 = 34. Checking the exact size first
    // keeps the loop's reads inside the data.
    ASSERT_EQ(group.size, 6u + 14u * count);
    for (int i = 0; i < count; ++i) {
        const BYTE* e = group.data + 6 + 14 * i;
        const int side = e[0];
        // The last word of a group entry is the id of a separate RT_ICON resource, and the DWORD
        // at offset 8 is that resource's size.
        const Blob image = Find(W(e + 12), RT_ICON);
        ASSERT_NE(image.data, nullptr) << i;
        EXPECT_EQ(image.size, D(e + 8));
        EXPECT_EQ(static_cast<LONG>(D(image.data + 4)), side);  // a DIB of that width
    }
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(330));
    ASSERT_NE(icon, nullptr);
    DestroyIcon(icon);
}

TEST(ResourceScript, IconPixelsComeFromTheBestImage) {
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(330));
    ASSERT_NE(icon, nullptr);
    // The icon holds 16 and 32: the smallest image at least as large, else the largest.
    for (auto [want, side] : {std::pair{1, 16}, {16, 16}, {17, 32}, {32, 32}, {256, 32}}) {
        IconPixels px;
        ASSERT_TRUE(GetIconPixels(icon, want, &px)) << want;
        ASSERT_EQ(px.width, side) << want;
        ASSERT_EQ(px.height, side);
        ASSERT_EQ(px.argb.size(), static_cast<std::size_t>(side * side));
        // A red square inside a transparent one-pixel border.
        EXPECT_EQ(px.argb[0], 0u);
        EXPECT_EQ(px.argb[side * side - 1], 0u);
        // Pixels are stored row by row, so side + 1 is column 1 of row 1, the first one inside the
        // border. For side 16 the opposite inner corner is 14 * 16 + 14 = 238. Both are opaque
        // red.
        EXPECT_EQ(px.argb[side + 1], 0xFFFF0000u);
        EXPECT_EQ(px.argb[(side - 2) * side + side - 2], 0xFFFF0000u);
    }
    DestroyIcon(icon);
    IconPixels px;
    // The system's stock icon yields a handle but no pixels.
    EXPECT_FALSE(GetIconPixels(LoadIconW(nullptr, IDI_APPLICATION), 16, &px));
    // A group whose count runs past its bytes, and one naming no image, give nothing.
    static const BYTE cut[] = {0, 0, 1, 0, 3, 0, 16, 16, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0, 0, 0};
    // The count of 1 fits this time, but the entry's last word names image 0x9999, which the test
    // expects not to exist.
    static const BYTE none[] = {0, 0, 1,  0, 1, 0, 16, 16, 0,    0,
                                1, 0, 32, 0, 0, 0, 0,  0,  0x99, 0x99};
    static const ResourceEntry groups[] = {{14, 900, cut, sizeof cut},
                                           {14, 901, none, sizeof none}};
    RegisterResources(groups, 2);
    for (WORD id : {900, 901}) {
        HICON bad = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
        // A bad group still gives a handle. The failure shows only when its pixels are asked for.
        ASSERT_NE(bad, nullptr);
        EXPECT_FALSE(GetIconPixels(bad, 16, &px)) << id;
        DestroyIcon(bad);
        // Takes the entry out again so that later tests do not see it.
        UnregisterResource(14, id);
    }
}

// A .res built by hand: the empty first entry, then the entries given.
struct ResBuilder {
    std::vector<BYTE> bytes;
    // Low byte first, the order in which W reads it back.
    void Put16(WORD v) {
        bytes.push_back(static_cast<BYTE>(v));
        bytes.push_back(static_cast<BYTE>(v >> 8));
    }
    void Put32(DWORD v) {
        Put16(static_cast<WORD>(v));
        Put16(static_cast<WORD>(v >> 16));
    }
    void Pad() {
        while (bytes.size() % 4) bytes.push_back(0);
    }
    // A name of "" means an ordinal; otherwise the string.
    void Entry(WORD type, WORD id, const std::string& data, const char16_t* name = nullptr) {
        // Remembered so that the header size can be written once the length of the name and its
        // padding is known.
        const std::size_t start = bytes.size();
        Put32(static_cast<DWORD>(data.size()));
        Put32(0);  // the header size, filled in below
        Put16(0xFFFF);
        Put16(type);
        // A null name writes the id in its numeric form. With a string given, the id is ignored.
        if (name) {
            for (const char16_t* c = name; *c; ++c) Put16(*c);
            Put16(0);
        } else {
            Put16(0xFFFF);
            Put16(id);
        }
        // A string name can end off a DWORD boundary, and the fields after it must start on one.
        Pad();
        Put32(0);
        Put16(0x1030);
        Put16(0x0409);
        Put32(0);
        Put32(0);
        // With a numeric name this is 8 for the sizes, 4 for the type, 4 for the name and 16 for
        // the fixed tail: 32. The name "NAMED" takes 12 bytes in place of 4, giving 40.
        const auto header = static_cast<DWORD>(bytes.size() - start);
        for (int i = 0; i < 4; ++i) bytes[start + 4 + i] = static_cast<BYTE>(header >> (8 * i));
        bytes.insert(bytes.end(), data.begin(), data.end());
        // Aligns the next entry. The size field written above counts the data alone, so "hello" is
        // recorded as 5 but takes up 8 bytes.
        Pad();
    }
    // Every file built here starts with the empty entry of type 0 and id 0, which is 32 bytes of
    // header and no data.
    ResBuilder() { Entry(0, 0, ""); }
};

TEST(ResourceScript, ResourceFileReaderTakesNumberedEntries) {
    static ResBuilder res;  // the table keeps pointers into it
    res.Entry(10, 700, "abc");
    res.Entry(10, 0, "named", u"NAMED");  // string names are skipped, not an error
    res.Entry(2, 700, "");
    // The result counts the entries added, so neither the empty first entry nor the one with a
    // string name is included.
    ASSERT_EQ(RegisterResourceFile(res.bytes.data(), res.bytes.size()), 2);
    const Blob a = Find(700, RT_RCDATA);
    ASSERT_EQ(a.size, 3u);
    EXPECT_EQ(std::memcmp(a.data, "abc", 3), 0);
    const Blob b = Find(700, RT_BITMAP);
    // An entry of no bytes must still be found, which is why its data is expected to be non-null.
    EXPECT_NE(b.data, nullptr);
    EXPECT_EQ(b.size, 0u);
    UnregisterResource(10, 700);
    UnregisterResource(2, 700);
}

TEST(ResourceScript, ResourceFileReaderRefusesMalformedFiles) {
    // The file is 72 bytes long: 32 for the empty entry, 32 for the second header and 8 for the
    // padded data.
    ResBuilder good;
    good.Entry(10, 701, "hello");
    // A constant initialised this way can be used in the lambdas below without a capture, and they
    // must capture nothing to convert to function pointers.
    const std::size_t second = 32;  // where the second entry's header starts
    struct Case {
        const char* name;
        void (*spoil)(std::vector<BYTE>&);
    };
    // Each case changes one thing in a valid file. Setting the second byte of the data size turns
    // 5 into 0x1005, the same change to the header size turns 32 into 0x1020, and adding 2 to it
    // gives 34, which is no multiple of 4. Dropping 4 bytes leaves 68, short of the 69 that the
    // data needs.
    const Case cases[] = {
        {"cut inside a header", [](std::vector<BYTE>& v) { v.resize(second + 20); }},
        {"cut inside the data", [](std::vector<BYTE>& v) { v.resize(v.size() - 4); }},
        {"data size past the end", [](std::vector<BYTE>& v) { v[second + 1] = 0x10; }},
        {"header size past the end", [](std::vector<BYTE>& v) { v[second + 5] = 0x10; }},
        {"header too small", [](std::vector<BYTE>& v) { v[second + 4] = 16; }},
        {"header size not aligned", [](std::vector<BYTE>& v) { v[second + 4] += 2; }},
        {"name never ends",
         [](std::vector<BYTE>& v) {
             // The name becomes a string that runs through the rest of the header.
             for (std::size_t i = second + 12; i < second + 32; ++i) v[i] = 'x';
         }},
        {"a stray byte after the last entry", [](std::vector<BYTE>& v) { v.push_back(0); }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that the damage does not add up.
        std::vector<BYTE> v = good.bytes;
        c.spoil(v);
        EXPECT_EQ(RegisterResourceFile(v.data(), v.size()), -1) << c.name;
        // Refusal is all or nothing. In the stray byte case entry 701 is itself well formed, yet
        // it must not be registered.
        EXPECT_EQ(Find(701, RT_RCDATA).data, nullptr) << c.name;
    }
    // A null pointer is an error even with size 0, unlike the valid pointer with size 0 below.
    EXPECT_EQ(RegisterResourceFile(nullptr, 0), -1);
    // An empty file and one holding only the first, empty entry have nothing to add.
    EXPECT_EQ(RegisterResourceFile(good.bytes.data(), 0), 0);
    EXPECT_EQ(RegisterResourceFile(good.bytes.data(), second), 0);
}

// Every constant the resource scripts' header defines, against the value C++ code sees.
TEST(ResourceScript, ScriptConstantsMatchThePlatform) {
    std::ifstream in(std::string(PELMORA_SOURCE_DIR) + "/platform/resource_script.h");
    ASSERT_TRUE(in);
    std::map<std::string, long long> script;
    // Takes only definitions that are a single number, hex or decimal, with an optional minus,
    // parentheses and L suffix. Other lines do not match and are skipped.
    const std::regex define(R"(^#define (\w+) \(?(-?(?:0x[0-9A-Fa-f]+|\d+))L?\)?\s*$)");
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        // Base 0 lets the 0x prefix choose hexadecimal. A long long holds values such as
        // 0x80000000 without turning them negative.
        if (std::regex_match(line, m, define)) script[m[1]] = std::stoll(m[2], nullptr, 0);
    }
    // Guards against a header whose layout no longer fits the pattern, which would leave the map
    // nearly empty.
    ASSERT_GT(script.size(), 100u);
// The # operator takes the name before macro expansion, so the key is the constant's spelling
// while the second use expands to its value.
#define SAME(name) \
    { #name, static_cast < long long>(name) }
    // The comparison runs over this list, so a constant added to the script header is checked only
    // once it is listed here too.
    const std::map<std::string, long long> platform = {
        SAME(WS_OVERLAPPED),
        SAME(WS_POPUP),
        SAME(WS_CHILD),
        SAME(WS_MINIMIZE),
        SAME(WS_VISIBLE),
        SAME(WS_DISABLED),
        SAME(WS_CLIPSIBLINGS),
        SAME(WS_CLIPCHILDREN),
        SAME(WS_MAXIMIZE),
        SAME(WS_CAPTION),
        SAME(WS_BORDER),
        SAME(WS_DLGFRAME),
        SAME(WS_VSCROLL),
        SAME(WS_HSCROLL),
        SAME(WS_SYSMENU),
        SAME(WS_THICKFRAME),
        SAME(WS_GROUP),
        SAME(WS_TABSTOP),
        SAME(WS_MINIMIZEBOX),
        SAME(WS_MAXIMIZEBOX),
        SAME(WS_EX_DLGMODALFRAME),
        SAME(WS_EX_TOPMOST),
        SAME(WS_EX_TRANSPARENT),
        SAME(WS_EX_TOOLWINDOW),
        SAME(WS_EX_WINDOWEDGE),
        SAME(WS_EX_CLIENTEDGE),
        SAME(WS_EX_CONTEXTHELP),
        SAME(WS_EX_STATICEDGE),
        SAME(WS_EX_NODRAG),
        SAME(WS_EX_CAPTIONOKBTN),
        SAME(IDOK),
        SAME(IDCANCEL),
        SAME(IDYES),
        SAME(IDNO),
        SAME(ES_LEFT),
        SAME(ES_CENTER),
        SAME(ES_RIGHT),
        SAME(ES_MULTILINE),
        SAME(ES_UPPERCASE),
        SAME(ES_LOWERCASE),
        SAME(ES_PASSWORD),
        SAME(ES_AUTOVSCROLL),
        SAME(ES_AUTOHSCROLL),
        SAME(ES_NOHIDESEL),
        SAME(ES_READONLY),
        SAME(ES_WANTRETURN),
        SAME(ES_NUMBER),
        SAME(BS_PUSHBUTTON),
        SAME(BS_DEFPUSHBUTTON),
        SAME(BS_CHECKBOX),
        SAME(BS_AUTOCHECKBOX),
        SAME(BS_RADIOBUTTON),
        SAME(BS_GROUPBOX),
        SAME(BS_AUTORADIOBUTTON),
        SAME(BS_OWNERDRAW),
        SAME(BS_LEFTTEXT),
        SAME(BS_NOTIFY),
        SAME(SS_LEFT),
        SAME(SS_CENTER),
        SAME(SS_RIGHT),
        SAME(SS_BITMAP),
        SAME(SS_TYPEMASK),
        SAME(SS_NOPREFIX),
        SAME(SS_NOTIFY),
        SAME(SS_CENTERIMAGE),
        SAME(LBS_NOTIFY),
        SAME(LBS_SORT),
        SAME(LBS_NOREDRAW),
        SAME(LBS_HASSTRINGS),
        SAME(LBS_NOINTEGRALHEIGHT),
        SAME(LBS_WANTKEYBOARDINPUT),
        SAME(LBS_DISABLENOSCROLL),
        SAME(MF_GRAYED),
        SAME(MF_DISABLED),
        SAME(MF_CHECKED),
        SAME(MF_POPUP),
        SAME(MF_MENUBARBREAK),
        SAME(MF_MENUBREAK),
        SAME(MF_END),
        SAME(MF_SEPARATOR),
        SAME(DS_ABSALIGN),
        SAME(DS_SYSMODAL),
        SAME(DS_3DLOOK),
        SAME(DS_FIXEDSYS),
        SAME(DS_NOFAILCREATE),
        SAME(DS_SETFONT),
        SAME(DS_MODALFRAME),
        SAME(DS_NOIDLEMSG),
        SAME(DS_SETFOREGROUND),
        SAME(DS_CONTROL),
        SAME(DS_CENTER),
        SAME(DS_CENTERMOUSE),
        SAME(DS_CONTEXTHELP),
    };
#undef SAME
    for (const auto& [name, value] : platform) {
        // Must come before the lookup, because operator[] would insert a zero for a missing name,
        // and that would match any platform constant whose value is 0.
        ASSERT_TRUE(script.count(name)) << name << " is missing from the script header";
        EXPECT_EQ(script[name], value) << name;
    }
}

}  // namespace
