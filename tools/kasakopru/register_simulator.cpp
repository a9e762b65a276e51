// SPDX-License-Identifier: GPL-3.0-or-later
#include "register_simulator.h"

#include "register/register_bridge.h"
#include "shell/inifile.h"
#include "shell/numbers.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <cstdlib>

namespace {

// Amounts as the register writes them: decimal comma, two decimals, no grouping.
QString amountText(Money value)
{
    return value.text().remove(u'.');
}

// Splits on ';', trims each item and skips blank ones: "a; ;b;" gives ["a", "b"].
QStringList listOf(const QString& value)
{
    QStringList out;
    for (const QString& item : value.split(u';'))
        if (!item.trimmed().isEmpty())
            out.append(item.trimmed());
    return out;
}

// The device code of a device text: the part before its first "-".
QString codeOf(const QString& device)
{
    return device.section(u'-', 0, 0);
}

} // namespace

// Each flag is on only when its key reads exactly "1". gecodeme that is missing, not a number, or
// negative gives -1, which turns late payments off. "0" is kept and means the late answer comes
// after a zero-length delay.
RegisterSimulator::Settings RegisterSimulator::readSettings(const QString& folder)
{
    const QString ini = QDir(folder).filePath(QStringLiteral("kasakopru.ini"));
    const QString section = QStringLiteral("kasakopru");
    auto key = [&](const char* name) { return Ini::readKey(section, QString::fromLatin1(name), ini); };
    Settings s;
    s.devices = listOf(key("cihazlar"));
    s.banks = listOf(key("bankalar"));
    s.departments = listOf(key("departmanlar"));
    s.lostDevice = key("kayipcihaz") == QLatin1String("1");
    s.pendingReceipt = key("bekleyenfis") == QLatin1String("1");
    s.silent = key("sessiz") == QLatin1String("1");
    s.crashOn = key("cokme").trimmed();
    bool ok = false;
    const int late = key("gecodeme").toInt(&ok);
    s.latePaymentMs = ok && late >= 0 ? late : -1;
    return s;
}

// The idle timer fires once, quitting is wired to it in main, and it only starts when the last
// client leaves. loadState runs here so a restarted simulator resumes the receipt it held.
RegisterSimulator::RegisterSimulator(const QString& folder, Settings settings, int idleMs, QObject* parent)
    : QObject(parent), m_folder(folder), m_settings(std::move(settings)), m_server(new QLocalServer(this)),
      m_idle(new QTimer(this))
{
    m_idle->setSingleShot(true);
    m_idle->setInterval(idleMs);
    connect(m_idle, &QTimer::timeout, this, &RegisterSimulator::idle);
    connect(m_server, &QLocalServer::newConnection, this, &RegisterSimulator::acceptClients);
    loadState();
}

