// Search Again over eighteen articles the test registers, on a view of the synthetic face: the
// order of the articles, the final pass over the shown one, the match shown again, "Not Found!"
// changing nothing; and SearchStartOffset over lines made by hand.
#include "search/search_again.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "content/article_store.h"
#include "content/palmdoc_compress.h"
#include "platform/resources.h"
#include "reader/layout.h"
#include "search/matcher.h"
#include "tests/content/box_watch.h"
#include "tests/reader/view_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kParagraphs = 30;
constexpr std::uint8_t kLineAttributes = 0x31;  // right-to-left, right-aligned, no blank row
const std::string kFiller = "xyz";
const std::string kMarker = "bag";  // stored order

// Article n: a title and kParagraphs one-line paragraphs; the marker replaces the filler of the
// paragraphs named. Record k (0 = title) starts at 5 * k: every text is three bytes.
Bytes ArticleBytes(const std::vector<int>& markedParagraphs) {
    Bytes doc = {0xDC, 0, 't', 't', 't', 0};
    for (int k = 1; k <= kParagraphs; ++k) {
        bool marked = false;
        for (int m : markedParagraphs) marked = marked || m == k;
        const std::string& text = marked ? kMarker : kFiller;
        doc.push_back(kLineAttributes);
        doc.push_back(0);
        doc.insert(doc.end(), text.begin(), text.end());
        doc.push_back(0);
    }
    doc.push_back(0);
    return doc;
}
constexpr int kRecordBytes = 6;
int MarkerLastByte(int paragraph) {
    return paragraph * kRecordBytes + 4;
}

// The resource of a document: payload length, two unread numbers, packed and unpacked
// lengths, the stream, four unread bytes. Kept for the program's life, as the table requires.
const Bytes& Resource(const Bytes& doc) {
    static std::list<Bytes> kept;
    Bytes packed(PalmDocCompressBound(static_cast<int>(doc.size())));
    const int n = CompressPalmDoc(doc.data(), static_cast<int>(doc.size()), packed.data(),
                                  static_cast<int>(packed.size()));
    Bytes r;
    auto put16 = [&r](int v) {
        r.push_back(static_cast<std::uint8_t>(v >> 8));
        r.push_back(static_cast<std::uint8_t>(v));
    };
    put16(4 + n + 4);
    put16(0);
    put16(0);
    put16(n);
    put16(static_cast<int>(doc.size()));
    r.insert(r.end(), packed.begin(), packed.begin() + n);
    r.insert(r.end(), 4, 0);
    kept.push_back(std::move(r));
    return kept.back();
}

class SearchAgainTest : public reader_test::ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        view_ = MakeView({0, 0, 300, 200}, 20);
        gApp.View = view_;
    }
    void TearDown() override {
        for (int n = 1; n <= kArticleCount; ++n) UnregisterResource(10, 1000 + n);
        SetSearchBookmarkSync(nullptr);
        ViewTest::TearDown();
    }

    // Registers all eighteen articles, with the marker where marks says, and shows current.
    void Articles(const std::map<int, std::vector<int>>& marks, int current, int topRow) {
        std::vector<ResourceEntry> entries;
        for (int n = 1; n <= kArticleCount; ++n) {
            auto it = marks.find(n);
            const Bytes& r =
                Resource(ArticleBytes(it == marks.end() ? std::vector<int>{} : it->second));
            entries.push_back({10, static_cast<WORD>(1000 + n), r.data(), r.size()});
        }
        static std::list<std::vector<ResourceEntry>> tables;
        tables.push_back(entries);
        RegisterResources(tables.back().data(), tables.back().size());
        gApp.Lesson = static_cast<std::uint16_t>(current);
        ASSERT_EQ(LayoutArticle(view_, LoadArticle(current, nullptr), true), 0);
        ASSERT_GT(view_->MaxTopRow, 10);
        view_->TopRow = static_cast<std::uint16_t>(topRow);
    }

    void Pattern(const std::string& p) {
        std::memset(gApp.SearchString, 0, sizeof gApp.SearchString);
        std::memcpy(gApp.SearchString, p.data(), p.size());
    }

    ArticleView* view_ = nullptr;
    BoxWatch boxes_;
};

