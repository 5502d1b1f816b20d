// The bookmark list: its registry value read and written back (damaged values included), adding,
// removing and the question before a removal; the group built before the stored index.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bookmarks/bookmark_group.h"
#include "bookmarks/bookmark_list.h"
#include "content/article_store.h"
#include "content/index_document.h"
#include "platform/api.h"
#include "platform/screen.h"
#include "state/app_state.h"
#include "state/registry_values.h"
#include "tests/support/user_folder_fixture.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Answers each message box with the next key; a box left unanswered ends with WM_QUIT.
class KeyScreen : public ScreenBackend {
  public:
    std::vector<UINT> keys;
    std::vector<std::string> boxes;
    // Index into keys of the next answer. A test that replaces keys part-way must set this back to
    // 0.
    std::size_t next = 0;
    void Present(const Surface&, const RECT&) override {}
    void WaitForInput(int, const int*, int) override {
        if (next < keys.size()) {
            InjectKey(keys[next], true);
            InjectKey(keys[next], false);
            ++next;
        } else {
            // Ends the message loop once the answers are used up, so an unexpected box fails the
            // test instead of waiting forever.
            PostQuitMessage(99);
        }
    }
    void Announce(const char* line) override { boxes.emplace_back(line); }
};

class BookmarksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(config_.Path().empty());
        gApp = AppState{};
        SetScreenSize(240, 320);
        SetScreenBackend(&screen_);
    }
    void TearDown() override {
        // Must come before the record is cleared, which would lose the only pointer to the list.
        FreeBookmarks();
        gApp = AppState{};
        MSG msg;
        // Takes leftover keys and any WM_QUIT off the queue, so that they cannot answer or end a
        // box in the next test.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        // The backend is a member of this fixture, so the platform must let go of it before the
        // fixture is destroyed.
        SetScreenBackend(nullptr);
    }

    static void StoreValue(const Bytes& bytes) {
        ASSERT_EQ(WriteBlob(u"Bookmarks", bytes.data(), static_cast<DWORD>(bytes.size())), 0);
    }
    static Bytes StoredValue() {
        DWORD size = 0;
        // A missing value and an empty one both come out as no bytes.
        auto* data = static_cast<unsigned char*>(ReadBlob(u"Bookmarks", nullptr, &size));
        Bytes out;
        if (data) out.assign(data, data + size);
        std::free(data);
        return out;
    }
    static std::vector<int> List() {
        std::vector<int> out;
        if (gApp.BookmarkList)
            for (const std::uint16_t* at = gApp.BookmarkList; *at; ++at) out.push_back(*at);
        // Checked on each call, so every test that looks at the list also checks the count; a null
        // list must go with a count of 0.
        EXPECT_EQ(out.size(), gApp.BookmarkCount) << "BookmarkCount counts the list";
        return out;
    }
    // Adds through gApp.Lesson, as AddBookmark works on the current article, and leaves the last
    // number given as the current one.
    static void Bookmark(std::initializer_list<int> articles) {
        for (int n : articles) {
            gApp.Lesson = static_cast<std::uint16_t>(n);
            AddBookmark();
        }
    }

    testsupport::TemporaryUserFolder config_{"XDG_CONFIG_HOME", "pelmora-bookmarks"};
    KeyScreen screen_;
};

