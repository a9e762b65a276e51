// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One layout file is open in one designer window: the window that has it
// listens under a name made from the file's path, and a second window (of
// this program or another copy of it) asks that one to come to the front
// instead of opening the file again.
class LayoutWindowLock : public QObject {
    Q_OBJECT
public:
    explicit LayoutWindowLock(QObject* parent = nullptr);
    ~LayoutWindowLock() override;

    // Asks the window that has `path` open to come to the front; true when
    // one answered.
    static bool raiseOwner(const QString& path);
    // Takes `path` for this window (an empty path lets the last one go);
    // false when another window holds it, which is then raised.
    bool take(const QString& path);
    const QString& path() const { return m_path; }
    // Whether `path` names the file this window holds.
    bool holds(const QString& path) const;

signals:
    // Another window wanted the layout held here.
    void raiseRequested();

private:
    void release();

    QLocalServer* m_server = nullptr;
    QString m_path;
};
