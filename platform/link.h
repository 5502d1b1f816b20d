// The link to a running copy of the program (see platform/services/link/): FindWindowW,
// SendMessageW, GetParent, GetForegroundWindow and SetForegroundWindow reach the windows of a copy
// of the same user running in another process, over a Unix socket in a private folder.
#pragma once

#include <string>

#include "platform/types.h"

enum class LinkRole {
    Program,  // the program: when FindWindowW finds no running copy, this process becomes it
    Sender,   // a tool that only talks to a running copy
};

// How long a running copy may take to answer before it counts as hung (see README).
constexpr int kLinkTimeoutMs = 2000;
// How long a sender waits for a running copy that is alive and running but not answering.
constexpr int kLinkBusyCopyMs = 60000;

// Puts the link behind the window calls. Call once, before the first FindWindowW. As Program,
// a FindWindowW that matches no window here and finds no running copy makes this process the
// running copy: from then on its message loop serves the socket, and FindWindowW looks only
// at its own windows.
void LinkInstall(LinkRole role);

// Stops serving (the socket is removed) and drops the connection to a running copy. Runs by
// itself at exit.
void LinkShutdown();

// Whether this process is the running copy that serves the socket.
bool LinkIsServing();

// One message another program may send to the running copy: Message with exactly this WParam,
// and lParam 0.
struct LinkMessage {
    UINT Message;
    WPARAM WParam;
};

// Hands the link the messages a running copy accepts from another program: which ones is the
// program's policy, so the program gives the list (count entries, copied) before LinkInstall.
// Until then, and with count 0, every message is refused.
void LinkSetAllowedMessages(const LinkMessage* messages, int count);

// Whether msg with wParam and lParam is on that list. Every other message is refused on both
// sides of the link.
bool LinkAllowsMessage(UINT msg, WPARAM wParam, LPARAM lParam);

enum class LinkSendResult {
    Delivered,  // the running copy handled it; *result holds what its procedure gave
    NotRemote,  // the handle is not a window of a running copy (or its link is gone)
    Refused,    // not a message the running copy accepts
    NoAnswer,   // the running copy did not answer in time, or went away
};

// SendMessageW for a window of the running copy, with the outcome told apart.
// Returns once the running copy has handled the message. A copy that stops answering pings for
// kLinkTimeoutMs is given up, unless its process is still running (busy outside its loop, as
// when it saves a large settings file while closing): that one is waited for up to
// kLinkBusyCopyMs.
LinkSendResult LinkSendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Whether hwnd stands for a window of the running copy.
bool LinkIsRemote(HWND hwnd);

// Bounds every wait for the running copy's answers from now on to end within totalMs in all,
// however the copy paces them (a start-up's whole hand-over gets one deadline); 0 lifts it.
void LinkLimitWaits(int totalMs);
// Whether a wait was cut short by that bound since it was set.
bool LinkWaitsRanOut();

// The socket's path: link.sock in the program's folder of the user's runtime folder, or, when
// XDG_RUNTIME_DIR is unset or not absolute, of the user's state folder (see
// platform/user_folders.h). The folder is made 0700 and must belong to this user; "" when it
// cannot be had (the program then runs without a link).
std::string LinkSocketPath();
