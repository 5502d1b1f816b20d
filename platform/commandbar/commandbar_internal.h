// What the rest of the layer asks of command bars: the keyboard's way into the menu bar
// (Alt+letter and F10 reach DefWindowProcW of the window that has the focus) and keeping the
// strip across its parent when the parent's size changes.
#pragma once

#include "platform/messages.h"
#include "platform/types.h"

// The bar's private messages.
constexpr UINT kBarMsgOpenByKey = WM_USER + 0x200;  // wParam: VK_F10 or a letter's key
constexpr UINT kBarMsgFitParent = WM_USER + 0x201;

// The title F10 (the first) or a mnemonic key opens; -1 when none.
int MenuBarTitleForKey(HMENU menu, UINT vk);
// Opens the menu bar of a visible command bar among topLevel's children by the key; gives
// whether one opened (the menu loop has run by then).
bool OpenCommandBarMenuByKey(HWND topLevel, UINT vk);
// Refits every command bar among parent's children to parent's client width.
void FitCommandBarsToParent(HWND parent);
