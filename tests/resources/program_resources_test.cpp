// The program's compiled resource script: each dialog, the menu, the bitmaps and the icon hold
// what the program's dialogs, command bar and outline expect, read back from the real .res.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/api.h"
#include "resources/ids.h"

namespace {

struct Blob {
    const BYTE* data = nullptr;
    DWORD size = 0;
};

Blob Find(int id, LPCWSTR type) {
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC r = FindResourceW(self, MAKEINTRESOURCEW(static_cast<WORD>(id)), type);
    if (!r) return {};
    return {static_cast<const BYTE*>(LockResource(LoadResource(self, r))), SizeofResource(self, r)};
}

// Reads little-endian fields and strings of a template, failing the test instead of reading
// past its end.
struct Reader {
    Blob blob;
    std::size_t at = 0;
    bool ok = true;
    WORD Word() {
        if (at + 2 > blob.size) {
            ok = false;
            return 0;
        }
        const WORD w = static_cast<WORD>(blob.data[at] | (blob.data[at + 1] << 8));
        at += 2;
        return w;
    }
    DWORD Dword() {
        const DWORD lo = Word();
        return lo | (static_cast<DWORD>(Word()) << 16);
    }
    std::string Text() {
        std::string s;
        for (WORD c = Word(); ok && c != 0; c = Word()) s += static_cast<char>(c);
        return s;
    }
    // A name or ordinal field: "#N" for 0xFFFF N.
    std::string NameOrOrdinal() {
        if (at + 2 <= blob.size && blob.data[at] == 0xFF && blob.data[at + 1] == 0xFF) {
            Word();
            return "#" + std::to_string(Word());
        }
        return Text();
    }
    void AlignDword() { at = (at + 3) & ~std::size_t{3}; }
};

struct Control {
    DWORD style;
    int x, y, cx, cy;
    int id;
    std::string cls;   // "#128" button, "#129" edit, "#130" static, "#131" list box
    std::string text;  // "#N" for a bitmap named by number
};

struct Dialog {
    DWORD style = 0, exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string menu, cls, caption, face;
    int pointSize = 0;
    std::vector<Control> controls;
};

Dialog ReadDialog(int id) {
    Dialog d;
    Reader r{Find(id, RT_DIALOG)};
    if (!r.blob.data) {
        ADD_FAILURE() << "no dialog " << id;
        return d;
    }
    d.style = r.Dword();
    d.exStyle = r.Dword();
    const int count = r.Word();
    d.x = static_cast<std::int16_t>(r.Word());
    d.y = static_cast<std::int16_t>(r.Word());
    d.cx = static_cast<std::int16_t>(r.Word());
    d.cy = static_cast<std::int16_t>(r.Word());
    d.menu = r.NameOrOrdinal();
    d.cls = r.NameOrOrdinal();
    d.caption = r.Text();
    if (d.style & 0x40) {  // DS_SETFONT
        d.pointSize = r.Word();
        d.face = r.Text();
    }
    for (int i = 0; i < count && r.ok; ++i) {
        r.AlignDword();
        Control c{};
        c.style = r.Dword();
        r.Dword();  // extended style
        c.x = static_cast<std::int16_t>(r.Word());
        c.y = static_cast<std::int16_t>(r.Word());
        c.cx = static_cast<std::int16_t>(r.Word());
        c.cy = static_cast<std::int16_t>(r.Word());
        c.id = static_cast<std::int16_t>(r.Word());
        c.cls = r.NameOrOrdinal();
        c.text = r.NameOrOrdinal();
        r.at += r.Word();  // creation data
        d.controls.push_back(c);
    }
    EXPECT_TRUE(r.ok) << "dialog " << id << " runs past its end";
    EXPECT_LE(r.at, r.blob.size);
    return d;
}

constexpr DWORD kDialogStyle = 0x90C80840;  // popup, visible, caption, close box, centred, font
constexpr DWORD kChildVisible = WS_CHILD | WS_VISIBLE;

void ExpectDialog(int id, const char* caption, int cx, int cy, const std::vector<Control>& want) {
    SCOPED_TRACE("dialog " + std::to_string(id));
    const Dialog d = ReadDialog(id);
    EXPECT_EQ(d.style, kDialogStyle);
    EXPECT_EQ(d.exStyle, WS_EX_CAPTIONOKBTN);
    EXPECT_EQ(d.caption, caption);
    EXPECT_EQ(d.cx, cx);
    EXPECT_EQ(d.cy, cy);
    EXPECT_EQ(d.menu, "");
    EXPECT_EQ(d.cls, "");
    EXPECT_EQ(d.pointSize, 8);
    EXPECT_EQ(d.face, "System");
    ASSERT_EQ(d.controls.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const Control& g = d.controls[i];
        const Control& w = want[i];
        SCOPED_TRACE("control " + std::to_string(i) + " \"" + w.text + "\"");
        EXPECT_EQ(g.style, w.style);
        EXPECT_EQ(g.id, w.id);
        EXPECT_EQ(g.x, w.x);
        EXPECT_EQ(g.y, w.y);
        EXPECT_EQ(g.cx, w.cx);
        EXPECT_EQ(g.cy, w.cy);
        EXPECT_EQ(g.text, w.text);
        // A class by ordinal, or by name as the resource compiler writes "Static".
        if (w.cls == "#130" && g.cls == "STATIC") continue;
        EXPECT_EQ(g.cls, w.cls);
    }
}

TEST(ProgramResources, AboutDialog) {
    ExpectDialog(IDD_ABOUT, "Pelmora (Vowels)", 130, 85,
                 {
                     {kChildVisible | WS_GROUP, 7, 7, 81, 8, -1, "#130", ""},
                     {kChildVisible | 0xE, 88, 7, 47, 20, -1, "#130", "#113"},
                     {kChildVisible | WS_GROUP, 7, 24, 45, 8, -1, "#130", "Version 1.83f"},
                     {kChildVisible | WS_GROUP, 7, 41, 80, 8, -1, "#130", "(C) Quillmere"},
                     {kChildVisible | WS_TABSTOP | 0xB, 7, 58, 100, 8, IDC_MAKER_LINK, "#128",
                      "www.quillmere.example"},
                 });
}

TEST(ProgramResources, ChooseFontDialog) {
    const DWORD list = kChildVisible | 0x1 /* LBS_NOTIFY */ | WS_BORDER | WS_VSCROLL |
                       0x100 /* LBS_NOINTEGRALHEIGHT */ | WS_TABSTOP;
    const DWORD radio = kChildVisible | 0x9;  // BS_AUTORADIOBUTTON
    ExpectDialog(IDD_CHOOSE_FONT, "Choose Font", 152, 167,
                 {
                     {list | 0x2 /* LBS_SORT */, 7, 7, 85, 95, IDC_FACE_LIST, "#131", ""},
                     {list, 99, 59, 46, 43, IDC_SIZE_LIST, "#131", ""},
                     {kChildVisible | 0x4 | 0x2 | 0x40 | WS_VSCROLL | WS_BORDER, 7, 102, 138, 51,
                      IDC_PREVIEW, "#129", ""},  // multi-line, right, scrolls vertically
                     {radio | WS_GROUP | WS_TABSTOP, 99, 7, 46, 10, IDC_BASE_128, "#128", "***"},
                     {radio, 99, 24, 46, 10, IDC_BASE_224, "#128", "224"},
                     {radio, 99, 41, 46, 10, IDC_BASE_1488, "#128", "5D0"},
                 });
}

TEST(ProgramResources, SearchDialog) {
    ExpectDialog(IDD_SEARCH, "Pelmora (Vowels)", 126, 131,
                 {
                     {kChildVisible | WS_GROUP | 0x1, 7, 7, 112, 8, -1, "#130", "Search"},
                     {kChildVisible | 0x2 | 0x80 | WS_BORDER | WS_TABSTOP, 7, 21, 112, 43,
                      IDC_SEARCH_EDIT, "#129", ""},  // one line, right-aligned, scrolls
                     {kChildVisible | 0xE, 7, 71, 154, 95, -1, "#130", "#119"},
                 });
}

TEST(ProgramResources, ChooseSectionDialogHasNoControls) {
    ExpectDialog(IDD_CHOOSE_SECTION, "Choose Section", 160, 160, {});
}

TEST(ProgramResources, MenuBar) {
    Reader r{Find(IDR_MENUBAR, RT_MENU)};
    ASSERT_NE(r.blob.data, nullptr);
    EXPECT_EQ(r.Word(), 0);
    EXPECT_EQ(r.Word(), 0);
    // One line per item: its flags (0x10 popup, 0x80 the last of its level, 0x800 a
    // separator, which the template writes as an empty item with id 0), id and text.
    struct Item {
        WORD flags;
        int id;
        std::string text;
    };
    const std::vector<Item> want = {
        {0x10, 0, "&File"},
        {0, IDM_ABOUT, "&About"},
        {0, IDM_CHECK_FOR_UPDATES, "Check For &Updates"},
        {0, IDM_CHOOSE_ARTICLE, "&Choose Article"},
        {0, 0, ""},
        {0, IDM_FONT, "F&ont"},
        {0, IDM_REVERSE, "Re&verse"},
        {0, 0, ""},
        {0x80, IDM_EXIT, "E&xit"},
        {0x90, 0, "&Go"},
        {0, IDM_CHOOSE_ARTICLE, "&Index"},
        {0, IDM_BOOKMARK, "&Bookmark"},
        {0, IDM_PREVIOUS_ARTICLE, "&Previous Article"},
        {0, IDM_NEXT_ARTICLE, "&Next Article"},
        {0, 0, ""},
        {0, IDM_SEARCH, "&Search"},
        {0x80, IDM_SEARCH_AGAIN, "Search A&gain"},
    };
    for (const Item& w : want) {
        const WORD flags = r.Word();
        EXPECT_EQ(flags, w.flags) << w.text;
        if (!(flags & 0x10)) {
            EXPECT_EQ(r.Word(), w.id) << w.text;
        }
        EXPECT_EQ(r.Text(), w.text);
    }
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.at, r.blob.size);  // nothing after the last item
}

