// The reading place kept as text: a resize or a font change shows the text last brought to the
// top, and going back returns to the same row; a TopRow set from outside (a search, a jump)
// becomes the place; another document forgets it.
#include "reader/place.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/article_view.h"
#include "reader/layout.h"
#include "reader/scroll.h"
#include "tests/reader/view_fixture.h"

namespace {

using reader_test::MakeDocument;
using reader_test::Rec;
using reader_test::ViewTest;

// Checks that the text offset reported by ArticlePlace, not the row number, decides where a view
// stands after a new layout. The tests lay out one article at 240x200, move it with ScrollRows or
// ShowTextOffset, then resize it, change its font or restore a stored place. They compare TopRow
// only at equal layouts, because the same row shows different text once lines wrap differently.
class PlaceTest : public ViewTest {
  protected:
    // Twelve numbered right-to-left paragraphs of different lengths on the synthetic face.
    ArticleView* Article() {
        ArticleView* view = MakeView({0, 0, 240, 200}, 20);
        std::vector<Rec> records;
        for (int i = 0; i < 12; ++i) {
            std::string text;
            for (int w = 0; w < 6 + i % 5; ++w)
                text += std::string(2 + (w + i) % 4, 'b' + w % 3) + " ";
            // Paragraph 0 becomes "bb ccc dddd bbbbb cc ddd a"; from i = 9 on the number is "aa".
            text += std::string(1 + i / 9, 'a');  // the number, read first
            records.push_back({0xB1, 0x40, text});
        }
        EXPECT_EQ(LayoutArticle(view, MakeDocument(records), 0), 0);
        return view;
    }
    // True when the line at TopRow (or after its blank row) holds offset.
    bool TopHolds(const ArticleView* view, int offset) {
        // A line with BlankRowBit takes two rows. If the first line has it, the second starts at
        // row 2, so TopRow 1 is judged by the second line. The end offset counts as inside.
        int row = 0;
        for (const LineEntry* e = view->Lines; e->Attributes != 0; ++e) {
            if (row >= view->TopRow)
                return e->TextOffset <= offset && offset <= e->TextOffset + e->TextLength;
            row += (e->Attributes & BlankRowBit) ? 2 : 1;
        }
        return false;
    }
};

TEST_F(PlaceTest, ResizeThereAndBackReturnsToTheSameRow) {
    struct Case {
        int row;
        int width, height;
    };
    const Case cases[] = {{5, 400, 200}, {9, 130, 150}, {13, 400, 120}, {2, 100, 300}};
    for (const Case& c : cases) {
        ArticleView* view = Article();
        // All the rows tried, up to 13, must lie below MaxTopRow, so that the first scroll is not
        // cut short.
        ASSERT_GT(view->MaxTopRow, 14);
        ScrollRows(view, c.row, false, true);
        const int place = ArticlePlace(view);
        ASSERT_GT(place, 0);
        ASSERT_EQ(ResizeArticleView(view, c.width, c.height), 0);
        // Near the article's end the view may stop at MaxTopRow, with the place further down than
        // the top line.
        EXPECT_TRUE(TopHolds(view, place) || view->TopRow == view->MaxTopRow)
            << "row " << c.row << " at " << c.width << "x" << c.height << ": TopRow "
            << view->TopRow;
        EXPECT_EQ(ArticlePlace(view), place) << "a re-layout does not move the place";
        // The size must equal the one in Article(), or the row numbers could not be compared.
        ASSERT_EQ(ResizeArticleView(view, 240, 200), 0);
        EXPECT_EQ(view->TopRow, c.row) << "back from " << c.width << "x" << c.height;
    }
}

TEST_F(PlaceTest, FontChangeThereAndBackKeepsThePlace) {
    ArticleView* view = Article();
    ScrollRows(view, 10, false, true);
    FontSettings bigger = view->Settings;
    bigger.Size = 30;
    // Copied before the first ApplyFontSettings, so it still holds the settings of the first
    // layout.
    FontSettings same = view->Settings;
    ApplyFontSettings(view, &bigger);
    ApplyFontSettings(view, &same);
    EXPECT_EQ(view->TopRow, 10);
}

TEST_F(PlaceTest, ATopRowSetFromOutsideBecomesThePlace) {
    ArticleView* view = Article();
    ScrollRows(view, 4, false, true);
    ResizeArticleView(view, 200, 200);
    ShowTextOffset(view, view->Lines[11].TextOffset);  // as a search does
    const int row = view->TopRow;
    // A row other than 4 shows that the jump moved the view away from the scrolled row.
    ASSERT_NE(row, 4);
    ResizeArticleView(view, 300, 200);
    ResizeArticleView(view, 200, 200);
    EXPECT_EQ(view->TopRow, row);
}

TEST_F(PlaceTest, StoredPlaceAtStart) {
    ArticleView* view = Article();
    ScrollRows(view, 10, false, true);
    const int place = ArticlePlace(view);
    ResizeArticleView(view, 150, 200);
    // This row belongs to the layout 150 wide; the second case passes it to the layout 240 wide,
    // where the offset must outweigh it.
    const int rowThere = view->TopRow;
    ResizeArticleView(view, 240, 200);
    struct Case {
        const char* name;
        int row;
        int offset;
        int expected;
    };
    const Case cases[] = {
        {"the stored row still shows the place", 10, place, 10},
        {"a row stored at another size: the place wins", rowThere, place, 10},
        {"no place stored: the row", 7, 0, 7},
        {"a place outside the article: the row", 7, 60000, 7},
    };
    for (const Case& c : cases) {
        RestoreArticlePlace(view, c.row, c.offset);
        EXPECT_EQ(view->TopRow, c.expected) << c.name;
    }
}

TEST_F(PlaceTest, AnotherDocumentForgetsThePlace) {
    ArticleView* view = Article();
    ScrollRows(view, 10, false, true);
    ASSERT_GT(ArticlePlace(view), 0);
    view->TopRow = 0;  // as a new article starts
    // Forty one-row lines overfill the view, so an old place that survived could pull TopRow away
    // from 0 on the resize.
    LayoutArticle(view, MakeDocument(std::vector<Rec>(40, Rec{0x31, 0, "aa"})), 1);
    ResizeArticleView(view, 200, 100);
    EXPECT_EQ(view->TopRow, 0);
    // At the top of a line the place is the line's offset plus one, so it is above 0 even for
    // offset 0; RestoreArticlePlace takes 0 as no place.
    EXPECT_EQ(ArticlePlace(view), view->Lines[0].TextOffset + 1);
}

}  // namespace
