// SPDX-License-Identifier: GPL-3.0-or-later
#include "cashbook/cash_book_client.h"

#include <QTcpSocket>
#include <QTimer>

CashBookClient::CashBookClient(CashBookLink link, QObject* parent)
    : QObject(parent), m_link(std::move(link)), m_socket(new QTcpSocket(this)), m_connectCheck(new QTimer(this)),
      m_replyWait(new QTimer(this))
{
    m_connectCheck->setSingleShot(true);
    m_connectCheck->setInterval(m_link.connectCheckMs);
    connect(m_connectCheck, &QTimer::timeout, this, &CashBookClient::checkConnection);
    m_replyWait->setSingleShot(true);
    m_replyWait->setInterval(m_link.replyWaitMs);
    connect(m_replyWait, &QTimer::timeout, this, &CashBookClient::endReplyWait);
    // Qt's own buffer stays small too: a flooding peer waits on the network.
    m_socket->setReadBufferSize(CashBookReply::kMaxBytes);
    connect(m_socket, &QTcpSocket::readyRead, this, &CashBookClient::readReply);
}

CashBookClient::~CashBookClient()
{
    close();
}

void CashBookClient::open()
{
    // An empty or unusable address fails inside the socket; the check then
    // finds no connection.
    m_socket->connectToHost(m_link.address.trimmed(), m_link.port);
    m_connectCheck->start();
}

bool CashBookClient::send(const QByteArray& message, QString* error)
{
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        if (error)
            *error = QStringLiteral("Bağlantı yok");
        return false;
    }
    // Only what arrives for this entry is its reply.
    m_reply.clear();
    m_socket->readAll();
    if (m_socket->write(message) != message.size()) {
        if (error)
            *error = m_socket->errorString();
        return false;
    }
    m_replyWait->start();
    return true;
}

void CashBookClient::close()
{
    m_connectCheck->stop();
    m_replyWait->stop();
    m_socket->abort();
}

bool CashBookClient::isWaitingForReply() const
{
    return m_replyWait->isActive();
}

void CashBookClient::checkConnection()
{
    emit connectionChecked(m_socket->state() == QAbstractSocket::ConnectedState);
}

void CashBookClient::readReply()
{
    const QByteArray piece = m_socket->readAll();
    if (!m_replyWait->isActive())
        return; // nothing was sent, or the wait is over
    m_reply.add(piece);
    if (m_reply.tooLong()) {
        // No service answers at such length: stop reading and let the wait
        // end as for any wrong reply.
        m_socket->abort();
        return;
    }
    if (m_reply.confirmed()) {
        m_replyWait->stop();
        emit confirmed();
    }
}

void CashBookClient::endReplyWait()
{
    emit replyTimedOut();
}
