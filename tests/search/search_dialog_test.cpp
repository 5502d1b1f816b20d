// The keyboard picture's geometry: which key position a point of the picture is.
#include "search/search_dialog.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Keys are 17 pixels wide and 25 high and positions count from the right, so with col = px / 17
// and row = py / 25 a letter key is 9 * row + 9 - col: (136, 50) is column 8 of row 2, position
// 19. Pixel column 153 divides to 9 and has to count as column 8. The space bar's 0 is a real key;
// -1 means no key.
TEST(KeyPositionAtTest, Table) {
    const struct {
        const char* name;
        int px, py;
        int position;
    } cases[] = {
        {"top right key is position 1", 8 * 17 + 3, 3, 1},
        {"its left neighbour is 2", 7 * 17, 24, 2},
        {"top left key is 9", 0, 0, 9},
        {"second row, right end", 8 * 17 + 16, 25, 10},
        {"second row, left end", 0, 49, 18},
        {"third row, right end", 8 * 17, 50, 19},
        {"third row, left end", 16, 74, 27},
        {"the last pixel column belongs to the rightmost key", 153, 0, 1},
        {"... in every row", 153, 60, 19},
        {"space bar, first column", 2 * 17, 75, 0},
        {"space bar, last column", 6 * 17 + 16, 94, 0},
        {"strip left of the space bar", 1 * 17 + 16, 80, -1},
        {"strip right of the space bar", 7 * 17, 80, -1},
        {"left of the picture", -1, 10, -1},
        {"above the picture", 10, -1, -1},
        {"right of the picture", 154, 10, -1},
        {"below the picture", 10, 95, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyPositionAt(c.px, c.py), c.position) << c.name;
    }
}

TEST(KeyPositionAtTest, RowsCarryTheirLettersRightToLeftWithFinalsAfterTheirLetters) {
    // Position p has its letter at index p - 1, so a missing letter would shift the keys after it.
    EXPECT_EQ(std::strlen(kKeyboardLetters), static_cast<std::size_t>(kKeyCount));
    // Row 2, right to left: yod, kaf, final kaf, lamed, mem, final mem, nun, final nun, samekh.
    EXPECT_EQ(std::string(kKeyboardLetters + 9, 9), "jlkmonqpr");
    EXPECT_EQ(std::string(kKeyboardLetters + 18, 9), "sutwvxyz{");
}

}  // namespace