// The menu bar as the command bar loads it: two drop-downs, the commands in order, nothing
// checked or greyed at first.
TEST(ProgramResources, MenuBarLoads) {
    HMENU bar = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MENUBAR));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    const std::vector<std::vector<int>> commands = {
        {IDM_ABOUT, IDM_CHECK_FOR_UPDATES, IDM_CHOOSE_ARTICLE, 0, IDM_FONT, IDM_REVERSE, 0,
         IDM_EXIT},
        {IDM_CHOOSE_ARTICLE, IDM_BOOKMARK, IDM_PREVIOUS_ARTICLE, IDM_NEXT_ARTICLE, 0, IDM_SEARCH,
         IDM_SEARCH_AGAIN},
    };
    for (int m = 0; m < 2; ++m) {
        HMENU drop = GetSubMenu(bar, m);
        ASSERT_NE(drop, nullptr) << m;
        ASSERT_EQ(GetMenuItemCount(drop), static_cast<int>(commands[m].size())) << m;
        for (int i = 0; i < GetMenuItemCount(drop); ++i) {
            EXPECT_EQ(GetMenuItemID(drop, i), static_cast<UINT>(commands[m][i])) << m << "," << i;
            EXPECT_EQ(GetMenuState(drop, i, MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED), 0u);
        }
    }
    DestroyMenu(bar);
}

