// The letter, mark and punctuation tables of the Unicode to ReaderCode conversion.
// A letter's marks are gathered whatever order the source gives them in (NFC and NFD order
// differ), then folded into the one code ReaderCode has for that combination.
#include "tools/pelmora-content/hebrew_text.h"

#include <algorithm>
#include <cstdio>

#include "glyphs/reader_code.h"
#include "glyphs/unicode_punctuation.h"
#include "platform/unicode.h"

namespace {

constexpr char32_t kAlef = 0x05D0;
constexpr char32_t kTav = 0x05EA;
constexpr char32_t kFinalKaf = 0x05DA;
constexpr char32_t kVav = 0x05D5;
constexpr char32_t kLamed = 0x05DC;
constexpr char32_t kResh = 0x05E8;
constexpr char32_t kShin = 0x05E9;
constexpr char32_t kSheva = 0x05B0;
constexpr char32_t kQamats = 0x05B8;
constexpr char32_t kHolam = 0x05B9;
constexpr char32_t kHolamHaser = 0x05BA;
constexpr char32_t kDagesh = 0x05BC;
constexpr char32_t kShinDot = 0x05C1;
constexpr char32_t kSinDot = 0x05C2;
constexpr char32_t kQamatsQatan = 0x05C7;

// The range runs from alef to tav without a gap and takes in the five final letters, so the offset
// from kAlef (0 to 26) can serve as an index into the plain letter codes.
bool IsLetter(char32_t c) {
    return c >= kAlef && c <= kTav;
}

// Vowel points: Unicode, ReaderCode, canonical combining class (the NFD order of marks).
struct Point {
    char32_t Code;
    std::uint8_t Reader;
    int Class;
};
// Holam haser and qamats qatan have no entry, so a mark must go through FoldMark before FindPoint
// can match it. Keep one entry per code point: ConvertCluster compares entries by address to
// notice a repeated point.
constexpr Point kPoints[] = {
    {0x05B0, RcSheva, 10},       {0x05B1, RcHatafSegol, 11}, {0x05B2, RcHatafPatah, 12},
    {0x05B3, RcHatafQamats, 13}, {0x05B4, RcHiriq, 14},      {0x05B5, RcTsere, 15},
    {0x05B6, RcSegol, 16},       {0x05B7, RcPatah, 17},      {0x05B8, RcQamats, 18},
    {0x05B9, RcHolam, 19},       {0x05BB, RcQubuts, 20},
};

const Point* FindPoint(char32_t c) {
    for (const Point& p : kPoints) {
        if (p.Code == c) return &p;
    }
    return nullptr;
}

// The way back from a ReaderCode to its point; null tells ReaderCodeToUnicode that the code is a
// letter or a character instead.
const Point* FindReaderPoint(std::uint8_t r) {
    for (const Point& p : kPoints) {
        if (p.Reader == r) return &p;
    }
    return nullptr;
}

// Two things depend on this value: whether it is non-zero, which makes the character a mark, and
// how it compares with the others, which gives the order of marks.
int CombiningClass(char32_t c) {
    if (const Point* p = FindPoint(c)) return p->Class;
    switch (c) {
        // Not in kPoints, but ToReaderCode asks IsMark before any folding, so this form needs a
        // class here. It shares holam's 19, as qamats qatan shares the 18 of qamats.
        case kHolamHaser:
            return 19;
        case kDagesh:
            return 21;
        case 0x05BD:
            return 22;  // meteg
        case 0x05BF:
            return 23;  // rafe
        case kShinDot:
            return 24;
        case kSinDot:
            return 25;
        case kQamatsQatan:
            return 18;
        default:
            break;
    }
    if (c >= 0x0591 && c <= 0x05AF) return 220;  // cantillation: only needs to be non-zero here
    return 0;
}

// The two extra code points get class 0 above but still belong to the letter before them, so
// ToReaderCode gathers them and ConvertCluster reports them as marks with no ReaderCode.
bool IsMark(char32_t c) {
    return CombiningClass(c) != 0 || c == 0x05C4 || c == 0x05C5;
}

// Letters with dagesh (or mapiq) that have a code of their own, by letter.
struct DageshForm {
    char32_t Letter;
    std::uint8_t Reader;
};
// Read in both directions: by letter in ConvertCluster and by code in AppendLetter, so neither
// column may hold a value twice. A letter left out, such as alef or final pe, is refused when it
// carries a dagesh. The shin entry serves only the way back, because ConvertCluster deals with
// shin before it searches here.
constexpr DageshForm kDageshForms[] = {
    {0x05D1, RcBetDagesh},   {0x05D2, RcGimelDagesh},  {0x05D3, RcDaletDagesh},
    {0x05D4, RcHeMapiq},     {0x05D5, RcVavDagesh},    {0x05D6, RcZayinDagesh},
    {0x05D8, RcTetDagesh},   {0x05D9, RcYodDagesh},    {0x05DA, RcFinalKafDagesh},
    {0x05DB, RcKafDagesh},   {0x05DC, RcLamedDagesh},  {0x05DE, RcMemDagesh},
    {0x05E0, RcNunDagesh},   {0x05E1, RcSamekhDagesh}, {0x05E4, RcPeDagesh},
    {0x05E6, RcTsadiDagesh}, {0x05E7, RcQofDagesh},    {0x05E8, RcReshDagesh},
    {0x05E9, RcShinDagesh},  {0x05EA, RcTavDagesh},
};

// Presentation forms and their canonical decompositions.
struct Decomposition {
    char32_t Form;
    char32_t Letter;
    char32_t Mark1;
    // 0 when the form has a single mark; Mark1 is filled in every entry.
    char32_t Mark2;
};
// Each form is taken apart in one step down to its bare letter, so no result needs a second
// lookup: U+FB2C gives shin, dagesh and shin dot. Being listed doesn't mean that ReaderCode can
// hold the form: U+FB30 becomes alef with dagesh, which ConvertCluster then refuses.
constexpr Decomposition kDecompositions[] = {
    {0xFB1D, 0x05D9, 0x05B4, 0},       {0xFB2A, kShin, kShinDot, 0},
    {0xFB2B, kShin, kSinDot, 0},       {0xFB2C, kShin, kDagesh, kShinDot},
    {0xFB2D, kShin, kDagesh, kSinDot}, {0xFB2E, kAlef, 0x05B7, 0},
    {0xFB2F, kAlef, kQamats, 0},       {0xFB30, kAlef, kDagesh, 0},
    {0xFB31, 0x05D1, kDagesh, 0},      {0xFB32, 0x05D2, kDagesh, 0},
    {0xFB33, 0x05D3, kDagesh, 0},      {0xFB34, 0x05D4, kDagesh, 0},
    {0xFB35, kVav, kDagesh, 0},        {0xFB36, 0x05D6, kDagesh, 0},
    {0xFB38, 0x05D8, kDagesh, 0},      {0xFB39, 0x05D9, kDagesh, 0},
    {0xFB3A, kFinalKaf, kDagesh, 0},   {0xFB3B, 0x05DB, kDagesh, 0},
    {0xFB3C, kLamed, kDagesh, 0},      {0xFB3E, 0x05DE, kDagesh, 0},
    {0xFB40, 0x05E0, kDagesh, 0},      {0xFB41, 0x05E1, kDagesh, 0},
    {0xFB43, 0x05E3, kDagesh, 0},      {0xFB44, 0x05E4, kDagesh, 0},
    {0xFB46, 0x05E6, kDagesh, 0},      {0xFB47, 0x05E7, kDagesh, 0},
    {0xFB48, kResh, kDagesh, 0},       {0xFB49, kShin, kDagesh, 0},
    {0xFB4A, kTav, kDagesh, 0},        {0xFB4B, kVav, kHolam, 0},
    {0xFB4C, 0x05D1, 0x05BF, 0},       {0xFB4D, 0x05DB, 0x05BF, 0},
    {0xFB4E, 0x05E4, 0x05BF, 0},
};

const Decomposition* FindDecomposition(char32_t c) {
    for (const Decomposition& d : kDecompositions) {
        if (d.Form == c) return &d;
    }
    return nullptr;
}

// Letters and other characters come back unchanged, so NormalizeSource can pass it whatever it has
// not already replaced.
char32_t FoldMark(char32_t c) {
    if (c == kHolamHaser) return kHolam;
    if (c == kQamatsQatan) return kQamats;
    return c;
}

// ASCII characters that ReaderCode keeps as themselves (65..90 and 97..123 are Hebrew forms).
bool IsReaderAscii(char32_t c) {
    // Latin letters fall outside both ranges because their values are taken. They get through
    // ToReaderCode only if PunctuationCode maps them, and are otherwise an error.
    return (c >= 32 && c <= 64) || (c >= 91 && c <= 96);
}

std::string At(const SourceChar& c) {
    return std::to_string(c.Line) + ":" + std::to_string(c.Column) + ": ";
}

// One letter and the marks that follow it, after decomposition.
struct Cluster {
    char32_t Letter;
    // Where the letter stands, for an error that concerns the letter together with its dagesh and
    // not one mark alone.
    SourceChar Where;
    // Marks in source order and not yet folded, so that messages can name the code point the
    // source really has.
    std::vector<SourceChar> Marks;
};

// Expands presentation forms in place so that every letter is followed by its marks.
SourceText Decompose(const SourceText& text) {
    SourceText out;
    out.reserve(text.size());
    for (const SourceChar& c : text) {
        if (const Decomposition* d = FindDecomposition(c.Code)) {
            // Every piece keeps the position of the form it came from, so an error still points at
            // a real column. Marks written after the form follow its own: U+FB2A and then qamats
            // becomes shin, shin dot, qamats, one cluster.
            out.push_back({d->Letter, c.Line, c.Column});
            out.push_back({d->Mark1, c.Line, c.Column});
            if (d->Mark2 != 0) out.push_back({d->Mark2, c.Line, c.Column});
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Sorts the marks into three flags and a list of points, picks a letter code that absorbs as many
// of them as it can, then writes the points left over. Shin, qamats, dagesh and shin dot in
// whatever order give RcShinDageshShinDot, RcQamats. Nothing is added to out when it fails.
bool ConvertCluster(const Cluster& cl, Codes* out, std::string* error) {
    bool dagesh = false, shinDot = false, sinDot = false;
    std::vector<const Point*> points;
    for (const SourceChar& m : cl.Marks) {
        // Folding comes before the check for repeats, so holam and holam haser on one letter count
        // as the same mark given twice.
        const char32_t code = FoldMark(m.Code);
        bool repeated = false;
        if (code == kDagesh) {
            repeated = dagesh;
            dagesh = true;
        } else if (code == kShinDot || code == kSinDot) {
            if (cl.Letter != kShin) {
                *error = At(m) + "shin or sin dot on a letter other than shin";
                return false;
            }
            // The dots exclude each other, so a sin dot after a shin dot is refused just like a
            // second shin dot.
            repeated = shinDot || sinDot;
            (code == kShinDot ? shinDot : sinDot) = true;
        } else if (const Point* p = FindPoint(code)) {
            repeated = std::find(points.begin(), points.end(), p) != points.end();
            points.push_back(p);
        } else {
            *error = At(m) + "mark " + CodePointLabel(m.Code) + " has no ReaderCode";
            return false;
        }
        if (repeated) {
            *error = At(m) + "mark " + CodePointLabel(m.Code) + " given twice on one letter";
            return false;
        }
    }
    // Removes the point it finds, so that a point already contained in the letter code is not
    // written again after it. Because of this side effect the conditions below test the letter,
    // and for vav the dagesh, before calling it.
    auto take = [&](char32_t point) {
        for (auto it = points.begin(); it != points.end(); ++it) {
            if ((*it)->Code == point) {
                points.erase(it);
                return true;
            }
        }
        return false;
    };

    // The plain code is the starting value; it stays when no branch below finds a combined form.
    // Tav, for example, gets RcAlef + 26.
    std::uint8_t letter = static_cast<std::uint8_t>(RcAlef + (cl.Letter - kAlef));
    if (cl.Letter == kShin) {
        if (shinDot)
            letter = dagesh ? RcShinDageshShinDot : RcShinShinDot;
        else if (sinDot)
            letter = dagesh ? RcShinDageshSinDot : RcShinSinDot;
        else if (dagesh)
            letter = RcShinDagesh;
    } else if (cl.Letter == kVav && !dagesh && take(kHolam)) {
        // Only without dagesh: vav with both marks goes on to the dagesh table and becomes
        // RcVavDagesh followed by RcHolam.
        letter = RcVavHolam;
    } else if (cl.Letter == kLamed && take(kHolam)) {
        letter = dagesh ? RcHolamLamedDagesh : RcHolamLamed;
    } else if (cl.Letter == kFinalKaf && take(kQamats)) {
        // Qamats is tried before sheva. Were both present, the sheva would remain in points and be
        // written as a code of its own.
        letter = dagesh ? RcQamatsFinalKafDagesh : RcQamatsFinalKaf;
    } else if (cl.Letter == kFinalKaf && take(kSheva)) {
        letter = dagesh ? RcShevaFinalKafDagesh : RcShevaFinalKaf;
    } else if (dagesh) {
        const DageshForm* form = nullptr;
        for (const DageshForm& f : kDageshForms) {
            if (f.Letter == cl.Letter) form = &f;
        }
        if (form == nullptr) {
            *error = At(cl.Where) + "letter " + CodePointLabel(cl.Letter) +
                     " with dagesh has no ReaderCode";
            return false;
        }
        letter = form->Reader;
    }
    out->push_back(letter);
    // The classes in kPoints all differ, so the result does not depend on the source's order:
    // qamats (18) then hiriq (14) is written as hiriq, qamats.
    std::sort(points.begin(), points.end(),
              [](const Point* a, const Point* b) { return a->Class < b->Class; });
    for (const Point* p : points) out->push_back(p->Reader);
    return true;
}

// Base letter and marks of a letter code, for the way back.
void AppendLetter(std::uint8_t c, std::u32string* out) {
    std::vector<char32_t> marks;
    char32_t letter = 0;
    auto pair = [&](char32_t l, char32_t point, bool withDagesh) {
        letter = l;
        marks.push_back(point);
        if (withDagesh) marks.push_back(kDagesh);
    };
    switch (c) {
        case RcQamatsFinalKaf:
            pair(kFinalKaf, kQamats, false);
            break;
        case RcQamatsFinalKafDagesh:
            pair(kFinalKaf, kQamats, true);
            break;
        case RcShevaFinalKaf:
            pair(kFinalKaf, kSheva, false);
            break;
        case RcShevaFinalKafDagesh:
            pair(kFinalKaf, kSheva, true);
            break;
        case RcHolamLamed:
            pair(kLamed, kHolam, false);
            break;
        case RcHolamLamedDagesh:
            pair(kLamed, kHolam, true);
            break;
        case RcVavHolam:
            pair(kVav, kHolam, false);
            break;
        case RcShinShinDot:
            pair(kShin, kShinDot, false);
            break;
        case RcShinSinDot:
            pair(kShin, kSinDot, false);
            break;
        case RcShinDageshShinDot:
            pair(kShin, kShinDot, true);
            break;
        case RcShinDageshSinDot:
            pair(kShin, kSinDot, true);
            break;
        default:
            for (const DageshForm& f : kDageshForms) {
                if (f.Reader == c) pair(f.Letter, kDagesh, false);
            }
            // Reverses the offset used in ConvertCluster. The test for 0 keeps a letter already
            // found in the dagesh table from being overwritten.
            if (letter == 0 && IsPlainLetterCode(c)) letter = kAlef + (c - RcAlef);
            break;
    }
    out->push_back(letter);
    out->insert(out->end(), marks.begin(), marks.end());
}

// Stable sort of every run of marks by combining class, as canonical ordering does.
void OrderMarks(std::u32string* s) {
    std::size_t i = 0;
    while (i < s->size()) {
        if (!IsMark((*s)[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < s->size() && IsMark((*s)[j])) ++j;
        std::stable_sort(s->begin() + static_cast<std::ptrdiff_t>(i),
                         s->begin() + static_cast<std::ptrdiff_t>(j), [](char32_t a, char32_t b) {
                             return CombiningClass(a) < CombiningClass(b);
                         });
        i = j;
    }
}

}  // namespace

std::string CodePointLabel(char32_t c) {
    char tmp[16];
    // At least four digits, more when needed. Even eight digits with the prefix and the final zero
    // take 11 bytes of the 16.
    std::snprintf(tmp, sizeof tmp, "U+%04X", static_cast<unsigned>(c));
    return tmp;
}

// Appends to out without clearing it, and on failure leaves there what was decoded before the bad
// sequence. NextUtf8CodePoint moves i forward, so the loop has no step of its own.
bool DecodeUtf8Line(const std::string& bytes, int line, SourceText* out, std::string* error) {
    int column = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        ++column;
        char32_t cp;
        if (!NextUtf8CodePoint(bytes, &i, &cp)) {
            *error = std::to_string(line) + ":" + std::to_string(column) + ": bad UTF-8";
            return false;
        }
        if (!(line == 1 && column == 1 && cp == 0xFEFF)) out->push_back({cp, line, column});
    }
    return true;
}

std::string EncodeUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) AppendUtf8(&out, c);
    return out;
}

// Codes are appended as they are found, so after a failure out holds those of the text before the
// error; use it only when the result is true.
bool ToReaderCode(const SourceText& source, Codes* out, std::string* error) {
    const SourceText text = Decompose(source);
    for (std::size_t i = 0; i < text.size();) {
        const SourceChar& c = text[i];
        if (IsLetter(c.Code)) {
            Cluster cl{c.Code, c, {}};
            std::size_t j = i + 1;
            while (j < text.size() && IsMark(text[j].Code)) cl.Marks.push_back(text[j++]);
            if (!ConvertCluster(cl, out, error)) return false;
            i = j;
            continue;
        }
        // Reached only by a mark with no letter directly before it, at the start of the text or
        // after a space or punctuation, since the branch above consumes a letter's marks.
        if (IsMark(c.Code)) {
            *error = At(c) + "mark " + CodePointLabel(c.Code) + " without a letter";
            return false;
        }
        // The characters ReaderCode keeps are never looked up in PunctuationCode; for the others,
        // 0 means there is no mapping.
        char32_t a = IsReaderAscii(c.Code) ? c.Code : PunctuationCode(c.Code);
        if (a == 0) {
            *error = At(c) + "character " + CodePointLabel(c.Code) + " has no ReaderCode";
            return false;
        }
        out->push_back(static_cast<std::uint8_t>(a));
        ++i;
    }
    return true;
}

std::u32string ReaderCodeToUnicode(const Codes& codes) {
    std::u32string out;
    for (std::uint8_t c : codes) {
        // Points are tested first, then letter codes; whatever is left has the same value in
        // Unicode and is copied.
        if (const Point* p = FindReaderPoint(c)) {
            out.push_back(p->Code);
        } else if (IsPairCode(c) || (c >= RcReshDagesh && c < RcHiriq) ||
                   (c >= RcShinShinDot && c <= RcVavHolam) || IsPlainLetterCode(c)) {
            AppendLetter(c, &out);
        } else {
            out.push_back(c);
        }
    }
    // Needed because a letter code puts out its own marks ahead of the points that follow it:
    // RcShinShinDot, RcQamats first gives shin, shin dot, qamats, and the qamats has to move
    // before the dot.
    OrderMarks(&out);
    return out;
}

// Cannot fail: a character with no ReaderCode passes through unchanged. For text that ToReaderCode
// accepts, the result can be compared with what ReaderCodeToUnicode gives back.
std::u32string NormalizeSource(const std::u32string& text) {
    std::u32string out;
    for (char32_t c : text) {
        if (const Decomposition* d = FindDecomposition(c)) {
            out.push_back(d->Letter);
            // Added without FoldMark, which is enough because no entry of kDecompositions contains
            // holam haser or qamats qatan.
            out.push_back(d->Mark1);
            if (d->Mark2 != 0) out.push_back(d->Mark2);
        } else if (char32_t a = PunctuationCode(c)) {
            out.push_back(a);
        } else {
            out.push_back(FoldMark(c));
        }
    }
    OrderMarks(&out);
    return out;
}
