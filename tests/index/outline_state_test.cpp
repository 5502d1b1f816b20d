// The open state across a new layout, and revealing the current article.
#include "index/outline_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "index/interaction.h"
#include "tests/index/index_fixture.h"

namespace {

using index_test::IndexTest;
using index_test::Rec;

// The open bookmark group with two articles, a closed group with two hidden articles, and two
// articles at the top level.
const std::vector<Rec> kOutline = {{0x8877, 0xC1, 1, "jiyu"}, {0x4003, 0x81, 2, "ab"},
                                   {0x4005, 0x81, 2, "ab"},   {0x8001, 0x81, 1, "gr"},
                                   {0x4001, 0x01, 2, "ab"},   {0x4002, 0x01, 2, "abcd efgh"},
                                   {0x4003, 0x81, 1, "ab"},   {0x4004, 0x81, 1, "ab"}};

TEST_F(IndexTest, OpenStateSurvivesANewLayout) {
    IndexView* view = LaidOut({0, 0, 200, 300}, kOutline);
    ASSERT_EQ(Shown(view), "V+ V  V  V  -  -  V  V ");
    ToggleGroup(view, 0);  // the user closes the bookmark group ...
    ToggleGroup(view, 3);  // ... and opens the other one
    ASSERT_EQ(Shown(view), "V  -  -  V+ V  V  V  V ");

    OutlineItem* state = SaveOutlineState(view);
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(ResizeIndexView(view, 70, 300), 0);  // "abcd efgh" now takes two rows
    ASSERT_EQ(view->RowCount, 9);
    ASSERT_EQ(Shown(view), "V+ V  V  V  -  -  -  V  V ") << "the layout put back the stored bits";
    EXPECT_EQ(RestoreOutlineState(view, state), 0);
    std::free(state);
    // The opened group stays open with its rows; the bookmark group, stored open, is open again.
    EXPECT_EQ(Shown(view), "V+ V  V  V+ V  V  V  V  V ");
    EXPECT_EQ(view->VisibleRows, CountShown(view));
}

TEST_F(IndexTest, RestoreFindsItemsInOrderAndSkipsMissingOnes) {
    IndexView* view = LaidOut({0, 0, 200, 48}, kOutline);
    // 0x4001 hidden under the closed group; 0x7777 is nowhere; 0x4004 comes after both.
    const OutlineItem state[] = {{0x4001, 0}, {0x7777, 0}, {0x4004, 0}, {0, 0}};
    EXPECT_EQ(RestoreOutlineState(view, state), 0);
    EXPECT_EQ(Shown(view), "V+ V  V  V  V  -  V  V ")
        << "once 0x7777 is not found, nothing more is";
    EXPECT_EQ(view->VisibleRows, 7);
    EXPECT_EQ(view->MaxTopRow, 4);
    EXPECT_EQ(RestoreOutlineState(view, nullptr), -1);
    IndexView* empty = MakeView({0, 0, 200, 48});
    EXPECT_EQ(SaveOutlineState(empty), nullptr);
    EXPECT_EQ(RestoreOutlineState(empty, state), -1);
}

TEST_F(IndexTest, RevealShowsTheArticleTheNextItemAndTheAncestorsClosed) {
    // A visible closed group G1 holding a hidden group G2 (stored open) with two hidden
    // articles, then a hidden sibling of G2.
    IndexView* view = LaidOut({0, 0, 200, 32}, {{0x8001, 0x81, 1, "ga"},
                                                {0x8002, 0x41, 2, "gb"},
                                                {0x4005, 0x01, 3, "ab"},
                                                {0x4006, 0x01, 3, "ab"},
                                                {0x4007, 0x01, 3, "ab"},
                                                {0x4008, 0x01, 2, "ab"},
                                                {0x4009, 0x81, 1, "ab"}});
    ASSERT_EQ(view->MaxTopRow, 0);
    RevealArticle(view, 5);
    EXPECT_EQ(Shown(view), "V  V  V  V  -  -  V ") << "G2 newly shown is closed";
    EXPECT_EQ(view->VisibleRows, 5);
    EXPECT_EQ(view->MaxTopRow, 3);
}

TEST_F(IndexTest, RevealChangesNothingForAVisibleArticleOrNone) {
    IndexView* view = LaidOut({0, 0, 200, 300}, kOutline);
    const std::string before = Shown(view);
    // Article 3 is bookmarked: its copy in the open bookmark group is found first, and shown.
    for (int n : {3, 0, 99, 2167}) {
        RevealArticle(view, n);
        EXPECT_EQ(Shown(view), before) << "article " << n;
    }
    RevealArticle(view, 2);
    EXPECT_EQ(Shown(view), "V+ V  V  V  -  V  V  V ") << "a wrapped hidden title shows whole";
}

TEST_F(IndexTest, ShowRunWalksEitherWayAndStopsAtTheEnds) {
    IndexView* view =
        LaidOut({0, 0, 60, 300}, {{0x4001, 0x01, 1, "abcd efgh ijkl"}, {0x8002, 0x41, 1, "ab"}});
    ASSERT_EQ(view->RowCount, 4);
    ShowRun(view, 1, -1);
    EXPECT_EQ(Shown(view), "V  V  -  -+");
    ShowRun(view, 2, +1);
    EXPECT_EQ(Shown(view), "V  V  V  -+");
    ShowRun(view, 3, +1);
    EXPECT_EQ(Shown(view), "V  V  V  V ") << "a group shown this way is closed";
    ShowRun(view, -1, +1);
    ShowRun(view, 4, -1);  // the end row: nothing
    EXPECT_EQ(view->VisibleRows, 4);
}

}  // namespace
