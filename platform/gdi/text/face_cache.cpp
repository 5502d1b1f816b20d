// Finding and opening faces: fontconfig matching for requests and per-code-point fallback, and
// the cache of FreeType faces (one FT_Face per file and index for the whole run).
#include "platform/gdi/internal/face_cache.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>

#include "platform/text.h"
#include FT_FREETYPE_H

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>

namespace {

// Turns font requests into open FreeType faces, asking fontconfig for a file and keeping each
// answer, and also lists the scalable families and fingerprints the installed set. A request goes
// through a result map first, then a fontconfig match, then the map of entries by file and index,
// so different requests can share one face. Entries stay in place until exit; closing one only
// drops its FreeType face, and the next lookup that reaches it opens it again. The shared state
// has no lock here, so callers must not run these functions concurrently.
bool gStarted = false;
int gFilesOpened = 0;
bool gFontconfigShared = false;  // another library of the process uses fontconfig too

// Only faces owns the entries. The other two maps borrow raw pointers, which stay valid because
// nothing is erased from faces before exit. A null pointer in them records a request that found
// nothing.
struct Libraries {
    FT_Library freetype = nullptr;
    bool fontconfig = false;
    std::map<std::pair<std::string, int>, std::unique_ptr<FaceEntry>> faces;
    std::map<std::tuple<std::string, int, bool>, FaceEntry*> matches;
    std::map<std::tuple<std::uint32_t, int, bool>, FaceEntry*> fallbacks;

    // A library that fails to start is recorded rather than reported: lookups test both members
    // and give null. gStarted is set even then, as it only says that this constructor has run.
    Libraries() {
        if (FT_Init_FreeType(&freetype) != 0) freetype = nullptr;
        fontconfig = FcInit() == FcTrue;
        gStarted = true;
    }
    ~Libraries() {
        // Faces go before the library, because FT_Done_FreeType also frees the faces it still has
        // and a later FT_Done_Face would touch freed memory.
        for (auto& [key, entry] : faces) {
            if (entry->face) FT_Done_Face(entry->face);
        }
        if (freetype) FT_Done_FreeType(freetype);
        // Nothing of ours holds a fontconfig object by now (every pattern, set and char set is
        // destroyed where it is made), so its configuration and caches can go too, unless
        // another library still holds some (FcFini then fails an assertion); left in place
        // they would be the only blocks still allocated at exit.
        if (fontconfig && !gFontconfigShared) FcFini();
    }
};

Libraries& Libs() {
    static Libraries libs;
    return libs;
}

// The code points the default face must have: Hebrew letters, points and presentation forms.
void AddHebrewCoverage(FcCharSet* set) {
    for (FcChar32 c = 0x05D0; c <= 0x05EA; ++c) FcCharSetAddChar(set, c);
    for (FcChar32 c = 0x05B0; c <= 0x05BC; ++c) FcCharSetAddChar(set, c);
    FcCharSetAddChar(set, 0x05C1);
    FcCharSetAddChar(set, 0x05C2);
    for (FcChar32 c = 0xFB2A; c <= 0xFB4E; ++c) {
        // These five are unassigned in Unicode; asking for them would count against every font.
        if (c != 0xFB37 && c != 0xFB3D && c != 0xFB3F && c != 0xFB42 && c != 0xFB45) {
            FcCharSetAddChar(set, c);
        }
    }
}

// Opens the entry's file and index with FreeType; false (and no face) when that fails or the
// face is not scalable.
bool OpenFile(FaceEntry* entry) {
    Libraries& libs = Libs();
    // Counts attempts, so failed opens and reopenings are included.
    ++gFilesOpened;
    if (!libs.freetype ||
        FT_New_Face(libs.freetype, entry->path.c_str(), entry->index, &entry->face) != 0 ||
        !FT_IS_SCALABLE(entry->face)) {
        // Reached with a face still open only when the file loaded but is not scalable; a failed
        // FT_New_Face leaves the pointer null.
        if (entry->face) FT_Done_Face(entry->face);
        entry->face = nullptr;
        return false;
    }
    // With the Unicode charmap active, FT_Get_Char_Index can be given code points directly.
    FT_Select_Charmap(entry->face, FT_ENCODING_UNICODE);
    return true;
}

// The entry ready for use: a closed one is opened again; null when it cannot be opened.
FaceEntry* Usable(FaceEntry* entry) {
    // The flag is cleared before opening, so a file that fails to reopen is left with no face and
    // not closed, and later calls give null without touching the disk again. The entry keeps its
    // address, family and style across the reopening.
    if (entry && entry->closed) {
        entry->closed = false;
        OpenFile(entry);
    }
    return entry && entry->face ? entry : nullptr;
}

// Opens (once) the face of a fontconfig pattern's file and index.
FaceEntry* OpenPatternFace(FcPattern* pattern) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || !file) return nullptr;
    FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
    Libraries& libs = Libs();
    // The file string belongs to the pattern, so the key takes its own copy, which outlives the
    // pattern.
    const auto key = std::make_pair(std::string(reinterpret_cast<const char*>(file)), index);
    auto found = libs.faces.find(key);
    if (found != libs.faces.end()) return Usable(found->second.get());

    auto entry = std::make_unique<FaceEntry>();
    entry->path = key.first;
    entry->index = index;
    if (OpenFile(entry.get())) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch && family) {
            entry->family = reinterpret_cast<const char*>(family);
        } else if (entry->face->family_name) {
            entry->family = entry->face->family_name;
        }
        // FcPatternGetInteger leaves its output alone when the property is missing, so the values
        // set beforehand serve as defaults: regular weight here, upright slant below.
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight);
        entry->bold = weight >= FC_WEIGHT_DEMIBOLD;
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(pattern, FC_SLANT, 0, &slant);
        entry->italic = slant != FC_SLANT_ROMAN;
    }
    FaceEntry* result = entry->face ? entry.get() : nullptr;
    // An entry that failed to open is stored as well, so the same file is not tried again for
    // another request. Moving the unique_ptr leaves the entry where it is, so result remains
    // valid.
    libs.faces.emplace(key, std::move(entry));
    return result;
}