// The pixels of a bitmap resource, 0 for black and 1 for white, from its DIB and palette.
struct Picture {
    int width = 0, height = 0, bits = 0;
    std::vector<std::vector<COLORREF>> rows;
    bool Black(int x, int y) const { return rows[y][x] == RGB(0, 0, 0); }
};

Picture Load(int id) {
    Picture p;
    HBITMAP bm = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(static_cast<WORD>(id)));
    if (!bm) {
        ADD_FAILURE() << "no bitmap " << id;
        return p;
    }
    BITMAP info{};
    GetObjectW(bm, sizeof info, &info);
    p.width = info.bmWidth;
    p.height = info.bmHeight;
    p.bits = info.bmBitsPixel;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    for (int y = 0; y < p.height; ++y) {
        p.rows.emplace_back();
        for (int x = 0; x < p.width; ++x) p.rows.back().push_back(GetPixel(dc, x, y));
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bm);
    return p;
}

TEST(ProgramResources, BitmapSizesAndDepths) {
    struct Case {
        int id, width, height, bits;
    };
    for (const Case& c : {Case{IDB_ABOUT_LOGO, 29, 33, 1}, Case{IDB_TOOLBAR, 96, 16, 4},
                          Case{IDB_KEYBOARD, 154, 95, 1}, Case{IDB_MARKER_CLOSED, 9, 9, 1},
                          Case{IDB_MARKER_OPEN, 9, 9, 1}, Case{IDB_MARKER_PAGE, 9, 9, 1}}) {
        const Picture p = Load(c.id);
        EXPECT_EQ(p.width, c.width) << c.id;
        EXPECT_EQ(p.height, c.height) << c.id;
        EXPECT_EQ(p.bits, c.bits) << c.id;
    }
}

