// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The folder for this user's locks and sockets: XDG_RUNTIME_DIR when it is
// a folder of this user's that nobody else may enter, otherwise a folder of
// its own under the temporary folder, made with mode 0700. A socket there
// cannot be taken first by another user, as a fixed name in /tmp can.
// Empty when no such folder can be had (one of another user's in the way).
QString privateRuntimeFolder();

// True when the process at the other end of the connected local socket
// `fd` runs as `uid`: a bridge is only believed when its own user answers.
bool peerRunsAs(int fd, unsigned uid);

// This process's effective user id.
unsigned currentUserId();
