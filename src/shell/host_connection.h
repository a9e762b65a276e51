// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/host_worker.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QThread;
class QTimer;

// The host accounting database as the windows see it. Every statement runs
// on one host thread that owns the connections; results come back here,
// on the window thread, so an absent or silent server never freezes the till.
class HostConnection : public QObject {
    Q_OBJECT
public:
    explicit HostConnection(QObject* parent = nullptr);
    // Waits a moment for a statement under way; one that hangs longer is
    // left behind on its thread (AbandonedThreads).
    ~HostConnection() override;
    static constexpr int kCloseWaitMs = 2000;

    // Runs the connection procedure in the background; connectFinished
    // follows. Requests queue behind it, so a read asked for meanwhile runs
    // on the new connections.
    void connectToHost(const HostSettings& settings);
    bool isConnecting() const { return m_pendingConnects > 0; }
    // True once a connection run has finished.
    bool hasRun() const { return m_runs > 0; }

    // As the last finished run left them; false before any run.
    bool masterOpen() const { return m_last.masterOpen; }
    bool companyOpen() const { return m_last.companyOpen; }
    bool customersOpen() const { return m_last.customersOpen; }
    const QList<VatRate>& vatTable() const { return m_last.vat; }

    // The host as it is now, watched after a run: a server that stops,
    // hangs or restarts is noticed, and reached again by new runs.
    enum class Health { Unwatched, Answering, Lost, Silent };
    Health health() const { return m_health; }
    // How often the connected host is asked (tests shorten it).
    void setWatchInterval(int ms);
    static constexpr int kWatchMs = 10000;

    using ReadDone = std::function<void(const HostReadResult&)>;
    // Reads the tables one after another, stopping at the first failure;
    // `done` runs on the window thread, and not at all once `context` is gone.
    void readTables(HostDb db, const QList<HostTableRead>& reads, QObject* context, ReadDone done);

signals:
    void connectStarted();
    void connectFinished(const HostConnectResult& result);
    void healthChanged();

private:
    void watch();
    void finishPing(bool ok);
    void setHealth(Health health);

    void finishConnect(const HostConnectResult& result);
    void finishRead(quint64 id, const HostReadResult& result);

    struct PendingRead {
        QPointer<QObject> context;
        ReadDone done;
    };

    QThread* m_thread = nullptr;
    HostWorker* m_worker = nullptr;
    HostConnectResult m_last;
    HostSettings m_settings;
    QTimer* m_watch = nullptr;
    Health m_health = Health::Unwatched;
    bool m_pinging = false;
    int m_silentTicks = 0;
    int m_pendingConnects = 0;
    int m_runs = 0;
    quint64 m_nextRead = 0;
    QHash<quint64, PendingRead> m_reads;
};

// The host's state in a few words for the status bar ("Sunucu: bağlı"),
// and whether that is well; `configured` is false without a server set.
struct HostStatus {
    QString text;
    bool ok = false;
};
HostStatus hostStatus(const HostConnection& host, bool configured);

