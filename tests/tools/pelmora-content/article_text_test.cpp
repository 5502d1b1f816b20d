// The text of the articles: the spellings an editor rejected (misspelt forms, and the forms not
// chosen where two are valid) stay out of every article, so a later edit cannot bring them back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/pelmora-content/article_source.h"
#include "tools/pelmora-content/hebrew_text.h"

namespace {

struct Spelling {
    const char* rejected;
    const char* chosen;
    const char* why;
};

// Both sides are compared after the tool's normalisation (canonical mark order, maqaf as '-'),
// and a match must end where a letter's marks end.
const Spelling kSpellings[] = {
    // Pointing errors.
    {"מִמִּילְיַארְדֵי", "מִמִּילְיַארְדֵּי", "dagesh qal in dalet after a closed syllable"},
    {"הַשַּׂקְנַאִים", "הַשַּׂקְנָאִים", "nouns in -ai take qamats in the plural"},
    {"שַׂקְנַאִים", "שַׂקְנָאִים", "nouns in -ai take qamats in the plural"},
    {"כָּף סוֹפִית", "כַּף סוֹפִית", "the letter's name has patah"},
    {"אוֹר מַכָּר", "אוֹר מֻכָּר", "familiar is mukar; makar is an acquaintance"},
    {"הַסָּבְתּוֹת", "הַסָּבְתוֹת", "qamats and a vocal sheva: no dagesh in tav"},
    {"עֲשָׂרוֹת אֲלָפִים", "עַשְׂרוֹת אֲלָפִים", "construct form before a noun"},
    {"עֲשָׂרוֹת מֶטְרִים", "עַשְׂרוֹת מֶטְרִים", "construct form before a noun"},
    {"עֲשָׂרוֹת תָּאִים", "עַשְׂרוֹת תָּאִים", "construct form before a noun"},
    {"וּכְהִים", "וְכֵהִים", "the plural of kehe keeps its tsere, so the conjunction is ve"},
    {"כַּעֲשֶׂר דַּקּוֹת", "כְּעֶשֶׂר דַּקּוֹת", "ten with a feminine noun is eser"},
    {"וְעַיִטִים", "וְעֵיטִים", "the plural of ayit is eitim, as zayit, zeitim"},
    {"וְזַעֲתַר", "וְזַעְתָּר", "a closed first syllable and a dagesh in the tav"},
    // Doubtful places, decided.
    {"מֵאוֹת שָׁנִים", "מְאוֹת שָׁנִים", "construct form before a noun"},
    {"מֵאוֹת חוּטִים", "מְאוֹת חוּטִים", "construct form before a noun"},
    {"בְּמֵאוֹת", "בִּמְאוֹת", "construct form before a noun"},
    {"גֶּרָנְיוּם", "גֶּרַנְיוּם", "patah in the closed syllable"},
    {"כּוֹכָבִים וָטַל", "כּוֹכָבִים וְטַל", "qamats in vav only in fixed pairs"},
    {"זָרַח נָמוּךְ", "זָהַר נָמוּךְ", "Venus low in the west at nightfall shines, it does not rise"},
    {"שֶׁלֹּא אֶשְׁכַּח", "שֶׁלֹּא יִשְׁכְּחוּ", "the sign is for others to remember her by"},
    {"וְכֻלָּן אֲחָיוֹת", "וְרֻבָּן אֲחָיוֹת", "the drones of the next sentence are brothers"},
    {"בְּחֹרֶף 1979", "בְּחֹרֶף 1999", "he has kept the light for thirty years"},
    {"שֶׁאָסַפְנוּ לִפְנֵי שָׁנָה", "שֶׁאָסַפְנוּ בְּתִשְׁרֵי", "the acorns were gathered that Tishrei"},
    {"לְיַד הַזֵּיתִים עוֹמְדוֹת", "לְיַד הַגְּבִינוֹת עוֹמְדוֹת", "barrels of olives beside the olives"},
    {"הֵבֵאתִי צֶדֶף", "הִצְמַדְתִּי צֶדֶף", "a shell is held to the ear, not brought"},
    {"פִּי שְׁלֹשָׁה יוֹתֵר", "אָרֹךְ פִּי שְׁלֹשָׁה", "times already multiplies"},
    {"לֵךְ וְתַגִּיד", "לֵךְ וֶאֱמֹר", "an imperative, not a future, after go"},
    // One form for each word.
    {"הַיְּמָנִית", "הַיְמָנִית", "no dagesh in yod with sheva after the article"},
    {"מִלְמַעְלָה", "מִלְּמַעְלָה", "the nun of min doubles the lamed, as in milematah"},
    {"שְׁלוֹשָׁה", "שְׁלֹשָׁה", "three with holam haser"},
    {"שֶׁשְּׁלוֹשָׁה", "שֶׁשְּׁלֹשָׁה", "three with holam haser"},
    {"שָׁלוֹשׁ", "שָׁלֹשׁ", "three with holam haser"},
    {"שְׁלוֹשׁ", "שְׁלֹשׁ", "three with holam haser"},
    {"שְׁלוֹשִׁים", "שְׁלֹשִׁים", "thirty with holam haser"},
    {"גָּבֹהַּ", "גָּבוֹהַּ", "high with holam male, like its other forms"},
    {"גְּבֹהָה", "גְּבוֹהָה", "high with holam male, like its other forms"},
    {"גְּבֹהִים", "גְּבוֹהִים", "high with holam male, like its other forms"},
    {"כָּל־הַ", "כָּל הַ", "no maqaf after kol before a noun"},
    {"כּוֹכַב־", "כּוֹכַב ", "no maqaf in the construct, as in kokhav hatsafon"},
    {"עֵין הָעֵז", "עֵין־הָעֵז", "place names take the maqaf, as ein-mashehu"},
    {"רְסִיסֵי לָיְלָה.\"", "רְסִיסֵי לָיְלָה\".", "a quoted verse ends outside its marks"},
    {"נִמְכָּר בְּאַרְבָּעִים", "נִמְכָּר בְּ־40", "the prices of one exchange in digits"},
};

bool IsMark(char32_t c) {
    return c >= 0x0591 && c <= 0x05C7 && c != 0x05BE && c != 0x05C0;
}

std::u32string Normalized(const std::string& utf8) {
    SourceText t;
    std::string error;
    EXPECT_TRUE(DecodeUtf8Line(utf8, 1, &t, &error)) << error;
    std::u32string s;
    for (const SourceChar& c : t) s.push_back(c.Code);
    return NormalizeSource(s);
}

// One article file normalised, lines joined by a space, with the line each character is on.
struct ArticleText {
    std::string path;
    std::u32string text;
    std::vector<int> lines;
};

ArticleText ReadArticle(const std::string& path) {
    ArticleText a{path, {}, {}};
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line[0] == '#') continue;
        const std::u32string s = Normalized(line) + U" ";
        a.text += s;
        a.lines.insert(a.lines.end(), s.size(), n);
    }
    return a;
}