// The caller owns the pattern and must destroy it. The weight comes in on the OpenType scale and
// is converted to fontconfig's: 400 becomes 80 and 700 becomes 200.
FcPattern* RequestPattern(const std::string& family, int weight, bool italic) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return nullptr;
    if (!family.empty()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    return pattern;
}

// fontconfig's best match for a pattern, opened; null when nothing opens.
FaceEntry* BestFace(FcPattern* pattern) {
    // fontconfig requires both substitutions before FcFontMatch: the first applies the configured
    // rules and aliases, the second fills in properties still unset. They change the caller's
    // pattern, which the caller still destroys.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FaceEntry* entry = match ? OpenPatternFace(match) : nullptr;
    // The match is released only after OpenPatternFace has copied the file and family names out of
    // it.
    if (match) FcPatternDestroy(match);
    return entry;
}

// Folds weights into two classes, 599 to 400 and 600 to 700, so a code point needs at most four
// fallback searches: two weights, upright or italic.
int WeightClass(int weight) {
    return weight >= 600 ? 700 : 400;
}

}  // namespace

// The flag is read only when the libraries are torn down, so the call has to come before static
// destruction but may come after fontconfig has started.
void ShareFontconfigWithOtherLibraries() {
    gFontconfigShared = true;
}

FT_LibraryRec_* FreeTypeLibrary() {
    return Libs().freetype;
}

// Lets a caller ask without starting the libraries, which calling Libs would do.
bool FaceLibrariesStarted() {
    return gStarted;
}

// Glyph index 0 is FreeType's missing glyph. A closed entry also gives false, since it is not
// reopened here.
bool FaceHas(const FaceEntry* entry, std::uint32_t codePoint) {
    return entry && entry->face && FT_Get_Char_Index(entry->face, codePoint) != 0;
}

