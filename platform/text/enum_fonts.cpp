// EnumFontsW: one callback per scalable family fontconfig lists, with the LOGFONTW and
// TEXTMETRICW of that family at the default size.
#include <cstring>

#include "platform/internal/device_context.h"
#include "platform/text.h"
#include "platform/text/face_cache.h"
#include "platform/text/font.h"

namespace {

bool SameName(const WCHAR* a, const WCHAR* b) {
    for (int i = 0; i < LF_FACESIZE; ++i) {
        WCHAR x = a[i];
        WCHAR y = b[i];
        if (x >= u'A' && x <= u'Z') x = static_cast<WCHAR>(x - u'A' + u'a');
        if (y >= u'A' && y <= u'Z') y = static_cast<WCHAR>(y - u'A' + u'a');
        if (x != y) return false;
        if (x == 0) return true;
    }
    return true;
}

// The family name as a LOGFONTW face name; false when it does not fit in LF_FACESIZE - 1 units,
// since such a name could not select the family again.
bool FaceNameOf(const std::string& family, WCHAR* out) {
    std::memset(out, 0, sizeof(WCHAR) * LF_FACESIZE);
    int n = 0;
    for (std::size_t i = 0; i < family.size();) {
        const unsigned char b = static_cast<unsigned char>(family[i]);
        std::uint32_t c = b;
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        if (extra) c = b & (0x3F >> extra);
        ++i;
        for (; extra > 0 && i < family.size(); --extra, ++i) {
            c = (c << 6) | (static_cast<unsigned char>(family[i]) & 0x3F);
        }
        const int units = c >= 0x10000 ? 2 : 1;
        if (n + units > LF_FACESIZE - 1) return false;
        if (units == 2) {
            c -= 0x10000;
            out[n++] = static_cast<WCHAR>(0xD800 + (c >> 10));
            out[n++] = static_cast<WCHAR>(0xDC00 + (c & 0x3FF));
        } else {
            out[n++] = static_cast<WCHAR>(c);
        }
    }
    return n > 0;
}

}  // namespace

int EnumFontsW(HDC dc, LPCWSTR face, FONTENUMPROCW proc, LPARAM data) {
    (void)dc;  // every context shares the same installed faces
    if (!proc) return 0;
    int result = 0;
    for (const FamilyInfo& family : ListScalableFamilies()) {
        LOGFONTW lf{};
        if (!FaceNameOf(family.family, lf.lfFaceName)) continue;
        if (face && face[0] != 0 && !SameName(lf.lfFaceName, face)) continue;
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
        delete font;
        result = proc(&lf, &tm, TRUETYPE_FONTTYPE, data);
        if (result == 0) break;
    }
    return result;
}