TEST(ProgramResources, OutlineMarkersPixelByPixel) {
    // Palette entry 0 black and entry 1 white, as the outline draws them.
    for (int id : {IDB_MARKER_CLOSED, IDB_MARKER_OPEN, IDB_MARKER_PAGE}) {
        const Blob raw = Find(id, RT_BITMAP);
        ASSERT_GE(raw.size, 48u);
        const BYTE* palette = raw.data + 40;
        EXPECT_EQ(palette[0] | palette[1] | palette[2], 0) << id;
        EXPECT_EQ(palette[4] & palette[5] & palette[6], 255) << id;
    }
    auto frame = [](int x, int y) { return x == 0 || x == 8 || y == 0 || y == 8; };
    auto minus = [](int x, int y) { return y == 4 && x >= 2 && x <= 6; };
    auto plus = [&](int x, int y) { return minus(x, y) || (x == 4 && y >= 2 && y <= 6); };
    // The page: black columns by row.
    const std::vector<std::vector<int>> page = {
        {1, 2, 3, 4, 5}, {1, 5, 6}, {1, 3, 5, 6, 7},      {1, 7}, {1, 3, 4, 5, 7}, {1, 7},
        {1, 3, 4, 5, 7}, {1, 7},    {1, 2, 3, 4, 5, 6, 7}};
    const Picture closed = Load(IDB_MARKER_CLOSED);
    const Picture open = Load(IDB_MARKER_OPEN);
    const Picture leaf = Load(IDB_MARKER_PAGE);
    ASSERT_EQ(closed.rows.size(), 9u);
    ASSERT_EQ(open.rows.size(), 9u);
    ASSERT_EQ(leaf.rows.size(), 9u);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            EXPECT_EQ(closed.Black(x, y), frame(x, y) || plus(x, y)) << "201 at " << x << "," << y;
            EXPECT_EQ(open.Black(x, y), frame(x, y) || minus(x, y)) << "202 at " << x << "," << y;
            const bool inPage = std::find(page[y].begin(), page[y].end(), x) != page[y].end();
            EXPECT_EQ(leaf.Black(x, y), inPage) << "203 at " << x << "," << y;
        }
    }
}

// The keyboard picture has the geometry the Search dialog's tap handler assumes: keys of 17 x 25
// pixels in three rows of nine, a line left of every key and one closing the right, and a
// letter in every key; under them a 20-pixel strip whose space bar lies in key columns 2 to 6.
TEST(ProgramResources, KeyboardMatchesTheTapGeometry) {
    const Picture k = Load(IDB_KEYBOARD);
    ASSERT_EQ(k.width, 154);
    ASSERT_EQ(k.height, 95);
    for (int y = 0; y <= 75; ++y) {
        for (int col = 0; col <= 9; ++col) EXPECT_TRUE(k.Black(17 * col, y)) << col << "," << y;
    }
    for (int x = 0; x <= 153; ++x) {
        for (int row = 0; row <= 3; ++row) EXPECT_TRUE(k.Black(x, 25 * row)) << x << "," << row;
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 9; ++col) {
            int black = 0;
            for (int y = 25 * row + 1; y < 25 * row + 25; ++y) {
                for (int x = 17 * col + 1; x < 17 * col + 17; ++x) black += k.Black(x, y);
            }
            EXPECT_GE(black, 10) << "key at row " << row << " column " << col << " is blank";
        }
    }
    // The space bar: drawn only over columns 2 to 6 of the strip.
    int inside = 0, outside = 0;
    for (int y = 76; y < 94; ++y) {
        for (int x = 1; x < 153; ++x) {
            if (!k.Black(x, y)) continue;
            (x >= 34 && x < 119 ? inside : outside) += 1;
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST(ProgramResources, ProgramIconHoldsEverySize) {
    Reader r{Find(IDI_PROGRAM, RT_GROUP_ICON)};
    ASSERT_NE(r.blob.data, nullptr);
    r.Word();
    EXPECT_EQ(r.Word(), 1);  // icons, not cursors
    const int count = r.Word();
    std::vector<int> sides;
    for (int i = 0; i < count; ++i) {
        const std::size_t entry = r.at;
        const int side = r.blob.data[entry] == 0 ? 256 : r.blob.data[entry];
        r.at = entry + 8;
        const DWORD bytes = r.Dword();
        const WORD image = r.Word();
        const Blob b = Find(image, RT_ICON);
        ASSERT_NE(b.data, nullptr) << side;
        EXPECT_EQ(b.size, bytes) << side;
        sides.push_back(side);
    }
    EXPECT_EQ(sides, (std::vector<int>{16, 24, 32, 48, 64, 256}));
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PROGRAM));
    ASSERT_NE(icon, nullptr);
    // The window's icon: the 256-pixel image is a PNG, so 64 is the largest that decodes.
    for (auto [want, side] : {std::pair{16, 16}, {40, 48}, {64, 64}, {128, 64}}) {
        IconPixels px;
        ASSERT_TRUE(GetIconPixels(icon, want, &px)) << want;
        EXPECT_EQ(px.width, side) << want;
        // The tile's corners are clear and its middle opaque.
        EXPECT_EQ(px.argb[0] >> 24, 0u) << want;
        EXPECT_EQ(px.argb[(side / 2) * side + side / 2] >> 24, 255u) << want;
    }
    DestroyIcon(icon);
}

}  // namespace
