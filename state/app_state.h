// The program's one global record and the option bits of its Flags word. Zeroed at the very
// start, filled from the settings, saved once at shut-down. It sits below every subsystem, which
// all read it (the code base and Reverse at every conversion); only the shell fills it.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct ArticleView;

struct FontSettings {
    WCHAR FaceName[32];     // zero-terminated; empty means "not chosen yet"
    std::int32_t Size;      // font height; 0 = the view's default
    std::int32_t CodeBase;  // 97, 128, 224 or 1488
};

// Bits and fields of AppState::Flags.
constexpr std::uint32_t ScrollBarBits = 0xC0;
constexpr std::uint32_t ReverseBit = 0x800;
constexpr std::uint32_t KeyPageField = 0x700000;
constexpr std::uint32_t KeyPageHalfA = 0x200000;  // either value: paging keys move half a page
constexpr std::uint32_t KeyPageHalfB = 0x400000;
constexpr std::uint32_t TapPageField = 0x7000000;
constexpr std::uint32_t TapPageHalfA = 0x2000000;  // either value: taps page by half a page
constexpr std::uint32_t TapPageHalfB = 0x4000000;
constexpr std::uint32_t TapZonesVertical = 0x10000000;
constexpr std::uint32_t TapPagingOn = 0x80000000;
constexpr std::uint32_t DefaultFlags = 0xD1140040;

struct AppState {
    HINSTANCE Instance;
    FontSettings Font;
    std::uint16_t LastPosition;  // stored TopRow; used only when the first article is shown
    std::uint16_t LastOffset;    // stored place (a document offset, 0: none); preferred to it
    std::uint32_t Flags;
    std::uint16_t Lesson;           // current article, 1..18 once start-up has run
    std::uint8_t SearchString[34];  // ReaderCode, zero-terminated, at most 33 codes
    ArticleView* View;
    std::int32_t DialogHeight;
    std::int32_t DialogWidth;
    std::int32_t SurroundingGutter;  // pixels around the reader view
    HWND CommandBar;
    HWND MainWindow;
    HBITMAP MarkerBitmaps[3];
    std::uint16_t BookmarkCount;
    std::uint16_t* BookmarkList;  // zero-terminated article numbers
    std::uint16_t BookmarkFlags;  // bit 0: do not ask before removing a bookmark
    std::int32_t MaxLineChars;    // the reader's line measure in average characters; 0: none
    bool HidePoints;              // the reader draws letters without vowel points and dagesh
    bool FontSizeReset;           // the size went back to the default: FontSize is stored as 0
    bool ShutDownDone;            // ShutDown has run; a second request must not save or free again
    bool SettingsLoaded;          // LoadSettings has finished: only then does ShutDown write
};

extern AppState gApp;

// Makes n the current article; a different article starts at row 0. n == 0 only makes sure
// there is a current article (1 when none).
void SetLesson(int n);
