// The wildcard matcher on small documents: the edge cases of the matcher as one table (points,
// dagesh forms, pair codes, "?" and "*" in the middle and at either end, start offsets), the
// record split, and a randomised comparison with a regular-expression model of the same rules.
#include "search/matcher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "glyphs/reader_code.h"
#include "state/app_state.h"

namespace {

// A document as LoadArticle leaves it: records [Attributes][Indent][text][0], the end record,
// then spare zero bytes.
std::vector<std::uint8_t> Document(const std::vector<std::string>& texts) {
    std::vector<std::uint8_t> doc;
    for (const std::string& t : texts) {
        doc.push_back(0xB1);
        doc.push_back(0);
        doc.insert(doc.end(), t.begin(), t.end());
        doc.push_back(0);
    }
    doc.insert(doc.end(), 9, 0);
    return doc;
}

void SetPattern(const std::string& pattern) {
    std::memset(gApp.SearchString, 0, sizeof gApp.SearchString);
    std::memcpy(gApp.SearchString, pattern.data(), std::min<std::size_t>(pattern.size(), 33));
}

struct Found {
    int offset;
    int length;
    bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Found& f) {
    return os << "{offset " << f.offset << ", length " << f.length << "}";
}

Found Find(const std::vector<std::uint8_t>& doc, const std::string& pattern, int start) {
    SetPattern(pattern);
    int length = 0;
    const int offset = FindInDocument(doc.data(), static_cast<std::uint16_t>(start), &length);
    return {offset, length};
}

// Codes used below, as characters of the test strings.
constexpr char kQamats = static_cast<char>(RcQamats);  // a point
constexpr char kHiriq = static_cast<char>(RcHiriq);    // a point
constexpr char kBetDagesh = static_cast<char>(RcBetDagesh);
constexpr char kQamatsFinalKaf = static_cast<char>(RcQamatsFinalKaf);  // a pair code
constexpr char kHolamLamed = static_cast<char>(RcHolamLamed);

std::string S(std::initializer_list<char> codes) {
    return std::string(codes);
}

TEST(FindInDocumentTest, EdgeCases) {
    // Offsets: the first record's text starts at 2; a record of n text bytes ends at 2 + n.
    const struct {
        const char* name;
        std::vector<std::string> records;
        std::string pattern;
        int start;
        Found expected;
    } cases[] = {
        {"one letter takes the points stored below it",
         {S({'c', kQamats, kHiriq, 'b', 'a'})},
         "b",
         0,
         {5, 3}},
        {"one letter without points", {"cba"}, "b", 0, {3, 1}},
        {"letter, point, letter: the point inside counts",
         {S({'x', 'b', kQamats, 'a'})},
         "ba",
         0,
         {5, 3}},
        {"the highest occurrence comes first", {"abxab"}, "ab", 0, {6, 2}},
        {"dagesh form in the text meets the plain letter", {S({kBetDagesh, 'a'})}, "ba", 0, {3, 2}},
        {"plain letter in the text meets the dagesh form", {"ba"}, S({kBetDagesh, 'a'}), 0, {3, 2}},
        {"pair code meets final kaf", {S({'a', kQamatsFinalKaf, 'b'})}, "k", 0, {3, 1}},
        {"final kaf meets the pair code", {"akb"}, S({kQamatsFinalKaf}), 0, {3, 1}},
        {"holam-lamed pair meets lamed", {S({kHolamLamed, 'a'})}, "ma", 0, {3, 2}},
        {"? never takes a point alone", {S({'b', kQamats, 'a'})}, "b?a", 0, {0, 0}},
        {"? skips the point and takes the letter", {S({'b', 'x', kQamats, 'a'})}, "b?a", 0, {5, 4}},
        {"* in the middle, empty", {"xbay"}, "b*a", 0, {4, 2}},
        {"* in the middle, a run", {"xbqqay"}, "b*a", 0, {6, 4}},
        {"* takes the shortest run", {"bbqa"}, "b*a", 0, {5, 3}},
        {"* with no prefix anywhere", {"xay"}, "b*a", 0, {0, 0}},
        {"? at the high end takes one letter with its points",
         {S({'x', 'b', kQamats, 'q'})},
         "b?",
         0,
         {5, 3}},
        {"? at the low end takes one letter with its points",
         {S({'c', kQamats, 'q', 'b'})},
         "?b",
         0,
         {5, 3}},
        {"* at the high end matches the empty run", {"xbay"}, "ba*", 0, {4, 2}},
        {"* at the low end matches the empty run", {"xbay"}, "*ba", 0, {4, 2}},
        {"* at both ends", {"xbay"}, "**ba**", 0, {4, 2}},
        {"only * takes one character with its points", {S({'c', kQamats, 'q'})}, "***", 0, {4, 2}},
        {"a point in the pattern is ignored", {"ba"}, S({'b', kQamats, 'a'}), 0, {3, 2}},
        {"a pattern of points finds nothing", {S({'b', kQamats})}, S({kQamats}), 0, {0, 0}},
        {"no match across records", {"a", "b"}, "ab", 0, {0, 0}},
        {"an empty record never matches", {"", "a"}, "a", 0, {5, 1}},
        {"start inside a record: only the part at and below it", {"abab", "x"}, "ab", 4, {3, 2}},
        {"the start byte itself may end the match", {"abab"}, "ab", 3, {3, 2}},
        {"start below the only occurrence of its record, then later records",
         {"abx", "ab"},
         "ab",
         2,
         {9, 2}},
        {"start on a record's zero byte takes the record whole", {"ab", "ab"}, "ab", 4, {3, 2}},
        {"start before a record's text takes it whole", {"x", "ab"}, "ab", 5, {7, 2}},
        {"start 0 searches the first record from its last text byte",
         {"ab", "ab"},
         "ab",
         0,
         {3, 2}},
        {"start past the end finds nothing", {"ab"}, "ab", 65535, {0, 0}},
        {"empty pattern", {"ab"}, "", 0, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Find(Document(c.records), c.pattern, c.start), c.expected);
    }
}

TEST(FindInDocumentTest, LengthIsWrittenOnlyOnAMatch) {
    const auto doc = Document({"ab"});
    SetPattern("q");
    int length = 77;
    EXPECT_EQ(FindInDocument(doc.data(), 0, &length), 0);
    EXPECT_EQ(length, 77);
    const std::uint8_t empty[12] = {};
    EXPECT_EQ(FindInDocument(empty, 0, &length), 0);
    EXPECT_EQ(length, 77);
}

TEST(FindInDocumentTest, ManyWildcardsStayBounded) {
    // 33 bytes of "*" and "?" over a long record of one letter: found at once, not after an
    // exponential walk.
    const auto doc = Document({std::string(5000, 'a')});
    std::string pattern;
    for (int i = 0; i < 33; ++i) pattern += (i % 3 == 1) ? '?' : '*';
    const Found f = Find(doc, pattern, 0);
    EXPECT_EQ(f.offset, 5001);
    EXPECT_GE(f.length, 11);
    EXPECT_EQ(Find(Document({std::string(5000, 'a')}),
                   std::string(16, '*') + "b" + std::string(16, '*'), 0),
              (Found{0, 0}));
}

TEST(SplitRecordsTest, OneSpanPerRecordInOrder) {
    const auto doc = Document({"ab", "", "c"});
    RecordSpan* spans = SplitRecords(doc.data());
    std::vector<std::pair<int, int>> got;
    for (const RecordSpan* s = spans; s; s = s->Next) {
        got.emplace_back(static_cast<int>(s->Start - doc.data()),
                         static_cast<int>(s->End - doc.data()));
    }
    FreeRecordSpans(spans);
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{0, 4}, {5, 7}, {8, 11}}));
    const std::uint8_t empty[10] = {};
    EXPECT_EQ(SplitRecords(empty), nullptr);
    FreeRecordSpans(nullptr);
}