TEST_F(SearchAgainTest, ArticlesInTurnThenTheShownOneFromItsStart) {
    const struct {
        const char* name;
        int current;
        int topRow;
        std::map<int, std::vector<int>> marks;
        int lesson;     // where the match is shown
        int paragraph;  // and in which paragraph
    } cases[] = {
        {"below the top line of the shown article first", 5, 4, {{5, {2, 20}}, {6, {1}}}, 5, 20},
        {"the next article before any later one", 5, 0, {{3, {4}}, {7, {9}}, {8, {1}}}, 7, 9},
        {"current 18: article 1 comes next", 18, 10, {{1, {6}}, {18, {2}}}, 1, 6},
        {"current 18: 1 to 17 before 18 itself", 18, 10, {{17, {3}}, {18, {2}}}, 17, 3},
        {"above the top line: found last, in the shown article", 18, 10, {{18, {2, 4}}}, 18, 2},
        {"the first paragraph of the next article", 9, 0, {{10, {1, 30}}}, 10, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Articles(c.marks, c.current, c.topRow);
        Pattern(kMarker);
        int syncs = 0;
        static int* counter;
        counter = &syncs;
        SetSearchBookmarkSync([] { ++*counter; });
        boxes_.lines.clear();
        EXPECT_EQ(SearchAgain(nullptr), 1);
        EXPECT_EQ(gApp.Lesson, c.lesson);
        const int last = MarkerLastByte(c.paragraph);
        EXPECT_EQ(view_->MatchEnd, last + 1);
        EXPECT_EQ(view_->MatchStart, last - 2);
        // The match's line is the top line (paragraph k is row k + 1, after the title's blank
        // row), as far as MaxTopRow allows.
        EXPECT_EQ(view_->TopRow, std::min<int>(c.paragraph + 1, view_->MaxTopRow));
        EXPECT_EQ(syncs, 1);
        EXPECT_TRUE(boxes_.lines.empty());
        if (c.lesson != c.current) {
            EXPECT_EQ(gApp.LastPosition, 0);
        }
    }
}

TEST_F(SearchAgainTest, TheOnlyOccurrenceIsShownAgain) {
    Articles({{4, {7}}}, 4, 0);
    Pattern(kMarker);
    ASSERT_EQ(SearchAgain(nullptr), 1);
    const std::uint8_t* document = view_->Document;
    const int start = view_->MatchStart;
    EXPECT_EQ(view_->MatchEnd, MarkerLastByte(7) + 1);
    EXPECT_EQ(SearchAgain(nullptr), 1);
    EXPECT_EQ(gApp.Lesson, 4);
    EXPECT_EQ(view_->Document, document);  // the shown article was not loaded again
    EXPECT_EQ(view_->MatchStart, start);
    EXPECT_EQ(view_->TopRow, 8);
    EXPECT_TRUE(boxes_.lines.empty());
}

TEST_F(SearchAgainTest, SuccessiveSearchesWalkTheOccurrencesInReadingOrder) {
    Articles({{2, {3, 5}}, {3, {1}}}, 2, 0);
    Pattern(kMarker);
    std::vector<std::pair<int, int>> shown;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(SearchAgain(nullptr), 1);
        shown.emplace_back(gApp.Lesson, view_->MatchEnd - 1);
    }
    const std::vector<std::pair<int, int>> expected = {{2, MarkerLastByte(3)},
                                                       {2, MarkerLastByte(5)},
                                                       {3, MarkerLastByte(1)},
                                                       {2, MarkerLastByte(3)}};
    EXPECT_EQ(shown, expected);
}

TEST_F(SearchAgainTest, NotFoundChangesNothing) {
    Articles({}, 6, 4);
    view_->MatchStart = 12;
    view_->MatchEnd = 15;
    gApp.LastPosition = 9;
    const std::uint8_t* document = view_->Document;
    Pattern(kMarker);
    EXPECT_EQ(SearchAgain(nullptr), 0);
    EXPECT_EQ(boxes_.lines,
              std::vector<std::string>{"messagebox \"Pelmora (Vowels)\" \"Not Found!\""});
    EXPECT_EQ(gApp.Lesson, 6);
    EXPECT_EQ(gApp.LastPosition, 9);
    EXPECT_EQ(view_->Document, document);
    EXPECT_EQ(view_->TopRow, 4);
    EXPECT_EQ(view_->MatchStart, 12);
    EXPECT_EQ(view_->MatchEnd, 15);
}

TEST_F(SearchAgainTest, EmptyPatternDoesNothing) {
    Articles({{6, {1}}}, 6, 0);
    Pattern("");
    EXPECT_EQ(SearchAgain(nullptr), 0);
    EXPECT_TRUE(boxes_.lines.empty());
    EXPECT_EQ(view_->MatchEnd, 0);
}

TEST_F(SearchAgainTest, AnArticleThatFailsToLoadIsPassedOver) {
    Articles({{7, {2}}, {8, {1}}}, 6, 0);
    UnregisterResource(10, 1007);
    Pattern(kMarker);
    EXPECT_EQ(SearchAgain(nullptr), 1);
    EXPECT_EQ(gApp.Lesson, 8);
    EXPECT_TRUE(boxes_.lines.empty());
}

