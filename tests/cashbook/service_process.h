// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTcpServer>

// The cash book service built beside the tests, listening on the loopback
// at a port of its own choosing and storing its entries in `logPath`.
class ServiceProcess {
public:
    ~ServiceProcess() { stop(); }

    bool start(const QString& logPath, const QStringList& flags = {})
    {
        m_process.setProgram(QStringLiteral(KASADEFTERI_BIN));
        m_process.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--dosya"),
                                           logPath} + flags);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted(10000))
            return false;
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(10000))
                return false;
        }
        // "Kasa defteri servisi dinleniyor: 127.0.0.1:PORT"
        const QString first = QString::fromUtf8(m_process.readLine()).trimmed();
        m_output += first + u'\n';
        m_port = QRegularExpression(QStringLiteral(":(\\d+)$")).match(first).captured(1).toUShort();
        return m_port != 0;
    }

    quint16 port() const { return m_port; }

    // Everything the service has reported so far.
    QString output()
    {
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_output;
    }

    // Waits until the service has reported `text`; false when it did not in time.
    bool waitForOutput(const QString& text, int ms = 5000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!output().contains(text)) {
            if (clock.elapsed() > ms)
                return false;
            m_process.waitForReadyRead(50);
        }
        return true;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
    quint16 m_port = 0;
    QString m_output;
};

// A loopback port where nothing listens (taken and given back at once).
inline quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}
