// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cashbook/cash_book_entry.h"
#include "cashbook/cash_book_reply.h"

#include <QObject>
#include <QString>

class QTcpSocket;
class QTimer;

// Where the cash book service is and how long the window waits for it.
struct CashBookLink {
    QString address;
    quint16 port = CashBook::kPort;
    int connectCheckMs = 2000; // the one look at the connection after opening
    int replyWaitMs = 5000;    // from sending an entry until it counts as lost
};

// The connection of the cash book window to the service. Nothing here
// blocks: connecting, the connection check and the reply wait all run on
// the event loop and end in a signal.
class CashBookClient : public QObject {
    Q_OBJECT
public:
    explicit CashBookClient(CashBookLink link, QObject* parent = nullptr);
    ~CashBookClient() override;

    // Starts connecting and the connection check; connectionChecked follows.
    void open();
    // Sends the message whole and starts the reply wait; false (and no wait)
    // when the connection is not up or the socket refuses the bytes.
    bool send(const QByteArray& message, QString* error);
    // Drops the connection and both waits; no signal follows.
    void close();

    bool isWaitingForReply() const;
    // After replyTimedOut: the service refused the entry, rather than not answering.
    bool refused() const { return m_reply.refused(); }

signals:
    void connectionChecked(bool connected);
    void confirmed();
    void replyTimedOut();

private:
    void checkConnection();
    void readReply();
    void endReplyWait();

    CashBookLink m_link;
    QTcpSocket* m_socket;
    QTimer* m_connectCheck;
    QTimer* m_replyWait;
    CashBookReply m_reply;
};