// The positions where needle stands in a.text, ending at the end of a letter's marks.
std::vector<std::size_t> Find(const ArticleText& a, const std::u32string& needle) {
    std::vector<std::size_t> at;
    for (std::size_t p = a.text.find(needle); p != std::u32string::npos;
         p = a.text.find(needle, p + 1)) {
        const std::size_t end = p + needle.size();
        if (end == a.text.size() || !IsMark(a.text[end])) at.push_back(p);
    }
    return at;
}

std::vector<ArticleText> ReadArticles() {
    std::vector<std::string> paths;
    std::string error;
    EXPECT_TRUE(ReadIndexSource(std::string(PELMORA_SOURCE_DIR) + "/resources/articles/index.txt",
                                &paths, &error))
        << error;
    std::vector<ArticleText> articles;
    for (const std::string& p : paths) articles.push_back(ReadArticle(p));
    return articles;
}

TEST(ArticleTextTest, RejectedSpellingsAppearInNoArticle) {
    const std::vector<ArticleText> articles = ReadArticles();
    ASSERT_EQ(articles.size(), 18u);
    for (const Spelling& s : kSpellings) {
        const std::u32string rejected = Normalized(s.rejected);
        const std::u32string chosen = Normalized(s.chosen);
        ASSERT_NE(rejected, chosen) << s.rejected;
        int chosenCount = 0;
        for (const ArticleText& a : articles) {
            for (std::size_t p : Find(a, rejected)) {
                ADD_FAILURE() << a.path << ":" << a.lines[p] << ": \"" << s.rejected
                              << "\" was rejected for \"" << s.chosen << "\": " << s.why;
            }
            chosenCount += static_cast<int>(Find(a, chosen).size());
        }
        // The table stays a record of this text's decisions, not of words it never had.
        EXPECT_GT(chosenCount, 0) << "\"" << s.chosen << "\" is in no article; is the entry for \""
                                  << s.rejected << "\" still needed?";
    }
}

