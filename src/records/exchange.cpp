#include "records/exchange.h"

#include "config/program_folder.h"
#include "config/settings_store.h"
#include "records/movement_file.h"
#include "shell/durable_file.h"

#include <QFileInfo>

namespace Exchange {

QStringList sendMovementFiles(const QString& haraketDir, const QString& sharedDir, const QString& registerName,
                              const QDate& today)
{
    QStringList copied;
    if (sharedDir.isEmpty() || SharedFolder::salesHeldBack(sharedDir, registerName))
        return copied;
    for (int day = 0; day < kDaysSent; ++day) {
        const QString name = MovementFile::fileName(today.addDays(-day), registerName);
        const QString source = haraketDir + u'/' + name;
        if (QFileInfo(source).isFile() && DurableFile::copyReplacing(source, sharedDir + u'/' + name))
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
    return SharedFolder::clearUpdateWaiting(sharedDir, registerName);
}

bool sendCustomers(const QString& programDir, const QString& sharedDir)
{
    if (sharedDir.isEmpty())
        return false;
    if (!DurableFile::copyReplacing(ProgramFolder(programDir).cariDbs(), ProgramFolder(sharedDir).cariDbs()))
        return false;
    return SharedFolder::markCustomersSent(sharedDir);
}

} // namespace Exchange
