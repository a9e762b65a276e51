// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/host_settings.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QStringList>

// One row of the VAT table: the VAT division number and its rate, as text.
struct VatRate {
    QString number;
    QString rate;
};

// What one run of the connection procedure left behind. `errors` holds the
// texts to show, in the order they arose.
struct HostConnectResult {
    bool masterOpen = false;
    bool companyOpen = false;
    bool customersOpen = false;
    QList<VatRate> vat;
    QStringList errors;
    bool watch = false; // a run of the host watch, not one anybody asked for
};

// "select * from" a table, with the columns wanted from each row.
struct HostTableRead {
    QString table;
    QStringList columns;
};

// Rows of each table read, every value as text in the order of its
// columns. `complete` is false when a read failed; the tables before it
// stay, `error` says why.
struct HostReadResult {
    QList<QList<QStringList>> tables;
    bool complete = false;
    QString error;
};

Q_DECLARE_METATYPE(HostConnectResult)
Q_DECLARE_METATYPE(HostReadResult)

// Lives on the host thread and owns the three ODBC connections: every host
// statement runs here, so a silent server holds up this thread only.
class HostWorker : public QObject {
    Q_OBJECT
public:
    explicit HostWorker(QString connectionPrefix);
    ~HostWorker() override;

    static constexpr int kMaxVatRows = 100;

    // The connection procedure: master, the VAT table, company, customer.
    // `watch`: a run of the host watch (marked so in its result).
    void connectAll(const HostSettings& settings, bool watch = false);
    void readTables(quint64 id, HostDb db, const QList<HostTableRead>& reads);
    // A statement that only asks whether the company database still answers.
    void ping();

signals:
    void pinged(bool ok);
    void connectFinished(const HostConnectResult& result);
    void tablesRead(quint64 id, const HostReadResult& result);

private:
    QString connectionName(HostDb db) const;
    // Replaces the connection with a new one and opens it.
    bool open(HostDb db, const HostSettings& settings, QString* error);
    bool isOpen(HostDb db) const;
    void drop(HostDb db);
    bool readTable(HostDb db, const HostTableRead& read, QList<QStringList>* rows, QString* error) const;
    bool readVatTable(QList<VatRate>* vat, QString* error) const;

    QString m_prefix;
};