TEST_F(SearchAgainTest, ACurrentNumberBeyondTheArticlesSearchesThemAllOnce) {
    Articles({}, 3, 0);
    gApp.Lesson = 25;  // as a damaged registry value may leave it
    Pattern(kMarker);
    EXPECT_EQ(SearchAgain(nullptr), 0);
    EXPECT_EQ(boxes_.lines.size(), 1u);
    Articles({{2, {4}}}, 3, 0);
    gApp.Lesson = 25;
    EXPECT_EQ(SearchAgain(nullptr), 1);
    EXPECT_EQ(gApp.Lesson, 2);
}

// SearchStartOffset over lines made by hand: a document of one record whose lines name stored
// ranges from its top (reading first) down.
class StartOffsetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gApp = AppState{};
        std::memset(&view_, 0, sizeof view_);
        gApp.View = &view_;
        document_.assign(200, 'a');
        document_[0] = 0xB1;
        document_[1] = 0;
        document_[150] = 0;  // record 1's text: 2..149
        document_[151] = 0xB1;
        document_[152] = 0;
        document_[190] = 0;  // record 2's text: 153..189
        document_.insert(document_.end(), 8, 0);
        document_[191] = 0;
        view_.Document = document_.data();
    }
    void TearDown() override { gApp.View = nullptr; }

    std::uint16_t Start(int topRow, int maxTopRow, int matchStart, int matchEnd) {
        view_.TopRow = static_cast<std::uint16_t>(topRow);
        view_.MaxTopRow = static_cast<std::uint16_t>(maxTopRow);
        view_.MatchStart = static_cast<std::uint16_t>(matchStart);
        view_.MatchEnd = static_cast<std::uint16_t>(matchEnd);
        return SearchStartOffset();
    }

    ArticleView view_;
    std::vector<std::uint8_t> document_;
    // Record 1 in three lines, its last with a blank row; record 2 in two lines.
    LineEntry lines_[6] = {
        {100, 50, 0, 0, 0, 10, 0x31},  // rows 0: bytes 100..149
        {50, 49, 0, 0, 0, 10, 0x31},   // row 1: 50..98 (99 is the space the break took)
        {2, 47, 0, 0, 0, 10, 0xB1},    // row 2, blank row 3: 2..48
        {170, 20, 0, 0, 0, 10, 0x31},  // row 4: 170..189
        {153, 16, 0, 0, 0, 10, 0x31},  // row 5: 153..168
        {},
    };
};

TEST_F(StartOffsetTest, Table) {
    view_.Lines = lines_;
    const struct {
        const char* name;
        int topRow, maxTopRow, matchStart, matchEnd;
        int expected;
    } cases[] = {
        {"no match: the top line's last stored byte", 0, 3, 0, 0, 149},
        {"no match, a later top line", 1, 3, 0, 0, 98},
        {"a match elsewhere while not on the last page: from the top line", 1, 3, 120, 125, 98},
        {"a match on the top line: just below it", 1, 3, 60, 70, 59},
        {"a match ending on the top line's end byte counts as on it", 1, 3, 60, 99, 59},
        {"a match at the top line's first stored byte: the end of the next line", 1, 3, 50, 53, 49},
        {"... and from a paragraph's last line into the next paragraph", 2, 3, 2, 6, 190},
        {"the blank row belongs to the line after it", 3, 5, 0, 0, 189},
        {"no match on the last page: from the top line, not past every record", 4, 4, 0, 0, 189},
        {"a match above the top line on the last page: just below that match", 4, 4, 120, 125, 119},
        {"a top row past the last line counts as the last line", 9, 5, 0, 0, 168},
        {"a match at the start of the last line: nothing follows", 9, 5, 153, 156, 65535},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Start(c.topRow, c.maxTopRow, c.matchStart, c.matchEnd), c.expected);
    }
}

TEST_F(StartOffsetTest, AHangingNumberWordBelongsToItsLine) {
    // The first line of a hanging paragraph: its body is 100..139, the number word above it.
    LineEntry lines[] = {{100, 40, 0, 12, 0, 10, 0x31}, {2, 90, 0, 0, 0, 10, 0x31}, {}};
    view_.Lines = lines;
    EXPECT_EQ(Start(0, 1, 0, 0), 149);
    EXPECT_EQ(Start(0, 1, 144, 148), 143);  // a match in the number word is on the top line
}

TEST_F(StartOffsetTest, NoLinesGivesTheWholeDocument) {
    EXPECT_EQ(Start(0, 0, 0, 0), 0);
    LineEntry none[] = {{}};
    view_.Lines = none;
    EXPECT_EQ(Start(0, 0, 0, 0), 0);
}

}  // namespace
