// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The reason the system gave for a failed file operation, in words a
// cashier understands: "diskte yer kalmadı" rather than the C library's
// English text. Unknown errors keep the system's own text.
QString systemReason(int error);

// The same for the reason text Qt gives ("No such file or directory" from
// QFile::errorString(), which Qt leaves in English): the known ones in
// Turkish, any other as it is.
QString systemReasonText(const QString& qtReason);
