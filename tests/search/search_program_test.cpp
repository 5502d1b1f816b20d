// Search Again through the whole program (build/pelmora-script, the stored articles, a private
// config folder): Enter and command 117 with a stored pattern, the occurrences in reading order
// across the articles, "Not Found!" over the main window, and Enter with no pattern.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/article_store.h"
#include "search/matcher.h"
#include "tests/support/script_driver.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ScriptRun;
using testsupport::State;

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    char two[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(two, sizeof two, i ? ",%02x" : "%02x", bytes[i]);
        out += two;
    }
    return out;
}

std::string HexUpper(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    char two[3];
    for (std::uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02X", b);
        out += two;
    }
    return out;
}

// The folded letters of each record of article n, points dropped: the model a plain pattern
// (no wildcards) is found in.
std::vector<std::string> FoldedRecords(int n) {
    std::vector<std::string> records;
    std::uint8_t* doc = LoadArticle(n, nullptr);
    if (!doc) return records;
    int pos = 0;
    while (doc[pos] != 0) {
        std::string folded;
        int p = pos + 2;
        for (; doc[p] != 0; ++p) {
            if (FoldCode(doc[p]) != 0) folded += static_cast<char>(FoldCode(doc[p]) & 0xFF);
        }
        records.push_back(folded);
        pos = p + 1;
    }
    std::free(doc);
    return records;
}

int Occurrences(int n, const std::string& foldedPattern) {
    int count = 0;
    for (const std::string& r : FoldedRecords(n)) {
        for (std::size_t at = r.find(foldedPattern); at != std::string::npos;
             at = r.find(foldedPattern, at + 1)) {
            ++count;
        }
    }
    return count;
}

class SearchProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::MakePrivateFolder("pelmora-search");
        ASSERT_FALSE(dir_.empty());
        fs::create_directories(dir_ / "config" / "pelmora");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    void Store(const std::vector<std::uint8_t>& pattern, int lesson) {
        char lessonLine[40];
        std::snprintf(lessonLine, sizeof lessonLine, "\"Lesson\"=dword:%08x\n", lesson);
        std::string text =
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)]\n"
            "\"FontName\"=\"DejaVu Sans\"\n"
            "\"FontSize\"=dword:00000010\n"
            "\"FontAsciiBase\"=dword:000005d0\n" +
            std::string(lessonLine);
        if (!pattern.empty()) text += "\"SearchString\"=hex:" + Hex(pattern) + ",00\n";
        std::ofstream(dir_ / "config" / "pelmora" / "registry.reg", std::ios::binary) << text;
    }

    fs::path dir_;
};

// The first four letters of the first word of four or more letters in article 7's fifth
// record, reading order, points left out, as stored codes.
std::vector<std::uint8_t> WordOfArticleSeven(std::string* folded) {
    std::vector<std::uint8_t> word;
    std::uint8_t* doc = LoadArticle(7, nullptr);
    if (!doc) return word;
    auto textLength = [doc](int at) {
        return static_cast<int>(std::strlen(reinterpret_cast<const char*>(doc + at + 2)));
    };
    int pos = 0;
    for (int record = 0; record < 4; ++record) pos += 2 + textLength(pos) + 1;
    const int end = pos + 2 + textLength(pos);
    std::vector<std::uint8_t> run;  // letters of the current word, reading order
    for (int p = end - 1; p >= pos + 1 && word.empty(); --p) {
        const int f = p >= pos + 2 ? FoldCode(doc[p]) : -1;
        if (f == 0) continue;
        if (f >= 0xE0 && f <= 0xFA) {
            run.push_back(doc[p]);
            continue;
        }
        if (run.size() >= 4) word.assign(run.begin(), run.begin() + 4);
        run.clear();
    }
    std::free(doc);
    std::reverse(word.begin(), word.end());  // stored order
    folded->clear();
    for (std::uint8_t c : word) folded->push_back(static_cast<char>(FoldCode(c) & 0xFF));
    return word;
}

TEST_F(SearchProgramTest, EnterAndSearchAgainWalkTheOccurrences) {
    std::string folded;
    const std::vector<std::uint8_t> word = WordOfArticleSeven(&folded);
    ASSERT_EQ(word.size(), 4u);
    // The first article from 1 on that holds it, and how often it occurs in all.
    int first = 0;
    int total = 0;
    for (int n = 1; n <= kArticleCount; ++n) {
        const int k = Occurrences(n, folded);
        if (k > 0 && first == 0) first = n;
        total += k;
    }
    ASSERT_GE(first, 1);
    ASSERT_LE(first, 7);
    Store(word, 1);
    std::string script = "state\nkey RETURN\nstate\n";
    for (int i = 0; i < total; ++i) script += "command 117\nstate\n";
    const ScriptRun run = testsupport::RunPelmoraScript(dir_, script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), static_cast<std::size_t>(total + 2)) << run.out;
    EXPECT_EQ(run.states[0].at("SearchString"), HexUpper(word));
    EXPECT_EQ(run.states[0].at("MatchEnd"), "0");
    EXPECT_EQ(run.states[1].at("Lesson"), std::to_string(first));
    EXPECT_NE(run.states[1].at("MatchEnd"), "0");
    // Every search shows another occurrence until all have been shown; then the first again.
    std::vector<std::string> seen;
    for (int i = 1; i <= total; ++i) {
        const State& s = run.states[i];
        const std::string where = s.at("Lesson") + ":" + s.at("MatchStart") + "-" + s.at("MatchEnd");
        EXPECT_EQ(std::find(seen.begin(), seen.end(), where), seen.end()) << where;
        seen.push_back(where);
        EXPECT_LT(std::stoi(s.at("MatchStart")), std::stoi(s.at("MatchEnd")));
    }
    const State& again = run.states[total + 1];
    EXPECT_EQ(again.at("Lesson") + ":" + again.at("MatchStart") + "-" + again.at("MatchEnd"),
              seen.front());
    EXPECT_EQ(run.out.find("messagebox"), std::string::npos) << run.out;
}

TEST_F(SearchProgramTest, NotFoundOverTheMainWindowChangesNothing) {
    Store({'{', '{', '{', '{', '{', '{', '{'}, 4);
    const ScriptRun run =
        testsupport::RunPelmoraScript(dir_, "key NEXT\nstate\nkey RETURN\nstate\ncommand 117\nstate\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 3u) << run.out;
    for (const char* name : {"Lesson", "TopRow", "MatchStart", "MatchEnd"}) {
        EXPECT_EQ(run.states[1].at(name), run.states[0].at(name)) << name;
        EXPECT_EQ(run.states[2].at(name), run.states[0].at(name)) << name;
    }
    std::size_t boxes = 0;
    for (std::size_t at = run.out.find("messagebox \"Pelmora (Vowels)\" \"Not Found!\"");
         at != std::string::npos; at = run.out.find("messagebox", at + 1)) {
        ++boxes;
    }
    EXPECT_EQ(boxes, 2u) << run.out;
}

TEST_F(SearchProgramTest, EnterWithNoPatternDoesNothing) {
    Store({}, 2);
    const ScriptRun run = testsupport::RunPelmoraScript(dir_, "state\nkey RETURN\nstate\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 2u) << run.out;
    EXPECT_EQ(run.states[1], run.states[0]);
    EXPECT_EQ(run.out.find("messagebox"), std::string::npos) << run.out;
}

}  // namespace
