// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/exchange_scheduler.h"

#include "records/exchange.h"
#include "records/exchange_runner.h"
#include "records/pos_export.h"
#include "shell/clock.h"

#include <optional>

// The runner is a child of the scheduler, so it goes with it. Its destructor clears the alive
// flag, and a copy that ends after that delivers nothing back here.
ExchangeScheduler::ExchangeScheduler(ProgramFolder folder, QObject* parent)
    : QObject(parent), m_folder(std::move(folder)), m_runner(new ExchangeRunner(this))
{
}

// Only the names are kept here. Each job copies them when it is posted, so a change reaches the
// next job but not one already queued.
void ExchangeScheduler::setFolders(const QString& registerName, const QString& sharedDir, const QString& exportDir)
{
    m_registerName = registerName;
    m_sharedDir = sharedDir;
    m_exportDir = exportDir;
}

void ExchangeScheduler::setSaleOpenCheck(std::function<bool()> saleOpen)
{
    m_saleOpen = std::move(saleOpen);
}

bool ExchangeScheduler::busy() const
{
    return m_runner->busy() || m_sendPending;
}

// When the jobs under way are abandoned, a send waiting on them is dropped and the status text is
// cleared. Their results never come back, so jobDone would never start that send.
void ExchangeScheduler::abandonStuckCopies()
{
    if (m_runner->abandonIfStuck(m_stuckAfterMs)) {
        m_sendPending = false;
        emit statusChanged(QString());
    }
}

// Stuck copies are abandoned first, so one hung copy cannot keep update() returning early forever.
void ExchangeScheduler::update()
{
    abandonStuckCopies();
    if (m_runner->busy())
        return; // the next run of the timer tries again
    // Store work is posted before the KASALAR check. The exchange thread runs its jobs one after
    // another, so the store work finishes before the check starts.
    runStoreWork();
    const QString shared = m_sharedDir, name = m_registerName;
    const bool started = m_runner->run<bool>(shared, [shared, name] { return Exchange::updateRequested(shared, name); },
                                             [this](bool requested) {
        // Fetching touches only files beside the stores, so it goes ahead
        // during a sale; the swap waits until the sale is empty.
        if (requested)
            fetchStores();
        else
            sendMovementFiles();
    });
    // Not started only while an abandoned job still hangs on the shared folder. The store work
    // above is already queued by then.
    if (!started)
        reportHungFolder(shared);
}

void ExchangeScheduler::fetchStores()
{
    emit statusChanged(QStringLiteral("Stok Güncellemesi Yapılıyor..."));
    // fetchedName gives the path the new product store waits under. The fetched-store work builds
    // its companions beside that path.
    const QString dir = m_folder.dir(), shared = m_sharedDir;
    const QString fetchedUrun = Exchange::fetchedName(m_folder.urunDbs());
    // The optional tells apart a failed fetch (empty) from a fetch with no companions (an empty
    // list). Only the second lets the swap go ahead.
    m_runner->run<std::optional<Exchange::Companions>>(shared, [dir, shared, fetchedUrun, work = m_fetchedStoreWork] {
        std::optional<Exchange::Companions> companions;
        if (Exchange::fetchNewStores(dir, shared))
            companions = work ? work(fetchedUrun) : Exchange::Companions();
        return companions;
    }, [this](const std::optional<Exchange::Companions>& companions) {
        m_fetched = companions.has_value();
        m_companions = companions.value_or(Exchange::Companions());
        emit statusChanged(QString());
        // Swapped at once if no sale is open. Otherwise sendMovementFiles and later calls try
        // again, since m_fetched stays set.
        trySwap();
        sendMovementFiles();
    });
}

void ExchangeScheduler::trySwap()
{
    // The renames run on this window thread and are quick; a sale open here postpones them.
    if (!m_fetched || (m_saleOpen && m_saleOpen()))
        return;
    emit swapping(true);
    const bool swapped = Exchange::swapInNewStores(m_folder.dir(), m_companions);
    emit swapping(false);
    // Cleared even when the swap fails. KASALAR then still asks, so the next update fetches anew.
    m_fetched = false;
    if (!swapped)
        return; // the request stands and the next run fetches again
    // The store work runs on the exchange thread before the confirm. The request is cleared only
    // after the new store's work is done.
    runStoreWork();
    const QString shared = m_sharedDir, name = m_registerName;
    m_runner->run<bool>(shared, [shared, name] { return Exchange::confirmNewStores(shared, name); },
                        [this](bool) { jobDone(); });
}

void ExchangeScheduler::sendMovementFiles()
{
    abandonStuckCopies();
    // Tried first because this is also called when a sale may have just ended.
    trySwap();
    if (m_runner->busy()) {
        // jobDone starts the send once the last running job has delivered.
        m_sendPending = true; // sent when the copies under way are done
        return;
    }
    m_sendPending = false;
    // With a sale open nothing is sent and nothing waits. The next update or call sends.
    if (m_saleOpen && m_saleOpen())
        return;
    emit statusChanged(QStringLiteral("Satışlar Gönderiliyor..."));
    const QString haraket = m_folder.haraketDir(), shared = m_sharedDir, name = m_registerName;
    // Today is taken on this thread when the job is posted, not when it runs.
    const QDate today = Clock::today();
    const bool started = m_runner->run<QStringList>(
        shared, [haraket, shared, name, today] { return Exchange::sendMovementFiles(haraket, shared, name, today); },
        [this](const QStringList&) {
            emit statusChanged(QString());
            jobDone();
        });
    if (!started)
        reportHungFolder(shared);
}

void ExchangeScheduler::copyPosFile()
{
    abandonStuckCopies();
    const QString posfis = m_folder.posfisDir(), name = m_registerName, exportDir = m_exportDir;
    // The hang check uses the export folder, so a hung shared folder does not refuse this copy.
    if (!m_runner->run<bool>(exportDir, [posfis, name, exportDir] { return PosExport::copyToExport(posfis, name, exportDir); },
                             [this](bool) { jobDone(); }))
        reportHungFolder(exportDir);
}

void ExchangeScheduler::sendCustomers()
{
    const QString dir = m_folder.dir(), shared = m_sharedDir;
    if (!m_runner->run<bool>(shared, [dir, shared] { return Exchange::sendCustomers(dir, shared); },
                             [this](bool) { jobDone(); }))
        reportHungFolder(shared);
}

void ExchangeScheduler::runStoreWork()
{
    if (!m_storeWork)
        return;
    // An empty folder marks local work, which the hang check never refuses. The result is always
    // true.
    m_runner->run<bool>(QString(), [work = m_storeWork] {
        work();
        return true;
    }, [this](bool) { jobDone(); });
}

void ExchangeScheduler::reportHungFolder(const QString& dir)
{
    emit statusChanged(QStringLiteral("Klasör yanıt vermiyor: ") + dir);
}

// Each done runs after the runner has counted its job finished. With three jobs queued, only the
// last one's done finds the runner idle and starts a waiting send.
void ExchangeScheduler::jobDone()
{
    if (m_sendPending && !m_runner->busy())
        sendMovementFiles();
}
