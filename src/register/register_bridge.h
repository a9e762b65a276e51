// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "register/bridge_frames.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalSocket;
class QProcess;
class QTimer;

// The link to the register bridge process of the program folder. start()
// launches the process (kasakopru) without waiting; open() connects to it
// over a local socket whose name comes from the program folder, so every
// RegisterBridge of the same folder reaches the same process. No call
// blocks and none reports failure: a bridge that is not there shows only as
// a missing opened(). Signals come on the thread that owns the object.
class RegisterBridge : public QObject {
    Q_OBJECT
public:
    explicit RegisterBridge(const QString& programFolder, QObject* parent = nullptr);
    // Ends the process this object started, waiting at most a moment for it.
    ~RegisterBridge() override;

    // The socket path of a program folder (the same for any spelling of its
    // path), in the user's private runtime folder; empty without one.
    static QString socketName(const QString& programFolder);
    // The bridge program of a program folder: kasakopru, kasakopru.exe on Windows.
    static QString programPath(const QString& programFolder);

    void start(const QString& program);
    void open();
    // A text sent while no link is up goes nowhere, as with a register that is off.
    void send(const QString& text);
    void close();

    bool isOpen() const;
    // Extra arguments for the started program (tests shorten its idle time).
    void setProgramArguments(const QStringList& arguments) { m_arguments = arguments; }
    // How often and how far apart open() tries to reach a process still starting.
    void setConnectAttempts(int attempts, int intervalMs);

signals:
    void opened();
    void closed();
    void messageReceived(const QString& text);

private:
    void launch();
    void tryConnect();
    void connectFailed();
    void readFrames();

    QString m_socketName;
    QString m_program;
    QStringList m_arguments;
    QProcess* m_process = nullptr;
    QLocalSocket* m_socket = nullptr;
    QTimer* m_retry = nullptr;
    BridgeFrames m_frames;
    int m_attempts = 20;
    int m_attemptsLeft = 0;
};
