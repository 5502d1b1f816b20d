// The pointed letters of the program's articles, for the point check and the offset measure:
// every letter with its points (or a code that holds point and letter) of the right-to-left
// records, once each, with a word that has it and how often it occurs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "content/article_document.h"
#include "glyphs/code_base.h"
#include "glyphs/reader_code.h"
#include "platform/unicode.h"

namespace pointed_letters {

inline bool IsPointCode(int c) {
    return c >= RcHiriq && c <= RcHolam;
}
inline bool CarriesPoint(int c) {
    return (c >= RcQamatsFinalKaf && c <= RcShevaFinalKafDagesh) || c == 89 || c == 90;
}

// A letter with its points in stored order (points first), and a word of the articles that
// has it.
struct PointedLetter {
    std::string codes;
    std::string word;
    int occurrences = 0;  // in all the articles
};

// The word around codes[at] in reading order, as UTF-8.
inline std::string WordAt(const std::uint8_t* text, int length, int at) {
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
inline std::vector<PointedLetter> PointedLettersOfArticles() {
    std::map<std::string, PointedLetter> found;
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
                PointedLetter& letter = found[key];
                if (letter.occurrences++ == 0) {
                    letter.codes = key;
                    letter.word = WordAt(text, r.TextLength, end);
                }
                i = end;
            }
        }
        std::free(doc);
    }
    std::vector<PointedLetter> letters;
    for (const auto& [codes, letter] : found) letters.push_back(letter);
    return letters;
}

}  // namespace pointed_letters