TEST(MatchBackwardTest, StaysWithinBeginAndPosition) {
    const std::string text = "abab";
    const auto* t = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto* p = reinterpret_cast<const std::uint8_t*>("ab");
    int length = 0;
    EXPECT_EQ(MatchBackward(t, p, 2, t + 3, &length), t + 3);
    EXPECT_EQ(MatchBackward(t, p, 2, t + 2, &length), t + 1);
    EXPECT_EQ(MatchBackward(t + 1, p, 2, t + 2, &length), nullptr);  // "a" at 0 is below begin
    EXPECT_EQ(MatchBackward(t + 2, p, 2, t + 1, &length), nullptr);  // position below begin
    EXPECT_EQ(MatchBackward(t, p, 2, t + 3, nullptr), t + 3);        // no length wanted
}

TEST(FoldCodeTest, PointsVanishFormsMeetTheirLetters) {
    EXPECT_EQ(FoldCode(0), 0);
    for (int c = RcHiriq; c <= RcHolam; ++c) EXPECT_EQ(FoldCode(c), 0) << c;
    EXPECT_EQ(FoldCode(RcBetDagesh), FoldCode(RcBet));
    EXPECT_EQ(FoldCode(RcShinSinDot), FoldCode(RcShin));
    EXPECT_EQ(FoldCode(RcReshDagesh), FoldCode(RcResh));
    EXPECT_EQ(FoldCode(RcShevaFinalKafDagesh), FoldCode(RcFinalKaf));
    EXPECT_EQ(FoldCode('*'), '*');
    EXPECT_EQ(FoldCode('?'), '?');
    // A code outside the tables meets only itself, never a letter's fold (0xE0..0xFA).
    EXPECT_GT(FoldCode(0xE0), 255);
    EXPECT_NE(FoldCode(0xE0), FoldCode(RcAlef));
    EXPECT_EQ(FoldCode(0xE0), FoldCode(0xE0));
}

