// Typing into the edit in reading order: words, digit runs, the caret beside the units, the
// mirror shown under Reverse, and a full edit.
#include "search/typed_order.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Typed {
    std::u16string text;
    int caret;
    // Compares text and caret together, so a row fails on a misplaced caret even when the text is
    // right.
    bool operator==(const Typed&) const = default;
};

// Lets a failed comparison print the units as hex numbers, then goes back to decimal for the
// caret.
std::ostream& operator<<(std::ostream& os, const Typed& t) {
    os << "{";
    for (char16_t c : t.text) os << std::hex << int(c) << " ";
    return os << "caret " << std::dec << t.caret << "}";
}

// Types units one after the other into an edit holding start with the caret at caret, the way
// the dialog does: the reading position is carried from one unit to the next.
Typed Type(const std::u16string& units, bool reversed = false, const std::u16string& start = u"",
           int caret = 0) {
    // The zeroed struct leaves a zero after the start text, which has to fit into Text.
    TypedEdit e{};
    for (std::size_t i = 0; i < start.size(); ++i) e.Text[i] = start[i];
    e.Length = static_cast<int>(start.size());
    e.Caret = caret;
    // With -1 the first unit finds its reading position from Caret. Later units need the carried
    // one, because the caret alone is ambiguous: after typing "12" it is at 2, the right end, yet
    // the next letter belongs at the left, giving alef, 1, 2.
    e.ReadingCaret = -1;
    for (char16_t u : units) {
        // A refused unit ends the typing, and what was accepted so far is returned.
        if (!TypeInReadingOrder(&e, u, reversed)) break;
    }
    return {std::u16string(e.Text, e.Length), e.Caret};
}

constexpr char16_t kAlef = u'\u05D0';
constexpr char16_t kBet = u'\u05D1';
constexpr char16_t kGimel = u'\u05D2';
constexpr char16_t kDalet = u'\u05D3';

// Stored order runs against reading order for letters but not inside a number, so each letter goes
// in front while digits go behind one another. Under Reverse the whole stored result is mirrored,
// caret included: alef, 1, 2 is stored as 1, 2, alef with the caret at 2, and shown as alef, 2, 1
// with the caret at 3 - 2 = 1.
TEST(TypeInReadingOrderTest, Table) {
    const std::u16string abg = {kAlef, kBet, kGimel};
    const struct {
        const char* name;
        std::u16string typed;
        bool reversed;
        std::u16string start;
        int caret;
        Typed expected;
    } cases[] = {
        {"a word lands in stored order, the caret in front",
         abg,
         false,
         u"",
         0,
         {{kGimel, kBet, kAlef}, 0}},
        {"digits keep their order", u"12", false, u"", 0, {u"12", 2}},
        {"a word, a number, a word",
         {kAlef, kBet, u' ', u'1', u'2', u' ', kGimel},
         false,
         u"",
         0,
         {{kGimel, u' ', u'1', u'2', u' ', kBet, kAlef}, 0}},
        {"a number with a separator inside", u"3.14", false, u"", 0, {u"3.14", 4}},
        {"a letter right after digits",
         {u'1', u'2', kAlef},
         false,
         u"",
         0,
         {{kAlef, u'1', u'2'}, 0}},
        {"a bracket read opening is stored closing",
         {u'(', kAlef, u')'},
         false,
         u"",
         0,
         {{u'(', kAlef, u')'}, 0}},
        {"the caret at the left end: the end in reading",
         {kGimel},
         false,
         {kBet, kAlef},
         0,
         {{kGimel, kBet, kAlef}, 0}},
        {"the caret at the right end: the start in reading",
         {kGimel},
         false,
         {kBet, kAlef},
         2,
         {{kBet, kAlef, kGimel}, 2}},
        {"the caret between two letters",
         {kDalet},
         false,
         {kGimel, kBet, kAlef},
         1,
         {{kGimel, kDalet, kBet, kAlef}, 1}},
        {"Reverse on: the edit shows reading order", abg, true, u"", 0, {abg, 3}},
        {"Reverse on: digits are mirrored as the whole text is",
         {kAlef, u'1', u'2'},
         true,
         u"",
         0,
         {{kAlef, u'2', u'1'}, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Type(c.typed, c.reversed, c.start, c.caret), c.expected);
    }
}

TEST(TypeInReadingOrderTest, AFullEditRefusesMore) {
    TypedEdit e{};
    e.ReadingCaret = -1;
    int accepted = 0;
    // The loop goes on after the first refusal, so the count also shows that a full edit keeps
    // refusing.
    for (int i = 0; i < 40; ++i) accepted += TypeInReadingOrder(&e, kAlef, false) ? 1 : 0;
    EXPECT_EQ(accepted, kSearchPatternMax);
    EXPECT_EQ(e.Length, kSearchPatternMax);
    // The unit after the last letter must still be zero, so that the text stays terminated when
    // full.
    EXPECT_EQ(e.Text[kSearchPatternMax], 0);
}

}  // namespace
