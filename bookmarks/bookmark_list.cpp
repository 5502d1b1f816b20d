// The bookmark list in AppState and its registry value.
#include "bookmarks/bookmark_list.h"

#include <cstdlib>
#include <cstring>

#include "platform/api.h"
#include "state/app_state.h"
#include "state/registry_values.h"

namespace {

// Keeps the bookmarks as a zero-terminated array with a separate count, and moves them between
// memory and one registry value. Adding replaces the block with a longer one, while removing
// compacts it in place. LoadBookmarks overwrites the pointer without freeing it, so it belongs
// before any list exists. SaveBookmarks has to run before FreeBookmarks, or an empty list is
// stored.
constexpr char16_t kBookmarksValue[] = u"Bookmarks";

// A null list counts as 0, which lets AddBookmark start from nothing.
int ListedCount(const std::uint16_t* list) {
    int n = 0;
    if (list)
        while (list[n] != 0) ++n;
    return n;
}

}  // namespace

std::uint16_t* ParseBookmarks(const unsigned char* stored, unsigned byteCount, int* count) {
    // Halving drops an odd last byte: 5 bytes give 2 words.
    const unsigned words = byteCount / 2;
    int kept = 0;
    for (unsigned i = 0; i < words && kept < kMaxBookmarks; ++i)
        if (stored[2 * i] | stored[2 * i + 1]) ++kept;
    // The extra word holds the end mark, so a value with no usable words still gives a list, an
    // empty one.
    auto* list = static_cast<std::uint16_t*>(std::malloc((kept + 1) * sizeof(std::uint16_t)));
    if (!list) return nullptr;
    int n = 0;
    for (unsigned i = 0; i < words && n < kept; ++i) {
        // Bytes 05 00 00 00 07 00 become the list 5, 7, 0 with a count of 2.
        const auto number = static_cast<std::uint16_t>(stored[2 * i] | (stored[2 * i + 1] << 8));
        if (number != 0) list[n++] = number;
    }
    list[n] = 0;
    *count = n;
    return list;
}

void LoadBookmarks() {
    gApp.BookmarkList = nullptr;
    gApp.BookmarkCount = 0;
    DWORD byteCount = 0;
    auto* stored = static_cast<unsigned char*>(ReadBlob(kBookmarksValue, nullptr, &byteCount));
    if (!stored) return;
    int count = 0;
    gApp.BookmarkList = ParseBookmarks(stored, byteCount, &count);
    gApp.BookmarkCount = static_cast<std::uint16_t>(count);
    std::free(stored);
}

void SaveBookmarks() {
    static const std::uint16_t kEmpty = 0;
    const std::uint16_t* list = gApp.BookmarkList ? gApp.BookmarkList : &kEmpty;
    const int count = gApp.BookmarkList ? ListedCount(gApp.BookmarkList) : 0;
    // Stored little-endian whatever the machine.
    auto* bytes = static_cast<unsigned char*>(std::malloc(count * 2 + 2));
    if (!bytes) return;
    // Runs up to and including count so that the zero word is written too; with no list, kEmpty
    // supplies it.
    for (int i = 0; i <= count; ++i) {
        bytes[2 * i] = static_cast<unsigned char>(list[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<unsigned char>(list[i] >> 8);
    }
    WriteBlob(kBookmarksValue, bytes, static_cast<DWORD>(count * 2 + 2));
    std::free(bytes);
}

void FreeBookmarks() {
    std::free(gApp.BookmarkList);
    gApp.BookmarkList = nullptr;
}

int IsBookmarked() {
    if (!gApp.BookmarkList) return 0;
    for (const std::uint16_t* at = gApp.BookmarkList; *at != 0; ++at)
        if (*at == gApp.Lesson) return 1;
    return 0;
}

void AddBookmark() {
    // Lesson 0 cannot be listed, because a zero word ends the list.
    if (IsBookmarked() || gApp.Lesson == 0) return;
    const int count = ListedCount(gApp.BookmarkList);
    if (count >= kMaxBookmarks) return;
    // Room for the new entry and the zero word. The old block is freed only after its entries are
    // copied, so a failed malloc leaves the list intact.
    auto* list = static_cast<std::uint16_t*>(std::malloc((count + 2) * sizeof(std::uint16_t)));
    if (!list) return;
    if (gApp.BookmarkList) std::memcpy(list, gApp.BookmarkList, count * sizeof(std::uint16_t));
    std::free(gApp.BookmarkList);
    list[count] = gApp.Lesson;
    list[count + 1] = 0;
    gApp.BookmarkList = list;
    gApp.BookmarkCount = static_cast<std::uint16_t>(count + 1);
}

void RemoveBookmark() {
    std::uint16_t* list = gApp.BookmarkList;
    if (!list) return;
    int kept = 0;
    // kept never passes i, so each write lands on an entry already read. With Lesson 3, the list
    // 3, 5, 3, 8 becomes 5, 8, 0 and the count 2.
    for (int i = 0; list[i] != 0; ++i)
        if (list[i] != gApp.Lesson) list[kept++] = list[i];
    list[kept] = 0;
    gApp.BookmarkCount = static_cast<std::uint16_t>(kept);
}

// bookmarked is the caller's word and is not checked against the list. A wrong false is harmless
// because AddBookmark looks again.
void ToggleBookmark(bool bookmarked) {
    if (!bookmarked) {
        AddBookmark();
        return;
    }
    if (gApp.BookmarkFlags & BookmarkDontAskBit) {
        RemoveBookmark();
        return;
    }
    switch (
        MessageBoxW(gApp.MainWindow, kRemoveBookmarkQuestion, kBookmarkCaption, MB_YESNOCANCEL)) {
        case IDCANCEL:
            gApp.BookmarkFlags |= BookmarkDontAskBit;
            RemoveBookmark();
            break;
        case IDYES:
            RemoveBookmark();
            break;
        default:  // IDNO: the bookmark stays
            break;
    }
}
