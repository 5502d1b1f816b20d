// ShellExecuteExW: hands a document or web address to the desktop's opener (xdg-open), the way
// the device's shell hands one to its browser.
#pragma once

#include "platform/types.h"

constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x00000400;

struct SHELLEXECUTEINFOW {
    DWORD cbSize;  // sizeof(SHELLEXECUTEINFOW)
    ULONG fMask;
    HWND hwnd;
    LPCWSTR lpVerb;        // "Open" (any case) or null
    LPCWSTR lpFile;        // the address
    LPCWSTR lpParameters;  // must be null or empty: the opener takes the address alone
    LPCWSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;  // out: above 32 on success, as Win32 reports it
    void* lpIDList;
    LPCWSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    HICON hIcon;
    void* hProcess;  // never filled: the opener is not waited for
};

// Announces "open ADDRESS" (PlatformAnnounce), then starts xdg-open, found on PATH, with the
// address as its one argument: an argument vector, no shell between, no descriptor of this
// process but the standard three. It is not waited for; it runs as a grandchild, so nothing is
// left behind as a zombie. FALSE for a bad record, another verb, parameters, an empty address,
// one starting with '-' (an opener would take it as an option) or holding a control character,
// or when no xdg-open is found or it cannot be started.
BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info);
