#include "register/last_register_receipt.h"

#include "register/bridge_protocol.h"
#include "shell/inifile.h"

#include <QFile>

#include <QSaveFile>

namespace {

const QString kSection = QStringLiteral("fis");
constexpr int kMaxRows = 1000;

// The whole file in one step: its bytes go through a save file that is
// renamed over the old one only after every byte reached the disk.
bool replaceWith(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    in.close();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush()) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit())
        return false;
    QFile::remove(source);
    return true;
}

} // namespace

bool LastRegisterReceipt::write(const QList<SaleLine>& lines, const QString& caption, const QString& grandTotal,
                                QString* error) const
{
    const QString temp = m_path + QStringLiteral(".yeni");
    QFile::remove(temp);
    bool ok = true;
    for (qsizetype row = 0; ok && row < lines.size(); ++row) {
        const QString message = BridgeProtocol::saleLine(lines.at(row));
        if (!message.isEmpty())
            ok = Ini::writeKey(kSection, QStringLiteral("Satir") + QString::number(row + 1), message, temp);
    }
    ok = ok && Ini::writeKey(kSection, QStringLiteral("kasaisimfisno"), caption, temp)
        && Ini::writeKey(kSection, QStringLiteral("toplam"), grandTotal, temp);
    ok = ok && replaceWith(temp, m_path);
    if (!ok) {
        QFile::remove(temp);
        if (error)
            *error = QStringLiteral("Son fiş dosyası yazılamadı: ") + m_path;
    }
    return ok;
}

bool LastRegisterReceipt::writePaymentKind(const QString& kind, QString* error) const
{
    if (Ini::writeKey(kSection, QStringLiteral("odemetipi"), kind, m_path))
        return true;
    if (error)
        *error = QStringLiteral("Son fiş dosyası yazılamadı: ") + m_path;
    return false;
}

void LastRegisterReceipt::remove() const
{
    QFile::remove(m_path);
}

bool LastRegisterReceipt::exists() const
{
    return QFile::exists(m_path);
}

QString LastRegisterReceipt::paymentKind() const
{
    return Ini::readKey(kSection, QStringLiteral("odemetipi"), m_path);
}

QString LastRegisterReceipt::total() const
{
    return Ini::readKey(kSection, QStringLiteral("toplam"), m_path);
}

QString LastRegisterReceipt::caption() const
{
    return Ini::readKey(kSection, QStringLiteral("kasaisimfisno"), m_path);
}

QStringList LastRegisterReceipt::lineMessages() const
{
    QStringList out;
    for (int n = 1; n <= kMaxRows; ++n) {
        const QString value = Ini::readKey(kSection, QStringLiteral("Satir") + QString::number(n), m_path);
        if (!value.isEmpty())
            out.append(value);
    }
    return out;
}