TEST_F(BookmarksTest, StoredValueRoundTripsAndDamagedValuesKeepTheirWholeArticles) {
    struct Case {
        const char* name;
        Bytes stored;
        std::vector<int> list;
        Bytes saved;
    };
    // Each value is a row of 16-bit words, low byte first: 0x12, 0x01 is article 0x112. Loading
    // drops an odd last byte and skips zero words rather than stopping at them; saving writes the
    // remaining articles and one zero word.
    const Case cases[] = {
        {"two bookmarks", {3, 0, 7, 0, 0, 0}, {3, 7}, {3, 0, 7, 0, 0, 0}},
        {"the empty list", {0, 0}, {}, {0, 0}},
        {"no zero word", {3, 0, 7, 0}, {3, 7}, {3, 0, 7, 0, 0, 0}},
        {"an odd byte count", {3, 0, 7, 0, 9}, {3, 7}, {3, 0, 7, 0, 0, 0}},
        {"a single byte", {5}, {}, {0, 0}},
        {"an empty value", {}, {}, {0, 0}},
        {"a zero word in the middle", {3, 0, 0, 0, 7, 0, 0, 0}, {3, 7}, {3, 0, 7, 0, 0, 0}},
        {"an article with no row stays", {25, 0, 0, 0}, {25}, {25, 0, 0, 0}},
        {"numbers above 255", {0x12, 0x01, 0, 0}, {0x112}, {0x12, 0x01, 0, 0}},
    };
    for (const Case& c : cases) {
        StoreValue(c.stored);
        LoadBookmarks();
        EXPECT_EQ(List(), c.list) << c.name;
        SaveBookmarks();
        EXPECT_EQ(StoredValue(), c.saved) << c.name;
        // Lets the next case load into an empty record instead of over this case's list.
        FreeBookmarks();
    }
}

TEST_F(BookmarksTest, NoValueMeansNoListAndSavesTheEmptyList) {
    LoadBookmarks();
    EXPECT_EQ(gApp.BookmarkList, nullptr);
    EXPECT_EQ(gApp.BookmarkCount, 0);
    SaveBookmarks();
    EXPECT_EQ(StoredValue(), (Bytes{0, 0}));
}

TEST_F(BookmarksTest, AValueLongerThanAnyListIsCutAtTheLargestCount) {
    Bytes huge;
    for (int i = 0; i < kMaxBookmarks + 10; ++i) {
        // The numbers repeat after 18, so reaching the full count also shows that loading keeps
        // duplicates, which AddBookmark would not add.
        huge.push_back(static_cast<unsigned char>((i % 18) + 1));
        huge.push_back(0);
    }
    StoreValue(huge);
    LoadBookmarks();
    EXPECT_EQ(gApp.BookmarkCount, kMaxBookmarks);
    // The closing zero sits after the last article, so a full list takes kMaxBookmarks + 1 words.
    EXPECT_EQ(gApp.BookmarkList[kMaxBookmarks], 0);
    // Article 40 is not among the stored 1 to 18, so only the full list can be the reason it is
    // not added.
    gApp.Lesson = 40;
    AddBookmark();  // full: nothing changes
    EXPECT_EQ(gApp.BookmarkCount, kMaxBookmarks);
}

TEST_F(BookmarksTest, AddKeepsOrderAndUniquenessRemoveKeepsTheRest) {
    // The second 7 is ignored and the first keeps its place.
    Bookmark({7, 3, 7, 12});
    EXPECT_EQ(List(), (std::vector<int>{7, 3, 12}));
    gApp.Lesson = 3;
    EXPECT_EQ(IsBookmarked(), 1);
    RemoveBookmark();
    EXPECT_EQ(IsBookmarked(), 0);
    EXPECT_EQ(List(), (std::vector<int>{7, 12}));
    // 12 is already listed, so this only makes it the current article for the removal that
    // follows.
    Bookmark({12});
    RemoveBookmark();
    gApp.Lesson = 7;
    RemoveBookmark();
    EXPECT_EQ(List(), std::vector<int>{});
    ASSERT_NE(gApp.BookmarkList, nullptr) << "removing the last keeps an empty list";
    SaveBookmarks();
    EXPECT_EQ(StoredValue(), (Bytes{0, 0}));
}

TEST_F(BookmarksTest, FirstBookmarkOnArticleFourIsStoredAsOneWord) {
    LoadBookmarks();
    Bookmark({4});
    EXPECT_EQ(IsBookmarked(), 1);
    SaveBookmarks();
    EXPECT_EQ(StoredValue(), (Bytes{4, 0, 0, 0}));
}

