// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QLockFile>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLocalServer;
class QObject;

// One running copy per user: a lock file in the user's runtime folder; and,
// when a program folder is given, one copy per program folder too, so that
// two users (each with a runtime folder of their own) never run two tills on
// the same stores and numbers. A lock left by a copy that was killed on this
// machine is taken over by itself; one left by another machine (a program
// folder copied from a dead PC) or by a process that no longer answers is
// taken over only when asked to (takeOver, after the cashier confirmed).
// The running copy listens for later starts and brings its window to the
// front when one asks.
class SingleInstance {
public:
    explicit SingleInstance(const QString& name, const QString& programDir = QString());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this copy is the only one running.
    bool acquired() const { return m_acquired; }

    // Who holds the lock that stopped this copy.
    struct Holder {
        bool programFolder = false; // the program folder's lock, not the user's
        QString lockPath;
        qint64 pid = 0;
        QString host;
        QString application;
        QDateTime since;
        bool otherMachine = false;
    };
    std::optional<Holder> holder() const;

    // Removes the lock that stopped this copy and takes it; true when this
    // copy now holds every lock.
    bool takeOver();

    // Asks the copy holding the lock to bring its window to the front; true
    // when it answered, with its program folder in `folder`.
    bool raiseRunningCopy(int timeoutMs, QString* folder = nullptr) const;

    // In the running copy: `raise` runs whenever a later start asks.
    void listenForRaise(QObject* context, std::function<void()> raise);

    // Gives up the locks now (before a hurried end of the process).
    void release();

private:
    QString socketPath(bool programFolder) const;

    QString m_name;
    QString m_programDir;
    std::unique_ptr<QLockFile> m_userLock;
    std::unique_ptr<QLockFile> m_folderLock;
    std::vector<QLocalServer*> m_servers;
    bool m_acquired = false;
};

// What the cashier is told about a lock held elsewhere, in Turkish.
QString describeLockHolder(const SingleInstance::Holder& holder);
