// SPDX-License-Identifier: GPL-3.0-or-later
#include "cashbook/cash_book_client.h"
#include "service_process.h"
#include "support/file_contents.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Reads until `size` bytes came or the time is up; the pieces as they came.
QList<QByteArray> readPieces(QTcpSocket& socket, qsizetype size, int ms = 5000)
{
    QList<QByteArray> pieces;
    qsizetype got = 0;
    QElapsedTimer clock;
    clock.start();
    // Waiting in 50 ms steps lets the deadline be checked even when nothing arrives. Each readAll
    // is kept as a separate piece, so a test can tell one write from two. The result may hold more
    // than size bytes, or fewer if time runs out.
    while (got < size && clock.elapsed() < ms) {
        if (socket.waitForReadyRead(50)) {
            pieces.append(socket.readAll());
            got += pieces.last().size();
        }
    }
    return pieces;
}

// The stored lines with their arrival times checked and cut off.
QList<QByteArray> storedEntries(const QString& path)
{
    const QByteArray bytes = readAll(path);
    QList<QByteArray> entries;
    // A file whose last line does not end in CRLF comes back as a single marker entry, so any
    // comparison fails and shows why; an empty file gives no entries.
    if (!bytes.endsWith("\r\n") && !bytes.isEmpty())
        return {"<unterminated line>"};
    // The prefix has a fixed width of 20 characters: ten for the date, a space, eight for the time
    // and a tab.
    static const QRegularExpression arrival(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\t"));
    // Splitting on LF leaves an empty piece after the final CRLF, and that piece is skipped.
    for (const QByteArray& line : bytes.split('\n')) {
        if (line.isEmpty())
            continue;
        // Only the ASCII prefix is matched, so Latin-1 decoding is used; the rest of the line may
        // be in a code page that is not UTF-8.
        if (!arrival.match(QString::fromLatin1(line.left(20))).hasMatch())
            return {"<line without arrival time>"};
        entries.append(line.mid(20).chopped(1)); // without the CR
    }
    return entries;
}

} // namespace

class TestCashBookService : public QObject {
    Q_OBJECT
private:
    // One folder serves the whole test object and is removed when the object is destroyed; each
    // function gets its own file inside it.
    QTemporaryDir m_dir;
    QString m_log;

    void connectTo(QTcpSocket& socket, const ServiceProcess& service)
    {
        socket.connectToHost(QHostAddress::LocalHost, service.port());
        QVERIFY(socket.waitForConnected(5000));
    }

private slots:
    // Rows of a data-driven function share the function name and so the same file, which is why
    // the file is removed first: otherwise a row would see the previous row's entries.
    void init() { m_log = m_dir.filePath(QStringLiteral("%1.txt").arg(QTest::currentTestFunction())); QFile::remove(m_log); }

    void storesEntriesWhole_data()
    {
        QTest::addColumn<QList<QByteArray>>("sent");
        QTest::addColumn<QList<QByteArray>>("stored");
        const QByteArray turkish("100<123>10:30:05<123>C1<123>11.12.2026<123>1<123>0<123>0<123>0<123>\xDE\xF6\xE7\xFD\xDD");
        QTest::newRow("windows-1254 bytes as received") << QList<QByteArray>{turkish} << QList<QByteArray>{turkish};
        // CR and LF each become one space, so "\r\n" turns into two spaces while a lone "\n" turns
        // into one.
        QTest::newRow("line breaks become spaces")
            << QList<QByteArray>{"a\r\nb\nc"} << QList<QByteArray>{"a  b c"};
        // Two entries on one connection are stored as separate lines, and the trailing separator
        // on the second is kept.
        QTest::newRow("entries one after another on one connection")
            << QList<QByteArray>{"first", "second<123>"} << QList<QByteArray>{"first", "second<123>"};
    }

    void storesEntriesWhole()
    {
        QFETCH(QList<QByteArray>, sent);
        QFETCH(QList<QByteArray>, stored);
        ServiceProcess service;
        QVERIFY(service.start(m_log));
        QTcpSocket socket;
        connectTo(socket, service);
        for (const QByteArray& entry : sent) {
            socket.write(entry);
            // Twelve is the length of the confirmation word. Waiting for it before each next write
            // keeps the entries apart on the stream.
            QCOMPARE(readPieces(socket, 12).join(), QByteArray("kayityapildi"));
        }
        QCOMPARE(storedEntries(m_log), stored);
    }