// The last words of every verse the articles quote: each verse is followed by its closing mark
// and then its full stop, never the full stop inside the marks.
const char* const kVerseEnds[] = {
    "טָרָף בְּפִיהָ",    "רְסִיסֵי לָיְלָה",   "לְעוֹלָם וָעֶד", "אֶת־קֹלוֹ וַיֵּבְךְּ",
    "יָדְעָה מוֹעֲדֶיהָ", "וְתִפְרַח כַּחֲבַצָּלֶת", "מָרַּת נַפְשׁוֹ",  "תְּהִי לְשָׁרֶּךָ",
};

TEST(ArticleTextTest, AVersesFullStopStandsOutsideItsClosingMark) {
    const std::vector<ArticleText> articles = ReadArticles();
    for (const char* end : kVerseEnds) {
        const std::u32string verse = Normalized(end);
        int seen = 0;
        for (const ArticleText& a : articles) {
            for (std::size_t p : Find(a, verse)) {
                ++seen;
                const std::u32string after = a.text.substr(p + verse.size(), 2);
                const bool outside = after == U"\"." || after == U"'.";
                EXPECT_TRUE(outside) << a.path << ":" << a.lines[p] << ": the verse ending \""
                                     << end << "\" is followed by \"" << EncodeUtf8(after)
                                     << "\", not its closing mark and then its full stop";
            }
        }
        EXPECT_GT(seen, 0) << "no article quotes a verse ending \"" << end << "\"";
    }
}

// The matching itself: a form with a prefix is still found, a form that only begins the same
// way (more marks on the last letter) is not, and mark order does not matter.
TEST(ArticleTextTest, MatchingFollowsLettersAndMarks) {
    ArticleText a{"x", Normalized("וּמִלְמַעְלָה וְשָׁלוֹשׁ מִמִּילְיַארְדֵּי"), {}};
    EXPECT_EQ(Find(a, Normalized("מִלְמַעְלָה")).size(), 1u);
    EXPECT_EQ(Find(a, Normalized("שָׁלוֹשׁ")).size(), 1u);
    EXPECT_EQ(Find(a, Normalized("מִמִּילְיַארְדֵ")).size(), 0u);  // its dalet has a dagesh
    EXPECT_EQ(Find(a, Normalized("מִמִּילְיַארְדֵי")).size(), 0u);
    // Shin dot before qamats, as a source may write it.
    EXPECT_EQ(
        Find(a, Normalized("\xD7\xA9\xD7\x81\xD6\xB8\xD7\x9C\xD7\x95\xD6\xB9\xD7\xA9\xD7\x81"))
            .size(),
        1u);
}

}  // namespace
