#include "shell/single_instance.h"

#include <QDir>
#include <QStandardPaths>

namespace {

std::unique_ptr<QLockFile> takeLock(const QString& path)
{
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0); // stale only when its process is gone
    lock->tryLock(0);
    return lock;
}

} // namespace

SingleInstance::SingleInstance(const QString& name, const QString& programDir)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    m_userLock = takeLock(dir + u'/' + name + QStringLiteral(".lock"));
    if (!m_userLock->isLocked())
        return;
    if (programDir.isEmpty()) {
        m_acquired = true;
        return;
    }
    m_folderLock = takeLock(programDir + u'/' + name + QStringLiteral(".lock"));
    // A program folder where no lock file can be made at all holds no other
    // copy's lock either; only a lock held by a running copy stops this one.
    m_acquired = m_folderLock->isLocked() || m_folderLock->error() == QLockFile::PermissionError;
}
