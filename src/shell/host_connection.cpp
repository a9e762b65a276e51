// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/host_connection.h"

#include "shell/abandoned_threads.h"

#include <QThread>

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
    m_thread->start();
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
    emit connectStarted();
    HostWorker* worker = m_worker;
    QMetaObject::invokeMethod(m_worker, [worker, settings] { worker->connectAll(settings); }, Qt::QueuedConnection);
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
    if (host.companyOpen())
        return {QStringLiteral("Sunucu: bağlı"), true};
    if (host.masterOpen())
        return {QStringLiteral("Sunucu: şirket veritabanı açılamadı"), false};
    return {QStringLiteral("Sunucu: bağlantı yok"), false};
}
