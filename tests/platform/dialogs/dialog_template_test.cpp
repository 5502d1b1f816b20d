// The template reader: both binary forms read back field by field, and damaged templates
// (cut anywhere, counts that promise too much) refused without reading past their end.
#include "platform/ui/internal/dialog_template.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "tests/platform/dialogs/template_writer.h"

namespace {

// Builds the one description that the byte-level tests start from: BuildTemplate turns it into a
// binary template, and ParseDialogTemplate reads that back or must refuse it once damaged. The
// round-trip test expects these same values again, so a change here needs the matching change
// there. The damage test also relies on the layout, because it patches bytes at fixed offsets and
// counts back from the end, where the last item's creation data lies. The fontless test builds its
// own description instead.
DialogSpec Sample(bool extended) {
    DialogSpec d;
    d.extended = extended;
    // Bit 0x40 of this style is DS_SETFONT, which is why the reader is expected to report a font.
    d.style = 0x90C80840;
    d.exStyle = 0x80000000;
    d.x = -3;
    d.y = 4;
    d.cx = 130;
    d.cy = 85;
    d.menuOrdinal = 102;
    d.title = u"Pelmora (Vowels)";
    ItemSpec text;
    text.style = 0x50020000;
    text.x = 7;
    text.y = 24;
    text.cx = 45;
    text.cy = 8;
    text.id = -1;
    text.classOrdinal = 0x0082;
    text.title = u"Version 1.83f";
    // The copy keeps the text item's class ordinal, id and position. Its title string is then
    // cleared so that the ordinal 113 stands alone as the title.
    ItemSpec picture = text;
    picture.style = 0x5000000E;
    picture.title.clear();
    picture.titleOrdinal = 113;
    ItemSpec link;
    link.style = 0x5001000B;
    link.id = 1025;
    link.className = u"Button";
    link.title = u"x";  // an odd length puts the creation data off a 32-bit boundary
    link.data = {1, 2, 3};
    d.items = {text, picture, link};
    return d;
}

TEST(DialogTemplate, ReadsBothFormsBack) {
    // The same description goes through both layouts, so a field that is read at the wrong width
    // or in the wrong order in one form shows up under that form's trace.
    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "DLGTEMPLATEEX" : "DLGTEMPLATE");
        const std::vector<BYTE> bytes = BuildTemplate(Sample(extended));
        DialogTemplate t;
        ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), &t));
        EXPECT_EQ(t.extended, extended);
        EXPECT_EQ(t.style, 0x90C80840u);
        EXPECT_EQ(t.exStyle, 0x80000000u);
        EXPECT_EQ(t.x, -3);
        EXPECT_EQ(t.y, 4);
        EXPECT_EQ(t.cx, 130);
        EXPECT_EQ(t.cy, 85);
        EXPECT_TRUE(t.menu.isOrdinal);
        EXPECT_EQ(t.menu.ordinal, 102);
        EXPECT_TRUE(t.windowClass.empty());
        EXPECT_EQ(t.title, u"Pelmora (Vowels)");
        EXPECT_TRUE(t.hasFont);
        // Sample sets neither the point size nor the face name, so the 8 and "System" expected
        // here are what the template writer supplies by default.
        EXPECT_EQ(t.pointSize, 8);
        EXPECT_EQ(t.faceName, u"System");
        ASSERT_EQ(t.items.size(), 3u);
        EXPECT_EQ(t.items[0].id, -1) << "0xFFFF reads as -1 in both forms";
        EXPECT_EQ(t.items[0].style, 0x50020000u);
        EXPECT_EQ(t.items[0].x, 7);
        EXPECT_EQ(t.items[0].cy, 8);
        EXPECT_TRUE(t.items[0].windowClass.isOrdinal);
        // The ordinal 0x0082 is the predefined atom for the static control. Wrapping the expected
        // name in a u16string makes this a comparison of text, not of pointers.
        EXPECT_EQ(DialogClassFromOrdinal(t.items[0].windowClass.ordinal),
                  std::u16string(u"Static"));
        EXPECT_EQ(t.items[0].title.name, u"Version 1.83f");
        EXPECT_TRUE(t.items[1].title.isOrdinal);
        EXPECT_EQ(t.items[1].title.ordinal, 113);
        EXPECT_EQ(t.items[2].id, 1025);
        EXPECT_EQ(t.items[2].windowClass.name, u"Button");
        EXPECT_EQ(t.items[2].creationData, (std::vector<BYTE>{1, 2, 3}));
    }
}

