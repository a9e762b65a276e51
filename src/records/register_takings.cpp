// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/register_takings.h"

#include "shell/durable_file.h"
#include "shell/textcodec.h"

#include <QFile>

namespace RegisterTakings {

namespace {

// The sign is handled apart from the digits: -1705 gives "-17,05", and 5 gives "0,05".
QString kurusText(qint64 kurus)
{
    const qint64 whole = (kurus < 0 ? -kurus : kurus) / 100;
    const qint64 cents = (kurus < 0 ? -kurus : kurus) % 100;
    return QString::fromLatin1(kurus < 0 ? "-" : "") + QString::number(whole) + u','
        + QString::number(cents).rightJustified(2, u'0');
}

// Only the layout kurusText writes: digits, a comma and exactly two decimals.
bool parseKurus(const QString& text, qint64* kurus)
{
    QString t = text.trimmed();
    const bool negative = t.startsWith(u'-');
    if (negative)
        t.remove(0, 1);
    const int comma = t.indexOf(u',');
    // At least one digit before the comma and exactly two characters after it; "17,5" and ",50"
    // are refused.
    if (comma < 1 || t.size() - comma != 3)
        return false;
    bool wholeOk = false, centsOk = false;
    const qint64 whole = t.left(comma).toLongLong(&wholeOk);
    const qint64 cents = t.mid(comma + 1).toLongLong(&centsOk);
    // The digit checks refuse cents such as "-5" or "+5" that toLongLong would still accept.
    if (!wholeOk || !centsOk || !t.at(comma + 1).isDigit() || !t.at(comma + 2).isDigit())
        return false;
    *kurus = (whole * 100 + cents) * (negative ? -1 : 1);
    return true;
}

} // namespace

QString fileName(const QDate& date, const QString& registerName)
{
    // The date is written as day, month and two-digit year, followed by a point and the register
    // name.
    return QStringLiteral("OKC") + date.toString(QStringLiteral("ddMMyy")) + u'.' + registerName;
}

QByteArray line(const Receipt& receipt)
{
    QString number = receipt.number;
    // Semicolons and line breaks are removed so that a receipt number cannot add fields or lines
    // that read() would refuse.
    number.remove(u';').remove(u'\r').remove(u'\n');
    const QString text = number + u';' + kurusText(receipt.cash) + u';' + kurusText(receipt.banks[0]) + u';'
        + kurusText(receipt.banks[1]) + u';' + kurusText(receipt.banks[2]) + QStringLiteral("\r\n");
    return TextCodec::toCp1254(text);
}

bool append(const QString& haraketDir, const QString& registerName, const QDate& date, const Receipt& receipt,
            QString* error)
{
    return DurableFile::append(haraketDir + u'/' + fileName(date, registerName), line(receipt), error);
}

QList<Receipt> read(const QString& path, int* unreadLines)
{
    QList<Receipt> receipts;
    int unread = 0;
    QFile file(path);
    // A file that cannot be opened gives an empty list with unreadLines set to 0.
    if (file.open(QIODevice::ReadOnly)) {
        const QStringList lines = TextCodec::fromCp1254(file.readAll()).split(QStringLiteral("\r\n"));
        for (const QString& text : lines) {
            // The empty piece after the final CR LF is skipped rather than counted as unread.
            if (text.isEmpty())
                continue;
            const QStringList fields = text.split(u';');
            Receipt r;
            // Exactly five fields with a non-empty receipt number; each amount must be in the
            // layout kurusText writes.
            bool ok = fields.size() == 5 && !fields[0].isEmpty() && parseKurus(fields[1], &r.cash);
            for (int bank = 0; ok && bank < 3; ++bank)
                ok = parseKurus(fields[2 + bank], &r.banks[bank]);
            if (!ok) {
                ++unread;
                continue;
            }
            r.number = fields[0];
            receipts.append(r);
        }
    }
    if (unreadLines)
        *unreadLines = unread;
    return receipts;
}

} // namespace RegisterTakings
