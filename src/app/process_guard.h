// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class SingleInstance;

// The start and the end of the till's process around its single-copy lock.
namespace ProcessGuard {

// A start while another copy holds a lock: brings that copy's window to the
// front, or says on standard error and in a message who holds the lock and
// offers to take it over (a program folder copied from a dead PC, a copy
// that no longer answers). True when this copy may go on; otherwise the
// process ends with `*exitCode`.
bool settleSecondStart(SingleInstance& single, int* exitCode);

// After the event loop: a thread left hanging on a network folder or the
// host must not keep the process (and its lock) alive, so the locks are
// given up and the process ends at once when one still runs.
int endProcess(int exitCode, SingleInstance& single);

} // namespace ProcessGuard
