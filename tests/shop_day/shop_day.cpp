// SPDX-License-Identifier: GPL-3.0-or-later
// shop_day: a shop's day through the real till. Lays out a program folder
// with kur, starts kasapro on the X display it is given (Xvfb), rings up a
// seeded stream of sales with the keys a scanner and a cashier press, and
// meanwhile hurts it: killed with SIGKILL before and during saves, ended
// with SIGTERM, the shared folder taken away or hung (faultfs), the program
// folder's disk full (faultfs). Every sale goes into a ledger; at the end
// the books are reconciled from the files alone.
//
// --yazarkasa lays the folder out paired with the register simulator and
// pays every other sale on the register (F2, F3, then F4 cash or F5 bank).
//
// shop_day --bin BUILD_BIN_DIR [--faultfs LIB] [--yazarkasa] [--seed N] [--sales N] [--work DIR] [--keep]
#include "reconcile.h"

#include "records/movement_file.h"
#include "shell/inifile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <csignal>
#include <random>

#include <sys/types.h>

namespace {

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// The demo shop's products sold by the piece: a scan rings up one of them.
const char* const kBarcodes[] = {"8690000000017", "8690000000024", "8690000000031", "8690000000048",
                                 "8690000000055", "8690000000062", "8690000000079", "8690000000086",
                                 "8690000000093", "8690000000109", "8690000000116", "8690000000123",
                                 "8690000000178", "8690000000185", "8690000000192", "8690000000208",
                                 "8690000000215", "8690000000222", "8690000000239", "8690000000246",
                                 "8690000000253", "8690000000260", "8690000000277", "8690000000291",
                                 "8690000000307"};

// Runs a short command and gives its output; never waits past `ms`.
QByteArray run(const QString& program, const QStringList& args, int ms = 5000, int* code = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished(1000);
        if (code)
            *code = -1;
        return QByteArray();
    }
    if (code)
        *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

void xdo(const QStringList& args)
{
    run(QStringLiteral("xdotool"), args);
}

void pause(int ms)
{
    QThread::msleep(static_cast<unsigned long>(ms));
}

qint64 residentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

class ShopDayDriver {
public:
    ShopDayDriver(QString bin, QString faultfs, bool onRegister, QString work, quint32 seed, int sales)
        : m_bin(std::move(bin)), m_faultfs(std::move(faultfs)), m_work(std::move(work)), m_seed(seed), m_sales(sales),
          m_register(onRegister), m_random(seed)
    {
        m_control = m_work + QStringLiteral("/control");
        m_folder = m_work + QStringLiteral("/kasa");
        m_shared = m_work + QStringLiteral("/TKMGENEL");
        m_ledger.setFileName(m_work + QStringLiteral("/ledger.tsv"));
    }

