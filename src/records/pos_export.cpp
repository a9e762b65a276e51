// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/pos_export.h"

#include "records/movement_file.h"
#include "sales/payment_kind.h"
#include "shell/money.h"
#include "shell/durable_file.h"
#include "shell/numbers.h"
#include "shell/system_reason.h"
#include "shell/textcodec.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <unistd.h>

namespace PosExport {

// Each sale line is checked and encoded in turn into a local buffer. The first quantity or price
// that does not parse ends the build with false, so no partial receipt ever reaches `bytes`. The
// payment line, if any, is appended after all SATIS lines.
bool build(const QList<SaleLine>& lines, const QString& odemetipi, const QString& kredino, const QString& cardAmount,
           QByteArray* bytes, QString* error)
{
    QByteArray out;
    for (const SaleLine& l : lines) {
        const std::optional<double> qty = Num::parse(l[ColQuantity]);
        const std::optional<double> price = Num::parse(l[ColUnitPrice]);
        // One bad line rejects the whole receipt rather than skipping that line, because a receipt
        // missing an item would not match the sale.
        if (!qty || !price) {
            if (error)
                *error = QStringLiteral("POS fişi hazırlanamadı: ") + l[ColStockCode]
                    + QStringLiteral(" satırının miktarı veya fiyatı sayı değil.");
            return false;
        }
        out += TextCodec::toCp1254(QStringLiteral("SATIS;") + l[ColPlu] + u';');
        // Each piece is encoded on its own so the CP857 name bytes can sit between Windows-1254
        // bytes in one array.
        out += TextCodec::toCp857(MovementFile::field(l[ColName], 20));
        out += TextCodec::toCp1254(u';' + MovementFile::field(l[ColBarcode], 20) + u';' + MovementFile::field(l[ColDepartment], 2) + u';'
                                   + MovementFile::field(Num::fixed(*qty, 2, 3, u'.'), 6) + u';' + MovementFile::field(Num::fixed(*price, 7, 2, u'.'), 10)
                                   + QStringLiteral(";\r\n"));
    }
    // A payment type that paymentKindOf does not recognise, or any kind other than card or cash,
    // adds no payment line at all.
    const std::optional<PaymentKind> kind = paymentKindOf(odemetipi);
    if (kind == PaymentKind::Card) {
        // The reading program stops at a grouping point: 1.234,50 goes as 1234.50.
        const std::optional<Money> card = Money::parse(cardAmount);
        // When the card amount does not parse as Money, the raw text is used with only its commas
        // turned into points, so "12,50" still goes as "12.50".
        const QString amount = card ? QString(card->text()).remove(u'.').replace(u',', u'.')
                                    : QString(cardAmount).replace(u',', u'.');
        out += TextCodec::toCp1254(QStringLiteral("KREDI;") + kredino + QStringLiteral(";;;;") + amount
                                   + QStringLiteral(";\r\n"));
    }
    else if (kind == PaymentKind::Cash)
        out += "NAKIT;;;\r\n";
    *bytes = out;
    return true;
}

// write, discard and copyToExport all reach the file through this path, so they always agree on
// which file is meant.
QString localPath(const QString& posfisDir, const QString& registerName)
{
    return posfisDir + u'/' + registerName;
}

bool write(const QString& posfisDir, const QString& registerName, const QByteArray& bytes, QString* error)
{
    return DurableFile::replace(localPath(posfisDir, registerName), bytes, error);
}

// A missing file counts as already out of the way. Otherwise removal is tried first and emptying
// second, so the empty-size check in copyToExport still blocks sending.
QString discard(const QString& posfisDir, const QString& registerName)
{
    const QString path = localPath(posfisDir, registerName);
    if (!QFileInfo::exists(path) || QFile::remove(path))
        return QString();
    // A folder that takes no changes may still let the file be emptied.
    if (::truncate(QFile::encodeName(path).constData(), 0) == 0)
        return QString();
    // errno here is the one left by the failed truncate, the last system call made.
    return QStringLiteral("Önceki satışın POS fişi silinemedi (") + systemReason(errno) + QStringLiteral("): ") + path
        + QStringLiteral("\nCtrl+1 ile göndermeyin.");
}

bool copyToExport(const QString& posfisDir, const QString& registerName, const QString& exportDir, QString* error)
{
    // An empty export folder returns false without setting `error`.
    if (exportDir.isEmpty())
        return false;
    // A missing local file also reports size 0, so it falls into this branch too.
    if (QFileInfo(localPath(posfisDir, registerName)).size() == 0) {
        if (error)
            *error = QStringLiteral("Gönderilecek POS fişi yok");
        return false;
    }
    // The export folder holds this register's file alone.
    DurableFile::removeLeftoversOf(exportDir + u'/' + registerName);
    return DurableFile::copyReplacing(localPath(posfisDir, registerName), exportDir + u'/' + registerName, error);
}

} // namespace PosExport
