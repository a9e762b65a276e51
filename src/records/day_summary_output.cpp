// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/day_summary_output.h"

#include "printing/receipt_canvas.h"
#include "shell/clock.h"
#include "shell/numbers.h"
#include "shell/textcodec.h"

namespace {

// A field as a spreadsheet reads it: quoted when it holds the separator, a quote or a line break.
QString csvField(QString text)
{
    // Line breaks become spaces before the quoting test, so a field never spans two rows of the
    // file. A field is quoted only for a ";" or a quote, and each quote inside it is doubled: a"b
    // becomes "a""b".
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    if (!text.contains(u';') && !text.contains(u'"'))
        return text;
    return u'"' + text.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

// The difference is kept in kuruş, so it is divided by 100 before formatting: 1250 kuruş prints as
// the money value 12.5. With no difference (the day has no totals file) the cell stays empty.
QString differenceText(const DaySummary::PaymentRow& row)
{
    return row.difference ? Num::money(static_cast<double>(*row.difference) / 100) : QString();
}

// Each output that shows the totals file column uses this text, so a missing file reads "dosya
// yok" instead of a zero.
QString fileText(const DaySummary::PaymentRow& row)
{
    return row.file ? Num::money(*row.file) : QStringLiteral("dosya yok");
}

} // namespace

QByteArray daySummaryCsv(const DaySummary& s)
{
    QStringList out;
    // Each call adds one row. Every field goes through csvField before the ";" join, and an empty
    // list gives an empty row, which separates the sections.
    auto add = [&out](const QStringList& fields) {
        QStringList quoted;
        for (const QString& f : fields)
            quoted.append(csvField(f));
        out.append(quoted.join(u';'));
    };
    add({QStringLiteral("Gün Özeti"), s.date.toString(QStringLiteral("dd.MM.yyyy"))});
    add({QStringLiteral("Fiş"), QString::number(s.receipts)});
    add({QStringLiteral("Fatura"), QString::number(s.invoices)});
    add({QStringLiteral("İade"), QString::number(s.returnBlocks)});
    add({QStringLiteral("Yazarkasa fişi"), QString::number(s.registerReceipts)});
    add({});
    add({QStringLiteral("KDV %"), QStringLiteral("Matrah"), QStringLiteral("KDV"), QStringLiteral("Toplam")});
    for (const DaySummary::RateSales& r : s.byRate)
        add({QString::number(r.rate), Num::money(r.net), Num::money(r.vat), Num::money(r.gross)});
    add({});
    add({QStringLiteral("Ödeme"), QStringLiteral("Hareket"), QStringLiteral("Yazarkasa"), QStringLiteral("Günlük tutar"),
         QStringLiteral("Fark")});
    // paymentRows() is worked out here from the summary, so the CSV shows the same comparison as
    // the page and the printout.
    for (const DaySummary::PaymentRow& row : s.paymentRows())
        add({row.name, Num::money(row.blocks), Num::money(row.registers), fileText(row), differenceText(row)});
    add({});
    add({QStringLiteral("Stok Kodu"), QStringLiteral("Cinsi"), QStringLiteral("Miktar"), QStringLiteral("Tutar")});
    for (const DaySummary::ProductSales& p : s.topProducts)
        add({p.stockCode, p.name, Num::plain(p.quantity), Num::money(p.amount)});
    // The unreadable section and its blank line appear only when at least one block was left out.
    if (!s.unreadable.isEmpty()) {
        add({});
        add({QStringLiteral("Okunamayan kayıtlar")});
        for (const QString& u : s.unreadable)
            add({u});
    }
    // A CR LF is added after the joined rows too, so the last row ends like every other before the
    // text is turned into Windows-1254 bytes.
    return TextCodec::toCp1254(out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void printDaySummary(ReceiptCanvas& canvas, const DaySummary& s)
{
    const double left = 2, right = 76;
    // A caption on the left and its figure ending at the right margin, on one line.
    auto pair = [&](const QString& caption, const QString& value) {
        const double y = canvas.lineY();
        canvas.printLine(left, caption);
        canvas.setLineY(y);
        canvas.printLine(right - canvas.textWidthMm(value), value);
    };
    canvas.setFont(QString(), 12, true);
    canvas.printLine(left, QStringLiteral("GÜN ÖZETİ ") + s.date.toString(QStringLiteral("dd.MM.yyyy")));
    canvas.setFont(QString(), 9, false);
    canvas.printLine(left, QStringLiteral("Yazdırıldı: ") + Clock::now().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    canvas.printLine(left, QString());
    pair(QStringLiteral("Fiş"), QString::number(s.receipts));
    pair(QStringLiteral("Fatura"), QString::number(s.invoices));
    pair(QStringLiteral("İade"), QString::number(s.returnBlocks));
    pair(QStringLiteral("Yazarkasa fişi"), QString::number(s.registerReceipts));
    canvas.printLine(left, QString());
    canvas.setFont(QString(), 9, true);
    canvas.printLine(left, QStringLiteral("KDV ORANINA GÖRE"));
    canvas.setFont(QString(), 9, false);
    for (const DaySummary::RateSales& r : s.byRate)
        pair(QStringLiteral("%") + QString::number(r.rate) + QStringLiteral("  KDV ") + Num::money(r.vat),
             Num::money(r.gross));
    canvas.printLine(left, QString());
    canvas.setFont(QString(), 9, true);
    canvas.printLine(left, QStringLiteral("ÖDEMELER"));
    canvas.setFont(QString(), 9, false);
    for (const DaySummary::PaymentRow& row : s.paymentRows()) {
        pair(row.name + QStringLiteral(" (hareket)"), Num::money(row.blocks));
        // The register line is printed only when the registers reported a nonzero amount for that
        // payment kind.
        if (row.registers != 0)
            pair(QStringLiteral("  yazarkasa"), Num::money(row.registers));
        pair(QStringLiteral("  günlük tutar"), fileText(row));
        // FARK is printed only where differs() holds, so a difference the files cannot tell apart
        // from a card share saved without F9 stays off the paper.
        if (row.differs())
            pair(QStringLiteral("  FARK"), differenceText(row));
    }
    canvas.printLine(left, QString());
    canvas.setFont(QString(), 9, true);
    canvas.printLine(left, QStringLiteral("EN ÇOK SATAN 10 ÜRÜN"));
    canvas.setFont(QString(), 9, false);
    for (const DaySummary::ProductSales& p : s.topProducts)
        pair(p.name.left(26) + u' ' + Num::plain(p.quantity), Num::money(p.amount));
    if (!s.unreadable.isEmpty()) {
        canvas.printLine(left, QString());
        canvas.printLine(left, QString::number(s.unreadable.size()) + QStringLiteral(" kayıt okunamadı"));
        for (const QString& u : s.unreadable)
            canvas.printLine(left, u);
    }
    // The document is ended only after every section, so the whole summary goes to the printer as
    // one job.
    canvas.endDocument();
}
