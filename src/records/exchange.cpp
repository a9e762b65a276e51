// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/exchange.h"

#include "config/program_folder.h"
#include "config/settings_store.h"
#include "records/movement_file.h"
#include "shell/durable_file.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QDateTime>

#include <sys/stat.h>

namespace Exchange {

namespace {

// A temporary file in a folder every register writes is a leftover only
// once it is older than any copy could take.
constexpr qint64 kLeftoverAgeSeconds = 60 * 60;

// A file as stat sees it: enough to tell that it was not touched since.
struct FileStamp {
    qint64 size = -1;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return {static_cast<qint64>(st.st_size), static_cast<qint64>(st.st_mtim.tv_sec),
            static_cast<qint64>(st.st_mtim.tv_nsec)};
}

// What this run last sent of each movement file: the local file as it was
// read and the shared copy as the copy left it. The files only grow and this
// register alone writes them there, so a file whose two sides still look the
// same needs no copy; without a record (a new run) it is copied whole.
struct SentCopy {
    FileStamp source;
    FileStamp target;
};

QMutex sentMutex;
QHash<QString, SentCopy> sentCopies;
QSet<QString> leftoversLookedFor;

// A file changed within the last seconds may change again without its time
// moving (the clock of a file system is coarse): such a copy is not trusted.
constexpr qint64 kSettledSeconds = 2;

bool sentAlready(const QString& target, const FileStamp& source)
{
    QMutexLocker lock(&sentMutex);
    const auto found = sentCopies.constFind(target);
    return source.size >= 0 && found != sentCopies.constEnd() && found->source == source
        && found->target == stampOf(target);
}

// This register alone writes its files there: any temporary file of one is
// a leftover of a copy that was cut off. Looking once a run is enough.
void removeLeftoversOnce(const QString& target)
{
    {
        QMutexLocker lock(&sentMutex);
        if (leftoversLookedFor.contains(target))
            return;
        leftoversLookedFor.insert(target);
    }
    DurableFile::removeLeftoversOf(target);
}

void recordSent(const QString& target, const FileStamp& source, bool trusted)
{
    QMutexLocker lock(&sentMutex);
    if (trusted) {
        sentCopies.insert(target, {source, stampOf(target)});
        return;
    }
    sentCopies.remove(target);
    leftoversLookedFor.remove(target); // a failed copy may have left one
}

} // namespace

QStringList sendMovementFiles(const QString& haraketDir, const QString& sharedDir, const QString& registerName,
                              const QDate& today)
{
    QStringList copied;
    if (sharedDir.isEmpty() || SharedFolder::salesHeldBack(sharedDir, registerName))
        return copied;
    for (int day = 0; day < kDaysSent; ++day) {
        const QString name = MovementFile::fileName(today.addDays(-day), registerName);
        const QString source = haraketDir + u'/' + name;
        if (!QFileInfo(source).isFile())
            continue;
        const QString target = sharedDir + u'/' + name;
        const FileStamp before = stampOf(source);
        if (sentAlready(target, before))
            continue;
        removeLeftoversOnce(target);
        const qint64 started = QDateTime::currentSecsSinceEpoch();
        const bool ok = DurableFile::copyReplacing(source, target);
        // A file that changed while it was copied, or just before, is copied
        // again next time.
        recordSent(target, before,
                   ok && stampOf(source) == before && before.seconds < started - kSettledSeconds);
        if (ok)
            copied.append(name);
    }
    return copied;
}

bool updateRequested(const QString& sharedDir, const QString& registerName)
{
    return !sharedDir.isEmpty() && SharedFolder::updateWaiting(sharedDir, registerName);
}

QString fetchedName(const QString& storePath)
{
    return storePath + QStringLiteral(".kasapro-new");
}

bool fetchNewStores(const QString& programDir, const QString& sharedDir)
{
    const ProgramFolder local(programDir);
    const ProgramFolder shared(sharedDir);
    return DurableFile::copyReplacing(shared.urunDbs(), fetchedName(local.urunDbs()))
        && DurableFile::copyReplacing(shared.cariDbs(), fetchedName(local.cariDbs()));
}

bool swapInNewStores(const QString& programDir, const Companions& companions)
{
    const ProgramFolder local(programDir);
    // Both stores or neither: a lone fetched store waits for the next fetch.
    const QString urun = fetchedName(local.urunDbs()), cari = fetchedName(local.cariDbs());
    if (!QFileInfo(urun).isFile() || !QFileInfo(cari).isFile())
        return false;
    std::error_code error;
    std::filesystem::rename(urun.toStdString(), local.urunDbs().toStdString(), error);
    if (error)
        return false;
    std::filesystem::rename(cari.toStdString(), local.cariDbs().toStdString(), error);
    if (error)
        return false;
    // A companion that is missing or fails to move leaves the old one, which
    // no longer fits the new store and is built again.
    for (const auto& [waiting, target] : companions) {
        std::error_code ignored;
        if (QFileInfo(waiting).isFile())
            std::filesystem::rename(waiting.toStdString(), target.toStdString(), ignored);
    }
    return true;
}

bool confirmNewStores(const QString& sharedDir, const QString& registerName)
{
    DurableFile::removeLeftoversOf(SharedFolder::tkmkonPath(sharedDir), kLeftoverAgeSeconds);
    return SharedFolder::clearUpdateWaiting(sharedDir, registerName);
}

bool sendCustomers(const QString& programDir, const QString& sharedDir)
{
    if (sharedDir.isEmpty())
        return false;
    // Every register sends its customers here: only old leftovers are taken.
    DurableFile::removeLeftoversOf(ProgramFolder(sharedDir).cariDbs(), kLeftoverAgeSeconds);
    if (!DurableFile::copyReplacing(ProgramFolder(programDir).cariDbs(), ProgramFolder(sharedDir).cariDbs()))
        return false;
    return SharedFolder::markCustomersSent(sharedDir);
}

} // namespace Exchange
