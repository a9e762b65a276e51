#pragma once

#include <QByteArray>
#include <QString>

// Appends `line` to the file at `path` in one write and forces it to disk.
// On any failure the file is cut back to its former length, so a reader
// never finds half a line; the error says what went wrong.
bool appendLine(const QString& path, const QByteArray& line, QString* error);
