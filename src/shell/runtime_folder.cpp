// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/runtime_folder.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder of ours that no other user can enter or write in.
bool isPrivate(const QByteArray& path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

} // namespace

QString privateRuntimeFolder()
{
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && isPrivate(xdg))
        return QFile::decodeName(xdg);
    const QString own = QDir::tempPath() + QStringLiteral("/kasapro-") + QString::number(::geteuid());
    const QByteArray path = QFile::encodeName(own);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    // One made by someone else before us, or with wider rights, is not used.
    return isPrivate(path) ? own : QString();
}

bool peerRunsAs(int fd, unsigned uid)
{
#ifdef SO_PEERCRED
    struct ucred cred {};
    socklen_t size = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof cred)
        return false;
    return cred.uid == uid;
#else
    uid_t peerUid = 0;
    gid_t peerGid = 0;
    if (::getpeereid(fd, &peerUid, &peerGid) != 0)
        return false;
    return peerUid == uid;
#endif
}

unsigned currentUserId()
{
    return ::geteuid();
}
