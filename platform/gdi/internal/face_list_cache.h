// Choose Font's face list kept across runs: what EnumFontsW hands out for each face (its
// LOGFONTW and TEXTMETRICW at the default size) is measured by opening the face's file, so it is
// kept in a small file below the user's cache folder, under the state it was measured in (the
// faces fontconfig lists with their files' sizes and times, its configuration files, the default
// cell and this program's own file). A file made under any other state, or one that is cut
// short or changed, is not read; the faces are measured again and the file made anew.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

struct ListedFace {
    LOGFONTW logFont;
    TEXTMETRICW metrics;
};

// The state the faces are measured in now; "" without fontconfig (nothing is kept then).
std::string FaceListState();

// The cache file's path (its folder made private to the user), or "" when there is none.
std::string FaceListPath();

// The faces kept in the file at path under state; false (and faces empty) when the file is
// missing, not this user's own plain file, damaged, or made under another state.
bool ReadFaceList(const std::string& path, const std::string& state,
                  std::vector<ListedFace>* faces);

// Replaces the file at path with faces under state, through a new file renamed over it, so a
// reader sees the old file or the new one whole. False when it could not be written.
bool WriteFaceList(const std::string& path, const std::string& state,
                   const std::vector<ListedFace>& faces);

// Forgets the faces this process has read or measured, as a new run starts: the next EnumFontsW
// reads the file again.
void ForgetListedFaces();
