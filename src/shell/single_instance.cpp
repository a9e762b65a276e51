// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/single_instance.h"

#include "shell/runtime_folder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSysInfo>

namespace {

// Non-blocking attempt: tryLock(0) returns at once, and the caller reads isLocked() and error() on
// the returned lock to learn why it failed.
std::unique_ptr<QLockFile> takeLock(const QString& path)
{
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0); // stale only when its process is gone
    lock->tryLock(0);
    return lock;
}

// Falls back to the shared temporary folder when no private one can be had. The lock files still
// work there, but socketPath refuses such a folder.
QString runtimeDir()
{
    const QString dir = privateRuntimeFolder();
    return dir.isEmpty() ? QDir::tempPath() : dir;
}

// Request line a later start sends. The listener only looks for a newline in it, and answers
// "tamam", a tab, its program folder and a newline.
const QByteArray kRaise = QByteArrayLiteral("one-getir\n");

} // namespace

SingleInstance::SingleInstance(const QString& name, const QString& programDir)
    : m_name(name), m_programDir(programDir)
{
    m_userLock = takeLock(runtimeDir() + u'/' + name + QStringLiteral(".lock"));
    // The user lock comes first. Without it the folder lock is never tried and m_folderLock stays
    // null, which holder and takeOver both rely on.
    if (!m_userLock->isLocked())
        return;
    // Without a program folder the user lock alone makes this copy the only one.
    if (programDir.isEmpty()) {
        m_acquired = true;
        return;
    }
    m_folderLock = takeLock(programDir + u'/' + name + QStringLiteral(".lock"));
    // A program folder where no lock file can be made at all holds no other
    // copy's lock either; only a lock held by a running copy stops this one.
    m_acquired = m_folderLock->isLocked() || m_folderLock->error() == QLockFile::PermissionError;
}

SingleInstance::~SingleInstance()
{
    release();
}

// The servers are deleted before the locks are freed, and m_acquired goes false. A second call
// finds no servers and no held locks, so it changes nothing.
void SingleInstance::release()
{
    for (QLocalServer* server : m_servers)
        delete server;
    m_servers.clear();
    if (m_folderLock && m_folderLock->isLocked())
        m_folderLock->unlock();
    if (m_userLock && m_userLock->isLocked())
        m_userLock->unlock();
    m_acquired = false;
}

std::optional<SingleInstance::Holder> SingleInstance::holder() const
{
    // Nothing stopped this copy, so there is no holder to describe.
    if (m_acquired)
        return std::nullopt;
    // Holding the user lock means the folder lock is what stopped this copy. Otherwise the user
    // lock did, and the folder lock was never made.
    const bool folder = m_userLock->isLocked();
    QLockFile* lock = folder ? m_folderLock.get() : m_userLock.get();
    if (!lock)
        return std::nullopt;
    Holder h;
    h.programFolder = folder;
    h.lockPath = folder ? m_programDir + u'/' + m_name + QStringLiteral(".lock")
                        : runtimeDir() + u'/' + m_name + QStringLiteral(".lock");
    // The lock file's own fields name the holder, and its modification time stands for when it was
    // locked.
    lock->getLockInfo(&h.pid, &h.host, &h.application);
    h.since = QFileInfo(h.lockPath).lastModified();
    // An empty host counts as this machine, so raiseRunningCopy still tries the socket.
    h.otherMachine = !h.host.isEmpty() && h.host != QSysInfo::machineHostName();
    return h;
}

bool SingleInstance::takeOver()
{
    if (m_acquired)
        return true;
    // Each lock not yet held has its file removed and is tried once more. The first one that still
    // cannot be taken ends the takeover with false, and m_acquired stays false.
    for (QLockFile* lock : {m_userLock.get(), m_folderLock.get()}) {
        if (!lock || lock->isLocked())
            continue;
        lock->removeStaleLockFile();
        if (!lock->tryLock(0))
            return false;
    }
    // The folder lock is made here only when the user lock had stopped the constructor before
    // reaching it.
    if (!m_folderLock && !m_programDir.isEmpty()) {
        m_folderLock = takeLock(m_programDir + u'/' + m_name + QStringLiteral(".lock"));
        if (!m_folderLock->isLocked() && m_folderLock->error() != QLockFile::PermissionError)
            return false; // a running copy holds this one: never taken from it unasked
    }
    m_acquired = true;
    return true;
}