void RegisterSimulator::saveState() const
{
    // Amounts are saved as whole kuruş integers, so reloading rebuilds them exactly with
    // Money::fromKurus.
    QJsonArray lines, payments;
    for (Money t : m_lineTotals)
        lines.append(t.kurus());
    for (const Payment& p : m_payments)
        payments.append(QJsonObject{{QStringLiteral("number"), p.number},
                                    {QStringLiteral("type"), p.type},
                                    {QStringLiteral("kurus"), p.amount.kurus()},
                                    {QStringLiteral("bank"), p.bank}});
    const QJsonObject root{{QStringLiteral("open"), m_receiptOpen},   {QStringLiteral("caption"), m_caption},
                           {QStringLiteral("lines"), lines},          {QStringLiteral("payments"), payments},
                           {QStringLiteral("next"), m_nextPayment}};
    // The whole state overwrites kasakopru.durum on each save; if the file cannot be opened,
    // nothing is written and memory keeps the state.
    QFile file(QDir(m_folder).filePath(QStringLiteral("kasakopru.durum")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

void RegisterSimulator::loadState()
{
    QFile file(QDir(m_folder).filePath(QStringLiteral("kasakopru.durum")));
    // With no state file the members keep their initial values.
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Unreadable JSON gives an empty object: the receipt is closed, both lists are empty, and next
    // becomes qMax(1, 0) = 1.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    m_receiptOpen = root.value(QStringLiteral("open")).toBool();
    m_caption = root.value(QStringLiteral("caption")).toString();
    m_lineTotals.clear();
    for (const QJsonValue& v : root.value(QStringLiteral("lines")).toArray())
        m_lineTotals.append(Money::fromKurus(v.toInteger()));
    m_payments.clear();
    for (const QJsonValue& v : root.value(QStringLiteral("payments")).toArray()) {
        const QJsonObject p = v.toObject();
        m_payments.append(Payment{p.value(QStringLiteral("number")).toInt(), p.value(QStringLiteral("type")).toString(),
                                  Money::fromKurus(p.value(QStringLiteral("kurus")).toInteger()),
                                  p.value(QStringLiteral("bank")).toString()});
    }
    // Payment numbers start at 1, so a missing or zero "next" is raised to 1.
    m_nextPayment = qMax(1, root.value(QStringLiteral("next")).toInt());
}

void RegisterSimulator::notePaid() const
{
    // Appends one line per paid-up receipt, "caption;total;paid" in kuruş, for example
    // "X;2500;2500".
    QFile file(QDir(m_folder).filePath(QStringLiteral("kasakopru.odenen")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(QStringLiteral("%1;%2;%3\n").arg(m_caption).arg(total().kurus()).arg(paid().kurus()).toUtf8());
}

bool RegisterSimulator::listen(QString* error)
{
    const QString name = RegisterBridge::socketName(m_folder);
    // Only the user who runs the till reaches its register.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server->listen(name))
        return true;
    // A name already in use may be a live simulator or a socket file left behind. A probe that
    // connects within 1000 ms means a live one; otherwise the stale name is removed and listening
    // is tried once more.
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(1000)) {
            if (error)
                *error = QStringLiteral("Bu klasör için benzetici zaten çalışıyor.");
            return false;
        }
        // Left by a simulator that was killed.
        QLocalServer::removeServer(name);
        if (m_server->listen(name))
            return true;
    }
    if (error)
        *error = QStringLiteral("Soket açılamadı: ") + m_server->errorString();
    return false;
}

void RegisterSimulator::acceptClients()
{
    // Each client gets its own frame buffer, owned through m_clients until dropClient deletes it.
    // A new client also stops a pending idle quit.
    while (QLocalSocket* client = m_server->nextPendingConnection()) {
        m_idle->stop();
        m_clients.insert(client, new BridgeFrames);
        connect(client, &QLocalSocket::readyRead, this, [this, client] { readClient(client); });
        connect(client, &QLocalSocket::disconnected, this, [this, client] { dropClient(client); });
        // Silent and lost-device registers send no lists on connect.
        if (!m_settings.silent && !m_settings.lostDevice)
            sendLists(client);
    }
}

void RegisterSimulator::dropClient(QLocalSocket* client)
{
    // take() removes the entry and returns its buffer, which is deleted here. The socket is only
    // queued for deletion because this runs in its own signal.
    delete m_clients.take(client);
    client->deleteLater();
    // Only when no client remains does the countdown to idle start.
    if (m_clients.isEmpty())
        m_idle->start();
}

void RegisterSimulator::readClient(QLocalSocket* client)
{
    BridgeFrames* frames = m_clients.value(client);
    // After a drop, value() finds nothing, so late data from that socket is ignored.
    if (!frames)
        return;
    frames->append(client->readAll());
    // Every complete frame in the buffer is handled in order; a partial one waits for more data.
    while (const auto text = frames->next())
        handle(client, *text);
    // A broken frame stream aborts the client, and its disconnected signal then drops it.
    if (frames->broken())
        client->abort();
}

void RegisterSimulator::handle(QLocalSocket* client, const QString& text)
{
    // Logging comes first, so even the command that triggers a crash and ignored commands appear
    // in kasakopru.log.
    appendLog(text);
    if (!m_settings.crashOn.isEmpty()) {
        const QStringList f = text.split(u'|');
        // For "satis" messages the operation is the second field (such as SatisEkle); for others
        // it is the first.
        const QString& op = f.value(0) == QLatin1String("satis") ? f.value(1) : f.value(0);
        if (op == m_settings.crashOn)
            std::_Exit(3); // as a bridge process that dies: no answer, the socket just goes
    }
    if (m_settings.silent)
        return;
    if (m_settings.lostDevice) {
        reply(client, QStringLiteral("AlertMessage|Cihaz bulunamadı [61440]|"));
        return;
    }
    const QStringList f = text.split(u'|');
    const QString& type = f.at(0);
    if (type == QLatin1String("esleme")) {
        const QString code = f.value(1);
        bool known = false;
        // A code is known when it is not empty and equals the code of some device: "AB12" matches
        // the device "AB12-Kasa".
        for (const QString& device : m_settings.devices)
            known = known || (!code.isEmpty() && codeOf(device) == code);
        reply(client, known ? QStringLiteral("EslemeOk|") : QStringLiteral("EslemeError|"));
        // When the pending-receipt setting is on, the held receipt is replaced by a fixed one of
        // 25,00 with 10,00 paid in cash, and the next payment is numbered 2.
        if (known && m_receiptOpen && !m_settings.pendingReceipt) {
            // The receipt this register still holds, from before the link was lost.
            reply(client, QStringLiteral("Message|BekleyenFis|"));
            sendPaymentList(client);
            sendReceiptState(client);
        } else if (known && m_settings.pendingReceipt) {
            // A receipt left from before with one payment on it.
            m_receiptOpen = true;
            m_lineTotals = {Money::fromKurus(2500)};
            m_payments = {Payment{1, QStringLiteral("Nakit"), Money::fromKurus(1000), QString()}};
            m_nextPayment = 2;
            reply(client, QStringLiteral("Message|BekleyenFis|"));
            sendPaymentList(client);
            sendReceiptState(client);
        }
    } else if (type == QLatin1String("satis")) {
        handleSale(client, f);
    } else if (type == QLatin1String("Nakit")) {
        pay(client, QStringLiteral("Nakit"), f.value(1), QString());
    } else if (type == QLatin1String("Kredi")) {
        bool ok = false;
        const int bank = f.value(1).toInt(&ok);
        // The bank field is an index into the configured bank list. With two banks, only 0 and 1
        // are accepted. A credit payment's amount is field 3, while DigerOdeme's is field 2.
        if (!ok || bank < 0 || bank >= m_settings.banks.size())
            reply(client, QStringLiteral("AlertMessage|Banka bulunamadı: ") + f.value(1) + u'|');
        else
            pay(client, QStringLiteral("Kredi"), f.value(3), m_settings.banks.at(bank));
    } else if (type == QLatin1String("DigerOdeme")) {
        pay(client, QStringLiteral("Diger"), f.value(2), QString());
    } else if (type == QLatin1String("Odemeiptal")) {
        cancelPayment(client, f.value(1));
    } else if (type == QLatin1String("fisiptal")) {
        // Cancelling the receipt keeps the caption and the payment counter; only SatisClear resets
        // those.
        m_receiptOpen = false;
        m_lineTotals.clear();
        m_payments.clear();
        reply(client, QStringLiteral("OdemeListesiClear|"));
    }
    // State is saved after every command that gets this far, including ones of unknown type.
    saveState();
}

void RegisterSimulator::handleSale(QLocalSocket* client, const QStringList& f)
{
    const QString& op = f.value(1);
    if (op == QLatin1String("SatisClear")) {
        m_receiptOpen = false;
        m_lineTotals.clear();
        m_payments.clear();
        m_nextPayment = 1;
        m_caption.clear();
    } else if (op == QLatin1String("Alt_Mesaj1Barkod")) {
        m_caption = f.value(2);
    } else if (op == QLatin1String("SatisEkle")) {
        // A sale line's total is field 7; a line that cannot be parsed is not added and gets an
        // alert instead.
        const auto total = Money::parse(f.value(7));
        if (total)
            m_lineTotals.append(*total);
        else
            reply(client, QStringLiteral("AlertMessage|Satır tutarı okunamadı: ") + f.value(7) + u'|');
    } else if (op == QLatin1String("SatisGonder")) {
        // The receipt is open for payments only from SatisGonder on; the state goes out before
        // PaymentWait.
        m_receiptOpen = true;
        sendReceiptState(client);
        reply(client, QStringLiteral("FisBilgileri|PaymentWait|1|"));
    }
}

void RegisterSimulator::pay(QLocalSocket* client, const QString& type, const QString& amountField, const QString& bank)
{
    if (!m_receiptOpen) {
        reply(client, QStringLiteral("AlertMessage|Açık fiş yok.|"));
        return;
    }
    const auto amount = Money::parse(amountField);
    // Zero, negative or unreadable amounts are refused before any balance is checked.
    if (!amount || *amount <= Money()) {
        reply(client, QStringLiteral("AlertMessage|Tutar okunamadı: ") + amountField + u'|');
        return;
    }
    const Money balance = total() - paid();
    // Cash above the balance is change: the receipt holds only what it needed.
    const Money taken = qMin(*amount, balance);
    // A balance of zero or less means the receipt is already covered, so nothing is recorded.
    if (taken <= Money()) {
        reply(client, QStringLiteral("AlertMessage|Fişin bakiyesi yok.|"));
        return;
    }
    m_payments.append(Payment{m_nextPayment++, type, taken, bank});
    const bool paidUp = total() - paid() <= Money();
    if (paidUp) {
        m_receiptOpen = false;
        // Closing and noting the paid receipt happen before any answer, so a late or lost answer
        // does not undo them.
        notePaid();
    }
    saveState();
    if (paidUp && m_settings.latePaymentMs >= 0) {
        // The register took it, but the till hears of it only after a lost link.
        reply(client, QStringLiteral("AlertMessage|Yazarkasa yanıt vermiyor [61440]|"));
        QPointer<QLocalSocket> later(client);
        QTimer::singleShot(m_settings.latePaymentMs, this, [this, later] {
            // The QPointer guards against a deleted socket, and the contains() check against a
            // disconnected one still waiting for deleteLater.
            if (later && m_clients.contains(later))
                sendPaid(later);
        });
        return;
    }
    if (paidUp) {
        sendPaid(client);
        return;
    }
    sendPaymentList(client);
    sendReceiptState(client);
}

void RegisterSimulator::sendPaid(QLocalSocket* client)
{
    // PaymentOk comes last, after the final payment list and totals.
    sendPaymentList(client);
    sendReceiptState(client);
    reply(client, QStringLiteral("FisBilgileri|PaymentOk|1|"));
}

void RegisterSimulator::cancelPayment(QLocalSocket* client, const QString& numberText)
{
    bool ok = false;
    const int number = numberText.toInt(&ok);
    // A number field that is not a number leaves ok false, so the loop is skipped and the alert is
    // sent.
    for (qsizetype i = 0; ok && i < m_payments.size(); ++i) {
        if (m_payments.at(i).number == number) {
            m_payments.removeAt(i);
            sendPaymentList(client);
            sendReceiptState(client);
            return;
        }
    }
    reply(client, QStringLiteral("AlertMessage|Ödeme bulunamadı: ") + numberText + u'|');
}

void RegisterSimulator::sendLists(QLocalSocket* client)
{
    // Devices are sent without a clear message first; banks and departments are each preceded by
    // one.
    for (const QString& device : m_settings.devices)
        reply(client, QStringLiteral("CihazList|") + device + u'|');
    reply(client, QStringLiteral("BankaListClear|"));
    for (const QString& bank : m_settings.banks)
        reply(client, QStringLiteral("BankaList|") + bank + u'|');
    reply(client, QStringLiteral("DepartmanListClear|"));
    for (const QString& department : m_settings.departments)
        reply(client, QStringLiteral("DepartmanList|") + department + u'|');
}

void RegisterSimulator::sendReceiptState(QLocalSocket* client)
{
    const Money payments = paid();
    reply(client, QStringLiteral("FisBilgileri|TotalReceiptAmount|") + amountText(total()) + u'|');
    reply(client, QStringLiteral("FisBilgileri|TotalReceiptPayment|") + amountText(payments) + u'|');
    // The balance sent is clamped at zero, so it never goes below 0,00.
    reply(client, QStringLiteral("FisBilgileri|Bakiye|") + amountText(qMax(Money(), total() - payments)) + u'|');
}

void RegisterSimulator::sendPaymentList(QLocalSocket* client)
{
    // The list is cleared and resent whole, one line per payment, with the remaining fields fixed
    // at zero.
    reply(client, QStringLiteral("OdemeListesiClear|"));
    for (const Payment& p : m_payments) {
        reply(client, QStringLiteral("OdemeListesi|%1|%2|0|0|0|%3|0|0|%4|")
                          .arg(QString::number(p.number), p.type, amountText(p.amount), p.bank));
    }
}

void RegisterSimulator::reply(QLocalSocket* client, const QString& text)
{
    // Each reply is framed by BridgeFrames and queued on the socket.
    client->write(BridgeFrames::frame(text));
}

void RegisterSimulator::appendLog(const QString& text)
{
    // The log is opened and closed for each line, so every command is on disk before the next one.
    QFile log(QDir(m_folder).filePath(QStringLiteral("kasakopru.log")));
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(text.toUtf8() + '\n');
}

Money RegisterSimulator::total() const
{
    // Sums every line total; with no lines, the result is the default Money() that the code
    // compares against as zero.
    Money sum;
    for (Money t : m_lineTotals)
        sum += t;
    return sum;
}

Money RegisterSimulator::paid() const
{
    // Sums the amounts taken, which never exceed the balance at the time of payment.
    Money sum;
    for (const Payment& p : m_payments)
        sum += p.amount;
    return sum;
}
