// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// SIGTERM (a shutdown, a logout) and SIGHUP (the terminal gone) end the
// event loop like "Çıkış" does, so locks and sockets are given back on the
// way out instead of being left for the next start. Call once, after the
// application object exists; the signal is turned into an event through a
// pipe, since little may be done inside a signal handler.
void quitOnTerminationSignals();
