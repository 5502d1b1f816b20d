// Installed faces: fontconfig finds them, FreeType opens them. Each face (file + index) is
// opened once for the whole run and shared by every font drawn from it; fontconfig answers
// (a request's match, a code point's fallback face, including misses) are cached too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;

struct FaceEntry {
    std::string path;
    int index = 0;
    FT_FaceRec_* face = nullptr;
    std::string family;   // fontconfig's first family name, UTF-8
    bool bold = false;    // the face itself is bold (weight >= 600)
    bool italic = false;  // the face itself slants
    // Hebrew points (U+0591 + bit) looked at, and those whose glyph has no ink (FaceDraws).
    std::uint64_t pointsChecked = 0;
    std::uint64_t pointsEmpty = 0;
    // FreeType sizes that fonts hold on the face (font.cpp counts them): while any is held the
    // face stays open. One no font holds may be closed (CloseUnusedFaces) and is opened again
    // when it is asked for.
    int sizesHeld = 0;
    bool closed = false;
};

FT_LibraryRec_* FreeTypeLibrary();
// True once FreeType and fontconfig have been started (on the first font made or measured).
bool FaceLibrariesStarted();

// The face for a request: family (UTF-8; empty = the default face, one covering the Hebrew
// letters, points and presentation forms), weight (100..900) and slant. The nearest installed
// scalable face; null only when no face at all can be opened.
FaceEntry* MatchFace(const std::string& family, int weight, bool italic);

// An installed face that has codePoint, preferring one like the given weight and slant; null
// when none has it. Answers are cached per code point, weight class and slant.
FaceEntry* FallbackFace(std::uint32_t codePoint, int weight, bool italic);

// True when the face maps the code point to a glyph.
bool FaceHas(const FaceEntry* entry, std::uint32_t codePoint);
// FaceHas, except that a Hebrew point whose glyph has no outline counts as missing: the scribal
// faces map every point to an empty glyph, which would drop the vowels silently. Drawing takes
// such a point from a fallback face.
bool FaceDraws(FaceEntry* entry, std::uint32_t codePoint);

// Closes the faces no font holds a size on, giving back their memory and their files' mapping:
// EnumFontsW opens every installed family once only to measure it.
void CloseUnusedFaces();

struct FamilyInfo {
    std::string family;   // UTF-8
    bool hebrew = false;  // covers U+05D0..U+05EA
    bool points = false;  // and the vowel points U+05B0..U+05BB (U+05BA aside)
};
// The scalable families fontconfig knows, sorted by name, each once.
std::vector<FamilyInfo> ListScalableFamilies();

// The installed faces as fontconfig knows them, as text: each scalable face's file and index with
// the file's size and times, and each of its configuration files with its times, sorted. Equal
// states list the same faces from the same files; "" without fontconfig.
std::string InstalledFacesState();

// How many times a face file has been opened in this run.
int FaceFilesOpened();
