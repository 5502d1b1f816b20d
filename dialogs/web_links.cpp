// The maker address, checked before use so a settings file can only ever name a web page: the
// shell is never handed a file, an option or a command.
#include "dialogs/web_links.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pelmora_version.h"
#include "platform/api.h"
#include "state/registry_values.h"

#ifndef PELMORA_MAKER_ADDRESS
#error "PELMORA_MAKER_ADDRESS comes from the build (dialogs/CMakeLists.txt)"
#endif

namespace {

// Settles which maker address to use, builds the update request from it and hands either one to
// the shell. GetMakerAddress prefers the stored setting and falls back to the build's default;
// CheckForUpdates extends the result through BuildUpdateRequest, while OpenMakerSite opens it as
// it is. The text is assembled in fixed buffers of kWebAddressUnits units by Append, which refuses
// a piece that does not fit. The only state kept between calls is the default address, converted
// on first use.
constexpr WCHAR kRequestPath[] = u"/cgi-bin/upgrade?p=mips/";
constexpr WCHAR kVersionField[] = u"&v=";

std::size_t Length(const WCHAR* text) {
    std::size_t n = 0;
    while (text[n]) ++n;
    return n;
}

// Appends text at out[*at]; false (nothing written) when it and a zero do not fit.
bool Append(WCHAR* out, std::size_t capacity, std::size_t* at, const WCHAR* text) {
    // *at must index the current terminating zero and moves only on success. With capacity 200 and
    // *at 190, nine units just fit with their zero, and ten are refused.
    const std::size_t n = Length(text);
    if (*at + n + 1 > capacity) return false;
    std::memcpy(out + *at, text, n * sizeof(WCHAR));
    *at += n;
    out[*at] = 0;
    return true;
}

bool AppendAscii(WCHAR* out, std::size_t capacity, std::size_t* at, const char* text) {
    // Holds 31 characters and a zero; longer text is cut there, not refused.
    WCHAR wide[32];
    std::size_t i = 0;
    for (; text[i] && i + 1 < sizeof wide / sizeof wide[0]; ++i)
        wide[i] = static_cast<WCHAR>(text[i]);
    wide[i] = 0;
    return Append(out, capacity, at, wide);
}

// The scheme's length ("https://" or "http://", any case), or 0.
std::size_t SchemeLength(const WCHAR* address) {
    static const char* const kSchemes[] = {"https://", "http://"};
    for (const char* scheme : kSchemes) {
        std::size_t i = 0;
        for (; scheme[i]; ++i) {
            WCHAR c = address[i];
            if (c >= u'A' && c <= u'Z') c = static_cast<WCHAR>(c - u'A' + u'a');
            // A short address stops here too, since its zero differs from the scheme's character,
            // so nothing past its end is read.
            if (c != static_cast<WCHAR>(scheme[i])) break;
        }
        if (scheme[i] == 0) return i;
    }
    return 0;
}

// Length without trailing slashes (the request adds its own).
std::size_t TrimmedLength(const WCHAR* address) {
    std::size_t n = Length(address);
    while (n > 0 && address[n - 1] == u'/') --n;
    return n;
}

}  // namespace

const WCHAR* DefaultMakerAddress() {
    static WCHAR address[kWebAddressUnits];
    if (address[0] == 0) {
        const char* text = PELMORA_MAKER_ADDRESS;
        std::size_t i = 0;
        for (; text[i] && i + 1 < kWebAddressUnits; ++i) {
            // Going through unsigned char keeps a byte above 0x7F from being sign-extended into a
            // large UTF-16 value.
            address[i] = static_cast<WCHAR>(static_cast<unsigned char>(text[i]));
        }
        address[i] = 0;
    }
    return address;
}

bool IsUsableMakerAddress(const WCHAR* address) {
    if (!address) return false;
    const std::size_t scheme = SchemeLength(address);
    if (scheme == 0) return false;
    const WCHAR host = address[scheme];
    if (host == 0 || host == u'/') return false;
    for (const WCHAR* p = address; *p; ++p) {
        if (*p <= 0x20 || *p >= 0x7F) return false;  // spaces, controls, anything not ASCII
    }
    WCHAR request[kWebAddressUnits];
    // A trial build, thrown away afterwards: the fixed parts take 24 + 30 + 3 = 57 units, so the
    // trimmed address may have at most 142 units less the version's length.
    return BuildUpdateRequest(address, request);
}

