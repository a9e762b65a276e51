#pragma once

#include <QObject>

#include <QElapsedTimer>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

// Runs the shared-folder copies one after another on a thread of their
// own, so a slow or unreachable network folder never freezes the till.
// Each job's result comes back on the window's thread. Jobs that hang (a
// network folder that never answers) are abandoned: their thread is left
// to end by itself and later jobs run on a fresh one.
class ExchangeRunner : public QObject {
    Q_OBJECT
public:
    explicit ExchangeRunner(QObject* parent = nullptr);
    ~ExchangeRunner() override;

    bool busy() const { return m_running > 0; }

    // `work` runs on the exchange thread; `done` afterwards on this one.
    template <typename R>
    void run(std::function<R()> work, std::function<void(R)> done)
    {
        if (m_running == 0)
            m_busySince.start();
        ++m_running;
        post([this, alive = m_alive, work = std::move(work), done = std::move(done)] {
            R result = work();
            if (!*alive)
                return;
            deliver([this, alive, done, result] {
                if (!*alive)
                    return;
                --m_running;
                done(result);
            });
        });
    }

    // Abandons the jobs under way when they have taken longer than `ms`;
    // true when it did. Their results are never delivered.
    bool abandonIfStuck(qint64 ms);

private:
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
};