    bool layOut()
    {
        int code = 0;
        QStringList kur{m_folder};
        if (m_register)
            kur.append(QStringLiteral("--yazarkasa"));
        const QByteArray said = run(m_bin + QStringLiteral("/kur"), kur, 30000, &code);
        if (code != 0) {
            out() << "kur failed: " << said << Qt::endl;
            return false;
        }
        QDir().mkpath(m_shared);
        QDir().mkpath(m_control);
        QDir().mkpath(m_work + QStringLiteral("/posdisari"));
        QString error;
        if (!Ini::writeKeys({{QStringLiteral("param"), QStringLiteral("tkmgen"), m_shared},
                             {QStringLiteral("param"), QStringLiteral("tkmposfis"), m_work + QStringLiteral("/posdisari")}},
                            m_folder + QStringLiteral("/param.tkm"), &error)) {
            out() << "param.tkm: " << error << Qt::endl;
            return false;
        }
        if (!m_ledger.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            return false;
        note(QStringLiteral("seed\t%1").arg(m_seed));
        return true;
    }

    // The day itself; false when the till could not be driven at all.
    bool drive()
    {
        if (!startTill())
            return false;
        // Faults only in the first part of the day: the last stretch runs
        // quietly, so the till's memory is measured over one process.
        const int quietFrom = qMax(0, m_sales - 60);
        const int measureAt = qMax(0, m_sales - 50);
        for (int n = 1; n <= m_sales; ++n) {
            if (n == measureAt + 1 && m_till) {
                m_measuredPid = m_till->processId();
                note(QStringLiteral("memory\tfirst\t%1").arg(residentKb(m_measuredPid)));
            }
            const bool faults = n <= quietFrom;
            if (!ringUp(n, faults))
                return false;
            if (faults && chance(5))
                idleFault(n);
        }
        waitForShare();
        if (m_till && m_till->processId() == m_measuredPid)
            note(QStringLiteral("memory\tlast\t%1").arg(residentKb(m_measuredPid)));
        endTill(SIGTERM, true);
        m_ledger.close();
        return true;
    }

    QString folder() const { return m_folder; }
    QString shared() const { return m_shared; }
    QString ledgerPath() const { return m_ledger.fileName(); }

private:
    bool chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(m_random) < percent; }
    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_random); }

    void note(const QString& line)
    {
        m_ledger.write(line.toUtf8() + '\n');
        m_ledger.flush();
    }

    QString movementPath() const
    {
        return m_folder + QStringLiteral("/haraket/") + MovementFile::fileName(QDate::currentDate(), QStringLiteral("001"));
    }

    QList<ShopDay::Block> blocks() const
    {
        QStringList ignored;
        return QFile::exists(movementPath()) ? ShopDay::readBlocks(movementPath(), &ignored) : QList<ShopDay::Block>();
    }

    bool startTill()
    {
        m_till = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        if (!m_faultfs.isEmpty()) {
            env.insert(QStringLiteral("LD_PRELOAD"), m_faultfs);
            env.insert(QStringLiteral("FAULTFS_CONTROL"), m_control);
            env.insert(QStringLiteral("FAULTFS_FULL_PREFIX"), m_folder + u'/');
            env.insert(QStringLiteral("FAULTFS_HANG_PREFIX"), m_shared);
        }
        m_till->setProcessEnvironment(env);
        m_till->setStandardOutputFile(m_work + QStringLiteral("/till.log"), QIODevice::Append);
        m_till->setStandardErrorFile(m_work + QStringLiteral("/till.log"), QIODevice::Append);
        m_till->start(m_folder + QStringLiteral("/kasapro"), {});
        if (!m_till->waitForStarted(10000)) {
            out() << "the till does not start" << Qt::endl;
            return false;
        }
        ++m_starts;
        // Bounded: the sales window within 30 s, or the day ends here.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000) {
            const QByteArray ids =
                run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                                QString::number(m_till->processId()), QStringLiteral("--name"),
                                                QStringLiteral("KASAPRO")});
            if (!ids.trimmed().isEmpty()) {
                m_window = QString::fromLatin1(ids.trimmed().split('\n').first());
                // The barcode box takes the focus 100 ms after the window
                // opens; the register pairs 3 s after it.
                pause(m_register ? 5000 : 800);
                return true;
            }
            if (m_till->state() != QProcess::Running)
                break;
            pause(100);
        }
        out() << "gave up after 30 s waiting for the sales window (start " << m_starts << ")" << Qt::endl;
        return false;
    }

    // Ends the till with `signal`; a SIGTERM must end it cleanly.
    void endTill(int signal, bool mustBeClean)
    {
        if (!m_till)
            return;
        ::kill(static_cast<pid_t>(m_till->processId()), signal);
        if (!m_till->waitForFinished(10000)) {
            note(QStringLiteral("problem\tthe till did not end within 10 s of signal %1").arg(signal));
            m_till->kill();
            m_till->waitForFinished(5000);
        } else if (mustBeClean && (m_till->exitStatus() != QProcess::NormalExit || m_till->exitCode() != 0)) {
            note(QStringLiteral("problem\tsignal %1 ended the till with status %2 code %3")
                     .arg(signal)
                     .arg(m_till->exitStatus())
                     .arg(m_till->exitCode()));
        }
        m_till.reset();
    }

    bool restart(const QString& fault)
    {
        note(QStringLiteral("fault\t") + fault);
        endTill(fault == QLatin1String("sigterm") ? SIGTERM : SIGKILL, fault == QLatin1String("sigterm"));
        return startTill();
    }

    void idleFault(int n)
    {
        Q_UNUSED(n);
        switch (pick(0, m_faultfs.isEmpty() ? 2 : 3)) {
        case 0:
            restart(QStringLiteral("sigkill-idle"));
            break;
        case 1:
            restart(QStringLiteral("sigterm"));
            break;
        case 2:
            // The shared folder goes away for a while and comes back.
            if (m_shareAway > 0 || m_shareHung > 0)
                break;
            note(QStringLiteral("fault\tshare-gone"));
            QDir().rename(m_shared, m_shared + QStringLiteral(".away"));
            m_shareAway = pick(2, 6);
            break;
        default:
            // The shared folder stops answering for a while.
            if (m_shareAway > 0 || m_shareHung > 0)
                break;
            note(QStringLiteral("fault\tshare-hang"));
            control(QStringLiteral("hang"), true);
            m_shareHung = pick(2, 8);
            break;
        }
    }

    void shareTick()
    {
        if (m_shareAway > 0 && --m_shareAway == 0)
            QDir().rename(m_shared + QStringLiteral(".away"), m_shared);
        if (m_shareHung > 0 && --m_shareHung == 0)
            control(QStringLiteral("hang"), false);
    }

    void control(const QString& name, bool on)
    {
        QFile file(m_control + u'/' + name);
        if (on)
            file.open(QIODevice::WriteOnly);
        else
            file.remove();
    }

    void pressSave(bool card)
    {
        key(QStringLiteral("F2"));
        pause(300);
        if (m_register) {
            // Paired, F2 opens the payment panel; its "Nakit [F2]" the dialog.
            key(QStringLiteral("F2"));
            pause(300);
        }
        key(card ? QStringLiteral("F3") : QStringLiteral("F2"));
    }

    // Keys go where the X focus is, as a scanner's do.
    void key(const QString& name) { xdo({QStringLiteral("key"), name}); }

    // One sale from the first scan to its acknowledgement; false when the
    // till can no longer be driven.
    bool ringUp(int n, bool faults)
    {
        shareTick();
        ShopDay::Lines lines;
        QStringList steps;
        const int count = pick(1, 4);
        xdo({QStringLiteral("windowfocus"), m_window});
        for (int i = 0; i < count; ++i) {
            const QString barcode = QString::fromLatin1(kBarcodes[pick(0, int(std::size(kBarcodes)) - 1)]);
            xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("8"), barcode});
            key(QStringLiteral("Return"));
            lines[barcode] += 100;
            steps.append(barcode);
        }
        pause(250);
        const bool card = chance(40);
        const bool onRegister = m_register && chance(50);
        QString kind = card ? QStringLiteral("card") : QStringLiteral("cash");
        if (onRegister)
            kind.prepend(QStringLiteral("register-"));
        auto ledgerLine = [&](const QString& state, const QString& receipt) {
            QStringList parts;
            for (auto it = lines.begin(); it != lines.end(); ++it)
                parts.append(it.key() + u'*' + QString::number(it.value() / 100));
            note(QStringLiteral("sale\t%1\t%2\t%3\t%4\t%5\t%6")
                     .arg(n)
                     .arg(state, receipt, kind, parts.join(u';'), steps.join(u' ')));
        };
        if (faults && chance(2)) {
            // Killed with the sale on the screen: it is gone, and nothing was recorded.
            ledgerLine(QStringLiteral("abandoned"), QString());
            return restart(QStringLiteral("sigkill-before-save"));
        }
        const int before = int(blocks().size());
        if (onRegister) {
            // The payment panel, the sale sent to the register, then paid there.
            key(QStringLiteral("F2"));
            pause(400);
            key(QStringLiteral("F3"));
            pause(400);
            key(card ? QStringLiteral("F5") : QStringLiteral("F4"));
            return waitForBlock(n, before, 15000, ledgerLine, kind, steps);
        }
        if (faults && !m_faultfs.isEmpty() && chance(3)) {
            // The disk is full: the save is refused with its reason and the
            // sale stays on the screen; once there is room it is saved again.
            note(QStringLiteral("fault\tdisk-full"));
            control(QStringLiteral("full"), true);
            pressSave(card);
            pause(1500);
            if (m_shots++ < 1)
                run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                               m_work + QStringLiteral("/disk-full.png")});
            if (blocks().size() != before)
                note(QStringLiteral("problem\tseed %1, sale %2: a block was written on a full disk").arg(m_seed).arg(n));
            key(QStringLiteral("Return")); // the message, read
            control(QStringLiteral("full"), false);
            pause(300);
            steps.append(QStringLiteral("disk-full"));
        }
        pressSave(card);
        if (faults && chance(4)) {
            pause(pick(0, 120));
            ledgerLine(QStringLiteral("uncertain"), QString());
            return restart(QStringLiteral("sigkill-during-save"));
        }
        return waitForBlock(n, before, 10000, ledgerLine, kind, steps);
    }

    // Acknowledged: the sale's block stands and the screen is cleared.
    template<typename LedgerLine>
    bool waitForBlock(int n, int before, int ms, const LedgerLine& ledgerLine, const QString& kind, const QStringList& steps)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            const QList<ShopDay::Block> now = blocks();
            if (now.size() > before) {
                ledgerLine(now.size() == before + 1 ? QStringLiteral("finished") : QStringLiteral("uncertain"),
                           now.last().receipt);
                if (now.size() != before + 1)
                    note(QStringLiteral("problem\tsale %1 made %2 blocks").arg(n).arg(now.size() - before));
                return true;
            }
            pause(50);
        }
        // Not saved in time and no fault asked for: a difference in itself.
        note(QStringLiteral("problem\tseed %1, sale %2 (%3, %4): not saved within %5 s")
                 .arg(m_seed)
                 .arg(n)
                 .arg(kind, steps.join(u' '))
                 .arg(ms / 1000));
        run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                       m_work + QStringLiteral("/stuck-%1.png").arg(n)});
        ledgerLine(QStringLiteral("uncertain"), QString());
        return restart(QStringLiteral("sigkill-stuck"));
    }

    // The exchange copies after every sale: give it a bounded while to catch up.
    void waitForShare()
    {
        control(QStringLiteral("hang"), false);
        m_shareHung = 0;
        if (m_shareAway > 0)
            QDir().rename(m_shared + QStringLiteral(".away"), m_shared);
        m_shareAway = 0;
        const QString name = MovementFile::fileName(QDate::currentDate(), QStringLiteral("001"));
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 90000) {
            QFile a(movementPath());
            QFile b(m_shared + u'/' + name);
            if (a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll())
                return;
            pause(500);
        }
    }

    QString m_bin, m_faultfs, m_work, m_control, m_folder, m_shared, m_window;
    quint32 m_seed;
    int m_sales;
    bool m_register = false;
    std::mt19937 m_random;
    QFile m_ledger;
    std::unique_ptr<QProcess> m_till;
    qint64 m_measuredPid = 0;
    int m_starts = 0;
    int m_shareAway = 0;
    int m_shareHung = 0;
    int m_shots = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption bin(QStringLiteral("bin"), QStringLiteral("Build folder of kasapro and kur."), QStringLiteral("DIR"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the day."), QStringLiteral("N"),
                                  QStringLiteral("1"));
    const QCommandLineOption sales(QStringLiteral("sales"), QStringLiteral("Sales in the day."), QStringLiteral("N"),
                                   QStringLiteral("200"));
    const QCommandLineOption work(QStringLiteral("work"), QStringLiteral("Folder to work in (kept)."), QStringLiteral("DIR"));
    const QCommandLineOption keep(QStringLiteral("keep"), QStringLiteral("Keep the temporary folder."));
    const QCommandLineOption faultfs(QStringLiteral("faultfs"), QStringLiteral("The fault shim (full disk, hung share)."),
                                     QStringLiteral("LIB"));
    const QCommandLineOption onRegister(QStringLiteral("yazarkasa"), QStringLiteral("Pay half the sales on the register."));
    parser.addOptions({bin, faultfs, onRegister, seed, sales, work, keep});
    parser.addHelpOption();
    parser.process(app);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        out() << "no DISPLAY: run under xvfb-run" << Qt::endl;
        return 77;
    }

    QTemporaryDir temporary;
    temporary.setAutoRemove(!parser.isSet(keep) && !parser.isSet(work));
    const QString workDir = parser.isSet(work) ? parser.value(work) : temporary.path();
    QDir().mkpath(workDir);
    const quint32 dayseed = parser.value(seed).toUInt();
    ShopDayDriver driver(parser.value(bin), parser.value(faultfs), parser.isSet(onRegister), workDir, dayseed, parser.value(sales).toInt());
    QElapsedTimer clock;
    clock.start();
    if (!driver.layOut() || !driver.drive()) {
        out() << "seed " << dayseed << ": the day could not be driven (" << workDir << ")" << Qt::endl;
        temporary.setAutoRemove(false);
        return 1;
    }

    QStringList problems;
    const ShopDay::Ledger ledger = ShopDay::readLedger(driver.ledgerPath(), &problems);
    ShopDay::Report report = ShopDay::reconcile(driver.folder(), driver.shared(), workDir + QStringLiteral("/posdisari"), ledger, 30 * 1024);
    report.problems = problems + report.problems;
    out() << ShopDay::describe(ledger, report) << "time " << clock.elapsed() / 1000 << " s" << Qt::endl;
    if (!report.problems.isEmpty()) {
        temporary.setAutoRemove(false);
        out() << "the day is kept in " << workDir << Qt::endl;
        return 1;
    }
    return 0;
}
