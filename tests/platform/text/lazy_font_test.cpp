// Fonts are made on demand: a program that draws no text never starts FreeType or fontconfig.
// A binary of its own, so that no other test has made a font first.
#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "platform/gdi/internal/face_cache.h"
#include "platform/text.h"

namespace {

TEST(LazyFonts, StockFontsStartTheFontLibrariesOnFirstRequest) {
    EXPECT_FALSE(FaceLibrariesStarted()) << "started before any font was asked for";
    for (int id : {WHITE_BRUSH, BLACK_PEN, NULL_BRUSH}) EXPECT_NE(GetStockObject(id), nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    DeleteObject(brush);
    EXPECT_FALSE(FaceLibrariesStarted()) << "started by brushes and pens";

    const HGDIOBJ gui = GetStockObject(DEFAULT_GUI_FONT);
    ASSERT_NE(gui, nullptr);
    EXPECT_TRUE(FaceLibrariesStarted());
    EXPECT_EQ(gui, PlatformDialogFont());
    EXPECT_EQ(GetStockObject(DEFAULT_GUI_FONT), gui) << "made once";
    EXPECT_EQ(GetObjectType(gui), OBJ_FONT);
}

}  // namespace
