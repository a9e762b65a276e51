// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString kName = QStringLiteral("KASAPRO");
const QString kRunKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");

// Exec= quoting of the desktop entry rules: the path in double quotes, with
// '"', '`', '$' and '\' escaped.
QString quotedExec(const QString& program)
{
    // Example: a program at /opt/a$b/kasa becomes "/opt/a\$b/kasa" after the Exec= escaping below.
    QString escaped;
    for (QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    return u'"' + escaped + u'"';
}

} // namespace

namespace Autostart {

QString entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/KASAPRO.desktop");
}

QByteArray desktopEntry(const QString& program)
{
    // Path= is the program's own folder, so the session starts it with that folder as its working
    // directory.
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + kName
        + QStringLiteral("\nExec=") + quotedExec(program)
        + QStringLiteral("\nPath=") + QFileInfo(program).absolutePath()
        + QStringLiteral("\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

bool enable(const QString& program, QString* error)
{
#ifdef Q_OS_WIN
    // On Windows the Run key's value KASAPRO holds the program path with backslashes; the registry
    // value stands in for the desktop entry.
    QSettings run(kRunKey, QSettings::NativeFormat);
    run.setValue(kName, QDir::toNativeSeparators(program));
    run.sync();
    // sync() pushes the write to the registry so that status() reports whether it really landed;
    // on failure the caller gets the key's name.
    if (run.status() == QSettings::NoError)
        return true;
    if (error)
        *error = kRunKey;
    return false;
#else
    const QString path = entryPath();
    QSaveFile file(path);
    const QByteArray bytes = desktopEntry(program);
    // mkpath creates ~/.config/autostart when it is missing. QSaveFile writes to a temporary file
    // that commit() puts in place, so a failed or short write leaves any earlier entry as it was.
    if (QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
        && file.write(bytes) == bytes.size() && file.flush() && file.commit())
        return true;
    if (error)
        *error = path;
    return false;
#endif
}

bool disable(QString* error)
{
#ifdef Q_OS_WIN
    QSettings run(kRunKey, QSettings::NativeFormat);
    run.remove(kName);
    run.sync();
    Q_UNUSED(error);
    return true;
#else
    const QString path = entryPath();
    // A missing entry counts as already disabled.
    if (!QFileInfo::exists(path) || QFile::remove(path))
        return true;
    if (error)
        *error = path;
    return false;
#endif
}

bool isEnabled()
{
#ifdef Q_OS_WIN
    return QSettings(kRunKey, QSettings::NativeFormat).contains(kName);
#else
    // Only the file's presence is tested, not its text: an entry written for another program path
    // also reads as enabled.
    return QFileInfo::exists(entryPath());
#endif
}

} // namespace Autostart
