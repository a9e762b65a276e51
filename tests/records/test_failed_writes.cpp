// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/settings_store.h"
#include "records/daily_totals.h"
#include "records/movement_file.h"
#include "records/pos_export.h"
#include "shell/durable_file.h"
#include "shell/inifile.h"
#include "support/file_contents.h"
#include "support/injected_faults.h"
#include "support/sale_lines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

MovementFile::SaleRecord aSale()
{
    MovementFile::SaleRecord sale;
    sale.fisno = QStringLiteral("0042");
    sale.when = QDateTime(QDate(2026, 12, 11), QTime(14, 5, 9));
    sale.lines = {lineWith({{ColStockCode, QStringLiteral("S1")}, {ColName, QStringLiteral("ÇAY")},
                            {ColQuantity, QStringLiteral("1")}, {ColLineTotal, QStringLiteral("12,50")}})};
    sale.grandTotal = sale.cash = QStringLiteral("12,50");
    return sale;
}

// Every writer of the program that a full disk or a full shared folder can
// meet: the file it writes (under the folder), what stands there before,
// and the write itself.
struct Writer {
    const char* name;
    const char* file;
    QByteArray before;
    std::function<bool(const QString& dir, QString* error)> write;
};

const QList<Writer>& allWriters()
{
    static const QList<Writer> all = {
        {"param.tkm", "param.tkm", "[param]\r\nkasaadi=001\r\nfisnolari=41\r\ntkmgen=/paylasim\r\n",
         [](const QString& dir, QString* error) {
             return SettingsStore(ProgramFolder(dir)).setParam(QStringLiteral("fisnolari"), QStringLiteral("42"), error);
         }},
        {"daily totals", "haraket/111226.ttr", "[tutar]\r\nnkt=777,90\r\n",
         [](const QString& dir, QString* error) {
             return DailyTotals::write(dir + QStringLiteral("/haraket/111226.ttr"), DailyTotals::Kind::Cash, 790.4,
                                       error)
                 .has_value();
         }},
        {"TKMKON.tkm", "TKMKON.tkm", "[KASALAR]\r\n001=1\r\n002=1\r\n[HRGND]\r\n003=1\r\n",
         [](const QString& dir, QString* error) { return SharedFolder::clearUpdateWaiting(dir, QStringLiteral("001"), error); }},
        {"CARIKON.tkm", "CARIKON.tkm", "[cari]\r\ncarigonder=0\r\n",
         [](const QString& dir, QString* error) { return SharedFolder::markCustomersSent(dir, error); }},
        {"POS file", "posfis/001", "SATIS;1;ESKI\r\nNAKIT;;;\r\n",
         [](const QString& dir, QString* error) {
             return PosExport::write(dir + QStringLiteral("/posfis"), QStringLiteral("001"), "SATIS;2;YENI\r\nNAKIT;;;\r\n",
                                     error);
         }},
        {"movement file", "haraket/HR111226.001", "01-FIS-0041-11/12/2026-14:00:00\r\n06-SON\r\n",
         [](const QString& dir, QString* error) {
             return MovementFile::record(dir + QStringLiteral("/haraket"), QStringLiteral("001"), aSale(), false, error);
         }},
        {"shared copy", "paylasim/HR111226.001", "01-FIS-0040-11/12/2026-13:00:00\r\n06-SON\r\n",
         [](const QString& dir, QString* error) {
             return DurableFile::copyReplacing(dir + QStringLiteral("/haraket/HR111226.001"),
                                               dir + QStringLiteral("/paylasim/HR111226.001"), error);
         }},
    };
    return all;
}

// A program folder with every writer's file in its old state.
void layOut(const QString& dir)
{
    for (const char* sub : {"haraket", "posfis", "paylasim"})
        QVERIFY(QDir(dir).mkpath(QString::fromLatin1(sub)));
    for (const Writer& w : allWriters())
        writePlain(dir + u'/' + QString::fromLatin1(w.file), w.before);
}

} // namespace

class TestFailedWrites : public QObject {
    Q_OBJECT
private slots:
    void writers_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<int>("error");
        for (int i = 0; i < allWriters().size(); ++i) {
            QTest::addRow("%s full disk", allWriters().at(i).name) << i << ENOSPC;
            QTest::addRow("%s too big", allWriters().at(i).name) << i << EFBIG;
        }
    }

    // Each step of each writer fails in turn: the writer says so, with a
    // reason, and its file keeps the old bytes; or it succeeds and the file
    // has the new ones. A settings file is never emptied.
    void writers()
    {
        QFETCH(int, writer);
        QFETCH(int, error);
        const Writer& w = allWriters().at(writer);

        QTemporaryDir reference;
        layOut(reference.path());
        qint64 steps = 0;
        {
            InjectedFaults count;
            QString message;
            QVERIFY2(w.write(reference.path(), &message), qPrintable(message));
            steps = count.count();
        }
        const QByteArray after = readAll(reference.filePath(QString::fromLatin1(w.file)));
        QVERIFY(after != w.before);

        for (qint64 n = 1; n <= steps; ++n) {
            for (const auto mode : {InjectedFaults::Mode::Once, InjectedFaults::Mode::FullDisk}) {
                QTemporaryDir dir;
                layOut(dir.path());
                const QString path = dir.filePath(QString::fromLatin1(w.file));
                InjectedFaults fail(n, error, mode);
                QString message;
                const bool ok = w.write(dir.path(), &message);
                const QByteArray now = readAll(path);
                if (ok) {
                    QCOMPARE(now, after);
                    continue;
                }
                QVERIFY(!message.isEmpty());
                // Only a failed folder sync comes after the rename.
                if (fail.firstFailedOp() == DurableFile::Op::FolderSync)
                    QVERIFY(now == w.before || now == after);
                else
                    QVERIFY2(now == w.before, qPrintable(QStringLiteral("step %1: %2 bytes").arg(n).arg(now.size())));
                QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).filter(
                             QStringLiteral(".kasapro-")),
                         QStringList());
            }
        }
    }

    // A real limit on the size of files (a child process, SIGXFSZ ignored):
    // nothing it writes may grow past a few bytes, so every writer fails and
    // every file keeps its old bytes.
    void writersUnderSizeLimit_data()
    {
        QTest::addColumn<int>("writer");
        for (int i = 0; i < allWriters().size(); ++i)
            QTest::addRow("%s", allWriters().at(i).name) << i;
    }
    void writersUnderSizeLimit()
    {
        QFETCH(int, writer);
        const Writer& w = allWriters().at(writer);
        QTemporaryDir reference, dir;
        layOut(reference.path());
        QVERIFY(w.write(reference.path(), nullptr));
        const qint64 newSize = QFileInfo(reference.filePath(QString::fromLatin1(w.file))).size();
        layOut(dir.path());
        const QString path = dir.filePath(QString::fromLatin1(w.file));
        // Room for a few bytes more than the old file, but not for the new
        // one: a write starts and stops part way.
        const auto limit = static_cast<rlim_t>(std::min(QFileInfo(path).size() + 7, newSize - 1));
        const pid_t child = fork();
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit rl{limit, limit};
            if (setrlimit(RLIMIT_FSIZE, &rl) != 0)
                _exit(2);
            _exit(w.write(dir.path(), nullptr) ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 1);
        QCOMPARE(readAll(path), w.before);
    }
};

QTEST_APPLESS_MAIN(TestFailedWrites)
#include "test_failed_writes.moc"