TEST_F(BookmarksTest, RemovingAsksAndCancelStopsAskingForTheRun) {
    const std::string question =
        "messagebox \"Bookmark\" \"Remove Bookmark?\\n\\nCancel - Don't ask again\"";
    Bookmark({4});
    gApp.Lesson = 4;

    screen_.keys = {VK_RIGHT, VK_RETURN};  // No is the second button
    ToggleBookmark(IsBookmarked());
    EXPECT_EQ(List(), std::vector<int>{4}) << "No keeps the bookmark";
    ASSERT_EQ(screen_.boxes.size(), 1u);
    EXPECT_EQ(screen_.boxes[0], question);

    // The answers are replaced and the index reset, as the earlier keys have been used.
    screen_.keys = {VK_RETURN};  // Yes is the default
    screen_.next = 0;
    ToggleBookmark(IsBookmarked());
    EXPECT_EQ(List(), std::vector<int>{}) << "Yes removes it";
    ToggleBookmark(IsBookmarked());
    EXPECT_EQ(List(), std::vector<int>{4}) << "adding asks nothing";
    // Still two boxes after three toggles: the one for No and the one for Yes.
    EXPECT_EQ(screen_.boxes.size(), 2u);

    screen_.keys = {VK_ESCAPE};
    screen_.next = 0;
    ToggleBookmark(IsBookmarked());
    EXPECT_EQ(List(), std::vector<int>{}) << "Cancel removes it";
    ToggleBookmark(IsBookmarked());
    // No key is left, so a box here would end with WM_QUIT; the count of three below shows that
    // none opened.
    ToggleBookmark(IsBookmarked());
    EXPECT_EQ(List(), std::vector<int>{}) << "and the next removal asks nothing";
    EXPECT_EQ(screen_.boxes.size(), 3u);
}

// The stored index, decoded, with its length before the end record.
struct StoredIndex {
    // Owned by this struct and freed with it. A test that hands the block to code that frees it
    // must set this to null first.
    unsigned char* document = LoadArticle(kIndexArticleNumber, nullptr);
    ~StoredIndex() { std::free(document); }
    // The title's bytes without their closing zero, or none when the index has no row for the
    // article.
    Bytes Title(int article) const {
        IndexRecord r;
        for (int at = 0; ReadIndexRecord(document, at, &r); at = NextIndexRecordOffset(&r))
            if (r.Id == (article | ArticleBit))
                return Bytes(document + r.TextOffset, document + r.TextOffset + r.TextLength);
        return {};
    }
};

// Lays out one index record: the id low byte first, the style, the level, the text and a zero, so
// 5 bytes more than the text.
Bytes Record(int id, int style, int level, const Bytes& text) {
    Bytes out{static_cast<unsigned char>(id & 0xFF), static_cast<unsigned char>(id >> 8),
              static_cast<unsigned char>(style), static_cast<unsigned char>(level)};
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    return out;
}

TEST_F(BookmarksTest, GroupComesFirstInListOrderBeforeTheStoredIndex) {
    StoredIndex stored;
    ASSERT_NE(stored.document, nullptr);
    const int indexBytes = IndexRecordsLength(stored.document);
    Bytes index(stored.document, stored.document + indexBytes);

    Bookmark({7, 25, 3});  // 25 has no row
    // A malloc copy with its own 5-byte end record, since PrependBookmarkGroup takes the block
    // over: only the returned document is freed here, and the comparison uses the index vector.
    unsigned char* copy = static_cast<unsigned char*>(std::malloc(indexBytes + 5));
    std::memcpy(copy, index.data(), indexBytes);
    std::memset(copy + indexBytes, 0, 5);
    unsigned char* shown = PrependBookmarkGroup(copy);

    // The group's header record: id 0x8877, style 0xC1, level 1, four text bytes and the closing
    // zero. The rows after it have level 2 and follow the list's order, not the index's.
    Bytes expected{0x77, 0x88, 0xC1, 0x01, 0x6A, 0x69, 0x79, 0x75, 0x00};
    for (int n : {7, 3}) {
        const Bytes row = Record(n | ArticleBit, 0x81, 2, stored.Title(n));
        expected.insert(expected.end(), row.begin(), row.end());
    }
    expected.insert(expected.end(), index.begin(), index.end());
    expected.insert(expected.end(), 5, 0);
    EXPECT_EQ(Bytes(shown, shown + expected.size()), expected);
    EXPECT_EQ(IndexRecordsLength(shown) + 5, static_cast<int>(expected.size()));
    std::free(shown);
    EXPECT_EQ(List(), (std::vector<int>{7, 25, 3})) << "the article without a row stays listed";
}

