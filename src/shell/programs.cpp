// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/programs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QProcess>
#include <QSet>

#ifndef KASAPRO_HELPER_DIR_FROM_BIN
// The build can set this path. Otherwise it is lib/kasapro one level up from the executable's
// folder, and installedHelperDir joins it to that folder and cleans the result.
#define KASAPRO_HELPER_DIR_FROM_BIN "../lib/kasapro"
#endif

// Category that findHelper's passed-over notice is logged under, so logging rules can show or hide
// it by that name.
Q_LOGGING_CATEGORY(lcPrograms, "kasapro.programs")

namespace {

// Default starter. A path ending in ".exe" that is not a file is tried again without the suffix,
// e.g. "vpn/varira.exe" becomes "vpn/varira". The process gets its own folder as working directory
// and is not waited for.
bool startDetached(const QString& path, const QStringList& arguments)
{
    QString program = path;
    // The suffix is only dropped when the ".exe" name is not a file, so an existing ".exe" file is
    // started as given.
    if (!QFileInfo(program).isFile() && program.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        program.chop(4);
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable())
        return false;
    return QProcess::startDetached(info.absoluteFilePath(), arguments, info.absolutePath());
}

// Function-local static, set to the default on first use. setStarter replaces it in place, and
// start always calls whatever it holds at that moment.
Programs::Starter& starter()
{
    static Programs::Starter s = startDetached;
    return s;
}

bool isProgram(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

namespace Programs {

// Returns the starter that was in place so a test can put it back. An empty Starter brings back
// the default rather than leaving nothing to call.
Starter setStarter(Starter s)
{
    Starter previous = std::move(starter());
    starter() = s ? std::move(s) : Starter(startDetached);
    return previous;
}

bool start(const QString& path, const QStringList& arguments)
{
    return starter()(path, arguments);
}

QString installedHelperDir(const QString& executableDir)
{
    // Example: executableDir /opt/kasapro/bin gives /opt/kasapro/lib/kasapro, since cleanPath
    // folds the "..".
    return QDir::cleanPath(QDir(executableDir).filePath(QStringLiteral(KASAPRO_HELPER_DIR_FROM_BIN)));
}

bool isInstalled(const QString& executableDir)
{
    // An empty executableDir counts as not installed. Otherwise the relative helper path would be
    // resolved against the current folder.
    return !executableDir.isEmpty() && QFileInfo(installedHelperDir(executableDir)).isDir();
}

Helper findHelper(const QString& name, const QString& programFolder, const QString& executableDir)
{
    Helper helper;
    const QString copy = QDir(programFolder).filePath(name);
    // Not installed: only the folder's copy is looked at, inFolder marks it when found, and
    // passedOver stays empty.
    if (!isInstalled(executableDir)) {
        if (isProgram(copy)) {
            helper.path = QFileInfo(copy).absoluteFilePath();
            helper.inFolder = true;
        }
        return helper;
    }
    // Installed: the helper folder is tried before the executable's own folder, and the first
    // executable found wins. path stays empty when neither has one.
    for (const QString& dir : {installedHelperDir(executableDir), executableDir}) {
        const QString path = QDir(dir).filePath(name);
        if (isProgram(path)) {
            helper.path = QFileInfo(path).absoluteFilePath();
            break;
        }
    }
    // A folder copy counts as passed over only when it is a program and is not the file already
    // chosen, as when programFolder is the executable's folder.
    if (isProgram(copy) && QFileInfo(copy).absoluteFilePath() != helper.path)
        helper.passedOver = QFileInfo(copy).absoluteFilePath();
    return helper;
}

Helper findHelper(const QString& name, const QString& programFolder)
{
    const Helper helper = findHelper(name, programFolder, QCoreApplication::applicationDirPath());
    if (!helper.passedOver.isEmpty()) {
        // The static set behind the mutex logs each passed-over path once per process, even when
        // findHelper is called from several threads.
        static QMutex mutex;
        static QSet<QString> said;
        const QMutexLocker lock(&mutex);
        if (!said.contains(helper.passedOver)) {
            said.insert(helper.passedOver);
            qCInfo(lcPrograms).noquote()
                << QStringLiteral("Program klasöründeki %1 kullanılmıyor: kurulu paketin programı çalışıyor (%2). "
                                  "Klasördeki kopya eski bir kurulumdan kalmıştır, silinebilir.")
                       .arg(helper.passedOver, helper.path.isEmpty() ? QStringLiteral("bulunamadı") : helper.path);
        }
    }
    return helper;
}

} // namespace Programs
