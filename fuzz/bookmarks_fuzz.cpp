// A stored "Bookmarks" value of any bytes, then the group built from it over the stored index
// and over an index made of the same bytes, and joined: nothing may read or write out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bookmarks/bookmark_group.h"
#include "bookmarks/bookmark_list.h"
#include "content/article_store.h"
#include "state/app_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static unsigned char* stored = LoadArticle(kIndexArticleNumber, nullptr);
    gApp = AppState{};
    int count = 0;
    gApp.BookmarkList = ParseBookmarks(data, static_cast<unsigned>(size), &count);
    gApp.BookmarkCount = static_cast<std::uint16_t>(count);
    if (size > 0) {
        gApp.Lesson = data[0];
        AddBookmark();
        gApp.Lesson = data[size - 1];
        RemoveBookmark();
    }
    // The bytes as an index document, ended as every writer ends one.
    auto* hostile = static_cast<unsigned char*>(std::malloc(size + 5));
    if (size) std::memcpy(hostile, data, size);
    std::memset(hostile + size, 0, 5);
    std::free(PrependBookmarkGroup(hostile));
    if (stored)
        std::free(JoinIndexDocuments(BuildBookmarkGroup(stored), BuildBookmarkGroup(nullptr)));
    std::free(gApp.BookmarkList);
    gApp.BookmarkList = nullptr;
    return 0;
}
