// Every letter with its points as the articles have them, drawn by the reader's own glyph
// placement in every installed face with the Hebrew letters, at 16, 24 and 44 pixels, plain and
// bold: no point may lie more than a tenth on its letter's strokes, nor leave the line's cell.
// Letter and points are painted apart, so the ink they share is known exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "glyphs/code_base.h"
#include "glyphs/draw.h"
#include "glyphs/reader_code.h"
#include "glyphs/width_table.h"
#include "platform/api.h"
#include "platform/gdi/internal/device_context.h"
#include "platform/unicode.h"
#include "tests/support/pointed_letters.h"

namespace {

using pointed_letters::PointedLetter;
using pointed_letters::PointedLettersOfArticles;

constexpr double kMostHidden = 0.10;
// A letter's ink is what is at least half dark; a point's, what is a quarter dark: a small point
// at 16 pixels is mostly grey, and it is seen.
constexpr int kLetterInk = 128;
constexpr int kPointInk = 64;

int AddHebrewFace(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD, LPARAM data) {
    if (tm->tmCharSet == HEBREW_CHARSET) {
        reinterpret_cast<std::vector<std::u16string>*>(data)->push_back(lf->lfFaceName);
    }
    return 1;
}

int AddByteFace(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM data) {
    const std::u16string name(lf->lfFaceName);
    const std::u16string suffix = u" 8-bit 128";
    if (name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        reinterpret_cast<std::vector<std::u16string>*>(data)->push_back(name);
    }
    return 1;
}

// What the placement gave: each piece painted into letter or point ink.
struct Pieces {
    std::vector<GlyphPiece> letters;
    std::vector<GlyphPiece> points;
};

void Collect(HDC, const GlyphPiece& piece, void* data) {
    auto* pieces = static_cast<Pieces*>(data);
    (piece.point ? pieces->points : pieces->letters).push_back(piece);
}

class PointFidelityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gApp = AppState{};
        gApp.Flags = DefaultFlags;
        gApp.Font.CodeBase = kCodeBaseUnicode;
        dc_ = CreateCompatibleDC(nullptr);
        ASSERT_NE(dc_, nullptr);
        bitmap_ = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
        oldBitmap_ = SelectObject(dc_, bitmap_);
        SetBkMode(dc_, TRANSPARENT);
    }
    void TearDown() override {
        SelectObject(dc_, oldBitmap_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }

    // The pieces painted alone on white, as a map of the pixels at least as dark as least
    // (0 white, 255 black).
    void Paint(const std::vector<GlyphPiece>& pieces, int least, std::vector<std::uint8_t>* ink) {
        Surface* s = dc_->surface;
        std::fill(s->pixels.begin(), s->pixels.end(), 0x00FFFFFFu);
        for (const GlyphPiece& p : pieces) PaintGlyphPiece(dc_, p);
        ink->resize(s->pixels.size());
        for (std::size_t i = 0; i < s->pixels.size(); ++i) {
            (*ink)[i] = 255 - static_cast<int>(s->pixels[i] & 0xFF) >= least;
        }
    }

    // Every pointed letter of the articles in each of faces, sizes (pixels) and weights, in the
    // code base in force.
    void Check(const std::vector<std::u16string>& faces, const std::vector<int>& sizes,
               const std::vector<bool>& weights) {
        const std::vector<PointedLetter> letters = PointedLettersOfArticles();
        ASSERT_GT(letters.size(), 100u);
        ASSERT_FALSE(faces.empty());

        std::vector<std::string> faults;
        std::vector<std::uint8_t> letterInk, pointInk;
        int drawn = 0;
        for (const std::u16string& face : faces) {
            for (const int px : sizes) {
                for (const bool bold : weights) {
                    LOGFONTW lf{};
                    lf.lfHeight = -px;
                    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
                    std::copy_n(face.begin(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1),
                                lf.lfFaceName);
                    HFONT font = CreateFontIndirectW(&lf);
                    ASSERT_NE(font, nullptr);
                    HGDIOBJ old = SelectObject(dc_, font);
                    std::uint16_t widths[kWidthTableSize];
                    MeasureWidthTable(dc_, widths);
                    TEXTMETRICW tm{};
                    GetTextMetricsW(dc_, &tm);
                    const int top = (kHeight - tm.tmHeight) / 2;
                    for (const PointedLetter& letter : letters) {
                        RECT box{kWidth / 2, top, kWidth / 2 + 60, top + tm.tmHeight};
                        box.left = box.right;
                        Pieces pieces;
                        PlaceGlyphs(dc_, widths,
                                    reinterpret_cast<const std::uint8_t*>(letter.codes.data()),
                                    static_cast<int>(letter.codes.size()), &box, Collect, &pieces);
                        Paint(pieces.letters, kLetterInk, &letterInk);
                        for (const GlyphPiece& point : pieces.points) {
                            ++drawn;
                            Paint({point}, kPointInk, &pointInk);
                            int ink = 0, hidden = 0, above = 0, below = 0;
                            for (int y = 0; y < kHeight; ++y) {
                                for (int x = 0; x < kWidth; ++x) {
                                    const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
                                    if (!pointInk[i]) continue;
                                    ++ink;
                                    hidden += letterInk[i];
                                    above = std::max(above, top - y);
                                    below = std::max(below, y - (top + tm.tmHeight - 1));
                                }
                            }
                            const double share = ink ? static_cast<double>(hidden) / ink : 0;
                            if (ink > 0 && share <= kMostHidden && above <= 0 && below <= 0)
                                continue;
                            char line[200];
                            std::snprintf(line, sizeof line,
                                          "%s, %s %d px%s, U+%04X: %d pixels, %.0f%% hidden, %d px "
                                          "above, %d px below the cell",
                                          letter.word.c_str(), Utf8FromUtf16(face).c_str(), px,
                                          bold ? " bold" : "", static_cast<unsigned>(point.unit),
                                          ink, share * 100, std::max(above, 0), std::max(below, 0));
                            faults.push_back(line);
                        }
                    }
                    SelectObject(dc_, old);
                    DeleteObject(font);
                }
            }
        }
        EXPECT_GT(drawn, 0);
        std::string listed;
        for (std::size_t i = 0; i < faults.size() && i < 60; ++i) listed += faults[i] + "\n";
        EXPECT_TRUE(faults.empty()) << faults.size() << " of " << drawn
                                    << " points hidden or outside their cell, the first:\n"
                                    << listed;
    }

    static constexpr int kWidth = 240;
    static constexpr int kHeight = 200;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
};

TEST_F(PointFidelityTest, NoPointHiddenOrOutsideItsCell) {
    std::vector<std::u16string> faces;
    EnumFontsW(dc_, nullptr, AddHebrewFace, reinterpret_cast<LPARAM>(&faces));
    Check(faces, {16, 24, 44}, {false, true});
}

// The 8-bit base 128 through the faces derived for it: the same placement, by byte.
TEST_F(PointFidelityTest, NoPointHiddenInTheEightBitBase) {
    gApp.Font.CodeBase = kCodeBaseBytePairs;
    std::vector<std::u16string> faces;
    EnumFontsW(dc_, nullptr, AddByteFace, reinterpret_cast<LPARAM>(&faces));
    Check(faces, {24}, {false});
}

}  // namespace
