// Search Again: the pattern searched from the reader's position through the following articles,
// and the match brought to the top, highlighted and announced by the title banner; and the
// conversion of the Search dialog's text into the pattern.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct ArticleView;

constexpr WCHAR kNotFoundText[] = u"Not Found!";

// Searches for gApp.SearchString from SearchStartOffset in the shown article, then in every
// other article in turn (the next one first, 18 wrapping to 1; each decoded afresh and freed
// unless it holds the match; one that fails to load is passed over), and last in the shown
// article from its start. A match in another article makes it current (SetLesson) and the
// view's document. The match's line comes to the top, the view is painted with the match
// highlighted, the shell's bookmark sync runs and the title banner is drawn: 1. With no match
// "Not Found!" is shown, owned by window, and nothing changes: 0. An empty pattern, or no view,
// gives 0 and shows nothing.
int SearchAgain(HWND window);

// The document offset at which the search of the shown article starts. Without a match that
// ends on the top line: the top line's last stored byte (its hanging number word included), so
// the top line and all after it in reading order are searched; on the article's last page too.
// After a match on the top line: the byte just below the match, or, when the match begins at the
// line's first stored byte, the end of the next line's text (past every record after the last
// line). A top row at or past the last line counts as the last line. 0 without lines.
std::uint16_t SearchStartOffset();

// Runs after a match is shown, as the article may have changed: the shell hands in its
// SyncBookmarkCheck at start-up. Null for none.
void SetSearchBookmarkSync(void (*syncBookmarkCheck)());