    void answers_data()
    {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QString>("logName");
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<bool>("stored");
        // An empty logName means the per-function log; the other names send the service to a path
        // where storing must fail.
        QTest::newRow("confirms") << QStringList{} << QString() << QList<QByteArray>{"kayityapildi"} << true;
        QTest::newRow("two pieces") << QStringList{"--parcali"} << QString()
                                    << QList<QByteArray>{"kayit", "yapildi"} << true;
        QTest::newRow("refuses") << QStringList{"--reddet"} << QString() << QList<QByteArray>{"kayityapilmadi"}
                                 << false;
        QTest::newRow("silent") << QStringList{"--sessiz"} << QString() << QList<QByteArray>{} << false;
        // On Linux, every write to /dev/full fails, so the service has to refuse the entry.
        QTest::newRow("full disk") << QStringList{} << "/dev/full" << QList<QByteArray>{"kayityapilmadi"} << false;
        QTest::newRow("no such folder") << QStringList{} << "/no/such/folder/kasadefteri.txt"
                                        << QList<QByteArray>{"kayityapilmadi"} << false;
    }

    void answers()
    {
        QFETCH(QStringList, flags);
        QFETCH(QString, logName);
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(bool, stored);
        ServiceProcess service;
        QVERIFY(service.start(logName.isEmpty() ? m_log : logName, flags));
        QTcpSocket socket;
        connectTo(socket, service);
        socket.write("100<123>entry");
        // A silent service is given a full second to prove it says nothing.
        QCOMPARE(readPieces(socket, pieces.isEmpty() ? 1 : pieces.join().size(), pieces.isEmpty() ? 1000 : 5000),
                 pieces);
        // Only the per-function log can be read back; the failing paths are not checked.
        if (logName.isEmpty())
            QCOMPARE(storedEntries(m_log), stored ? QList<QByteArray>{"100<123>entry"} : QList<QByteArray>{});
        // The service reports every entry it receives, even one it refuses or leaves unanswered.
        QVERIFY(service.waitForOutput(QStringLiteral("kayıt geldi: 100<123>entry")));
    }

    void refusesAnEntryTooLongToKeep()
    {
        ServiceProcess service;
        QVERIFY(service.start(m_log));
        QTcpSocket socket;
        connectTo(socket, service);
        // A single 100 KiB entry with no break must be refused without creating the log at all.
        socket.write(QByteArray(100 * 1024, 'x'));
        QCOMPARE(readPieces(socket, 14).join(), QByteArray("kayityapilmadi"));
        QVERIFY(!QFile::exists(m_log));
        // The connection goes on taking entries.
        socket.write("short");
        QCOMPARE(readPieces(socket, 12).join(), QByteArray("kayityapildi"));
        QCOMPARE(storedEntries(m_log), QList<QByteArray>{"short"});
    }

    // The client's wait ends with the confirmation, whole or in pieces, or
    // runs out when the service stays silent or refuses.
    void clientReply_data()
    {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<bool>("confirms");
        QTest::newRow("one piece") << QStringList{} << true;
        QTest::newRow("two pieces") << QStringList{"--parcali"} << true;
        QTest::newRow("silent") << QStringList{"--sessiz"} << false;
        QTest::newRow("refusing") << QStringList{"--reddet"} << false;
    }

