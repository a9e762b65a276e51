// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/program_folder.h"
#include "records/exchange.h"

#include <QObject>
#include <QString>

#include <functional>

class ExchangeRunner;

// The till's side of the shared-folder exchange: sends the day's movement
// files, copies the POS file to the export folder and takes new stores
// when the accounting side asks. Every network copy runs beside the
// window; new stores are fetched into local files first and swapped in
// with quick local renames at a moment no sale is open.
class ExchangeScheduler : public QObject {
    Q_OBJECT
public:
    explicit ExchangeScheduler(ProgramFolder folder, QObject* parent = nullptr);

    // From param.tkm: the register name, the shared folder (tkmgen) and the
    // export folder (tkmposfis).
    void setFolders(const QString& registerName, const QString& sharedDir, const QString& exportDir);
    // True while a sale is open (or a window that reads the stores): stores
    // are not replaced and sales are not sent meanwhile.
    void setSaleOpenCheck(std::function<bool()> saleOpen);
    // Work on the product store (its search index) that runs on the
    // exchange thread at every update and after new stores are swapped in.
    void setStoreWork(std::function<void()> work) { m_storeWork = std::move(work); }
    // Work on a fetched product store before it is swapped in (its search
    // index, built beside it): given the fetched store's path, it returns
    // the files that go into place with the stores (see swapInNewStores).
    void setFetchedStoreWork(std::function<Exchange::Companions(const QString& fetchedUrun)> work)
    {
        m_fetchedStoreWork = std::move(work);
    }
    // Copies under way longer than this are abandoned and tried again later.
    void setStuckAfter(qint64 ms) { m_stuckAfterMs = ms; }

    // True while copies are under way or waiting.
    bool busy() const;

    // New stores if the accounting side asks for them, then the movement files.
    void update();
    // The movement files of the last days to the shared folder (and fetched
    // stores swapped in, now that the sale may be empty).
    void sendMovementFiles();
    // The POS file to the export folder.
    void copyPosFile();
    // caridosyasikopyala: the customer store to the shared folder.
    void sendCustomers();

signals:
    void statusChanged(const QString& text);
    // Around the local swap of the stores: the window takes no keys meanwhile.
    void swapping(bool on);

private:
    void abandonStuckCopies();
    void fetchStores();
    void trySwap();
    void jobDone();
    // A copy to `dir` still hangs from an earlier try: no new one starts.
    void reportHungFolder(const QString& dir);
    void runStoreWork();

    ProgramFolder m_folder;
    ExchangeRunner* m_runner;
    QString m_registerName, m_sharedDir, m_exportDir;
    std::function<bool()> m_saleOpen;
    std::function<void()> m_storeWork;
    std::function<Exchange::Companions(const QString&)> m_fetchedStoreWork;
    Exchange::Companions m_companions; // made beside the fetched stores, swapped in with them
    qint64 m_stuckAfterMs = 5 * 60 * 1000;
    bool m_sendPending = false;
    bool m_fetched = false; // fetched stores wait beside the old ones
};
