// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/exchange.h"

#include "config/program_folder.h"
#include "config/settings_store.h"
#include "records/movement_file.h"
#include "shell/durable_file.h"

#include <QFileInfo>

namespace Exchange {

namespace {

// A temporary file in a folder every register writes is a leftover only
// once it is older than any copy could take.
constexpr qint64 kLeftoverAgeSeconds = 60 * 60;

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
        // This register alone writes its files there: any temporary file of
        // one is a leftover of a copy that was cut off.
        const QString target = sharedDir + u'/' + name;
        DurableFile::removeLeftoversOf(target);
        if (DurableFile::copyReplacing(source, target))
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

bool swapInNewStores(const QString& programDir)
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
    return !error;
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
