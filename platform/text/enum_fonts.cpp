// EnumFontsW: one callback per scalable family fontconfig lists, with the LOGFONTW and
// TEXTMETRICW of that family at the default size.
#include <new>

#include "platform/case_fold.h"
#include "platform/gdi.h"
#include "platform/internal/device_context.h"
#include "platform/text.h"
#include "platform/text/face_cache.h"
#include "platform/text/font.h"

static int EnumFontsUnguarded(LPCWSTR face, FONTENUMPROCW proc, LPARAM data) {
    if (!proc) return 0;
    int result = 0;
    for (const FamilyInfo& family : ListScalableFamilies()) {
        LOGFONTW lf{};
        if (!FaceNameFromUtf8(family.family, lf.lfFaceName)) continue;
        if (face && face[0] != 0 && !EqualIgnoringCase(lf.lfFaceName, face, LF_FACESIZE)) continue;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = family.hebrew ? HEBREW_CHARSET : ANSI_CHARSET;
        lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
        lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        lf.lfPitchAndFamily = VARIABLE_PITCH;

        HFONT font = CreateFontIndirectW(&lf);
        if (!font) return result;
        DeviceContext measuring;
        measuring.font = font;
        TEXTMETRICW tm{};
        GetTextMetricsW(&measuring, &tm);
        tm.tmCharSet = lf.lfCharSet;  // what the family covers, whichever face the match found
        lf.lfHeight = tm.tmHeight;
        measuring.font = nullptr;
        DeleteObject(font);
        result = proc(&lf, &tm, TRUETYPE_FONTTYPE, data);
        if (result == 0) break;
    }
    return result;
}

int EnumFontsW(HDC dc, LPCWSTR face, FONTENUMPROCW proc, LPARAM data) {
    (void)dc;  // every context shares the same installed faces
    try {
        return EnumFontsUnguarded(face, proc, data);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