// Stricter than FaceHas for Hebrew marks: a face may map a point to an outline with no contours,
// which would show nothing. The answer is kept per entry, so each mark's glyph is loaded once. A
// glyph that fails to load or is not an outline counts as drawn.
bool FaceDraws(FaceEntry* entry, std::uint32_t codePoint) {
    if (!FaceHas(entry, codePoint)) return false;
    if (codePoint < 0x0591 || codePoint > 0x05C7) return true;
    // The range holds 55 code points, so bits 0 to 54 fit the 64-bit masks; 0x05B0, for example,
    // is bit 31.
    const std::uint64_t bit = std::uint64_t{1} << (codePoint - 0x0591);
    if (!(entry->pointsChecked & bit)) {
        entry->pointsChecked |= bit;
        FT_Face face = entry->face;
        // Unscaled, so no size needs to be active; only the outline's contours are looked at.
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, codePoint), FT_LOAD_NO_SCALE) == 0 &&
            face->glyph->format == FT_GLYPH_FORMAT_OUTLINE &&
            face->glyph->outline.n_contours == 0) {
            entry->pointsEmpty |= bit;
        }
    }
    return !(entry->pointsEmpty & bit);
}

// fontconfig gives its nearest face, so the result may belong to another family than the one asked
// for. An empty family means the default face. The key holds the exact weight, not the weight
// class.
FaceEntry* MatchFace(const std::string& family, int weight, bool italic) {
    Libraries& libs = Libs();
    if (!libs.fontconfig || !libs.freetype) return nullptr;
    const auto key = std::make_tuple(family, weight, italic);
    auto found = libs.matches.find(key);
    if (found != libs.matches.end()) return Usable(found->second);

    FcPattern* pattern = RequestPattern(family.empty() ? "sans-serif" : family, weight, italic);
    FaceEntry* entry = nullptr;
    if (pattern) {
        if (family.empty()) {
            // charset ranks above family in fontconfig's scoring, so this picks a face with
            // the Hebrew points whichever sans-serif face the machine prefers.
            FcCharSet* set = FcCharSetCreate();
            if (set) {
                AddHebrewCoverage(set);
                FcPatternAddCharSet(pattern, FC_CHARSET, set);
                // The pattern holds its own reference to the set, so ours can be dropped at once.
                FcCharSetDestroy(set);
            }
            FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("he"));
        }
        entry = BestFace(pattern);
        FcPatternDestroy(pattern);
    }
    // Null is stored too, so a failed request does not run the match again.
    libs.matches.emplace(key, entry);
    return entry;
}

FaceEntry* FallbackFace(std::uint32_t codePoint, int weight, bool italic) {
    Libraries& libs = Libs();
    if (!libs.fontconfig || !libs.freetype) return nullptr;
    const int weightClass = WeightClass(weight);
    const auto key = std::make_tuple(codePoint, weightClass, italic);
    auto found = libs.fallbacks.find(key);
    if (found != libs.fallbacks.end()) return Usable(found->second);

    FaceEntry* entry = nullptr;
    FcPattern* pattern = RequestPattern("sans-serif", weightClass, italic);
    FcCharSet* set = FcCharSetCreate();
    if (pattern && set) {
        FcCharSetAddChar(set, codePoint);
        FcPatternAddCharSet(pattern, FC_CHARSET, set);
        entry = BestFace(pattern);
        // fontconfig gives its nearest face even when none has the code point.
        if (!FaceDraws(entry, codePoint)) entry = nullptr;
    }
    if (set) FcCharSetDestroy(set);
    if (pattern) FcPatternDestroy(pattern);
    libs.fallbacks.emplace(key, entry);
    return entry;
}

// Entries whose sizesHeld is not zero are kept open. The rest stay in the map marked closed, which
// tells them apart from files that failed to open and lets Usable reopen them.
void CloseUnusedFaces() {
    // Without this test, Libs would start both libraries merely to find nothing to close.
    if (!gStarted) return;
    for (auto& [key, entry] : Libs().faces) {
        if (entry->face && entry->sizesHeld == 0) {
            FT_Done_Face(entry->face);
            entry->face = nullptr;
            entry->closed = true;
        }
    }
}

