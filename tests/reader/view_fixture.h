// Shared set-up of the reader's tests: a memory device context of known size, a view on the
// synthetic face (or DejaVu Sans), and documents built from records.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/api.h"
#include "reader/article_view.h"
#include "state/app_state.h"

namespace reader_test {

// One record: attributes, indent byte and text in ReaderCode (letters are 'a'..'{').
struct Rec {
    std::uint8_t attributes;
    std::uint8_t indent;
    std::string text;
};

// A document as the loader gives it: the records, three zero bytes, spare zeros; malloc'ed so a
// view can own and free it.
inline std::uint8_t* MakeDocument(const std::vector<Rec>& records) {
    std::vector<std::uint8_t> bytes;
    for (const Rec& r : records) {
        bytes.push_back(r.attributes);
        bytes.push_back(r.indent);
        bytes.insert(bytes.end(), r.text.begin(), r.text.end());
        bytes.push_back(0);
    }
    bytes.insert(bytes.end(), 8, 0);
    auto* doc = static_cast<std::uint8_t*>(std::malloc(bytes.size()));
    std::memcpy(doc, bytes.data(), bytes.size());
    return doc;
}

inline void SetFace(FontSettings* settings, const char16_t* face) {
    std::memset(settings->FaceName, 0, sizeof(settings->FaceName));
    for (int i = 0; face[i] && i < 31; ++i) settings->FaceName[i] = face[i];
}

class ViewTest : public ::testing::Test {
  protected:
    static constexpr int kSurfaceWidth = 400;
    static constexpr int kSurfaceHeight = 300;

    void SetUp() override {
        gApp = AppState{};
        gApp.Flags = DefaultFlags;
        gApp.Font.CodeBase = 1488;
        dc_ = CreateCompatibleDC(nullptr);
        ASSERT_NE(dc_, nullptr);
        bitmap_ = CreateBitmap(kSurfaceWidth, kSurfaceHeight, 1, 32, nullptr);
        ASSERT_NE(bitmap_, nullptr);
        oldBitmap_ = SelectObject(dc_, bitmap_);
        Clear();
    }

    void TearDown() override {
        for (ArticleView* v : views_) DestroyArticleView(v, 1);
        gApp.View = nullptr;
        SelectObject(dc_, oldBitmap_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }

    void Clear(COLORREF colour = 0x00FFFFFF) {
        HBRUSH brush = CreateSolidBrush(colour);
        RECT all{0, 0, kSurfaceWidth, kSurfaceHeight};
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }

    // A view on the memory context; size is the chosen font size (the synthetic face's em for
    // plain keys). gApp.Font follows the view's settings, as in the program.
    ArticleView* MakeView(RECT rect, int size, int codeBase = 1488,
                          const char16_t* face = kSyntheticFaceName, int capacity = 100) {
        FontSettings settings{};
        SetFace(&settings, face);
        settings.Size = size;
        settings.CodeBase = codeBase;
        gApp.Font = settings;
        ArticleView* view = CreateArticleView(dc_, &rect, &settings, capacity);
        views_.push_back(view);
        return view;
    }

    bool Inked(int x, int y) { return GetPixel(dc_, x, y) != 0x00FFFFFF; }

    // Row y from x0 to x1 (exclusive) as '#' for ink and '.' for white: readable expectations.
    std::string Row(int y, int x0, int x1) {
        std::string s;
        for (int x = x0; x < x1; ++x) s += Inked(x, y) ? '#' : '.';
        return s;
    }

    // Columns [first, last] of ink in row y within [x0, x1), or {-1, -1}.
    std::pair<int, int> InkSpan(int y, int x0, int x1) {
        int first = -1;
        int last = -1;
        for (int x = x0; x < x1; ++x) {
            if (Inked(x, y)) {
                if (first < 0) first = x;
                last = x;
            }
        }
        return {first, last};
    }

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    std::vector<ArticleView*> views_;
};

}  // namespace reader_test
