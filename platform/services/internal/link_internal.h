// What the link's client and server share: the private folder, socket helpers and the
// serving side's entry points. Nothing outside platform/services/link/ includes it.
#pragma once

#include <string>

#include "platform/services/internal/frame.h"

namespace linkimpl {

constexpr int kMaxConnections = 8;

// The private folder (made and checked), or "" when it cannot be had.
std::string Folder();

// Connects to the socket at path; -1 when nothing listens there (errno ENOENT or
// ECONNREFUSED: no running copy) or the peer is another user.
int Connect(const std::string& path);

// Whether the peer of a connected socket runs as this user.
bool PeerIsThisUser(int fd);

// Writes a whole frame, waiting at most waitMs for room; false when the peer is gone or
// takes nothing. The running copy passes 0: a caller that does not read never stalls it.
bool SendFrame(int fd, const linkframe::Frame& f, int waitMs);

enum class Claim { Serving, Taken, Failed };
// Takes the folder's lock and listens on the socket, serving from the message loop. Taken:
// another process holds the lock (a copy runs or is starting).
Claim StartServing();
void StopServing();
bool Serving();

}  // namespace linkimpl
