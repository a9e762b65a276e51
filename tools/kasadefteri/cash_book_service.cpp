// SPDX-License-Identifier: GPL-3.0-or-later
#include "cash_book_service.h"

#include "cashbook/cash_book_entry.h"
#include "shell/durable_file.h"
#include "shell/textcodec.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>

#include <memory>
#include <utility>

namespace {

// The refusal the sender gets when an entry is too long, refused by option, or could not be
// stored; the positive answer comes from CashBook::kConfirmation instead.
const QByteArray kRefusal = QByteArrayLiteral("kayityapilmadi");

// Writes one console line, the current time as HH:mm:ss, a space, then the text, and flushes it
// with endl.
void report(const QString& text)
{
    QTextStream out(stdout);
    out << QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")) << ' ' << text << Qt::endl;
}

QString peerOf(const QTcpSocket* socket)
{
    return socket->peerAddress().toString() + u':' + QString::number(socket->peerPort());
}

} // namespace

// The server is a child of the service, so it is deleted with it; each newConnection signal drains
// the pending queue.
CashBookService::CashBookService(ServiceOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &CashBookService::takeConnections);
}

// On failure `error` gets the server's message when it is not null; on success it is left
// untouched.
bool CashBookService::listen(const QHostAddress& address, quint16 port, QString* error)
{
    if (m_server->listen(address, port))
        return true;
    if (error)
        *error = m_server->errorString();
    return false;
}

quint16 CashBookService::port() const
{
    return m_server->serverPort();
}

// For the entry "a\r\nb", both CR and LF become spaces, so the stored field is "a  b" with two
// spaces, followed by CRLF.
QByteArray CashBookService::logLine(const QByteArray& entry, const QDateTime& arrived)
{
    QByteArray line = arrived.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")).toLatin1();
    line += '\t';
    QByteArray oneLine = entry;
    oneLine.replace('\r', ' ').replace('\n', ' ');
    line += oneLine;
    line += "\r\n";
    return line;
}

void CashBookService::takeConnections()
{
    // One newConnection signal may cover several sockets, so all pending ones are taken here.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        report(QStringLiteral("bağlandı: ") + peerOf(socket));
        // The entry state is shared by the three lambdas below and lives as long as they do. They
        // are connected with the socket as context, so they go when the socket is deleted.
        auto pending = std::make_shared<PendingEntry>();
        // The timer is parented to the socket, so it dies with it. It is restarted on every
        // readyRead, so an entry ends quietMs after its last piece arrived.
        auto* quiet = new QTimer(socket);
        quiet->setSingleShot(true);
        quiet->setInterval(m_options.quietMs);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, pending, quiet] {
            readPiece(socket, *pending);
            quiet->start();
        });
        // After an entry is finished the connection stays open, and the next readyRead starts a
        // new entry.
        connect(quiet, &QTimer::timeout, socket, [this, socket, pending] { finishEntry(socket, *pending); });
        connect(socket, &QTcpSocket::disconnected, socket, [this, socket, pending, quiet] {
            // A sender that closes right after writing has still sent an entry.
            if (quiet->isActive()) {
                quiet->stop();
                finishEntry(socket, *pending);
            }
            report(QStringLiteral("ayrıldı"));
            // deleteLater rather than delete, because this runs inside the socket's own signal.
            socket->deleteLater();
        });
    }
}

void CashBookService::readPiece(QTcpSocket* socket, PendingEntry& pending)
{
    const QByteArray piece = socket->readAll();
    // The arrival time is the time of an entry's first piece; later pieces of the same entry keep
    // it.
    if (pending.bytes.isEmpty() && !pending.tooLong)
        pending.arrived = QDateTime::currentDateTime();
    if (pending.tooLong)
        return; // the rest of an entry that is refused anyway
    // With 60000 bytes held and a 6000-byte piece, 66000 > 65536, so the entry is marked too long
    // and what it held is dropped. Later pieces are ignored until the quiet timer finishes the
    // entry.
    if (pending.bytes.size() + piece.size() > kMaxEntryBytes) {
        pending.tooLong = true;
        pending.bytes.clear();
        return;
    }
    pending.bytes += piece;
}

void CashBookService::finishEntry(QTcpSocket* socket, PendingEntry& pending)
{
    // Resetting before answering means the next entry starts empty, with tooLong cleared and no
    // arrival time.
    const PendingEntry entry = std::exchange(pending, PendingEntry{});
    if (entry.tooLong) {
        report(QStringLiteral("reddedildi: kayıt %1 bayttan uzun").arg(kMaxEntryBytes));
        answer(socket, false);
        return;
    }
    // Decoding is only for the console; the stored line keeps the bytes exactly as received.
    report(QStringLiteral("kayıt geldi: ") + TextCodec::fromCp1254(entry.bytes));
    switch (m_options.answer) {
    // Silent answers nothing and stores nothing, so the sender hears only silence.
    case ServiceAnswer::Silent:
        report(QStringLiteral("sessiz: saklanmadı, cevap yok"));
        return;
    case ServiceAnswer::Refuse:
        report(QStringLiteral("reddedildi"));
        answer(socket, false);
        return;
    case ServiceAnswer::Confirm:
    case ServiceAnswer::TwoPieces:
        // Both storing modes answer with the result of the append: confirmation if it was written,
        // refusal if not.
        answer(socket, storeEntry(entry));
        return;
    }
}

bool CashBookService::storeEntry(const PendingEntry& entry)
{
    QString error;
    if (!DurableFile::append(m_options.logPath, logLine(entry.bytes, entry.arrived), &error)) {
        report(QStringLiteral("saklanamadı: ") + m_options.logPath + QStringLiteral(": ") + error);
        return false;
    }
    return true;
}

void CashBookService::answer(QTcpSocket* socket, bool stored)
{
    // If the peer has already gone, nothing is written; this happens when finishing is triggered
    // by disconnected.
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (!stored) {
        socket->write(kRefusal);
        return;
    }
    const QByteArray word(CashBook::kConfirmation);
    if (m_options.answer != ServiceAnswer::TwoPieces) {
        socket->write(word);
        return;
    }
    const qsizetype half = 5; // "kayit" + "yapildi"
    // The flush pushes the first five bytes out on their own. The rest follows after pieceGapMs,
    // and only if the socket is still connected. The timer's context is the socket, so the timer
    // is dropped if the socket is deleted first.
    socket->write(word.left(half));
    socket->flush();
    QTimer::singleShot(m_options.pieceGapMs, socket, [socket, rest = word.mid(half)] {
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->write(rest);
    });
}
