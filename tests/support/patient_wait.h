// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTest>

// Tests that start processes or wait for copies beside the window: on a busy
// machine the default five seconds of QTRY_* can pass before the process has
// even started. A generous limit costs nothing when things go right.
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 30000)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, 30000)
