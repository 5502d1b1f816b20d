// The final kaf with qamats or sheva in a face made for pointed Hebrew: the point is drawn where
// the face's own mark positioning puts it, inside the kaf, well above where the box rule would
// set it (below the line beside the descender). Skipped when no such face is installed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glyphs/draw.h"
#include "reader/font_cache.h"
#include "tests/reader/view_fixture.h"

namespace {

using reader_test::ViewTest;

int Present(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM) {
    return 1;
}

class FinalKafTest : public ViewTest {
  protected:
    void Keep() {
        kept_.assign(kSurfaceWidth * kSurfaceHeight, false);
        for (int y = 0; y < kSurfaceHeight; ++y) {
            for (int x = 0; x < kSurfaceWidth; ++x) kept_[y * kSurfaceWidth + x] = Inked(x, y);
        }
    }
    // The mean row of the ink (less the kept ink when asked); -1 without ink.
    double InkCentre(bool lessKept = false) {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < kSurfaceHeight; ++y) {
            for (int x = 0; x < kSurfaceWidth; ++x) {
                if (Inked(x, y) && !(lessKept && kept_[y * kSurfaceWidth + x])) {
                    sum += y;
                    ++n;
                }
            }
        }
        return n ? sum / n : -1;
    }
    std::vector<bool> kept_;
};

TEST_F(FinalKafTest, PointStandsInsideTheKaf) {
    int tried = 0;
    for (const char16_t* face : {u"Frank Ruehl CLM", u"David CLM"}) {
        if (EnumFontsW(dc_, face, Present, 0) == 0) continue;
        for (int size : {-24, -44}) {
            for (const auto& [code, point] :
                 {std::pair{'\x10', char16_t{0x05B8}}, std::pair{'\x12', char16_t{0x05B0}}}) {
                ++tried;
                ArticleView* view = MakeView({0, 0, 400, 300}, size, 1488, face);
                SelectArticleFont(view, 1);
                const std::string name =
                    "size " + std::to_string(size) + " code " + std::to_string(int{code});
                const int boxW = view->ActiveWidths[code - 16];
                const RECT box{100, 50, 100 + boxW, 150};
                // The point alone, centred in the box by the box rule.
                Clear();
                RECT alone = box;
                DrawTextW(dc_, &point, 1, &alone, kGlyphFormat);
                const double boxRule = InkCentre();
                // The letter alone, then the pair as the reader draws it: the point's ink is
                // what the pair adds.
                Clear();
                const char16_t kaf = 0x05DA;
                RECT letter = box;
                DrawTextW(dc_, &kaf, 1, &letter, kGlyphFormat);
                Keep();
                Clear();
                RECT pair = box;
                const std::uint8_t codes[] = {static_cast<std::uint8_t>(code)};
                DrawGlyphs(dc_, view->ActiveWidths, codes, 1, &pair);
                const double placed = InkCentre(true);
                ASSERT_GT(boxRule, 0) << name;
                ASSERT_GT(placed, 0) << name;
                // HarfBuzz puts it 7 to 8 pixels higher at 24 and about 14 at 44.
                EXPECT_GE(boxRule - placed, size == -24 ? 5 : 10) << name;
                EXPECT_LE(boxRule - placed, size == -24 ? 11 : 20) << name;
            }
        }
    }
    if (tried == 0) GTEST_SKIP() << "no Culmus face installed";
}

}  // namespace