    void clientReply()
    {
        QFETCH(QStringList, flags);
        QFETCH(bool, confirms);
        ServiceProcess service;
        QVERIFY(service.start(m_log, flags));
        // The settings are address, port, connect-check time and reply wait. Rows that get no
        // confirmation use an 800 ms wait, so the timeout fires well within the 5 s spy wait.
        CashBookClient client({QStringLiteral("127.0.0.1"), service.port(), 300, confirms ? 5000 : 800});
        QSignalSpy checked(&client, &CashBookClient::connectionChecked);
        QSignalSpy confirmed(&client, &CashBookClient::confirmed);
        QSignalSpy timedOut(&client, &CashBookClient::replyTimedOut);
        client.open();
        QVERIFY(checked.wait(5000));
        // connectionChecked carries one bool, which must be true once the service is reached.
        QCOMPARE(checked.takeFirst().at(0).toBool(), true);
        // send is given no error pointer here; once it succeeds, the client must be waiting for a
        // reply.
        QVERIFY(client.send("100<123>x", nullptr));
        QVERIFY(client.isWaitingForReply());
        if (confirms) {
            QVERIFY(confirmed.wait(5000));
            QVERIFY(!client.isWaitingForReply());
            // After a confirmation no late timeout may follow, and the entry must be stored as
            // sent.
            QCOMPARE(timedOut.size(), 0);
            QCOMPARE(storedEntries(m_log), QList<QByteArray>{"100<123>x"});
        } else {
            QVERIFY(timedOut.wait(5000));
            QCOMPARE(confirmed.size(), 0);
            // One unanswered entry gives exactly one timeout.
            QCOMPARE(timedOut.size(), 1);
        }
    }

    // A peer that answers an entry with a flood: the till stops reading,
    // closes the connection and never counts the entry as confirmed.
    void floodingPeerIsCutOff()
    {
        // Declared before the server, which may still signal while it goes.
        bool peerSawClose = false;
        // QPointer lets the bytesWritten handler see that the peer socket was destroyed and stop
        // writing.
        QPointer<QTcpSocket> peer;
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // On each read, the fake peer answers with 1 MiB and tops up whenever less than 1 MiB is
        // left buffered, so the flood goes on until the client closes.
        connect(&server, &QTcpServer::newConnection, this, [&] {
            peer = server.nextPendingConnection();
            connect(peer, &QTcpSocket::disconnected, this, [&] { peerSawClose = true; });
            connect(peer, &QTcpSocket::readyRead, this, [&] {
                peer->readAll();
                peer->write(QByteArray(1 << 20, 'x'));
            });
            connect(peer, &QTcpSocket::bytesWritten, this, [&] {
                if (peer && peer->bytesToWrite() < (1 << 20))
                    peer->write(QByteArray(1 << 20, 'x'));
            });
        });
        // The 60 s reply wait lies far beyond the 20 s the test allows, so the close has to come
        // from the flood, not from the reply timeout.
        CashBookClient client({QStringLiteral("127.0.0.1"), server.serverPort(), 300, 60000});
        QSignalSpy checked(&client, &CashBookClient::connectionChecked);
        QSignalSpy confirmed(&client, &CashBookClient::confirmed);
        client.open();
        QVERIFY(checked.wait(5000));
        QVERIFY(client.send("100<123>x", nullptr));
        QTRY_VERIFY_WITH_TIMEOUT(peerSawClose, 20000);
        QCOMPARE(confirmed.size(), 0);
    }

    void clientWithoutConnection_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("nothingListens");
        // The first four addresses are each unusable and are tried on CashBook::kPort; the last is
        // a valid address on a port where nothing listens.
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("spaces") << "   " << false;
        QTest::newRow("not an address") << "999.999.1.1" << false;
        QTest::newRow("two dots") << "127..1" << false;
        QTest::newRow("nothing listening") << "127.0.0.1" << true;
    }

    void clientWithoutConnection()
    {
        QFETCH(QString, address);
        QFETCH(bool, nothingListens);
        CashBookClient client({address, nothingListens ? closedPort() : CashBook::kPort, 300, 800});
        QSignalSpy checked(&client, &CashBookClient::connectionChecked);
        client.open();
        QString error;
        // A send made right after open, before any connection exists, must fail, report an error
        // and leave no reply pending; the check then reports false.
        QVERIFY(!client.send("100<123>x", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!client.isWaitingForReply());
        QVERIFY(checked.wait(5000));
        QCOMPARE(checked.takeFirst().at(0).toBool(), false);
    }
};

// The client and socket signals need an event loop, which the GUI-less application object
// provides.
QTEST_GUILESS_MAIN(TestCashBookService)
#include "test_cash_book_service.moc"
