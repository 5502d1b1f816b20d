// EnumFontsW: one callback per scalable family fontconfig lists, with the LOGFONTW and
// TEXTMETRICW of that family at the default size; after a family with the Hebrew letters and
// points, its two derived 8-bit faces (byte_faces.h) in the same way. What a face gives is
// measured once and kept across runs (face_list_cache.h), so listing opens no face file.
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/case_fold.h"
#include "platform/gdi.h"
#include "platform/gdi/internal/byte_faces.h"
#include "platform/gdi/internal/device_context.h"
#include "platform/gdi/internal/face_cache.h"
#include "platform/gdi/internal/face_list_cache.h"
#include "platform/gdi/internal/font.h"
#include "platform/text.h"

namespace {

// The faces measured under one state: read from the cache file or measured in this run.
struct KnownFaces {
    std::string state;
    std::vector<ListedFace> faces;
    std::map<std::pair<std::u16string, BYTE>, std::size_t> byName;
    bool added = false;  // measured since the file was read or written
};

KnownFaces& Known() {
    static KnownFaces known;
    return known;
}

void IndexKnown(KnownFaces& known) {
    known.byName.clear();
    for (std::size_t i = 0; i < known.faces.size(); ++i) {
        const LOGFONTW& lf = known.faces[i].logFont;
        known.byName[{lf.lfFaceName, lf.lfCharSet}] = i;
    }
}

// Measures one face name at the default size: its LOGFONTW and TEXTMETRICW as the list gives
// them. False when no font could be made.
bool MeasureFace(const WCHAR* name, BYTE charSet, ListedFace* listed) {
    LOGFONTW lf{};
    for (int i = 0; i < LF_FACESIZE - 1 && name[i]; ++i) lf.lfFaceName[i] = name[i];
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfPitchAndFamily = VARIABLE_PITCH;

    HFONT font = CreateFontIndirectW(&lf);
    if (!font) return false;
    DeviceContext measuring;
    measuring.font = font;
    TEXTMETRICW tm{};
    GetTextMetricsW(&measuring, &tm);
    tm.tmCharSet = lf.lfCharSet;  // what the family covers, whichever face the match found
    lf.lfHeight = tm.tmHeight;
    measuring.font = nullptr;
    DeleteObject(font);
    std::memset(listed, 0, sizeof *listed);
    std::memcpy(&listed->logFont, &lf, sizeof lf);
    std::memcpy(&listed->metrics, &tm, sizeof tm);
    return true;
}

// Calls proc for one face name; gives proc's result, or -1 when no font could be made.
int EnumerateFace(const WCHAR* name, BYTE charSet, FONTENUMPROCW proc, LPARAM data) {
    KnownFaces& known = Known();
    ListedFace listed;
    const std::pair<std::u16string, BYTE> key{name, charSet};
    if (auto it = known.byName.find(key); it != known.byName.end()) {
        listed = known.faces[it->second];
    } else {
        if (!MeasureFace(name, charSet, &listed)) return -1;
        if (!known.state.empty()) {
            known.byName[key] = known.faces.size();
            known.faces.push_back(listed);
            known.added = true;
        }
    }
    return proc(&listed.logFont, &listed.metrics, TRUETYPE_FONTTYPE, data);
}

// name + suffix into out; false when it would not fit a face name.
bool DerivedName(const WCHAR* name, const WCHAR* suffix, WCHAR* out) {
    int n = 0;
    for (; name[n]; ++n) out[n] = name[n];
    for (int i = 0; suffix[i]; ++i, ++n) {
        if (n >= LF_FACESIZE - 1) return false;
        out[n] = suffix[i];
    }
    out[n] = 0;
    return true;
}

int EnumFontsUnguarded(LPCWSTR face, FONTENUMPROCW proc, LPARAM data) {
    if (!proc) return 0;
    int layoutCount = 0;
    const ByteFaceLayout* layouts = ByteFaceLayouts(&layoutCount);
    int result = 0;
    for (const FamilyInfo& family : ListScalableFamilies()) {
        WCHAR name[LF_FACESIZE] = {};
        if (!FaceNameFromUtf8(family.family, name)) continue;
        if (!face || face[0] == 0 || EqualIgnoringCase(name, face, LF_FACESIZE)) {
            result = EnumerateFace(name, family.hebrew ? HEBREW_CHARSET : ANSI_CHARSET, proc, data);
            if (result < 0) return 0;
            if (result == 0) break;
        }
        if (!family.points) continue;
        for (int i = 0; i < layoutCount; ++i) {
            WCHAR derived[LF_FACESIZE + 16] = {};
            if (!DerivedName(name, layouts[i].suffix, derived)) continue;
            if (face && face[0] != 0 && !EqualIgnoringCase(derived, face, LF_FACESIZE)) continue;
            result = EnumerateFace(derived, ANSI_CHARSET, proc, data);
            if (result < 0) return 0;
            if (result == 0) return 0;
        }
    }
    return result;
}

}  // namespace

void ForgetListedFaces() {
    Known() = KnownFaces{};
}

int EnumFontsW(HDC dc, LPCWSTR face, FONTENUMPROCW proc, LPARAM data) {
    (void)dc;  // every context shares the same installed faces
    int result = 0;
    try {
        // fontconfig's state is read afresh each time: when it has changed, what was measured
        // under the old one is dropped.
        KnownFaces& known = Known();
        const std::string state = FaceListState();
        if (state != known.state) {
            known = KnownFaces{};
            known.state = state;
            ReadFaceList(FaceListPath(), state, &known.faces);
            IndexKnown(known);
        }
        result = EnumFontsUnguarded(face, proc, data);
        if (known.added && WriteFaceList(FaceListPath(), known.state, known.faces)) {
            known.added = false;
        }
    } catch (const std::bad_alloc&) {
        result = 0;
    }
    // Each family's face was opened only to be measured; those no font keeps are closed again.
    CloseUnusedFaces();
    return result;
}
