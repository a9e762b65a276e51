// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/host_connection.h"

#include "shell/abandoned_threads.h"

#include <QThread>
#include <QTimer>

HostConnection::HostConnection(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<HostConnectResult>();
    qRegisterMetaType<HostReadResult>();
    static int instances = 0;
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("host"));
    m_worker = new HostWorker(QStringLiteral("host%1").arg(++instances));
    m_worker->moveToThread(m_thread);
    // The worker closes its connections on its own thread as the thread ends.
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &HostWorker::connectFinished, this, &HostConnection::finishConnect);
    connect(m_worker, &HostWorker::tablesRead, this, &HostConnection::finishRead);
    connect(m_worker, &HostWorker::pinged, this, &HostConnection::finishPing);
    m_thread->start();
    m_watch = new QTimer(this);
    m_watch->setInterval(kWatchMs);
    connect(m_watch, &QTimer::timeout, this, &HostConnection::watch);
}

void HostConnection::setWatchInterval(int ms)
{
    m_watch->setInterval(ms);
}

void HostConnection::watch()
{
    if (m_pendingConnects > 0)
        return;
    if (m_pinging) {
        // Two rounds without an answer: the host hangs (the statement waits
        // for its time-out on the host thread meanwhile).
        if (++m_silentTicks >= 2)
            setHealth(Health::Silent);
        return;
    }
    if (m_health == Health::Lost) {
        // Lost: a new run with the settings of the last one, until it is back.
        ++m_pendingConnects;
        emit connectStarted();
        HostWorker* worker = m_worker;
        const HostSettings settings = m_settings;
        QMetaObject::invokeMethod(m_worker, [worker, settings] { worker->connectAll(settings, true); },
                                  Qt::QueuedConnection);
        return;
    }
    m_pinging = true;
    m_silentTicks = 0;
    HostWorker* worker = m_worker;
    QMetaObject::invokeMethod(m_worker, [worker] { worker->ping(); }, Qt::QueuedConnection);
}

void HostConnection::finishPing(bool ok)
{
    m_pinging = false;
    m_silentTicks = 0;
    if (m_pendingConnects == 0)
        setHealth(ok ? Health::Answering : Health::Lost);
}

void HostConnection::setHealth(Health health)
{
    if (health == m_health)
        return;
    m_health = health;
    emit healthChanged();
}

HostConnection::~HostConnection()
{
    m_thread->quit();
    // A statement stuck on the host (a locked database, a server gone
    // silent) must not hold up closing: its thread is left to end by itself.
    if (!m_thread->wait(kCloseWaitMs))
        AbandonedThreads::add(m_thread);
}

void HostConnection::connectToHost(const HostSettings& settings)
{
    ++m_pendingConnects;
    m_settings = settings;
    emit connectStarted();
    HostWorker* worker = m_worker;
    QMetaObject::invokeMethod(m_worker, [worker, settings] { worker->connectAll(settings, false); },
                              Qt::QueuedConnection);
}

void HostConnection::readTables(HostDb db, const QList<HostTableRead>& reads, QObject* context, ReadDone done)
{
    const quint64 id = ++m_nextRead;
    m_reads.insert(id, {QPointer<QObject>(context), std::move(done)});
    HostWorker* worker = m_worker;
    QMetaObject::invokeMethod(m_worker, [worker, id, db, reads] { worker->readTables(id, db, reads); },
                              Qt::QueuedConnection);
}

void HostConnection::finishConnect(const HostConnectResult& result)
{
    --m_pendingConnects;
    ++m_runs;
    m_last = result;
    // Watched from the first run that reached the host on; a run that did
    // not reach it leaves it lost, to be tried again.
    if (result.companyOpen || m_health != Health::Unwatched)
        setHealth(result.companyOpen ? Health::Answering : Health::Lost);
    if (m_health != Health::Unwatched && !m_watch->isActive())
        m_watch->start();
    emit connectFinished(result);
}

void HostConnection::finishRead(quint64 id, const HostReadResult& result)
{
    const PendingRead pending = m_reads.take(id);
    if (pending.context && pending.done)
        pending.done(result);
}

HostStatus hostStatus(const HostConnection& host, bool configured)
{
    if (host.isConnecting())
        return {QStringLiteral("Sunucu: bağlanıyor..."), true};
    if (!configured)
        return {QStringLiteral("Sunucu: tanımlı değil"), true};
    if (!host.hasRun())
        return {QStringLiteral("Sunucu: bağlanılmadı"), false};
    if (host.health() == HostConnection::Health::Silent)
        return {QStringLiteral("Sunucu: yanıt vermiyor..."), false};
    if (host.health() == HostConnection::Health::Lost && host.hasRun() && host.masterOpen() && host.companyOpen())
        return {QStringLiteral("Sunucu: bağlantı koptu, yeniden bağlanılıyor..."), false};
    if (host.companyOpen())
        return {QStringLiteral("Sunucu: bağlı"), true};
    if (host.masterOpen())
        return {QStringLiteral("Sunucu: şirket veritabanı açılamadı"), false};
    return {QStringLiteral("Sunucu: bağlantı yok"), false};
}
