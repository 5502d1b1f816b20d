// The maker's web address, the update request and handing an address to the shell. The
// program does no networking itself: the desktop's browser opens what it is given.
#pragma once

#include <cstddef>

#include "platform/types.h"

// The update request's buffer, its terminating zero included.
inline constexpr int kWebAddressUnits = 200;
// The product as the update request names it (encoded by EncodeProductIdentifier).
inline constexpr WCHAR kProductIdentifier[] = u"Quillmere/Pelmora (Vowels)";

// The build's maker address (the PELMORA_MAKER_ADDRESS cache value), as UTF-16.
const WCHAR* DefaultMakerAddress();

// True for an http:// or https:// address with a host, of printable ASCII without spaces, and
// short enough that the update request made from it fits its 200 units.
bool IsUsableMakerAddress(const WCHAR* address);

// The maker address in use: the string value "MakerAddress" under the program's settings key
// when it is usable, else the build's default. out holds kWebAddressUnits units.
void GetMakerAddress(WCHAR* out);

// Writes text encoded for the request's query into out (capacity units, the zero included):
// a space as '+', digits, ASCII letters, '.' and '/' as themselves, anything else as '%' and
// its value in upper-case hexadecimal, two digits at least. Gives the units written without
// the zero, or -1 (out then holds an empty string) when it does not fit.
int EncodeProductIdentifier(const WCHAR* text, WCHAR* out, std::size_t capacity);

// The update request for makerAddress: the address (without trailing slashes), then
// "/cgi-bin/upgrade?p=mips/", the encoded product identifier and "&v=" with the program's
// version. out holds kWebAddressUnits units and is zero-filled first. False when it does not
// fit (out is then empty).
bool BuildUpdateRequest(const WCHAR* makerAddress, WCHAR* out);

// The link's visible text for an address: without its scheme and trailing slashes.
void MakerAddressLabel(const WCHAR* address, WCHAR* out, std::size_t capacity);

// Hands address to the shell (ShellExecuteExW, "Open", no UI); the result is not used.
void OpenWebAddress(HWND owner, const WCHAR* address);
void OpenMakerSite(HWND owner);
// Command 129: the update request for the maker address in use, opened in the browser.
void CheckForUpdates(HWND owner);
