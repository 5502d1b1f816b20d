// The bookmark list: AppState's BookmarkList, the article numbers in the order they were added,
// then one zero word; BookmarkCount entries before it. Read once at start from the registry
// value "Bookmarks" (REG_BINARY: the same words, little-endian), changed only by the Bookmark
// command, written once at shut-down. Blocks come from malloc; running out changes nothing.
#pragma once

#include <cstdint>

// The most entries a list can hold: BookmarkCount is 16 bits and the zero word must follow.
constexpr int kMaxBookmarks = 0xFFFE;
// BookmarkFlags bit 0: the user chose not to be asked before a bookmark is removed (this run).
constexpr std::uint16_t BookmarkDontAskBit = 0x0001;

constexpr char16_t kRemoveBookmarkQuestion[] = u"Remove Bookmark?\n\nCancel - Don't ask again";
constexpr char16_t kBookmarkCaption[] = u"Bookmark";

// The list held in a stored value of byteCount bytes: a new zero-terminated block from malloc
// with *count entries, or null when memory runs out. The same rule as LoadBookmarks.
std::uint16_t* ParseBookmarks(const unsigned char* stored, unsigned byteCount, int* count);

// Reads "Bookmarks". Every whole non-zero word of the stored value is kept, in order, up to
// kMaxBookmarks: an odd byte count, a missing zero word or a zero word in the middle never
// makes the list read past the value or lose an article it holds. No value: no list, count 0.
void LoadBookmarks();
// Writes the list and its zero word ("00 00" alone when there is no list). Silent on failure.
void SaveBookmarks();
// Frees the list; BookmarkList becomes null (BookmarkCount is left as it was).
void FreeBookmarks();

// 1 when AppState.Lesson is in the list, else 0.
int IsBookmarked();
// Adds Lesson unless it is listed already (or the list is full, or memory runs out).
void AddBookmark();
// Takes every entry equal to Lesson out of the list, keeping the order of the rest.
void RemoveBookmark();
// The Bookmark command: adds Lesson when not bookmarked; otherwise removes it, asking first
// (Yes removes, No keeps, Cancel removes and stops asking for the rest of the run).
void ToggleBookmark(bool bookmarked);
