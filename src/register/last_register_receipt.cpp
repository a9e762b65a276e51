// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/last_register_receipt.h"

#include "register/bridge_protocol.h"
#include "shell/inifile.h"

#include <QFile>

namespace {

// Every key lives in this one section; the readers below look up the same section and key names as
// the writers, so a name changed on one side only loses the value.
const QString kSection = QStringLiteral("fis");
// The highest Satir number lineMessages() reads back. A list longer than this is written in full,
// but only Satir1 to Satir1000 are read.
constexpr int kMaxRows = 1000;

} // namespace

bool LastRegisterReceipt::write(const QList<SaleLine>& lines, const QString& caption, const QString& grandTotal,
                                QString* error) const
{
    // The whole file in one replace: a sale's lines never mix with those of
    // the receipt before it.
    QList<Ini::KeyValue> entries;
    // The key number is the row's list position plus one, not a running count, so skipped lines
    // leave gaps: lines named, unnamed, named give Satir1 and Satir3.
    for (qsizetype row = 0; row < lines.size(); ++row) {
        const QString message = BridgeProtocol::saleLine(lines.at(row));
        if (!message.isEmpty())
            entries.append({kSection, QStringLiteral("Satir") + QString::number(row + 1), message});
    }
    entries.append({kSection, QStringLiteral("kasaisimfisno"), caption});
    entries.append({kSection, QStringLiteral("toplam"), grandTotal});
    if (Ini::writeNewFile(entries, m_path))
        return true;
    if (error)
        *error = QStringLiteral("Son fiş dosyası yazılamadı: ") + m_path;
    return false;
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
    // The result of QFile::remove is dropped, so a file that was already gone is no different to
    // callers.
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
    // Every number from 1 to kMaxRows is looked up. Empty values are skipped, so gaps left by
    // write() close up while the row order is kept.
    for (int n = 1; n <= kMaxRows; ++n) {
        const QString value = Ini::readKey(kSection, QStringLiteral("Satir") + QString::number(n), m_path);
        if (!value.isEmpty())
            out.append(value);
    }
    return out;
}
