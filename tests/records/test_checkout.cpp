// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/settings_store.h"
#include "folder_setup.h"
#include "records/checkout.h"
#include "records/pos_export.h"
#include "records/register_takings.h"
#include "sales/sales_settings.h"
#include "shell/clock.h"
#include "shell/inifile.h"
#include "support/file_contents.h"
#include "support/injected_faults.h"
#include "support/laid_out_folder.h"
#include "support/sale_lines.h"
#include "support/save_checks.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDateTime kNow(QDate(2026, 12, 11), QTime(10, 30, 5));

// A one-line sale of `total` lira as the window would hand it over.
MovementFile::SaleRecord saleOf(const QString& fisno, const QString& total)
{
    MovementFile::SaleRecord sale;
    sale.fisno = fisno;
    sale.when = kNow;
    sale.ftno = QStringLiteral("A000000001");
    sale.lines = {lineWith({{ColStockCode, "SU0001"}, {ColBarcode, "8690000000277"}, {ColName, "Su 1,5 L"},
                            {ColDepartment, "3"}, {ColVat, "20"}, {ColUnitPrice, total}, {ColQuantity, "1"},
                            {ColDiscountTotal, "0,00"}, {ColLineTotal, total}, {ColPlu, "5"}})};
    sale.grandTotal = total;
    sale.cash = QStringLiteral("0,00");
    sale.card = total;
    return sale;
}

} // namespace

class TestCheckout : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;

    ProgramFolder folder() const { return ProgramFolder(m_dir->path()); }
    QString movementPath() const { return folder().haraketDir() + QStringLiteral("/HR111226.001"); }
    QString totalsPath() const { return DailyTotals::path(folder().haraketDir(), kNow.date()); }
    Checkout checkout() const { return Checkout(folder(), QStringLiteral("001")); }

    Checkout::Request saleRequest(const QString& fisno, const QString& total, DailyTotals::Kind kind) const
    {
        Checkout::Request request;
        request.sale = saleOf(fisno, total);
        request.dailyTotal = kind;
        request.amount = Money::parse(total).value_or(Money());
        return request;
    }

