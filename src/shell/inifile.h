// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/durable_file.h"

#include <QHash>
#include <QList>
#include <QString>

// Single keys of the INI-style files (param.tkm and the other .tkm files,
// kopruSetting.ini, the daily totals files), with the rules of the Windows
// profile-string services those files were made with: section and key names
// match without regard to letter case, a missing file, section or key reads
// as empty text, at most 254 characters are read, and a write keeps every
// other line of the file byte for byte. Files are in Windows-1254 with CR LF;
// a file that begins with a UTF-8 or UTF-16 byte-order mark (saved by an
// editor as "UTF-8" or "Unicode") is read and written in that encoding, and
// keeps its mark.
namespace Ini {

inline constexpr int kMaxValueLength = 254;

QString readKey(const QString& section, const QString& key, const QString& path);
// True when the file holds the section (names match without regard to case).
bool hasSection(const QString& section, const QString& path);

// Every key of a section with its value as readKey gives it, read in one
// pass over the file; names are in lower case.
QHash<QString, QString> readSection(const QString& section, const QString& path);

// Creates a missing file or section; the file is rewritten through a
// temporary file and a rename, so it is never left half-written. Returns
// false, with what went wrong in `error`, when the file could not be written
// (the old file then stands as it was).
bool writeKey(const QString& section, const QString& key, const QString& value, const QString& path,
              QString* error = nullptr);

struct KeyValue {
    QString section, key, value;
};
// Several keys, set in order, in one rewrite of the file: they reach the
// disk together or not at all.
bool writeKeys(const QList<KeyValue>& entries, const QString& path, QString* error = nullptr,
               DurableFile::FolderSync folderSync = DurableFile::FolderSync::Now);
// Replaces the file with one that holds just these keys (Windows-1254).
bool writeNewFile(const QList<KeyValue>& entries, const QString& path, QString* error = nullptr);

} // namespace Ini
