// Shared set-up of the outline's tests: a memory context of known size, a view on the synthetic
// face (em 16: rows 16 high, letters 10 wide), index documents built from records, and the
// program's marker bitmaps in AppState.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "content/index_document.h"
#include "index/index_view.h"
#include "index/layout.h"
#include "platform/api.h"
#include "resources/ids.h"
#include "state/app_state.h"

namespace index_test {

// One record; text in ReaderCode, stored order (letters are 'a'..'{').
struct Rec {
    std::uint16_t id;
    std::uint8_t style;
    std::uint8_t level;
    std::string text;
};

// Record bytes, then the five zero bytes every writer ends with and the loader's spare zeros.
inline std::vector<std::uint8_t> DocumentBytes(const std::vector<Rec>& records) {
    std::vector<std::uint8_t> bytes;
    for (const Rec& r : records) {
        bytes.push_back(static_cast<std::uint8_t>(r.id & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(r.id >> 8));
        bytes.push_back(r.style);
        bytes.push_back(r.level);
        bytes.insert(bytes.end(), r.text.begin(), r.text.end());
        bytes.push_back(0);
    }
    bytes.insert(bytes.end(), 5 + 8, 0);
    return bytes;
}

// The same, malloc'ed so that a view can own and free it.
inline std::uint8_t* MakeDocument(const std::vector<Rec>& records) {
    const std::vector<std::uint8_t> bytes = DocumentBytes(records);
    auto* doc = static_cast<std::uint8_t*>(std::malloc(bytes.size()));
    std::memcpy(doc, bytes.data(), bytes.size());
    return doc;
}

class IndexTest : public ::testing::Test {
  protected:
    static constexpr int kSurfaceWidth = 400;
    static constexpr int kSurfaceHeight = 400;

    void SetUp() override {
        gApp = AppState{};
        gApp.Flags = DefaultFlags;
        gApp.Font.CodeBase = 1488;
        const WORD ids[3] = {IDB_MARKER_CLOSED, IDB_MARKER_OPEN, IDB_MARKER_PAGE};
        for (int i = 0; i < 3; ++i) {
            gApp.MarkerBitmaps[i] =
                LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ids[i]));
            ASSERT_NE(gApp.MarkerBitmaps[i], nullptr) << "bitmap " << ids[i];
        }
        dc_ = CreateCompatibleDC(nullptr);
        ASSERT_NE(dc_, nullptr);
        bitmap_ = CreateBitmap(kSurfaceWidth, kSurfaceHeight, 1, 32, nullptr);
        ASSERT_NE(bitmap_, nullptr);
        oldBitmap_ = SelectObject(dc_, bitmap_);
        Clear(0x00808080);
    }

    void TearDown() override {
        for (IndexView* v : views_) DestroyIndexView(v, true);
        SelectObject(dc_, oldBitmap_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
        for (HBITMAP& b : gApp.MarkerBitmaps) {
            DeleteObject(b);
            b = nullptr;
        }
    }

    void Clear(COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        RECT all{0, 0, kSurfaceWidth, kSurfaceHeight};
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }

    // A view on the memory context in the synthetic face at size (its em for key 1).
    IndexView* MakeView(RECT rect, int size = 16, int capacity = 100) {
        FontSettings settings{};
        for (int i = 0; kSyntheticFaceName[i]; ++i) settings.FaceName[i] = kSyntheticFaceName[i];
        settings.Size = size;
        settings.CodeBase = 1488;
        gApp.Font = settings;
        IndexView* view = CreateIndexView(dc_, &rect, &settings, capacity);
        views_.push_back(view);
        return view;
    }

    IndexView* LaidOut(RECT rect, const std::vector<Rec>& records, int size = 16) {
        IndexView* view = MakeView(rect, size);
        EXPECT_EQ(LayoutIndex(view, MakeDocument(records)), 0);
        return view;
    }

    // Visible (V) or hidden (-) and open (+) or not, one pair a row: readable expectations.
    static std::string Shown(const IndexView* view) {
        std::string s;
        for (int i = 0; i < view->RowCount; ++i) {
            const std::uint8_t style = view->Rows[i].Style;
            if (i) s += ' ';
            s += (style & VisibleBit) ? 'V' : '-';
            s += (style & OpenBit) ? '+' : ' ';
        }
        return s;
    }

    static int CountShown(const IndexView* view) {
        int n = 0;
        for (int i = 0; i < view->RowCount; ++i) n += (view->Rows[i].Style & VisibleBit) ? 1 : 0;
        return n;
    }

    // The 9 x 9 block at (x, y) as '#' for black and '.' for white, rows separated by '/'.
    std::string Block(int x, int y) {
        std::string s;
        for (int r = 0; r < 9; ++r) {
            if (r) s += '/';
            for (int c = 0; c < 9; ++c) {
                const COLORREF p = GetPixel(dc_, x + c, y + r);
                s += p == 0 ? '#' : p == 0x00FFFFFF ? '.' : '?';
            }
        }
        return s;
    }

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    std::vector<IndexView*> views_;
};

}  // namespace index_test
