// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/exchange_runner.h"

#include "shell/abandoned_threads.h"

#include <QThread>

ExchangeRunner::ExchangeRunner(QObject* parent)
    : QObject(parent)
{
    startThread();
}

ExchangeRunner::~ExchangeRunner()
{
    *m_alive = false;
    m_thread->quit();
    // A copy stuck on an unreachable folder must not hold up closing; the
    // thread is then left to end by itself.
    if (m_thread->wait(3000))
        delete m_thread;
    else
        AbandonedThreads::add(m_thread);
}

void ExchangeRunner::startThread()
{
    m_alive = std::make_shared<std::atomic<bool>>(true);
    m_current = std::make_shared<CurrentJob>();
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("exchange"));
    m_worker = new QObject;
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
}

bool ExchangeRunner::folderHangs(const QString& folder) const
{
    if (folder.isEmpty())
        return false;
    const QPointer<QThread> thread = m_hung.value(folder);
    return thread && !thread->isFinished();
}

bool ExchangeRunner::abandonIfStuck(qint64 ms)
{
    if (m_running == 0 || m_busySince.elapsed() < ms)
        return false;
    *m_alive = false;
    QThread* stuck = m_thread;
    const QString folder = m_current->get();
    if (!folder.isEmpty())
        m_hung.insert(folder, stuck);
    stuck->quit();
    // The thread object goes once the hung call returns and its loop ends.
    AbandonedThreads::add(stuck);
    m_running = 0;
    startThread();
    return true;
}

void ExchangeRunner::post(std::function<void()> job)
{
    QMetaObject::invokeMethod(m_worker, std::move(job), Qt::QueuedConnection);
}

void ExchangeRunner::deliver(std::function<void()> result)
{
    QMetaObject::invokeMethod(this, std::move(result), Qt::QueuedConnection);
}
