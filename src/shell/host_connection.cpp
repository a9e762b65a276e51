#include "shell/host_connection.h"

#include <QThread>

namespace {

HostConnection* currentHost = nullptr;

} // namespace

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
    if (currentHost == this)
        currentHost = nullptr;
    m_thread->quit();
    m_thread->wait();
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
    m_last = result;
    emit connectFinished(result);
}

void HostConnection::finishRead(quint64 id, const HostReadResult& result)
{
    const PendingRead pending = m_reads.take(id);
    if (pending.context && pending.done)
        pending.done(result);
}

HostConnection* programHost()
{
    return currentHost;
}

void setProgramHost(HostConnection* host)
{
    currentHost = host;
}