private slots:
    void initTestCase()
    {
        Clock::setSource([] { return kNow; });
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        SetupOptions options;
        options.today = kNow.date();
        QVERIFY(layOutProgramFolder(m_dir->path(), options));
        SettingsStore(folder()).setParam(QStringLiteral("fisnolari"), QStringLiteral("41"));
    }

    void recordsTheWholeSale()
    {
        Numbering::InvoiceCounters invoice;
        QCOMPARE(invoice.show(SettingsStore(folder()), QString()).number, QStringLiteral("A000000001"));
        Checkout::Request request = saleRequest(QStringLiteral("0041"), QStringLiteral("23,00"), DailyTotals::Kind::Card);
        request.invoice = &invoice;
        request.posFile = Checkout::PosFileJob{QStringLiteral("kredi"), QStringLiteral("3")};

        const Checkout::Result result = checkout().record(request);
        QVERIFY2(result.recorded, qPrintable(result.error));
        QVERIFY(result.warnings.isEmpty());
        QCOMPARE(result.nextReceiptNumber, QStringLiteral("0042"));
        QVERIFY(result.posFileWritten);
        QCOMPARE(readAll(movementPath()), MovementFile::saleBlock(request.sale));
        QCOMPARE(DailyTotals::readText(totalsPath(), DailyTotals::Kind::Card), QStringLiteral("23"));
        const SettingsStore store(folder());
        QCOMPARE(store.param(QStringLiteral("fisnolari")), QStringLiteral("42"));
        QCOMPARE(Ini::readKey(QStringLiteral("sablon"), QStringLiteral("fatno"), folder().paramTkm()), QStringLiteral("1"));
        QVERIFY(readAll(PosExport::localPath(folder().posfisDir(), QStringLiteral("001"))).startsWith("SATIS;5;"));
        QVERIFY(!QFile::exists(checkout().notePath()));
        QVERIFY(checkRecords(folder()).problems.isEmpty());
    }

    void returnsAndRegisterSales()
    {
        // A return: its own block, the return total, the next receipt number, no invoice counter.
        const QString counter = Ini::readKey(QStringLiteral("sablon"), QStringLiteral("fatno"), folder().paramTkm());
        Checkout::Request back = saleRequest(QStringLiteral("0041"), QStringLiteral("20,00"), DailyTotals::Kind::Return);
        back.asReturn = true;
        QVERIFY(checkout().record(back).recorded);
        QVERIFY(readAll(movementPath()).startsWith("01-SIA-0041-"));
        QCOMPARE(DailyTotals::readText(totalsPath(), DailyTotals::Kind::Return), QStringLiteral("20"));
        QCOMPARE(Ini::readKey(QStringLiteral("sablon"), QStringLiteral("fatno"), folder().paramTkm()), counter);

        // The register took the payment: the block, and no daily total.
        Checkout::Request paid = saleRequest(QStringLiteral("0042"), QStringLiteral("5,00"), DailyTotals::Kind::Cash);
        paid.dailyTotal.reset();
        QVERIFY(checkout().record(paid).recorded);
        QCOMPARE(readAll(movementPath()).count("01-FIS-0042-"), 1);
        QCOMPARE(DailyTotals::readText(totalsPath(), DailyTotals::Kind::Cash), QString());
        QCOMPARE(SettingsStore(folder()).param(QStringLiteral("fisnolari")), QStringLiteral("43"));
    }

    // A day file that ends inside a line (cut short by a crash of another
    // writer or a copy) gets the next block on a line of its own: glued to
    // the cut line, the block's header would be lost to any reader.
    void appendStartsOnAFreshLine_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("between");
        QTest::newRow("whole block") << QByteArray("06-SON\r\n") << QByteArray();
        QTest::newRow("cut sale line") << QByteArray("06-SON\r\n01-FIS-0040-x\r\n02-SAT-SU0001   ") << QByteArray("\r\n");
        QTest::newRow("cut between CR and LF") << QByteArray("06-SON\r") << QByteArray("\r\n");
    }
    void appendStartsOnAFreshLine()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, between);
        writePlain(movementPath(), before);
        const Checkout::Request request = saleRequest(QStringLiteral("0041"), QStringLiteral("7,50"), DailyTotals::Kind::Cash);
        QVERIFY(checkout().record(request).recorded);
        QCOMPARE(readAll(movementPath()), before + between + MovementFile::saleBlock(request.sale));
        // The same through the plain writer.
        writePlain(movementPath(), before);
        QVERIFY(MovementFile::record(folder().haraketDir(), QStringLiteral("001"), request.sale, false));
        QCOMPARE(readAll(movementPath()), before + between + MovementFile::saleBlock(request.sale));
    }

    // A sale whose POS file cannot be written is recorded, the cashier is
    // told why, and the previous sale's file is gone, so Ctrl+1 never sends
    // it as this one's.
    void unwritablePosFileIsReported()
    {
        const QString pos = PosExport::localPath(folder().posfisDir(), QStringLiteral("001"));
        auto request = [this] {
            Checkout::Request r = saleRequest(QStringLiteral("0041"), QStringLiteral("7,50"), DailyTotals::Kind::Cash);
            r.posFile = Checkout::PosFileJob{QStringLiteral("nakit"), QString()};
            return r;
        };
        QVERIFY(checkout().record(request()).recorded);
        QVERIFY(QFile::exists(pos));
        // The POS file is the save's last rename.
        qint64 renames = 0;
        {
            InjectedFaults count(0, ENOSPC, InjectedFaults::Mode::Once, DurableFile::Op::Rename);
            Checkout::Request second = request();
            second.sale.fisno = QStringLiteral("0042");
            QVERIFY(checkout().record(second).recorded);
            renames = count.count();
        }
        Checkout::Result result;
        {
            InjectedFaults fail(renames, ENOSPC, InjectedFaults::Mode::Once, DurableFile::Op::Rename);
            Checkout::Request third = request();
            third.sale.fisno = QStringLiteral("0043");
            result = checkout().record(third);
            QVERIFY(fail.fired());
        }
        QVERIFY(result.recorded);
        QVERIFY(!result.posFileWritten);
        QCOMPARE(result.warnings.size(), 1);
        QVERIFY2(result.warnings.at(0).contains(QStringLiteral("POS fişi yazılamadı")), qPrintable(result.warnings.at(0)));
        QVERIFY2(result.warnings.at(0).contains(QStringLiteral("diskte yer kalmadı")), qPrintable(result.warnings.at(0)));
        QVERIFY(!QFile::exists(pos));
        QTemporaryDir exportDir;
        QVERIFY(!PosExport::copyToExport(folder().posfisDir(), QStringLiteral("001"), exportDir.path()));
        QVERIFY(QDir(exportDir.path()).isEmpty());
    }

    // Each durable step of a save is done once: the numbers (receipt and
    // invoice counter in one write), the note, the total, the block, the
    // POS file, and one folder sync per folder where the order needs it.
    // A change that adds a flush shows here.
    void saveFlushesEachFileOnce_data()
    {
        QTest::addColumn<bool>("withTotal");
        QTest::addColumn<int>("fileSyncs");
        QTest::addColumn<int>("folderSyncs");
        // param.tkm, kayit.tkm, the .ttr, the block, the POS file; the
        // program folder, haraket and posfis.
        QTest::newRow("dialog save") << true << 5 << 3;
        // The register took it: no note and no total.
        QTest::newRow("register save") << false << 3 << 3;
    }
    void saveFlushesEachFileOnce()
    {
        QFETCH(bool, withTotal);
        QFETCH(int, fileSyncs);
        QFETCH(int, folderSyncs);
        // A block onto an existing day's file and an existing total, as most saves are.
        QVERIFY(checkout().record(saleRequest(QStringLiteral("0041"), QStringLiteral("1,00"), DailyTotals::Kind::Cash))
                    .recorded);
        Numbering::InvoiceCounters invoice;
        invoice.show(SettingsStore(folder()), QString());
        Checkout::Request request = saleRequest(QStringLiteral("0042"), QStringLiteral("23,00"), DailyTotals::Kind::Cash);
        request.invoice = &invoice;
        request.posFile = Checkout::PosFileJob{QStringLiteral("nakit"), QStringLiteral("3")};
        if (!withTotal)
            request.dailyTotal.reset();

        QList<DurableFile::Op> ops;
        const DurableFile::FaultInjector before =
            DurableFile::setFaultInjector([&ops](DurableFile::Op op) { ops.append(op); return 0; });
        const Checkout::Result result = checkout().record(request);
        DurableFile::setFaultInjector(before);
        QVERIFY2(result.recorded, qPrintable(result.error));

        // A folder sync is an open and an fsync of the folder, both seen as FolderSync.
        QCOMPARE(ops.count(DurableFile::Op::Sync), fileSyncs);
        QCOMPARE(ops.count(DurableFile::Op::FolderSync), 2 * folderSyncs);
        QCOMPARE(ops.count(DurableFile::Op::Rename), fileSyncs - 1); // all but the appended block
        QCOMPARE(Ini::readKey(QStringLiteral("sablon"), QStringLiteral("fatno"), folder().paramTkm()), QStringLiteral("1"));
        QCOMPARE(SettingsStore(folder()).param(QStringLiteral("fisnolari")), QStringLiteral("43"));
        QVERIFY(!QFile::exists(checkout().notePath()));
    }

    // A save that fails before its block stands leaves every file as it was.
    void failedSaveChangesNothing_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<QString>("message");
        QTest::newRow("no haraket folder") << "haraket" << "Günlük toplam kaydedilemedi";
        QTest::newRow("movement file unwritable") << "haraket/HR111226.001" << "Satış kaydedilemedi";
        // An amount wider than its field is never cut: the sale is refused whole.
        QTest::newRow("total too wide") << "" << "1. satırın BİRİM FİYAT tutarı hareket dosyasının alanına sığmıyor";
    }
    void failedSaveChangesNothing()
    {
        QFETCH(QString, blocker);
        QFETCH(QString, message);
        // An earlier sale of the day stands.
        QVERIFY(checkout().record(saleRequest(QStringLiteral("0041"), QStringLiteral("7,50"), DailyTotals::Kind::Cash))
                    .recorded);
        const QString target = m_dir->filePath(blocker);
        if (blocker == QLatin1String("haraket"))
            QVERIFY(QDir(target).removeRecursively());
        else if (!blocker.isEmpty())
            QVERIFY(QFile::remove(target) && QDir().mkpath(target)); // a folder stands in the file's place
        const QByteArray param = readAll(folder().paramTkm());
        const QByteArray totals = readAll(totalsPath());
        const QByteArray movement = readAll(movementPath());

        Numbering::InvoiceCounters invoice;
        invoice.show(SettingsStore(folder()), QString());
        Checkout::Request request = saleRequest(QStringLiteral("0042"),
                                                blocker.isEmpty() ? QStringLiteral("12.345.678,91") : QStringLiteral("3,00"),
                                                DailyTotals::Kind::Cash);
        request.invoice = &invoice;
        const Checkout::Result result = checkout().record(request);
        QVERIFY(!result.recorded);
        QVERIFY2(result.error.startsWith(message), qPrintable(result.error));
        QCOMPARE(readAll(folder().paramTkm()), param);
        QCOMPARE(readAll(totalsPath()), totals);
        QCOMPARE(readAll(movementPath()), movement);
        QVERIFY(!QFile::exists(checkout().notePath()));
    }

    // Without a usable register name nothing is written: no nameless
    // movement file, no number stored, no param.tkm made up.
    void refusesWithoutARegisterName_data()
    {
        QTest::addColumn<QString>("registerName");
        QTest::addColumn<bool>("paramThere");
        QTest::addColumn<QString>("reason");
        QTest::newRow("param.tkm missing") << "" << false << "param.tkm bulunamadı";
        QTest::newRow("no name in param.tkm") << "" << true << "kasa adı (kasa) boş";
        QTest::newRow("a name that leaves the folder") << "../001" << true << "dosya adında kullanılamaz";
    }
    void refusesWithoutARegisterName()
    {
        QFETCH(QString, registerName);
        QFETCH(bool, paramThere);
        QFETCH(QString, reason);
        if (paramThere)
            QVERIFY(SettingsStore(folder()).setParam(QStringLiteral("kasa"), registerName));
        else
            QVERIFY(QFile::remove(folder().paramTkm()));
        const QByteArray param = readAll(folder().paramTkm());
        const QStringList before = QDir(folder().haraketDir()).entryList(QDir::Files);

        Numbering::InvoiceCounters invoice;
        invoice.show(SettingsStore(folder()), QString());
        Checkout::Request request = saleRequest(QStringLiteral("0042"), QStringLiteral("3,00"), DailyTotals::Kind::Cash);
        request.invoice = &invoice;
        request.posFile = Checkout::PosFileJob{QStringLiteral("nakit"), QString()};
        const Checkout::Result result = Checkout(folder(), registerName).record(request);
        QVERIFY(!result.recorded);
        QVERIFY2(result.error.startsWith(QStringLiteral("Satış kaydedilmedi: kasa adı yok.")), qPrintable(result.error));
        QVERIFY2(result.error.contains(reason), qPrintable(result.error));
        QCOMPARE(QDir(folder().haraketDir()).entryList(QDir::Files), before);
        QCOMPARE(QFile::exists(folder().paramTkm()), paramThere);
        QCOMPARE(readAll(folder().paramTkm()), param);
        QCOMPARE(QDir(folder().posfisDir()).entryList(QDir::Files), QStringList());
        QVERIFY(!QFile::exists(checkout().notePath()));
    }

    // A save stopped by a crash is settled from its note at the next start.
    void interruptedSaveIsSettled_data()
    {
        QTest::addColumn<int>("blockBytes"); // how much of the block reached the file; -1 all of it
        QTest::addColumn<bool>("totalWritten");
        QTest::addColumn<QString>("expectedTotal");
        QTest::newRow("crash before the total") << 0 << false << "7,5";
        QTest::newRow("crash after the total") << 0 << true << "7,5";
        QTest::newRow("half the block") << 100 << true << "7,5";
        QTest::newRow("whole block, note left") << -1 << true << "10,5";
        QTest::newRow("whole block, total missing") << -1 << false << "10,5";
    }
    void interruptedSaveIsSettled()
    {
        QFETCH(int, blockBytes);
        QFETCH(bool, totalWritten);
        QFETCH(QString, expectedTotal);
        QVERIFY(checkout().record(saleRequest(QStringLiteral("0041"), QStringLiteral("7,50"), DailyTotals::Kind::Cash))
                    .recorded);
        const QByteArray before = readAll(movementPath());
        const QByteArray block = MovementFile::saleBlock(saleOf(QStringLiteral("0042"), QStringLiteral("3,00")));

        // The state a crash leaves: the note, maybe the total, maybe part of the block.
        Ini::writeKey(QStringLiteral("kayit"), QStringLiteral("hareket"), QStringLiteral("HR111226.001"), checkout().notePath());
        Ini::writeKey(QStringLiteral("kayit"), QStringLiteral("boy"), QString::number(before.size()), checkout().notePath());
        Ini::writeKey(QStringLiteral("kayit"), QStringLiteral("blok"), QString::number(block.size()), checkout().notePath());
        Ini::writeKey(QStringLiteral("kayit"), QStringLiteral("toplam"), DailyTotals::fileName(kNow.date()), checkout().notePath());
        Ini::writeKey(QStringLiteral("kayit"), QStringLiteral("tur"), QStringLiteral("nkt"), checkout().notePath());
        Ini::writeKey(QStringLiteral("kayit"), QStringLiteral("vardi"), QStringLiteral("1"), checkout().notePath());
        Ini::writeKey(QStringLiteral("kayit"), QStringLiteral("eski"), QStringLiteral("7,5"), checkout().notePath());
        Ini::writeKey(QStringLiteral("kayit"), QStringLiteral("yeni"), QStringLiteral("10,5"), checkout().notePath());
        if (totalWritten)
            DailyTotals::write(totalsPath(), DailyTotals::Kind::Cash, 10.5);
        QFile f(movementPath());
        QVERIFY(f.open(QIODevice::Append));
        f.write(blockBytes < 0 ? block : block.left(blockBytes));
        f.close();

        QString error;
        QVERIFY2(checkout().repairInterruptedSave(&error), qPrintable(error));
        QVERIFY(!QFile::exists(checkout().notePath()));
        QCOMPARE(DailyTotals::readText(totalsPath(), DailyTotals::Kind::Cash), expectedTotal);
        QCOMPARE(readAll(movementPath()), blockBytes < 0 ? before + block : before);
        const SaveCheck check = checkRecords(folder());
        QVERIFY2(check.problems.isEmpty(), qPrintable(check.problems.join(u'\n')));
    }

    // Every step of a full save fails in turn (once, and as a disk that
    // fills up from that step on); after the next start the records are
    // whole, the numbers unique, the totals equal to the blocks, and every
    // rewritten file holds whole content.
    void survivesAFaultAtEveryStep_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("one step fails") << int(InjectedFaults::Mode::Once);
        QTest::newRow("disk full from a step on") << int(InjectedFaults::Mode::FullDisk);
    }
    void survivesAFaultAtEveryStep()
    {
        QFETCH(int, mode);
        QVERIFY(checkout().record(saleRequest(QStringLiteral("0041"), QStringLiteral("7,50"), DailyTotals::Kind::Cash))
                    .recorded);
        const QStringList files{folder().paramTkm(), totalsPath(), movementPath(),
                                PosExport::localPath(folder().posfisDir(), QStringLiteral("001"))};
        QList<QByteArray> before;
        for (const QString& f : files)
            before.append(readAll(f));
        auto restore = [&] {
            for (int i = 0; i < files.size(); ++i) {
                QFile f(files.at(i));
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(before.at(i));
            }
            QFile::remove(checkout().notePath());
        };
        auto fullSave = [this](const QString& fisno) {
            Numbering::InvoiceCounters invoice;
            invoice.show(SettingsStore(folder()), QString());
            Checkout::Request request = saleRequest(fisno, QStringLiteral("3,25"), DailyTotals::Kind::Card);
            request.invoice = &invoice;
            request.posFile = Checkout::PosFileJob{QStringLiteral("kredi"), QStringLiteral("3")};
            return checkout().record(request);
        };
        qint64 steps = 0;
        {
            InjectedFaults count;
            QVERIFY(fullSave(QStringLiteral("0042")).recorded);
            steps = count.count();
        }
        QList<QByteArray> after;
        for (const QString& f : files)
            after.append(readAll(f));
        QVERIFY(steps > 10);

        qint64 faults = 0;
        int recorded = 0;
        for (qint64 n = 1; n <= steps; ++n) {
            restore();
            Checkout::Result result;
            {
                InjectedFaults fail(n, ENOSPC, static_cast<InjectedFaults::Mode>(mode));
                result = fullSave(QStringLiteral("0042"));
                faults += fail.failed();
            }
            recorded += result.recorded ? 1 : 0;
            // The next start settles what the fault left, then the next sale is saved.
            QString error;
            QVERIFY2(checkout().repairInterruptedSave(&error), qPrintable(error));
            const QString row = QStringLiteral("step %1: ").arg(n);
            QVERIFY2(readAll(movementPath()) == before.at(2) || readAll(movementPath()) == after.at(2),
                     qPrintable(row + QStringLiteral("movement file neither old nor new")));
            QCOMPARE(readAll(movementPath()) == after.at(2), result.recorded);
            const QByteArray pos = readAll(files.at(3));
            QVERIFY2(pos == before.at(3) || pos == after.at(3), qPrintable(row + QStringLiteral("half a POS file")));
            ParamSettings params;
            SettingsStore(folder()).read(params);
            QCOMPARE(params.kasa, QStringLiteral("001"));
            QVERIFY2(fullSave(openingReceiptNumber(params, kNow.date())).recorded, qPrintable(row));
            const SaveCheck check = checkRecords(folder());
            QVERIFY2(check.problems.isEmpty(), qPrintable(row + check.problems.join(u'\n')));
        }
        qInfo("save steps %lld, faults injected %lld, saves recorded despite a fault %d, "
              "partial blocks or half files 0, duplicate numbers 0, totals differing from the blocks 0",
              steps, faults, recorded);
    }

    // A sale the register was paid for: its block and its takings line
    // stand together or not at all, whatever step of the save fails, once
    // the next start (or the next save) settled what the fault left.
    void registerSaleKeepsItsTakingsLine_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("asReturn");
        QTest::newRow("one step fails") << int(InjectedFaults::Mode::Once) << false;
        QTest::newRow("disk full from a step on") << int(InjectedFaults::Mode::FullDisk) << false;
        QTest::newRow("a return, disk full") << int(InjectedFaults::Mode::FullDisk) << true;
    }
    void registerSaleKeepsItsTakingsLine()
    {
        QFETCH(int, mode);
        QFETCH(bool, asReturn);
        const QString takings = folder().haraketDir() + u'/' + RegisterTakings::fileName(kNow.date(), QStringLiteral("001"));
        auto paidOnRegister = [&](const QString& fisno) {
            Checkout::Request request = saleRequest(fisno, QStringLiteral("29,00"), DailyTotals::Kind::Cash);
            request.dailyTotal.reset();
            request.asReturn = asReturn;
            RegisterTakings::Receipt taken;
            taken.number = fisno;
            taken.cash = asReturn ? -900 : 900;
            taken.banks[1] = asReturn ? -2000 : 2000;
            request.takings = taken;
            request.posFile = Checkout::PosFileJob{QStringLiteral("kredi"), QStringLiteral("3"), QStringLiteral("20,00")};
            return checkout().record(request);
        };
        QVERIFY(paidOnRegister(QStringLiteral("0041")).recorded);
        // What the register took went with the block, and the POS file says what its card took.
        QCOMPARE(RegisterTakings::read(takings).size(), 1);
        QVERIFY(readAll(PosExport::localPath(folder().posfisDir(), QStringLiteral("001"))).contains("KREDI;3;;;;20.00;"));
        const QStringList files{folder().paramTkm(), movementPath(), takings};
        QList<QByteArray> before;
        for (const QString& f : files)
            before.append(readAll(f));
        qint64 steps = 0;
        {
            InjectedFaults count;
            QVERIFY(paidOnRegister(QStringLiteral("0042")).recorded);
            steps = count.count();
        }
        const QByteArray blocksAfter = readAll(movementPath());
        for (qint64 n = 1; n <= steps; ++n) {
            for (int i = 0; i < files.size(); ++i) {
                QFile f(files.at(i));
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(before.at(i));
            }
            QFile::remove(checkout().notePath());
            {
                InjectedFaults fail(n, ENOSPC, static_cast<InjectedFaults::Mode>(mode));
                paidOnRegister(QStringLiteral("0042"));
            }
            QString error;
            QVERIFY2(checkout().repairInterruptedSave(&error), qPrintable(error));
            const QString row = QStringLiteral("step %1: ").arg(n);
            const bool blockStands = readAll(movementPath()) == blocksAfter;
            QVERIFY2(blockStands || readAll(movementPath()) == before.at(1), qPrintable(row + QStringLiteral("half a block")));
            int unread = 0;
            const QList<RegisterTakings::Receipt> lines = RegisterTakings::read(takings, &unread);
            QCOMPARE(unread, 0);
            QVERIFY2(lines.size() == (blockStands ? 2 : 1),
                     qPrintable(row + QStringLiteral("%1 takings lines with the block %2")
                                          .arg(lines.size())
                                          .arg(blockStands ? QStringLiteral("standing") : QStringLiteral("gone"))));
            QCOMPARE(lines.first().number, QStringLiteral("0041"));
            if (blockStands)
                QCOMPARE(lines.last().total(), asReturn ? -2900 : 2900);
        }
    }

    // A till killed at any moment of its saves leaves whole blocks, no
    // number twice and totals equal to the blocks once it starts again.
    // Every other kill lands inside a save (the child stops at a chosen step
    // of it), so the next start has a note to settle; the others land at
    // random moments. KASAPRO_KILLS sets how many kills (a longer run).
    void survivesKills()
    {
        const int kills = qEnvironmentVariableIntValue("KASAPRO_KILLS") > 0 ? qEnvironmentVariableIntValue("KASAPRO_KILLS") : 40;
        // The steps of one save, as the child counts them (in a folder of its own).
        qint64 steps = 0;
        {
            QTemporaryDir other;
            QVERIFY(layOutProgramFolder(other.path()));
            const ProgramFolder otherFolder(other.path());
            InjectedFaults count;
            Numbering::InvoiceCounters invoice;
            invoice.show(SettingsStore(otherFolder), QString());
            Checkout::Request request = saleRequest(QStringLiteral("0001"), QStringLiteral("1,25"), DailyTotals::Kind::Cash);
            request.invoice = &invoice;
            request.posFile = Checkout::PosFileJob{QStringLiteral("nakit"), QString()};
            QVERIFY(Checkout(otherFolder, QStringLiteral("001")).record(request).recorded);
            steps = count.count();
        }
        const QString marker = m_dir->path() + QStringLiteral(".durdu");
        int partialBeforeRepair = 0, notesSettled = 0, pausedKills = 0;
        for (int k = 0; k < kills; ++k) {
            QFile::remove(marker);
            const bool inside = k % 2 == 1;
            QStringList arguments{m_dir->path()};
            if (inside)
                arguments.append(QString::number(QRandomGenerator::global()->bounded(qint64(1), steps + 1)));
            QProcess child;
            child.start(QStringLiteral(CHECKOUT_CHILD), arguments);
            QVERIFY(child.waitForStarted());
            if (k == 0)
                QTRY_VERIFY_WITH_TIMEOUT(checkRecords(folder()).blocks > 1, 20000); // some saves stand before the kills
            if (inside && QTest::qWaitFor([&marker] { return QFile::exists(marker); }, 20000))
                ++pausedKills;
            else
                QThread::msleep(static_cast<unsigned long>(QRandomGenerator::global()->bounded(5, 120)));
            child.kill();
            QVERIFY(child.waitForFinished());
            QVERIFY2(child.exitStatus() == QProcess::CrashExit, "the child ended before it was killed");
            if (!checkRecords(folder()).problems.isEmpty())
                ++partialBeforeRepair;
            if (QFile::exists(checkout().notePath()))
                ++notesSettled;
            QString error;
            QVERIFY2(checkout().repairInterruptedSave(&error), qPrintable(error));
            QVERIFY(!QFile::exists(checkout().notePath()));
            const SaveCheck check = checkRecords(folder());
            QVERIFY2(check.problems.isEmpty(), qPrintable(check.problems.join(u'\n')));
            QCOMPARE(SettingsStore(folder()).param(QStringLiteral("kasa")), QStringLiteral("001"));
        }
        QFile::remove(marker);
        const SaveCheck check = checkRecords(folder());
        QVERIFY(check.blocks > 0);
        // The settle path was taken: kills inside saves left notes to settle.
        QVERIFY2(pausedKills == 0 || notesSettled > 0, "no kill left a save to settle");
        QVERIFY(kills < 2 || pausedKills > 0);
        qInfo("kills %d (%d inside a save), blocks %d, notes settled at the next start %d, states with a partial block "
              "or total before it %d, after it 0",
              kills, pausedKills, check.blocks, notesSettled, partialBeforeRepair);
    }
};

QTEST_MAIN(TestCheckout)
#include "test_checkout.moc"
