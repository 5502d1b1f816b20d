// The result families of the program's operations. Results stay small integers, as the callers
// test them (at most for zero and non-zero); these names say which number means what.
#pragma once

// The common family of the view, layout and index operations.
enum Result : int {
    ResultOk = 0,
    ResultNotLaidOut = 1,  // ApplyFontSettings: the layout with the new fonts failed
    ResultNoDocument = 2,  // LayoutArticle: no document to lay out
    ResultMissing = -1,    // a missing object (no view, no document, no lines)
    ResultNoMemory = -2,
    ResultRefused = -4,  // a document that fails its format check
    ResultBadSize = -5,  // a width or height not above 0
};

// ScrollRows beyond the common family (which it gives through PaintArticle).
enum ScrollResult : int {
    ScrollUnmoved = 1,          // TopRow did not change; nothing painted
    ScrollMovedNotPainted = 3,  // TopRow changed, painting was not asked for
};
