// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/durable_file.h"

#include "shell/system_reason.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DurableFile {

namespace {

const QByteArray kTemporaryMark = QByteArrayLiteral(".kasapro-");

QMutex injectorMutex;
FaultInjector injector;

// Asks the injector; 0 lets the step run.
int injectedError(Op op)
{
    QMutexLocker lock(&injectorMutex);
    return injector ? injector(op) : 0;
}

QString describe(const QString& path, Op op, int error)
{
    return QFileInfo(path).fileName() + QStringLiteral(": ") + opName(op) + QStringLiteral(" başarısız (")
        + systemReason(error) + u')';
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// A checked system call: the injected error, or the call's own. -1 with errno set on failure.
template <typename Call>
auto checked(Op op, Call call) -> decltype(call())
{
    if (const int e = injectedError(op)) {
        errno = e;
        return -1;
    }
    decltype(call()) result;
    do
        result = call();
    while (result < 0 && errno == EINTR);
    return result;
}

bool writeAll(int fd, const char* data, qint64 size, int* failure)
{
    while (size > 0) {
        const ssize_t n = checked(Op::Write, [&] { return ::write(fd, data, static_cast<size_t>(size)); });
        if (n < 0) {
            *failure = errno;
            return false;
        }
        if (n == 0) { // nothing written and no error: treat as a full disk
            *failure = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// close() reports the late errors of network folders; it is never retried,
// and the descriptor is gone afterwards whatever it returned.
int closeChecked(int fd)
{
    const int injected = injectedError(Op::Close);
    const int result = ::close(fd);
    if (injected) {
        errno = injected;
        return -1;
    }
    return result;
}

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// Syncs a folder so that a rename or a new name in it survives a power cut.
// Folders that cannot be synced at all (some network file systems) pass.
int syncFolderErrno(const QString& folder)
{
    const int fd = checked(Op::FolderSync, [&] { return ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0)
        return errno;
    int failure = 0;
    if (checked(Op::FolderSync, [&] { return ::fsync(fd); }) < 0 && errno != EINVAL && errno != ENOTSUP)
        failure = errno;
    ::close(fd);
    return failure;
}

// Produces the content of the temporary file; returns false with the failing
// step and errno set.
using Producer = std::function<bool(int fd, Op* op, int* failure)>;

bool replaceWith(const QString& path, const Producer& produce, QString* error, FolderSync folderSync = FolderSync::Now)
{
    // A link stays a link: its target is the file that gets replaced.
    const QFileInfo info(path);
    const QByteArray target = nativePath(info.isSymLink() ? info.symLinkTarget() : path);
    struct stat old {};
    const bool existed = ::stat(target.constData(), &old) == 0;

    // A random name beside the target: the rename stays inside one file system,
    // and two writers never share a temporary file. The leading dot keeps it
    // out of every pattern the accounting side looks for (HR*, *.dbs).
    const QFileInfo targetInfo(QFile::decodeName(target));
    const QByteArray prefix = nativePath(targetInfo.path() + QStringLiteral("/.") + targetInfo.fileName()) + kTemporaryMark;
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 20 && fd < 0; ++attempt) {
        temporary = prefix + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = checked(Op::Open, [&] {
            return ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        });
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        setError(error, describe(path, Op::Open, errno));
        return false;
    }
    if (existed)
        ::fchmod(fd, old.st_mode & 07777); // keep the old file's permissions

    Op failedOp = Op::Write;
    int failure = 0;
    bool ok = produce(fd, &failedOp, &failure);
    if (ok && checked(Op::Sync, [&] { return ::fsync(fd); }) < 0) {
        ok = false;
        failedOp = Op::Sync;
        failure = errno;
    }
    const int closed = closeChecked(fd);
    if (ok && closed < 0) {
        ok = false;
        failedOp = Op::Close;
        failure = errno ? errno : EIO;
    }
    if (ok && checked(Op::Rename, [&] { return ::rename(temporary.constData(), target.constData()); }) < 0) {
        ok = false;
        failedOp = Op::Rename;
        failure = errno;
    }
    if (!ok) {
        ::unlink(temporary.constData());
        setError(error, describe(path, failedOp, failure));
        return false;
    }
    if (folderSync == FolderSync::Now) {
        if (const int e = syncFolderErrno(folderOf(QFile::decodeName(target)))) {
            setError(error, describe(path, Op::FolderSync, e));
            return false;
        }
    }
    return true;
}

} // namespace

bool syncFolder(const QString& folder, QString* error)
{
    if (const int e = syncFolderErrno(folder)) {
        setError(error, describe(folder, Op::FolderSync, e));
        return false;
    }
    return true;
}

QString opName(Op op)
{
    switch (op) {
    case Op::Open: return QStringLiteral("açma");
    case Op::Read: return QStringLiteral("okuma");
    case Op::Write: return QStringLiteral("yazma");
    case Op::Sync: return QStringLiteral("diske aktarma");
    case Op::Close: return QStringLiteral("kapatma");
    case Op::Rename: return QStringLiteral("yerine koyma");
    case Op::FolderSync: return QStringLiteral("klasörü diske aktarma");
    case Op::Truncate: return QStringLiteral("geri kesme");
    }
    return QString();
}

bool replace(const QString& path, const QByteArray& bytes, QString* error, FolderSync folderSync)
{
    return replaceWith(
        path,
        [&bytes](int fd, Op* op, int* failure) {
            *op = Op::Write;
            return writeAll(fd, bytes.constData(), bytes.size(), failure);
        },
        error, folderSync);
}

bool copyReplacing(const QString& source, const QString& destination, QString* error)
{
    const int in = checked(Op::Open, [&] { return ::open(nativePath(source).constData(), O_RDONLY | O_CLOEXEC); });
    if (in < 0) {
        setError(error, describe(source, Op::Open, errno));
        return false;
    }
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        setError(error, QFileInfo(source).fileName() + QStringLiteral(": dosya değil"));
        return false;
    }
    int readFailure = 0;
    const bool ok = replaceWith(
        destination,
        [&](int fd, Op* op, int* failure) {
            char buffer[65536];
            for (;;) {
                const ssize_t n = checked(Op::Read, [&] { return ::read(in, buffer, sizeof buffer); });
                if (n < 0) {
                    *op = Op::Read;
                    *failure = errno;
                    readFailure = errno;
                    return false;
                }
                if (n == 0)
                    return true;
                *op = Op::Write;
                if (!writeAll(fd, buffer, n, failure))
                    return false;
            }
        },
        error);
    ::close(in);
    if (!ok && readFailure)
        setError(error, describe(source, Op::Read, readFailure));
    return ok;
}

bool append(const QString& path, const QByteArray& block, QString* error, FolderSync folderSync)
{
    const QByteArray target = nativePath(path);
    bool created = false;
    int fd = checked(Op::Open, [&] { return ::open(target.constData(), O_WRONLY | O_APPEND | O_CLOEXEC); });
    if (fd < 0 && errno == ENOENT) {
        fd = checked(Op::Open, [&] { return ::open(target.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
        created = fd >= 0;
        if (fd < 0 && errno == EEXIST) // made by someone else just now
            fd = checked(Op::Open, [&] { return ::open(target.constData(), O_WRONLY | O_APPEND | O_CLOEXEC); });
    }
    if (fd < 0) {
        setError(error, describe(path, Op::Open, errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        setError(error, describe(path, Op::Open, e));
        return false;
    }
    const off_t before = st.st_size;

    Op failedOp = Op::Write;
    int failure = 0;
    bool ok = writeAll(fd, block.constData(), block.size(), &failure);
    if (ok && checked(Op::Sync, [&] { return ::fdatasync(fd); }) < 0) {
        ok = false;
        failedOp = Op::Sync;
        failure = errno;
    }
    if (ok && created && folderSync == FolderSync::Now) {
        if (const int e = syncFolderErrno(folderOf(path))) {
            ok = false;
            failedOp = Op::FolderSync;
            failure = e;
        }
    }
    if (ok) {
        const int closed = closeChecked(fd);
        if (closed == 0)
            return true;
        // The descriptor is gone: cut back by name.
        failure = errno ? errno : EIO;
        setError(error, describe(path, Op::Close, failure));
        if (created)
            ::unlink(target.constData());
        else
            ::truncate(target.constData(), before);
        return false;
    }

    // Never leave part of a block for the accounting side to read. The cut
    // goes through the descriptor: no buffered bytes stand in its way.
    QString text = describe(path, failedOp, failure);
    if (created) {
        ::close(fd);
        ::unlink(target.constData());
    } else {
        if (checked(Op::Truncate, [&] { return ::ftruncate(fd, before); }) < 0)
            text += QStringLiteral("; ") + describe(path, Op::Truncate, errno);
        else
            ::fdatasync(fd);
        ::close(fd);
    }
    setError(error, text);
    return false;
}

bool isTemporaryName(const QString& name)
{
    // ".NAME.kasapro-x" now; "NAME.kasapro-x" from before the dot. The
    // fetched stores waiting to be swapped in ("URUN.dbs.kasapro-new") are
    // the exchange's, not leftovers of a write.
    const qsizetype mark = name.lastIndexOf(QLatin1String(kTemporaryMark));
    return mark > 0 && mark + kTemporaryMark.size() < name.size()
        && !name.endsWith(QLatin1String(".kasapro-new"));
}

int removeLeftovers(const QString& folder)
{
    int removed = 0;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (isTemporaryName(name) && QFile::remove(dir.filePath(name)))
            ++removed;
    }
    return removed;
}

int removeLeftoversOf(const QString& target, qint64 olderThanSeconds)
{
    const QFileInfo info(target);
    const QString name = info.fileName();
    const QDir dir(info.path());
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-olderThanSeconds);
    int removed = 0;
    const QStringList patterns{u'.' + name + QLatin1String(kTemporaryMark) + u'*',
                               name + QLatin1String(kTemporaryMark) + u'*'};
    for (const QFileInfo& leftover : dir.entryInfoList(patterns, QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isTemporaryName(leftover.fileName()))
            continue;
        if (olderThanSeconds > 0 && leftover.lastModified().toUTC() > before)
            continue;
        if (QFile::remove(leftover.filePath()))
            ++removed;
    }
    return removed;
}

FaultInjector setFaultInjector(FaultInjector next)
{
    QMutexLocker lock(&injectorMutex);
    FaultInjector previous = std::move(injector);
    injector = std::move(next);
    return previous;
}

} // namespace DurableFile
