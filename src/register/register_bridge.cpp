// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_bridge.h"

#include "shell/runtime_folder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTimer>

namespace {

constexpr int kStopWaitMs = 1000;

} // namespace

RegisterBridge::RegisterBridge(const QString& programFolder, QObject* parent)
    : QObject(parent), m_socketName(socketName(programFolder)), m_socket(new QLocalSocket(this)),
      m_retry(new QTimer(this))
{
    m_retry->setSingleShot(true);
    m_retry->setInterval(250);
    QObject::connect(m_retry, &QTimer::timeout, this, &RegisterBridge::tryConnect);
    QObject::connect(m_socket, &QLocalSocket::connected, this, [this] {
        // Whoever answers on the name must be this user's own bridge: a
        // process of another user must never report a payment taken.
        if (!peerRunsAs(static_cast<int>(m_socket->socketDescriptor()), currentUserId())) {
            m_socket->abort();
            return;
        }
        m_attemptsLeft = 0;
        m_frames = BridgeFrames();
        emit opened();
    });
    QObject::connect(m_socket, &QLocalSocket::disconnected, this, &RegisterBridge::closed);
    QObject::connect(m_socket, &QLocalSocket::errorOccurred, this, [this] {
        if (m_socket->state() != QLocalSocket::ConnectedState)
            connectFailed();
    });
    QObject::connect(m_socket, &QLocalSocket::readyRead, this, &RegisterBridge::readFrames);
}

RegisterBridge::~RegisterBridge()
{
    m_socket->disconnect(this);
    m_socket->abort();
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(kStopWaitMs);
    }
}

QString RegisterBridge::socketName(const QString& programFolder)
{
    QString path = QFileInfo(programFolder).canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    // In the user's private runtime folder, never a guessable name in /tmp
    // that another user could take first.
    const QString dir = privateRuntimeFolder();
    if (dir.isEmpty())
        return QString();
    return dir + QStringLiteral("/kasakopru-") + QString::fromLatin1(hash);
}

QString RegisterBridge::programPath(const QString& programFolder)
{
#ifdef Q_OS_WIN
    return QDir(programFolder).filePath(QStringLiteral("kasakopru.exe"));
#else
    return QDir(programFolder).filePath(QStringLiteral("kasakopru"));
#endif
}

void RegisterBridge::start(const QString& program)
{
    m_program = program;
    launch();
}

void RegisterBridge::launch()
{
    if (m_program.isEmpty())
        return;
    if (!m_process) {
        m_process = new QProcess(this);
        m_process->setStandardOutputFile(QProcess::nullDevice());
        m_process->setStandardErrorFile(QProcess::nullDevice());
    }
    if (m_process->state() != QProcess::NotRunning)
        return;
    // "--sahip": the process ends when its input closes, that is when this
    // program ends in whatever way.
    m_process->start(m_program, QStringList{QStringLiteral("--sahip")} + m_arguments);
}

void RegisterBridge::open()
{
    if (m_socket->state() == QLocalSocket::ConnectedState) {
        // Connected already: say so again, so the caller pairs again.
        QTimer::singleShot(0, this, [this] {
            if (isOpen())
                emit opened();
        });
        return;
    }
    // A process this object started may have ended with its last client.
    launch();
    m_attemptsLeft = m_attempts;
    if (m_socket->state() == QLocalSocket::UnconnectedState)
        tryConnect();
}

void RegisterBridge::tryConnect()
{
    if (m_attemptsLeft <= 0 || m_socket->state() != QLocalSocket::UnconnectedState)
        return;
    --m_attemptsLeft;
    if (m_socketName.isEmpty())
        return; // no private folder for the socket: no register, as when it is off
    m_socket->connectToServer(m_socketName);
}

void RegisterBridge::connectFailed()
{
    if (m_attemptsLeft > 0)
        m_retry->start();
}

void RegisterBridge::send(const QString& text)
{
    if (isOpen())
        m_socket->write(BridgeFrames::frame(text));
}

void RegisterBridge::close()
{
    m_attemptsLeft = 0;
    m_retry->stop();
    if (m_socket->state() == QLocalSocket::ConnectedState) {
        m_socket->flush();
        m_socket->disconnectFromServer();
    } else {
        m_socket->abort();
    }
}

bool RegisterBridge::isOpen() const
{
    return m_socket->state() == QLocalSocket::ConnectedState;
}

void RegisterBridge::setConnectAttempts(int attempts, int intervalMs)
{
    m_attempts = attempts;
    m_retry->setInterval(intervalMs);
}

void RegisterBridge::readFrames()
{
    m_frames.append(m_socket->readAll());
    while (const auto text = m_frames.next())
        emit messageReceived(*text);
    if (m_frames.broken())
        m_socket->abort();
}
