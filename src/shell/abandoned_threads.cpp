// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/abandoned_threads.h"

#include <QThread>

#include <atomic>
#include <memory>

namespace AbandonedThreads {

namespace {

std::atomic<int> stillRunning{0};

} // namespace

void add(QThread* thread)
{
    thread->setParent(nullptr);
    ++stillRunning;
    // The count drops once, whether the thread ends before or after this.
    auto counted = std::make_shared<std::atomic<bool>>(false);
    auto drop = [counted] {
        if (!counted->exchange(true))
            --stillRunning;
    };
    // Direct: the count drops on the thread itself, even while no event loop runs here.
    QObject::connect(thread, &QThread::finished, thread, drop, Qt::DirectConnection);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    if (thread->isFinished()) {
        drop();
        thread->deleteLater();
    }
}

int running()
{
    return stillRunning.load();
}

} // namespace AbandonedThreads
