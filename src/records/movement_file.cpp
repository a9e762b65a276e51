// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/movement_file.h"

#include "shell/durable_file.h"
#include "shell/textcodec.h"

#include <QFile>

namespace MovementFile {

namespace {

// Separates the header's fields; fieldText keeps it out of any field text.
const QString kMarker = QStringLiteral("<#>");

QString headerStart(const char* kind, const SaleRecord& sale)
{
    // Yields "01-FIS-" + fisno + "-dd/MM/yyyy-HH:mm:ss" from the sale's own time.
    return QString::fromLatin1(kind) + sale.fisno + u'-' + sale.when.date().toString(QStringLiteral("dd/MM/yyyy")) + u'-'
        + sale.when.time().toString(QStringLiteral("HH:mm:ss"));
}

// The width of the amount fields; the accounting side reads them by position.
constexpr int kAmountWidth = 12;

// Each "02-SAT-" line is 7 characters of tag, then fields of 40+40+80+2+2+12+12+12+12 = 212
// characters and 8 dashes, 227 in all. The amounts were checked by fitsFields in record(), so
// field() never cuts them there; longer names and codes are cut.
QByteArray body(const QString& header, const SaleRecord& sale)
{
    QString text = header + QStringLiteral("\r\n");
    for (const SaleLine& line : sale.lines) {
        // A copy, so that cleaning the cells leaves the caller's sale as it was.
        SaleLine l = line;
        for (QString& cell : l.cells)
            cell = fieldText(cell);
        text += QStringLiteral("02-SAT-") + field(l[ColStockCode], 40) + u'-' + field(l[ColBarcode], 40) + u'-'
            + field(l[ColName], 80) + u'-' + field(l[ColDepartment], 2) + u'-' + field(l[ColVat], 2) + u'-'
            + field(l[ColUnitPrice], 12) + u'-' + field(l[ColQuantity], 12) + u'-' + field(l[ColDiscountTotal], 12) + u'-'
            + field(l[ColLineTotal], 12) + QStringLiteral("\r\n");
    }
    // The totals are written as the window showed them, cleaned and padded to 12.
    text += QStringLiteral("03-TOP-") + field(fieldText(sale.grandTotal), 12) + QStringLiteral("\r\n");
    text += QStringLiteral("04-NAK-") + field(fieldText(sale.cash), 12) + QStringLiteral("\r\n");
    text += QStringLiteral("05-KRD-") + field(fieldText(sale.card), 12) + QStringLiteral("\r\n");
    text += QStringLiteral("06-SON\r\n");
    // The whole block is built as text and encoded once at the end.
    return TextCodec::toCp1254(text);
}

} // namespace

SaleRecord fromSale(const Sale& tab, const QString& fisno, const QString& ftno, const QDateTime& when)
{
    // The totals come from the window's texts, not recomputed from the lines.
    return SaleRecord{fisno, when, tab.customer(), ftno, tab.lines(), tab.texts().grandTotal, tab.texts().cash, tab.texts().card};
}

bool record(const QString& haraketDir, const QString& registerName, const SaleRecord& sale, bool asReturn, QString* error)
{
    // Checked before anything is written, so a refused sale leaves the file as it was.
    if (!fitsFields(sale, error))
        return false;
    // The file is chosen by the sale's date, so a sale stamped before midnight goes to that day's
    // file even if written after.
    const QString path = haraketDir + u'/' + fileName(sale.when.date(), registerName);
    return DurableFile::append(path, onFreshLine(path, asReturn ? returnBlock(sale) : saleBlock(sale)), error);
}

QByteArray onFreshLine(const QString& path, const QByteArray& block)
{
    QFile file(path);
    // A missing, unreadable or empty file needs no line end; the block goes in as it is.
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0 || !file.seek(file.size() - 1))
        return block;
    char last = 0;
    // Only the last byte is read. A file ending in "06-SO" or a lone CR gets CR LF first.
    if (!file.getChar(&last) || last == '\n')
        return block;
    return QByteArrayLiteral("\r\n") + block;
}

QString fieldText(const QString& text)
{
    QString out = text;
    // CR LF is replaced first, so "a\r\nb" becomes "a b" and not "a  b".
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : out) {
        if (c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == QChar(0x85) || c == QChar(0x2028)
            || c == QChar(0x2029))
            c = u' ';
    }
    // Taking the marker apart can make a new one ("<<#>#>"), so until none is left.
    while (out.contains(kMarker))
        out.replace(kMarker, QStringLiteral("< >"));
    return out;
}

bool fitsFields(const SaleRecord& sale, QString* error)
{
    // The message goes to `error` only when one is given; false is returned either way.
    auto tooWide = [error](const QString& what, const QString& amount) {
        if (error)
            *error = what + QStringLiteral(" tutarı hareket dosyasının alanına sığmıyor: ") + amount
                + QStringLiteral(" (en çok ") + QString::number(kAmountWidth)
                + QStringLiteral(" karakter).\nSatış kaydedilmedi, ekranda duruyor.");
        return false;
    };
    static const struct {
        int column;
        const char* caption;
    } kAmounts[] = {{ColUnitPrice, "BİRİM FİYAT"}, {ColQuantity, "MİKTAR"}, {ColDiscountTotal, "İND TOP."},
                    {ColLineTotal, "TOPLAM TUTAR"}};
    // The same cleaned text that body writes is measured. The first field that is too wide is
    // named with a 1-based row, as "2. satırın MİKTAR" for a 13-character quantity on the second
    // line.
    for (qsizetype row = 0; row < sale.lines.size(); ++row) {
        for (const auto& a : kAmounts) {
            const QString text = fieldText(sale.lines.at(row)[a.column]);
            if (text.size() > kAmountWidth)
                return tooWide(QString::number(row + 1) + QStringLiteral(". satırın ") + QString::fromUtf8(a.caption),
                               text);
        }
    }
    const std::pair<QString, QString> totals[] = {{QStringLiteral("Genel toplam"), sale.grandTotal},
                                                  {QStringLiteral("Nakit"), sale.cash},
                                                  {QStringLiteral("Kredi kartı"), sale.card}};
    // The totals are checked only after every line fits.
    for (const auto& [what, amount] : totals) {
        if (fieldText(amount).size() > kAmountWidth)
            return tooWide(what, fieldText(amount));
    }
    return true;
}

QString fileName(const QDate& date, const QString& registerName)
{
    // For register "K1" this gives "HR" + ddMMyy + ".K1".
    return QStringLiteral("HR") + date.toString(QStringLiteral("ddMMyy")) + u'.' + registerName;
}

QString field(const QString& text, int width)
{
    // "abc" at width 5 gives "abc  "; "abcdefg" at width 5 gives "abcde".
    return text.left(width).leftJustified(width, u' ');
}

QByteArray saleBlock(const SaleRecord& sale)
{
    const SaleCustomer& c = sale.customer;
    QString header = headerStart("01-FIS-", sale);
    // Each of the nine fields is preceded by a marker, and one marker closes them, ten in all.
    for (const QString& f : {c.tag, c.ckod, c.unvn, c.vno, c.vd, c.shr, c.adr, c.tel, sale.ftno})
        header += kMarker + fieldText(f);
    header += kMarker;
    return body(header, sale);
}

QByteArray returnBlock(const SaleRecord& sale)
{
    // The 24 markers stand with nothing between them; no customer is written.
    return body(headerStart("01-SIA-", sale) + kMarker.repeated(24), sale);
}

} // namespace MovementFile