// Reads only fontconfig's data and opens no face file. Families come out once each, sorted by
// name; an empty list means that fontconfig did not start, the query could not be built or nothing
// was found.
std::vector<FamilyInfo> ListScalableFamilies() {
    std::vector<FamilyInfo> families;
    if (!Libs().fontconfig) return families;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_CHARSET, nullptr);
    if (!pattern || !objects) {
        if (pattern) FcPatternDestroy(pattern);
        if (objects) FcObjectSetDestroy(objects);
        return families;
    }
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    std::map<std::string, std::pair<bool, bool>> byName;  // Hebrew letters, and points too
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family) {
            continue;
        }
        bool hebrew = false;
        bool points = false;
        FcCharSet* chars = nullptr;
        if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &chars) == FcResultMatch && chars) {
            hebrew = true;
            for (FcChar32 c = 0x05D0; c <= 0x05EA && hebrew; ++c) {
                hebrew = FcCharSetHasChar(chars, c);
            }
            // Points are tested only on a face with all 27 letters, so letters from one face and
            // points from another do not add up to a pointed family.
            points = hebrew;
            for (FcChar32 c = 0x05B0; c <= 0x05BB && points; ++c) {
                // 0x05BA is let through whether or not the face has it; the other eleven points
                // are required.
                points = c == 0x05BA || FcCharSetHasChar(chars, c);
            }
        }
        auto& known = byName[reinterpret_cast<const char*>(family)];
        // A family is listed by fontconfig as several faces, and one that covers the range is
        // enough for the whole family.
        known.first = known.first || hebrew;
        known.second = known.second || points;
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    for (const auto& [name, covers] : byName)
        families.push_back({name, covers.first, covers.second});
    return families;
}

namespace {

// A file's identity and times, or "-" when it cannot be seen.
std::string FileState(const char* path) {
    struct stat st;
    if (stat(path, &st) != 0) return "-";
    char line[128];
    // Inode and change time reveal a file replaced by one of equal size and modification time. The
    // longest line is 124 characters, which fits the buffer.
    std::snprintf(line, sizeof line, "%llu %llu %lld %lld.%09ld %lld.%09ld",
                  static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino), static_cast<long long>(st.st_size),
                  static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec,
                  static_cast<long long>(st.st_ctim.tv_sec), st.st_ctim.tv_nsec);
    return line;
}

}  // namespace

// Builds a text that differs when a scalable face or configuration file is added, removed or
// altered, so it can be compared with an earlier one. Empty means the state could not be
// determined, not that no fonts exist.
std::string InstalledFacesState() {
    if (!Libs().fontconfig) return std::string();
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* set = nullptr;
    if (pattern && objects) {
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        set = FcFontList(nullptr, pattern, objects);
    }
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    if (!set) return std::string();
    std::vector<std::string> lines;
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) {
            continue;
        }
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        const char* path = reinterpret_cast<const char*>(file);
        lines.push_back("face " + std::string(path) + "\t" + std::to_string(index) + "\t" +
                        FileState(path));
    }
    FcFontSetDestroy(set);
    // Configuration files count as well, since editing one can change what a request matches while
    // the font files stay the same.
    if (FcStrList* configs = FcConfigGetConfigFiles(nullptr)) {
        while (FcChar8* file = FcStrListNext(configs)) {
            const char* path = reinterpret_cast<const char*>(file);
            lines.push_back("config " + std::string(path) + "\t" + FileState(path));
        }
        FcStrListDone(configs);
    }
    // Sorting makes the text independent of the order in which fontconfig lists things, so an
    // unchanged system gives an equal string.
    std::sort(lines.begin(), lines.end());
    std::string state;
    for (const std::string& line : lines) state += line + "\n";
    return state;
}

int FaceFilesOpened() {
    return gFilesOpened;
}