TEST_F(BookmarksTest, WithoutBookmarksOrIndexTheDocumentsPassThrough) {
    StoredIndex stored;
    unsigned char* index = stored.document;
    // Takes the block out of stored, which would otherwise free it a second time.
    stored.document = nullptr;
    EXPECT_EQ(PrependBookmarkGroup(index), index) << "no list";
    // Adding and removing leaves a list that exists but is empty, a different case from the null
    // list above.
    Bookmark({5});
    gApp.Lesson = 5;
    RemoveBookmark();
    EXPECT_EQ(PrependBookmarkGroup(index), index) << "an empty list";
    std::free(index);

    unsigned char* group = BuildBookmarkGroup(nullptr);
    ASSERT_NE(group, nullptr);
    // 9 bytes of header record and 5 of end record.
    EXPECT_EQ(Bytes(group, group + 14),
              (Bytes{0x77, 0x88, 0xC1, 0x01, 0x6A, 0x69, 0x79, 0x75, 0x00, 0, 0, 0, 0, 0}))
        << "with no index the group is its header";
    // Joining with null gives back the same block, so group still has to be freed just once.
    EXPECT_EQ(JoinIndexDocuments(group, nullptr), group);
    EXPECT_EQ(JoinIndexDocuments(nullptr, group), group);
    std::free(group);
    EXPECT_EQ(JoinIndexDocuments(nullptr, nullptr), nullptr);
}

TEST_F(BookmarksTest, GroupAndJoinNeverOutgrowSixteenBitOffsets) {
    // An index of one 250-byte title per article number, and every number bookmarked: the
    // group would pass 65535 bytes, so rows stop where it still fits.
    Bytes index;
    for (int n = 1; n <= 300; ++n) {
        // Each record takes 4 + 250 + 1 = 255 bytes, so the 300 of them come to 76500.
        const Bytes row = Record(n | ArticleBit, 0x81, 1, Bytes(250, 'a'));
        index.insert(index.end(), row.begin(), row.end());
        gApp.Lesson = static_cast<std::uint16_t>(n);
        AddBookmark();
    }
    index.insert(index.end(), 5, 0);
    unsigned char* group = BuildBookmarkGroup(index.data());
    ASSERT_NE(group, nullptr);
    const int groupBytes = IndexRecordsLength(group);
    EXPECT_LE(groupBytes + 5, 0xFFFF);
    // The header, 256 rows and the end record make 9 + 65280 + 5 = 65294 bytes; one more row would
    // make 65549, past 65535.
    EXPECT_GT(groupBytes + 5 + 255, 0xFFFF) << "as many rows as fit";

    // Copied to a malloc block because the joined result is released with free, which the vector's
    // memory must not be.
    auto* big = static_cast<unsigned char*>(std::malloc(index.size()));
    std::memcpy(big, index.data(), index.size());
    unsigned char* shown = JoinIndexDocuments(group, big);
    EXPECT_EQ(shown, big) << "too large to join: the index alone";
    std::free(shown);
}

}  // namespace
