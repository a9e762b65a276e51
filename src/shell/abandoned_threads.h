// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QThread;

// Threads given up because a call on them hangs (a network folder or a host
// database that never answers). They are never waited for: the program
// closes beside them and, when some still run at its end, leaves without
// the usual clean-up, which could wait on them.
namespace AbandonedThreads {

// Takes over a thread that has been asked to quit; it is deleted once its
// hung call returns and it ends.
void add(QThread* thread);

// How many abandoned threads still run.
int running();

} // namespace AbandonedThreads
