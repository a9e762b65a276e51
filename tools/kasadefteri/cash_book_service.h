// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

// How the service answers an entry.
enum class ServiceAnswer {
    Confirm,   // stores it and answers "kayityapildi"
    TwoPieces, // stores it and answers "kayit", then "yapildi" a moment later
    Silent,    // stores nothing and never answers
    Refuse,    // stores nothing and answers "kayityapilmadi"
};

struct ServiceOptions {
    QString logPath;       // the text file the entries are appended to
    ServiceAnswer answer = ServiceAnswer::Confirm;
    int quietMs = 300;     // an entry is complete when the sender pauses this long
    int pieceGapMs = 300;  // pause between the two pieces of a split answer
};

// An entry as it comes in over one connection.
struct PendingEntry {
    QByteArray bytes;
    QDateTime arrived;
    bool tooLong = false;
};

// The cash book service: takes each entry a connection sends (its bytes
// until the sender stops writing for a moment), appends it with its time of
// arrival as one line to the log file (the bytes as received, Windows-1254),
// and answers. A connection may send several entries, one after another.
class CashBookService : public QObject {
    Q_OBJECT
public:
    // Entries above this size are refused and not stored.
    static constexpr qsizetype kMaxEntryBytes = 64 * 1024;

    explicit CashBookService(ServiceOptions options, QObject* parent = nullptr);

    bool listen(const QHostAddress& address, quint16 port, QString* error);
    quint16 port() const;

    // The line stored for an entry: "dd.MM.yyyy HH:mm:ss", a tab, the entry,
    // CR LF. Line breaks inside the entry become spaces: one entry, one line.
    static QByteArray logLine(const QByteArray& entry, const QDateTime& arrived);

private:
    void takeConnections();
    void readPiece(QTcpSocket* socket, PendingEntry& pending);
    void finishEntry(QTcpSocket* socket, PendingEntry& pending);
    bool storeEntry(const PendingEntry& pending);
    void answer(QTcpSocket* socket, bool stored);

    ServiceOptions m_options;
    QTcpServer* m_server;
};