QString SingleInstance::socketPath(bool programFolder) const
{
    // Only in a folder no other user can write in: a socket another user
    // made first would answer for this till.
    const QString dir = privateRuntimeFolder();
    // Without a private folder no socket is used, so raiseRunningCopy returns false and
    // listenForRaise skips it.
    if (dir.isEmpty())
        return QString();
    if (!programFolder)
        return dir + u'/' + m_name + QStringLiteral(".sock");
    // By the folder it serves: another start on the same folder finds it.
    const QString canonical = QFileInfo(m_programDir).canonicalFilePath();
    // A folder reached through a symlink and one reached by its real path share one canonical
    // path, so they get one socket name: the first 16 hex digits of its SHA-1. A folder that
    // cannot be resolved uses its name as given.
    const QByteArray hash = QCryptographicHash::hash((canonical.isEmpty() ? m_programDir : canonical).toUtf8(),
                                                     QCryptographicHash::Sha1).toHex().left(16);
    return dir + u'/' + m_name + u'-' + QString::fromLatin1(hash) + QStringLiteral(".sock");
}

bool SingleInstance::raiseRunningCopy(int timeoutMs, QString* folder) const
{
    const std::optional<Holder> h = holder();
    // A holder on another machine cannot be reached through a local socket.
    if (!h || h->otherMachine)
        return false;
    // Uses the socket that matches the lock that stopped this copy, the folder's or the user's.
    const QString path = socketPath(h->programFolder);
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kRaise);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray answer;
    // Reads until a newline, or until 4096 bytes have arrived. Each wait may take up to timeoutMs,
    // so the whole exchange can last several timeouts.
    while (!answer.endsWith('\n') && answer.size() < 4096) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
        answer += socket.readAll();
    }
    if (!answer.startsWith("tamam\t"))
        return false;
    // mid(6) skips "tamam" and the tab, and trimmed drops the closing newline.
    if (folder)
        *folder = QString::fromUtf8(answer.mid(6).trimmed());
    return true;
}

void SingleInstance::listenForRaise(QObject* context, std::function<void()> raise)
{
    // Only the copy that holds the locks listens.
    if (!m_acquired)
        return;
    // The user socket comes first, then the folder's one when there is a folder. A socket that
    // cannot be made is skipped and the other one still listens.
    for (bool programFolder : {false, true}) {
        if (programFolder && m_programDir.isEmpty())
            continue;
        const QString path = socketPath(programFolder);
        if (path.isEmpty())
            continue;
        QLocalServer::removeServer(path); // a socket left by a killed copy; the lock is ours now
        auto* server = new QLocalServer;
        // UserAccessOption limits connections to this user.
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (!server->listen(path)) {
            delete server;
            continue;
        }
        m_servers.push_back(server);
        const QByteArray folder = m_programDir.toUtf8();
        // context owns the connection, so requests stop being handled once context is destroyed.
        // The servers themselves are deleted by release.
        QObject::connect(server, &QLocalServer::newConnection, context, [server, raise, folder] {
            while (QLocalSocket* client = server->nextPendingConnection()) {
                QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
                QObject::connect(client, &QLocalSocket::readyRead, client, [client, raise, folder] {
                    // Any chunk that holds a newline counts as one request. raise runs before the
                    // answer is written back.
                    if (!client->readAll().contains('\n'))
                        return;
                    raise();
                    client->write("tamam\t" + folder + '\n');
                    client->flush();
                });
            }
        });
    }
}

// Builds one Turkish sentence. Host, process and time appear in parentheses only when they are
// known, and the lock file's path goes on a line of its own.
QString describeLockHolder(const SingleInstance::Holder& h)
{
    QString where = h.programFolder ? QStringLiteral("Bu program klasörü") : QStringLiteral("KASAPRO bu kullanıcı için");
    QString text = where + QStringLiteral(" başka bir KASAPRO tarafından kilitli");
    QStringList details;
    if (!h.host.isEmpty())
        details.append(QStringLiteral("bilgisayar: ") + h.host + (h.otherMachine ? QStringLiteral(" (başka bir bilgisayar)") : QString()));
    if (h.pid > 0)
        details.append(QStringLiteral("işlem: ") + QString::number(h.pid));
    if (h.since.isValid())
        details.append(h.since.toString(QStringLiteral("dd.MM.yyyy HH:mm")) + QStringLiteral("'den beri"));
    if (!details.isEmpty())
        text += QStringLiteral(" (") + details.join(QStringLiteral(", ")) + u')';
    return text + QStringLiteral(".\nKilit dosyası: ") + h.lockPath;
}
