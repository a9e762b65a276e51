// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/daily_totals.h"

#include "shell/inifile.h"
#include "shell/numbers.h"
#include "shell/system_reason.h"

#include <QFile>

namespace DailyTotals {

namespace {
const QString kSection = QStringLiteral("tutar");
}

QString fileName(const QDate& date)
{
    // Two digits each for day, month and year, then ".ttr"; the folder is joined on by path().
    return date.toString(QStringLiteral("ddMMyy")) + QStringLiteral(".ttr");
}

QString path(const QString& haraketDir, const QDate& date)
{
    return haraketDir + u'/' + fileName(date);
}

QString key(Kind kind)
{
    switch (kind) {
    case Kind::Cash: return QStringLiteral("nkt");
    case Kind::Card: return QStringLiteral("kredi");
    case Kind::Return: return QStringLiteral("iade");
    }
    // Reached only for a value outside the three kinds; the empty key is then what is read or
    // written.
    return QString();
}

QString readText(const QString& path, Kind kind)
{
    return Ini::readKey(kSection, key(kind), path);
}

double read(const QString& path, Kind kind)
{
    return Num::parseOr(readText(path, kind), 0);
}

bool writeText(const QString& path, Kind kind, const QString& text, QString* error, DurableFile::FolderSync folderSync)
{
    return Ini::writeKeys({{kSection, key(kind), text}}, path, error, folderSync);
}

std::optional<Previous> write(const QString& path, Kind kind, double total, QString* error)
{
    // Taken before writing: whether the file existed and the key's raw text, so restore() can put
    // back exactly this, an empty text for a missing key included.
    Previous previous{QFile::exists(path), readText(path, kind)};
    if (!writeText(path, kind, Num::plain(total), error))
        return std::nullopt;
    return previous;
}

bool restore(const QString& path, Kind kind, const Previous& previous, QString* error)
{
    // The file was there before: only this key's old text goes back, and any other key written
    // since stays.
    if (previous.fileExisted)
        return writeText(path, kind, previous.text, error);
    QFile file(path);
    // The file did not exist before the write, so it is removed; a file already gone counts as
    // success.
    if (!file.exists() || file.remove())
        return true;
    // The reason comes from QFile's own error text, passed through systemReasonText.
    if (error)
        *error = systemReasonText(file.errorString());
    return false;
}

} // namespace DailyTotals
