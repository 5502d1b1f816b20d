// Stored order of right-to-left texts: reversal, mirrored brackets, digit runs kept in order,
// and the two directions undoing each other.
#include "tools/pelmora-content/reading_order.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

Codes Of(const std::string& s) {
    return Codes(s.begin(), s.end());
}
std::string Str(const Codes& c) {
    return std::string(c.begin(), c.end());
}

TEST(ReadingOrderTest, StoredOrderCases) {
    const struct {
        std::string reading, stored;
    } cases[] = {
        {"", ""},
        {"abc", "cba"},
        {"a\x16 b",
         "b \x16"
         "a"},                   // a point stays right after its letter in reading
        {"a (b) c", "c (b) a"},  // brackets mirror so they still enclose b
        {"a [b]", "[b] a"},
        {"a 1948 b", "b 1948 a"},  // digits keep their order
        {"a 3.5% b", "b 3.5% a"},
        {"a 12:30, b", "b ,12:30 a"},  // the comma after the number is not part of it
        {"a 1,200 b", "b 1,200 a"},
        {"a 10-12 b", "b 10-12 a"},
        {"1. a", "a .1"},
        {"a 1..2", "2..1 a"},  // two separators in a row end the run
        {"a (1948)", "(1948) a"},
        {"a-b", "b-a"},
        {"{", "{"},  // '{' is tav: never mirrored
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Str(ToStoredOrder(Of(c.reading))), c.stored) << c.reading;
        EXPECT_EQ(Str(ToReadingOrder(Of(c.stored))), c.reading) << c.stored;
    }
}

TEST(ReadingOrderTest, DirectionsUndoEachOther) {
    const std::string alphabet = "ab 1234.,:/-+%()[]\x16";
    std::mt19937 rng(5);
    for (int round = 0; round < 2000; ++round) {
        Codes text;
        const int n = static_cast<int>(rng() % 24);
        for (int i = 0; i < n; ++i) text.push_back(alphabet[rng() % alphabet.size()]);
        EXPECT_EQ(Str(ToReadingOrder(ToStoredOrder(text))), Str(text));
        EXPECT_EQ(Str(ToStoredOrder(ToReadingOrder(text))), Str(text));
    }
}

}  // namespace