// The model: a record's letters (points dropped) in reading order as a string, the pattern in
// reading order as an ECMAScript expression with "?" as "." and "*" as a lazy ".*?". Its
// leftmost match is the matcher's highest one, and lazy runs are the shortest.
struct Model {
    std::string reading;        // folded letters in reading order, one character each
    std::vector<int> position;  // stored index of each
};

char ModelChar(std::uint8_t code) {
    const int f = FoldCode(code);
    if (f == FoldCode('a')) return 'a';
    if (f == FoldCode('b')) return 'b';
    if (f == ' ') return ' ';
    return 'c';
}

Found ModelFind(const std::string& text, const std::string& pattern, int textOffset) {
    Model m;
    for (int i = static_cast<int>(text.size()) - 1; i >= 0; --i) {
        if (FoldCode(static_cast<std::uint8_t>(text[i])) == 0) continue;
        m.reading += ModelChar(static_cast<std::uint8_t>(text[i]));
        m.position.push_back(i);
    }
    // A leading lazy run would let the leftmost match start early: runs at the ends are left off,
    // as they match the empty run.
    std::size_t lo = 0;
    std::size_t hi = pattern.size();
    auto idle = [](char c) { return c == '*' || FoldCode(static_cast<std::uint8_t>(c)) == 0; };
    while (lo < hi && idle(pattern[lo])) ++lo;
    while (hi > lo && idle(pattern[hi - 1])) --hi;
    std::string expression;
    bool letters = false;
    for (int i = static_cast<int>(hi) - 1; i >= static_cast<int>(lo); --i) {
        const char c = pattern[i];
        if (c == '?') {
            expression += '.';
            letters = true;
        } else if (c == '*') {
            expression += ".*?";
        } else if (FoldCode(static_cast<std::uint8_t>(c)) != 0) {
            expression += ModelChar(static_cast<std::uint8_t>(c));
            letters = true;
        }
    }
    if (!letters) return {0, 0};
    std::smatch match;
    if (!std::regex_search(m.reading, match, std::regex(expression))) return {0, 0};
    const int first = static_cast<int>(match.position(0));
    const int last = first + static_cast<int>(match.length(0)) - 1;
    const int high = m.position[first];
    int low = m.position[last];
    while (low > 0 && FoldCode(static_cast<std::uint8_t>(text[low - 1])) == 0) --low;
    return {textOffset + high, high - low + 1};
}

TEST(FindInDocumentTest, AgreesWithARegularExpressionModel) {
    std::mt19937 random(14);
    const char alphabet[] = {'a', 'b', 'c', kBetDagesh, kQamats, kHiriq, ' '};
    const char patternAlphabet[] = {'a', 'b', 'c', kBetDagesh, '?', '*', kQamats};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int n = 1 + static_cast<int>(random() % 14);
        for (int i = 0; i < n; ++i) text += alphabet[random() % std::size(alphabet)];
        std::string pattern;
        const int m = 1 + static_cast<int>(random() % 5);
        for (int i = 0; i < m; ++i)
            pattern += patternAlphabet[random() % std::size(patternAlphabet)];
        // Nothing but "*" and points: the one-character rule of the table above.
        bool onlyRuns = true;
        for (char c : pattern) {
            if (c != '*' && FoldCode(static_cast<std::uint8_t>(c)) != 0) onlyRuns = false;
        }
        if (onlyRuns) continue;
        SCOPED_TRACE("text " + ::testing::PrintToString(text) + " pattern " +
                     ::testing::PrintToString(pattern));
        ASSERT_EQ(Find(Document({text}), pattern, 0), ModelFind(text, pattern, 2));
    }
}

}  // namespace
