// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/receipt.h"
#include "printing/system_printers.h"
#include "shell/numbers.h"
#include "support/sale_lines.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A word of a PDF page with its top edge in millimetres.
struct Word {
    // Page is the number of page tags seen before the word, so the first page is 1 and a word read
    // before any page gets 0.
    int page;
    double yMm;
    QString text;
};
struct PdfText {
    QList<double> pageHeightsMm;
    QList<Word> words;
};

// Pages and words of a PDF, from pdftotext -bbox.
PdfText readPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Two alternatives: a page match fills group 1 with its height, a word match fills group 2
    // with its top edge and group 3 with its text.
    static const QRegularExpression item(
        QStringLiteral("<page width=\"[0-9.]+\" height=\"([0-9.]+)\">|"
                       "<word xMin=\"-?[0-9.]+\" yMin=\"(-?[0-9.]+)\" xMax=\"-?[0-9.]+\" yMax=\"-?[0-9.]+\">([^<]*)</word>"));
    PdfText out;
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty())
            out.pageHeightsMm.append(m.captured(1).toDouble() * 25.4 / 72);
        else
            out.words.append({int(out.pageHeightsMm.size()), m.captured(2).toDouble() * 25.4 / 72, m.captured(3)});
    }
    return out;
}

ReceiptLayoutSettings layout()
{
    ReceiptLayoutSettings l;
    l.baslikBilgi = QStringLiteral("<>DejaVu Sans<>11<>1");
    l.baslikText = QStringLiteral("KASAPRO MARKET");
    l.fisBilgi = QStringLiteral("<>DejaVu Sans<>8<>0");
    l.ust = QStringLiteral("Çarşı Mah.");
    l.alt = QStringLiteral("Teşekkürler");
    l.urunBilgi = QStringLiteral("<>DejaVu Sans<>8<>0");
    l.fnt = QStringLiteral("1");
    // Wider columns than the canvas test, with sizes in real fonts.
    l.b1 = l.b2 = QStringLiteral("70");
    l.b3 = QStringLiteral("30");
    l.b4 = QStringLiteral("12");
    l.b5 = QStringLiteral("8");
    l.b6 = QStringLiteral("18");
    l.sol = QStringLiteral("2");
    return l;
}

} // namespace

class TestReceiptPrinting : public QObject {
    Q_OBJECT
private slots:
    // The roll is one page as long as the receipt; only a receipt longer than
    // a page may be goes on over pages, and never in the middle of a row.
    void rowsStayWhole_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::newRow("short") << 3 << 1;
        // 120 rows still fit on one roll page; 1800 rows do not, and go on to a second page.
        QTest::newRow("120 rows") << 120 << 1;
        QTest::newRow("longer than a page may be") << 1800 << 2;
    }
    void rowsStayWhole()
    {
        QFETCH(int, rows);
        QFETCH(int, pages);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("fis.pdf"));
        // The named printer writes its output into the PDF file at pdf.
        PdfPrinters printers({QStringLiteral("TM-T20")}, pdf);
        ReceiptData data;
        data.fisno = QStringLiteral("0042");
        data.when = QDateTime(QDate(2026, 12, 11), QTime(14, 5));
        for (int i = 1; i <= rows; ++i) {
            // Every tenth name takes two lines.
            const QString name = QStringLiteral("Ürün-%1").arg(i) + (i % 10 == 0 ? QStringLiteral("\r\nikinci") : QString());
            data.lines.append(lineWith({{ColName, name}, {ColQuantity, "1"}, {ColVat, "20"},
                                        {ColLineTotal, QString::number(i) + QStringLiteral(",00")}}));
        }
        data.subtotal = data.vatTotal = data.grandTotal = data.handedOver = data.change = QStringLiteral("0,00");
        printReceipt(*printers.open(QStringLiteral("TM-T20"), QStringLiteral("Fis")), layout(), data);

        const PdfText text = readPdf(pdf);
        QCOMPARE(text.pageHeightsMm.size(), pages);
        // Names "Ürün-i" and amounts "*i,00" are unique, so each key holds its one word.
        QHash<QString, Word> byText;
        for (const Word& w : text.words)
            byText.insert(w.text, w);
        for (int i = 1; i <= rows; ++i) {
            const Word name = byText.value(QStringLiteral("Ürün-%1").arg(i));
            const Word amount = byText.value(QStringLiteral("*") + Num::amount(i));
            // Name and amount on the same page and within 0.5 mm of height means the row was not
            // split across pages; a missing word has page 0 and fails.
            QVERIFY2(name.page > 0 && name.page == amount.page && qAbs(name.yMm - amount.yMm) < 0.5,
                     qPrintable(QStringLiteral("row %1").arg(i)));
            if (i % 10 == 0) {
                // The name's second line follows on the same page.
                bool below = false;
                for (const Word& w : text.words)
                    below |= w.text == QStringLiteral("ikinci") && w.page == name.page && w.yMm > name.yMm && w.yMm < name.yMm + 6;
                QVERIFY2(below, qPrintable(QStringLiteral("row %1").arg(i)));
            }
        }
        // The page ends a little after the last line: a roll is cut to its content.
        const Word last = byText.value(QStringLiteral("Teşekkürler"));
        QCOMPARE(last.page, pages);
        const double height = text.pageHeightsMm.at(pages - 1);
        // The footer lies above the page's bottom edge and less than 25 mm from it, so the page
        // was cut to the content.
        QVERIFY2(last.yMm < height && height - last.yMm < 25, qPrintable(QString::number(height - last.yMm)));
    }
};

QTEST_MAIN(TestReceiptPrinting)
#include "test_receipt_printing.moc"
