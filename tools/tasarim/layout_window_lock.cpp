// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout_window_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {

// Bounds each of the two waits in raiseOwner, connecting and writing, so a second start never
// stalls longer than that on a holder that does not answer.
constexpr int kAnswerMs = 1000;

// The same file under any spelling of its path, for this user only.
QString serverName(const QString& path)
{
    // An existing file is named by its canonical path, so relative spellings and links of it give
    // one name; a file not yet on disk falls back to its cleaned absolute path.
    const QFileInfo info(path);
    const QString canonical = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    // The user id is part of the key, so two users holding the same file get different names;
    // hashing keeps the name short and free of path characters.
    const QByteArray key = canonical.toUtf8() + '\n' + QByteArray::number(static_cast<qulonglong>(::getuid()));
    return QStringLiteral("kasapro-tasarim-")
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(24));
}

} // namespace

LayoutWindowLock::LayoutWindowLock(QObject* parent) : QObject(parent) {}

LayoutWindowLock::~LayoutWindowLock()
{
    release();
}

bool LayoutWindowLock::raiseOwner(const QString& path)
{
    QLocalSocket socket;
    socket.connectToServer(serverName(path));
    // No connection in time means no window holds the file, or its holder is not answering.
    if (!socket.waitForConnected(kAnswerMs))
        return false;
    // The server side reads nothing: any connection at all is taken as a request to come to the
    // front.
    socket.write("raise\n");
    socket.waitForBytesWritten(kAnswerMs);
    socket.disconnectFromServer();
    return true;
}

bool LayoutWindowLock::holds(const QString& path) const
{
    // Compares the derived names, not the strings, so two spellings of one file count as held.
    return !path.isEmpty() && !m_path.isEmpty() && serverName(path) == serverName(m_path);
}

bool LayoutWindowLock::take(const QString& path)
{
    if (holds(path))
        return true;
    if (path.isEmpty()) {
        release();
        return true;
    }
    // A holder that answers has been raised, and this window does not take the file.
    if (raiseOwner(path))
        return false;
    auto* server = new QLocalServer(this);
    // Restricts the socket to the user who made it.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = serverName(path);
    if (!server->listen(name)) {
        // Taken between the question and now, or left behind by a copy that ended without closing it.
        if (raiseOwner(path)) {
            delete server;
            return false;
        }
        // Clears what a copy that ended without closing left under this name, then listens again.
        QLocalServer::removeServer(name);
        server->listen(name);
    }
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        // Each pending connection is one raise request; the peer deletes itself once the other
        // side disconnects.
        while (QLocalSocket* peer = server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            emit raiseRequested();
        }
    });
    // Runs after the new server exists and before the fields are set, because release clears
    // m_path and closes whatever server this lock held before.
    release();
    m_server = server;
    m_path = path;
    return true;
}

void LayoutWindowLock::release()
{
    if (m_server) {
        m_server->close();
        // The deletion is deferred to the event loop rather than done here.
        m_server->deleteLater();
        m_server = nullptr;
    }
    m_path.clear();
}
