// Speed of Search Again over the stored articles on DejaVu Sans at 240 x 320: a pattern found
// nowhere (all eighteen articles decoded and searched, then "Not Found!", answered at once), a
// word found only in the shown article's final pass (seventeen others decoded first, then the
// match shown with its banner), and a pattern of many "*". The matcher alone over the decoded
// articles is measured beside them, without decoding or the message box.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "content/article_store.h"
#include "platform/api.h"
#include "platform/screen_backend.h"
#include "reader/article_view.h"
#include "reader/layout.h"
#include "search/matcher.h"
#include "search/search_again.h"
#include "state/app_state.h"

namespace {

class AnsweringScreen : public ScreenBackend {
  public:
    void Present(const Surface&, const RECT&) override {}
    void WaitForInput(int, const int*, int) override {
        InjectKey(VK_RETURN, true);
        InjectKey(VK_RETURN, false);
    }
    void Announce(const char*) override {}
};

void SetPattern(const std::vector<std::uint8_t>& pattern) {
    std::memset(gApp.SearchString, 0, sizeof gApp.SearchString);
    std::memcpy(gApp.SearchString, pattern.data(), std::min<std::size_t>(pattern.size(), 33));
}

int ArticlesHolding(const std::vector<std::uint8_t>& pattern, int* only) {
    SetPattern(pattern);
    int count = 0;
    for (int n = 1; n <= kArticleCount; ++n) {
        std::uint8_t* doc = LoadArticle(n, nullptr);
        int length = 0;
        if (doc && FindInDocument(doc, 0, &length) != 0) {
            ++count;
            *only = n;
        }
        std::free(doc);
    }
    return count;
}

// A run of five letters (stored order, points left out) that only one article holds, and that
// article's number; empty when there is none.
std::vector<std::uint8_t> UniqueWord(int* article) {
    for (int n = kArticleCount; n >= 1; --n) {
        std::uint8_t* doc = LoadArticle(n, nullptr);
        if (!doc) continue;
        std::vector<std::uint8_t> run;
        for (int p = 0; doc[p] != 0 || doc[p + 1] != 0; ++p) {
            const int f = FoldCode(doc[p]);
            if (f == 0) continue;
            if (f < 0xE0 || f > 0xFA) {
                run.clear();
                continue;
            }
            run.push_back(doc[p]);
            if (run.size() < 5) continue;
            const std::vector<std::uint8_t> word(run.end() - 5, run.end());
            int only = 0;
            if (ArticlesHolding(word, &only) == 1) {
                std::free(doc);
                *article = only;
                return word;
            }
        }
        std::free(doc);
    }
    return {};
}

struct Bench {
    AnsweringScreen screen;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    ArticleView* view = nullptr;

    bool Open(int lesson) {
        SetScreenBackend(&screen);
        gApp = AppState{};
        gApp.Flags = DefaultFlags;
        const char16_t face[] = u"DejaVu Sans";
        std::memcpy(gApp.Font.FaceName, face, sizeof(face));
        gApp.Font.Size = 16;
        gApp.Font.CodeBase = 1488;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(240, 320, 1, 32, nullptr);
        oldBitmap = SelectObject(dc, bitmap);
        RECT rect{0, 0, 240, 320};
        view = CreateArticleView(dc, &rect, &gApp.Font, 100);
        gApp.Lesson = static_cast<std::uint16_t>(lesson);
        std::uint8_t* doc = LoadArticle(lesson, nullptr);
        if (!view || !doc || LayoutArticle(view, doc, true) != 0) return false;
        gApp.View = view;
        return true;
    }

    ~Bench() {
        gApp.View = nullptr;
        DestroyArticleView(view, true);
        if (dc) {
            SelectObject(dc, oldBitmap);
            DeleteObject(bitmap);
            DeleteDC(dc);
        }
        SetScreenBackend(nullptr);
    }
};

const std::vector<std::uint8_t> kNowhere = {'{', '{', '{', '{', '{'};

// 17 letters with 16 "*" between them: every level of recursion is used.
std::vector<std::uint8_t> ManyRuns() {
    std::vector<std::uint8_t> p;
    for (int i = 0; i < 17; ++i) {
        if (i) p.push_back('*');
        p.push_back(i % 2 ? 'a' : 'm');
    }
    return p;
}

void BM_SearchAgainFindsNothing(benchmark::State& state) {
    Bench b;
    if (!b.Open(1)) {
        state.SkipWithError("no article resources linked");
        return;
    }
    SetPattern(kNowhere);
    for (auto _ : state) benchmark::DoNotOptimize(SearchAgain(nullptr));
}
BENCHMARK(BM_SearchAgainFindsNothing)->Unit(benchmark::kMicrosecond);

void BM_SearchAgainFindsInTheLastArticleSearched(benchmark::State& state) {
    int article = 0;
    const std::vector<std::uint8_t> word = UniqueWord(&article);
    Bench b;
    if (word.empty() || !b.Open(article)) {
        state.SkipWithError("no article resources linked, or no word found in one only");
        return;
    }
    SetPattern(word);
    // After the first search the match is shown: each later one searches the seventeen other
    // articles and finds it again in the final pass over the shown one.
    SearchAgain(nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(SearchAgain(nullptr));
    state.counters["article"] = article;
}
BENCHMARK(BM_SearchAgainFindsInTheLastArticleSearched)->Unit(benchmark::kMicrosecond);

void BM_SearchAgainManyRuns(benchmark::State& state) {
    Bench b;
    if (!b.Open(1)) {
        state.SkipWithError("no article resources linked");
        return;
    }
    SetPattern(ManyRuns());
    for (auto _ : state) benchmark::DoNotOptimize(SearchAgain(nullptr));
}
BENCHMARK(BM_SearchAgainManyRuns)->Unit(benchmark::kMicrosecond);

// The matcher alone: FindInDocument over the eighteen decoded articles.
void BM_FindInAllArticles(benchmark::State& state) {
    std::vector<std::uint8_t*> docs;
    for (int n = 1; n <= kArticleCount; ++n) {
        if (std::uint8_t* d = LoadArticle(n, nullptr)) docs.push_back(d);
    }
    if (docs.empty()) {
        state.SkipWithError("no article resources linked");
        return;
    }
    SetPattern(state.range(0) == 0 ? kNowhere : ManyRuns());
    for (auto _ : state) {
        int length = 0;
        for (std::uint8_t* d : docs) benchmark::DoNotOptimize(FindInDocument(d, 0, &length));
    }
    for (std::uint8_t* d : docs) std::free(d);
}
BENCHMARK(BM_FindInAllArticles)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