TEST(DialogTemplate, RefusesEveryCutAndNeverReadsPastTheEnd) {
    for (bool extended : {false, true}) {
        const std::vector<BYTE> bytes = BuildTemplate(Sample(extended));
        // The lengths run from 0 to one byte short of the whole, and each must fail. That includes
        // losing just the last byte, so the template has to end exactly with its creation data,
        // without padding after it.
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            // A copy of exactly n bytes on the heap, so a read past it is caught by the sanitizer.
            std::unique_ptr<BYTE[]> cut(new BYTE[n == 0 ? 1 : n]);
            // For n = 0 the buffer still has one byte, so the parser gets a valid pointer with a
            // size of zero, and nothing is copied into it.
            if (n > 0) std::memcpy(cut.get(), bytes.data(), n);
            DialogTemplate t;
            EXPECT_FALSE(ParseDialogTemplate(cut.get(), n, &t))
                << (extended ? "EX" : "plain") << " cut at " << n << " of " << bytes.size();
        }
    }
}

TEST(DialogTemplate, RefusesDamagedCountsAndStrings) {
    struct Case {
        const char* name;
        void (*damage)(std::vector<BYTE>*);
    };
    // Offset 16 is the item count of the extended header: adding 1 claims four items where three
    // exist, and 0xFFFF claims 65535. The word just before the three bytes of creation data is
    // their length, stored low byte first, so 0xFF and 0x7F make it 32767.
    const Case cases[] = {
        {"one item more than there is", [](std::vector<BYTE>* b) { (*b)[16] += 1; }},
        {"the largest item count", [](std::vector<BYTE>* b) { (*b)[16] = (*b)[17] = 0xFF; }},
        {"creation data longer than the rest",
         [](std::vector<BYTE>* b) {
             (*b)[b->size() - 5] = 0xFF;
             (*b)[b->size() - 4] = 0x7F;
         }},
        {"no terminator anywhere",
         [](std::vector<BYTE>* b) {
             // The fixed extended header takes 26 bytes, so the fill starts at the menu field. The
             // ordinal marker there is overwritten too, and the menu reads as a string that runs
             // to the end without a zero.
             for (std::size_t i = 26; i < b->size(); ++i) (*b)[i] = 0x41;
         }},
    };
    for (const Case& c : cases) {
        // Each case damages a freshly built template, so the changes don't add up. The offsets fit
        // the extended form, hence the true.
        std::vector<BYTE> bytes = BuildTemplate(Sample(true));
        c.damage(&bytes);
        DialogTemplate t;
        EXPECT_FALSE(ParseDialogTemplate(bytes.data(), bytes.size(), &t)) << c.name;
    }
    DialogTemplate t;
    // A null pointer must be refused even when the size beside it claims there are 100 bytes to
    // read.
    EXPECT_FALSE(ParseDialogTemplate(nullptr, 100, &t));
}

TEST(DialogTemplate, AFontlessTemplateWithAClassName) {
    DialogSpec d;
    d.extended = false;
    // With bit 0x40 clear, the items follow directly after the title. A reader that took font
    // fields anyway would consume the start of the first item and get its class name wrong.
    d.style = 0x80C00000;  // no DS_SETFONT: no font fields follow the title
    d.className = u"MyDialogClass";
    d.title = u"";
    ItemSpec item;
    item.className = u"Custom";
    d.items = {item};
    const std::vector<BYTE> bytes = BuildTemplate(d);
    DialogTemplate t;
    ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), &t));
    EXPECT_FALSE(t.hasFont);
    EXPECT_EQ(t.windowClass.name, u"MyDialogClass");
    ASSERT_EQ(t.items.size(), 1u);
    EXPECT_EQ(t.items[0].windowClass.name, u"Custom");
    EXPECT_TRUE(t.items[0].title.empty());
}

}  // namespace
