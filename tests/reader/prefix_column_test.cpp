// Every paragraph number the stored articles use is painted whole in its Prefix column, with at
// least a space between it and the body, on the synthetic face, DejaVu Sans and a face made for
// pointed Hebrew (skipped when none is installed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "content/article_document.h"
#include "content/article_store.h"
#include "glyphs/measure.h"
#include "reader/font_cache.h"
#include "reader/layout.h"
#include "reader/paint.h"
#include "tests/reader/view_fixture.h"

namespace {

using reader_test::MakeDocument;
using reader_test::ViewTest;

constexpr std::uint8_t kSpace = 0x20;

// The Prefix words (stored order) of every numbered paragraph of the articles.
std::set<std::string> ArticlePrefixes() {
    std::set<std::string> words;
    for (int n = 1; n <= kArticleCount; ++n) {
        int error = 0;
        unsigned char* doc = LoadArticle(n, &error);
        if (!doc) continue;
        ParagraphRecord r;
        for (int pos = 0; ReadParagraphRecord(doc, pos, &r); pos = NextRecordOffset(&r)) {
            if (IsRuleAttributes(r.Attributes) || HangCount(r.Indent) == 0) continue;
            const std::string text(reinterpret_cast<const char*>(doc + r.TextOffset), r.TextLength);
            if (text.empty() || text[0] == ' ') continue;  // continues the paragraph before
            const std::size_t space = text.find_last_of(' ');
            words.insert(space == std::string::npos ? text : text.substr(space + 1));
        }
        std::free(doc);
    }
    return words;
}

int Present(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM) {
    return 1;
}

class PrefixColumnTest : public ViewTest {};

TEST_F(PrefixColumnTest, EveryArticleNumberIsDrawnWholeBeforeASpace) {
    const std::set<std::string> prefixes = ArticlePrefixes();
    ASSERT_GE(prefixes.size(), 16u) << "the articles number their paragraphs";
    const char16_t* faces[] = {kSyntheticFaceName, u"DejaVu Sans", u"Frank Ruehl CLM"};
    int facesTried = 0;
    for (const char16_t* face : faces) {
        if (face != kSyntheticFaceName && EnumFontsW(dc_, face, Present, 0) == 0) continue;
        ++facesTried;
        for (const std::string& word : prefixes) {
            const std::string name =
                std::string(face == kSyntheticFaceName ? "synthetic" : "real") + " face, prefix " +
                ::testing::PrintToString(word);
            ArticleView* view = MakeView({0, 0, 300, 100}, 24, 1488, face);
            // Stored order: a body of four letters, then the number (read first).
            ASSERT_EQ(LayoutArticle(view, MakeDocument({{0xB1, 0x40, "bdbd " + word}}), 0), 0);
            const LineEntry line = view->Lines[0];
            Clear();
            PaintArticle(view, 1);

            SelectArticleFont(view, 0xB1);
            std::int32_t wordPx = 0x7FFF;
            std::int32_t count = static_cast<std::int32_t>(word.size());
            MeasureByTable(view->ActiveWidths, reinterpret_cast<const std::uint8_t*>(word.data()),
                           &wordPx, &count);
            const int spacePx = view->ActiveWidths[kSpace - 16];
            EXPECT_GE(line.PrefixWidth, wordPx + spacePx) << name;

            // Each spacing code's box, from the column's right edge leftwards (the last stored
            // code first), holds ink.
            int right = line.X + line.Width + line.PrefixWidth;
            for (int k = static_cast<int>(word.size()) - 1; k >= 0; --k) {
                const int w = view->ActiveWidths[static_cast<std::uint8_t>(word[k]) - 16];
                if (w == 0) continue;  // a point, drawn in its letter's box
                bool inked = false;
                for (int x = right - w; x < right && !inked; ++x) {
                    for (int y = 0; y < line.Height && !inked; ++y) inked = Inked(x, y);
                }
                EXPECT_TRUE(inked)
                    << name << ", code " << k << " in [" << right - w << ", " << right << ")";
                right -= w;
            }
            // The middle of the gap between body and number stays white.
            const int gapMid = line.X + line.Width + (line.PrefixWidth - wordPx) / 2;
            for (int y = 0; y < line.Height; ++y) {
                EXPECT_FALSE(Inked(gapMid, y)) << name << ", gap column " << gapMid << " row " << y;
            }
            DestroyArticleView(view, 1);
            views_.pop_back();
        }
    }
    EXPECT_GE(facesTried, 2);
}

}  // namespace