void GetMakerAddress(WCHAR* out) {
    const WCHAR* chosen = DefaultMakerAddress();
    WCHAR* stored = ReadText(u"MakerAddress");
    // An unusable stored value is passed over silently. The length test comes first, so the copy
    // below is sure to fit.
    if (stored && Length(stored) < kWebAddressUnits && IsUsableMakerAddress(stored))
        chosen = stored;
    std::size_t at = 0;
    out[0] = 0;
    Append(out, kWebAddressUnits, &at, chosen);
    // Freed only after the copy, because chosen may point into stored. When the setting is absent
    // this frees null, which does nothing.
    std::free(stored);
}

// Works on single UTF-16 units, not UTF-8 bytes. kProductIdentifier's 26 units become the 30 of
// "Quillmere/Pelmora+%28Vowels%29".
int EncodeProductIdentifier(const WCHAR* text, WCHAR* out, std::size_t capacity) {
    if (capacity == 0) return -1;
    std::size_t at = 0;
    out[0] = 0;
    for (const WCHAR* p = text; *p; ++p) {
        const WCHAR c = *p;
        WCHAR piece[8] = {};
        if (c == u' ') {
            piece[0] = u'+';
        } else if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') ||
                   (c >= u'a' && c <= u'z') || c == u'.' || c == u'/') {
            piece[0] = c;
        } else {
            char hex[8];
            // The longest result is a percent sign and four digits for a unit such as 0xFFFF, so
            // hex and piece both have room.
            std::snprintf(hex, sizeof hex, "%%%.2X", static_cast<unsigned>(c));
            for (int i = 0; hex[i]; ++i) piece[i] = static_cast<WCHAR>(hex[i]);
        }
        if (!Append(out, capacity, &at, piece)) {
            out[0] = 0;
            return -1;
        }
    }
    return static_cast<int>(at);
}

bool BuildUpdateRequest(const WCHAR* makerAddress, WCHAR* out) {
    // out is cleared before makerAddress is read, so the two must not overlap.
    std::memset(out, 0, kWebAddressUnits * sizeof(WCHAR));
    const std::size_t base = TrimmedLength(makerAddress);
    std::size_t at = base;
    bool fits = base + 1 <= kWebAddressUnits;
    if (fits) std::memcpy(out, makerAddress, base * sizeof(WCHAR));
    fits = fits && Append(out, kWebAddressUnits, &at, kRequestPath);
    if (fits) {
        // The encoder writes from the current zero onwards and is told only the space left, at
        // least one unit after a successful Append. Its count moves at to the new end.
        const int n = EncodeProductIdentifier(kProductIdentifier, out + at, kWebAddressUnits - at);
        fits = n >= 0;
        if (fits) at += static_cast<std::size_t>(n);
    }
    fits = fits && Append(out, kWebAddressUnits, &at, kVersionField) &&
           AppendAscii(out, kWebAddressUnits, &at, PELMORA_VERSION);
    // A failure at any step wipes the partial text, so a caller never sees a cut-off request.
    if (!fits) std::memset(out, 0, kWebAddressUnits * sizeof(WCHAR));
    return fits;
}

void MakerAddressLabel(const WCHAR* address, WCHAR* out, std::size_t capacity) {
    if (capacity == 0) return;
    const std::size_t from = SchemeLength(address);
    std::size_t n = TrimmedLength(address);
    n = n > from ? n - from : 0;
    if (n + 1 > capacity) n = capacity - 1;
    std::memcpy(out, address + from, n * sizeof(WCHAR));
    out[n] = 0;
}

// Makes no check of its own, so an address from elsewhere should pass IsUsableMakerAddress first.
void OpenWebAddress(HWND owner, const WCHAR* address) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = owner;
    info.lpVerb = u"Open";
    info.lpFile = address;
    ShellExecuteExW(&info);  // no browser or no connection: nothing to tell the user
}

void OpenMakerSite(HWND owner) {
    WCHAR address[kWebAddressUnits];
    GetMakerAddress(address);
    OpenWebAddress(owner, address);
}

void CheckForUpdates(HWND owner) {
    WCHAR maker[kWebAddressUnits];
    GetMakerAddress(maker);
    WCHAR request[kWebAddressUnits];
    // When the request does not fit, nothing is opened and the user is not told.
    if (BuildUpdateRequest(maker, request)) OpenWebAddress(owner, request);
}
