// What another program may send to the running copy: Choose Section by either of its command
// numbers, and closing with the settings saved. The platform's link enforces the list; the
// program, the tests and pelmora-send hand it in through AllowLinkMessages.
#pragma once

#include "platform/link.h"
#include "platform/messages.h"
#include "resources/ids.h"

inline constexpr LinkMessage kLinkMessages[] = {
    {WM_COMMAND, IDM_CHOOSE_SECTION},
    {WM_COMMAND, IDM_CHOOSE_ARTICLE},
    {MSG_CLOSE_PROGRAM, 0},
};

// Hands kLinkMessages to the link; call before LinkInstall.
inline void AllowLinkMessages() {
    LinkSetAllowedMessages(kLinkMessages,
                           static_cast<int>(sizeof kLinkMessages / sizeof kLinkMessages[0]));
}
