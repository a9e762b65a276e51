// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

// Runs the shared-folder copies one after another on a thread of their
// own, so a slow or unreachable network folder never freezes the till.
// Each job's result comes back on the window's thread. Jobs that hang (a
// network folder that never answers) are abandoned: their thread is left
// to end by itself and later jobs run on a fresh one. While an abandoned
// job still hangs on a folder, no new job for that folder starts, so a
// dead share costs one thread, not one per try.
class ExchangeRunner : public QObject {
    Q_OBJECT
public:
    explicit ExchangeRunner(QObject* parent = nullptr);
    ~ExchangeRunner() override;

    bool busy() const { return m_running > 0; }

    // `work` runs on the exchange thread; `done` afterwards on this one.
    // `folder` is the network folder the work touches (empty: local files
    // only). False, and nothing runs, while an abandoned job hangs there.
    template <typename R>
    bool run(const QString& folder, std::function<R()> work, std::function<void(R)> done)
    {
        if (folderHangs(folder))
            return false;
        if (m_running == 0)
            m_busySince.start();
        ++m_running;
        post([this, alive = m_alive, current = m_current, folder, work = std::move(work), done = std::move(done)] {
            current->set(folder);
            R result = work();
            current->set(QString());
            if (!*alive)
                return;
            deliver([this, alive, done, result] {
                if (!*alive)
                    return;
                --m_running;
                done(result);
            });
        });
        return true;
    }

    // Abandons the jobs under way when they have taken longer than `ms`;
    // true when it did. Their results are never delivered.
    bool abandonIfStuck(qint64 ms);

    // True while an abandoned job still hangs on `folder`.
    bool folderHangs(const QString& folder) const;

private:
    // The folder of the job running on a thread, read when it is abandoned.
    struct CurrentJob {
        void set(const QString& f)
        {
            QMutexLocker lock(&mutex);
            folder = f;
        }
        QString get()
        {
            QMutexLocker lock(&mutex);
            return folder;
        }
        QMutex mutex;
        QString folder;
    };

    void startThread();
    void post(std::function<void()> job);
    void deliver(std::function<void()> result);

    QThread* m_thread = nullptr;
    QObject* m_worker = nullptr;
    int m_running = 0;
    QElapsedTimer m_busySince;
    // Cleared when the runner goes or its jobs are abandoned, so a copy that
    // ends afterwards delivers nothing.
    std::shared_ptr<std::atomic<bool>> m_alive;
    std::shared_ptr<CurrentJob> m_current;
    // Abandoned threads by the folder they hang on; gone once they end.
    QHash<QString, QPointer<QThread>> m_hung;
};
