// Every letter with its points as the articles have them, drawn by the reader's own glyph
// placement in every installed face with the Hebrew letters, at 16, 24 and 44 pixels, plain and
// bold: no point may lie more than a tenth on its letter's strokes, nor leave the line's cell.
// Letter and points are painted apart, so the ink they share is known exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "content/article_document.h"
#include "glyphs/code_base.h"
#include "glyphs/draw.h"
#include "glyphs/reader_code.h"
#include "glyphs/width_table.h"
#include "platform/api.h"
#include "platform/gdi/internal/device_context.h"
#include "platform/unicode.h"

namespace {

constexpr double kMostHidden = 0.10;

bool IsPointCode(int c) {
    return c >= RcHiriq && c <= RcHolam;
}
bool CarriesPoint(int c) {
    return (c >= RcQamatsFinalKaf && c <= RcShevaFinalKafDagesh) || c == 89 || c == 90;
}

// A letter with its points in stored order (points first), and a word of the articles that
// has it.
struct PointedLetter {
    std::string codes;
    std::string word;
};

// The word around codes[at] in reading order, as UTF-8.
std::string WordAt(const std::uint8_t* text, int length, int at) {
    int first = at;
    int last = at;
    while (first > 0 && text[first - 1] != ' ') --first;
    while (last < length && text[last] != ' ') ++last;
    std::u16string units;
    for (int i = first; i < last; ++i) {
        WCHAR u[2];
        const int n = CodeUnits(text[i], kCodeBaseUnicode, u);
        units.append(u, u + n);
    }
    std::reverse(units.begin(), units.end());  // stored order runs against the reading order
    return Utf8FromUtf16(units);
}

// Every distinct pointed letter of the eighteen articles' right-to-left records.
std::vector<PointedLetter> PointedLettersOfArticles() {
    std::map<std::string, std::string> found;
    for (int n = 1; n <= kArticleCount; ++n) {
        unsigned char* doc = LoadArticle(n, nullptr);
        if (!doc) continue;
        ParagraphRecord r{};
        for (int at = 0; ReadParagraphRecord(doc, at, &r); at = NextRecordOffset(&r)) {
            if (IsRuleAttributes(r.Attributes) || !(r.Attributes & RightToLeftBit)) continue;
            const std::uint8_t* text = doc + r.TextOffset;
            for (int i = 0; i < r.TextLength; ++i) {
                int end = i;
                while (end < r.TextLength && IsPointCode(text[end])) ++end;
                if (end == r.TextLength) break;
                if (end == i && !CarriesPoint(text[i])) continue;
                if (end > i && (text[end] < 'a' || text[end] > '{') &&
                    !(text[end] >= 65 && text[end] <= 88) && text[end] != 20 &&
                    !CarriesPoint(text[end])) {
                    i = end;
                    continue;  // points over a space or a mark: not a letter's
                }
                const std::string key(reinterpret_cast<const char*>(text + i), end - i + 1);
                if (!found.count(key)) found[key] = WordAt(text, r.TextLength, end);
                i = end;
            }
        }
        std::free(doc);
    }
    std::vector<PointedLetter> letters;
    for (const auto& [codes, word] : found) letters.push_back({codes, word});
    return letters;
}

int AddHebrewFace(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD, LPARAM data) {
    if (tm->tmCharSet == HEBREW_CHARSET) {
        reinterpret_cast<std::vector<std::u16string>*>(data)->push_back(lf->lfFaceName);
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

    // The pieces painted alone on white, as a map of ink (at least half dark).
    void Paint(const std::vector<GlyphPiece>& pieces, std::vector<std::uint8_t>* ink) {
        Surface* s = dc_->surface;
        std::fill(s->pixels.begin(), s->pixels.end(), 0x00FFFFFFu);
        for (const GlyphPiece& p : pieces) PaintGlyphPiece(dc_, p);
        ink->resize(s->pixels.size());
        for (std::size_t i = 0; i < s->pixels.size(); ++i) {
            (*ink)[i] = (s->pixels[i] & 0xFF) < 128;
        }
    }

    static constexpr int kWidth = 240;
    static constexpr int kHeight = 200;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
};

TEST_F(PointFidelityTest, NoPointHiddenOrOutsideItsCell) {
    const std::vector<PointedLetter> letters = PointedLettersOfArticles();
    ASSERT_GT(letters.size(), 100u);
    std::vector<std::u16string> faces;
    EnumFontsW(dc_, nullptr, AddHebrewFace, reinterpret_cast<LPARAM>(&faces));
    ASSERT_FALSE(faces.empty());

    std::vector<std::string> faults;
    std::vector<std::uint8_t> letterInk, pointInk;
    int drawn = 0;
    for (const std::u16string& face : faces) {
        for (const int px : {16, 24, 44}) {
            for (const bool bold : {false, true}) {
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
                    Paint(pieces.letters, &letterInk);
                    for (const GlyphPiece& point : pieces.points) {
                        ++drawn;
                        Paint({point}, &pointInk);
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
                        if (share <= kMostHidden && above <= 0 && below <= 0) continue;
                        char line[200];
                        std::snprintf(line, sizeof line,
                                      "%s, %s %d px%s, U+%04X: %.0f%% hidden, %d px above, %d px "
                                      "below the cell",
                                      letter.word.c_str(), Utf8FromUtf16(face).c_str(), px,
                                      bold ? " bold" : "", static_cast<unsigned>(point.unit),
                                      share * 100, std::max(above, 0), std::max(below, 0));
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

}  // namespace
