// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "register/bridge_frames.h"
#include "shell/money.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;
class QTimer;

// A fiscal register as the till sees it through the bridge socket: pairing,
// the device, bank and department lists, a receipt built from the sale
// messages, cash, card and return payments, payment cancelling and the
// receipt's balance. A demo and test peer, not a driver for real hardware.
// Like a real register, a separate device, it outlives the bridge: its open
// receipt is kept in kasakopru.durum and every receipt it was paid for is
// appended to kasakopru.odenen ("caption;total;paid" in kuruş), so both
// survive its own restarts.
class RegisterSimulator : public QObject {
    Q_OBJECT
public:
    struct Settings {
        QStringList devices;
        QStringList banks;
        QStringList departments;
        bool lostDevice = false;     // every message is answered with a "[61440]" text
        bool pendingReceipt = false; // an unfinished receipt is reported after pairing
        bool silent = false;         // never answers
        QString crashOn;             // the process ends at once, unanswered, on a message of this type
        int latePaymentMs = -1;      // >= 0: a paying payment is answered as from a lost register, PaymentOk this much later
    };

    // Reads kasakopru.ini (section "kasakopru") of `folder`.
    static Settings readSettings(const QString& folder);

    RegisterSimulator(const QString& folder, Settings settings, int idleMs, QObject* parent = nullptr);

    // Listens on the folder's bridge socket. False when another simulator
    // already serves that folder or the socket cannot be made.
    bool listen(QString* error);

signals:
    // No client for the idle time after the last one left.
    void idle();

private:
    struct Payment {
        int number = 0;
        QString type;
        Money amount;
        QString bank;
    };

    void acceptClients();
    void dropClient(QLocalSocket* client);
    void readClient(QLocalSocket* client);
    void handle(QLocalSocket* client, const QString& text);
    void handleSale(QLocalSocket* client, const QStringList& fields);
    void pay(QLocalSocket* client, const QString& type, const QString& amountField, const QString& bank);
    void cancelPayment(QLocalSocket* client, const QString& numberText);
    void sendLists(QLocalSocket* client);
    void sendReceiptState(QLocalSocket* client);
    void sendPaymentList(QLocalSocket* client);
    void reply(QLocalSocket* client, const QString& text);
    void sendPaid(QLocalSocket* client);
    void appendLog(const QString& text);
    Money paid() const;
    Money total() const;
    void saveState() const;
    void loadState();
    void notePaid() const;

    QString m_folder;
    Settings m_settings;
    QLocalServer* m_server = nullptr;
    QTimer* m_idle = nullptr;
    QHash<QLocalSocket*, BridgeFrames*> m_clients;

    bool m_receiptOpen = false; // the sale was sent whole and is not paid yet
    QString m_caption;          // Alt_Mesaj1Barkod of the receipt
    QList<Money> m_lineTotals;
    QList<Payment> m_payments;
    int m_nextPayment = 1;
};
