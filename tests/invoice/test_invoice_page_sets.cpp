// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/settings_store.h"
#include "folder_setup.h"
#include "support/laid_out_folder.h"
#include "invoice/invoice_layout.h"
#include "invoice/invoice_layout_files.h"
#include "invoice/invoice_page_sets.h"
#include "invoice/invoice_printing.h"
#include "invoice/invoice_renderer.h"
#include "printing/printer_service.h"
#include "shell/money.h"
#include "support/sale_lines.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A sale line of the given price, rate, quantity and discount; amounts as the sale computes them.
SaleLine line(int n, const QString& price, const QString& rate, const QString& quantity = QStringLiteral("1"),
              const QString& discount = QStringLiteral("0,00"), const QString& total = QString())
{
    // The barcode is "86900000" followed by n padded to five digits. With no total given, the
    // amount and the line total both equal the price, which matches a quantity of 1.
    return lineWith({{ColLineNo, QString::number(n)},
                     {ColBarcode, QStringLiteral("86900000%1").arg(n, 5, 10, QLatin1Char('0'))},
                     {ColStockCode, QStringLiteral("STK%1").arg(n)},
                     {ColName, QStringLiteral("Ürün %1").arg(n)},
                     {ColVat, rate},
                     {ColUnit, QStringLiteral("ADET")},
                     {ColUnitPrice, price},
                     {ColQuantity, quantity},
                     {ColAmount, total.isEmpty() ? price : total},
                     {ColDiscountTotal, discount},
                     {ColLineTotal, total.isEmpty() ? price : total}});
}

// Line i costs i × 10,00 at 18%. The totals are fixed strings, not sums of the lines, so the tests
// check which values pass through and which are recomputed.
InvoiceSource source(int lines)
{
    InvoiceSource s;
    for (int i = 1; i <= lines; ++i)
        s.lines << line(i, QStringLiteral("%1,00").arg(i * 10), QStringLiteral("18"));
    s.customer = {QStringLiteral("120.01.001"), QString(), QStringLiteral("Yıldız Gıda Ltd. Şti."),
                  QStringLiteral("Ayşe Yıldız"), QStringLiteral("0216 555 00 00"), QStringLiteral("1234567890"),
                  QStringLiteral("Kadıköy"), QStringLiteral("İstanbul"), QStringLiteral("Moda Cad. No:5")};
    s.subtotal = s.grandTotal = QStringLiteral("1.234,56");
    s.discountTotal = QStringLiteral("0,00");
    s.vatTotal = QStringLiteral("188,32");
    s.number = QStringLiteral("A000000007");
    // The records show this as "dd.MM.yyyy" for the date and "HH:mm" for the time.
    s.printedAt = QDateTime(QDate(2020, 3, 7), QTime(9, 5));
    return s;
}

// What was drawn, page by page, as the texts of the labels.
struct Drawing {
    // One list per page, holding each `drawText` string in the order it was drawn.
    QList<QStringList> pages;
    // Set only by `finish`, so a test can tell that the job was closed.
    bool finished = false;
};

// Keeps only the texts. `drawText` appends to the last page, so `beginPage` must run first, or
// `last()` is called on an empty list.
class RecordingCanvas : public PageCanvas {
public:
    explicit RecordingCanvas(Drawing* drawing) : m_drawing(drawing) {}
    void beginPage() override { m_drawing->pages.append(QStringList()); }
    void drawText(const QRectF&, const QString& text, const Font&, Align, VAlign) override
    {
        m_drawing->pages.last().append(text);
    }
    void drawLine(const QLineF&, double) override {}
    bool finish(QString*) override
    {
        m_drawing->finished = true;
        return true;
    }

private:
    Drawing* m_drawing;
};

// `names` is the list of installed printers, and a test can change it. `open` returns null for
// receipts. `openPages` logs the printer and document and resets `drawing`, so `drawing` holds
// only the latest job. The returned canvas points into this object, which must outlive it.
class RecordingPrinters : public PrinterService {
public:
    QStringList names{QStringLiteral("Lazer")};
    QList<std::pair<QString, QString>> opened; // printer, document
    Drawing drawing;
    QStringList printerNames() const override { return names; }
    std::unique_ptr<ReceiptCanvas> open(const QString&, const QString&) override { return nullptr; }
    std::unique_ptr<PageCanvas> openPages(const QString& printer, const QString& document, const QSizeF&) override
    {
        opened.append({printer, document});
        drawing = Drawing();
        return std::make_unique<RecordingCanvas>(&drawing);
    }
};

// Header: FATURA NO and CARI UNVAN; detail: STOK CINSI and STOK TOPTUTAR;
// footer: FATURA TOP.TUTAR and FATURA GENEL TOPLAM; page 297 high with room for 5 rows.
InvoiceLayout smallLayout()
{
    // Every box is 100 × 5 mm at x 10; `y` places the label within its section.
    auto label = [](double y, const QString& tag, const QString& text = QString()) {
        InvoiceLabel l;
        l.boxMm = QRectF(10, y, 100, 5);
        l.tag = tag;
        l.text = text;
        return l;
    };
    InvoiceLayout layout;
    // 100 − 40 − 30 = 30 mm, room for five 6 mm detail rows.
    layout.pageMm = QSizeF(210, 100);
    layout.pageHeader.heightMm = 40;
    // "Fatura No" differs in case from "FATURA NO", and the renderer test expects its text "elde"
    // to be drawn. The fourth label has no tag and only text with the `{SAYFA}` placeholder.
    layout.pageHeader.labels = {label(0, QStringLiteral("FATURA NO")), label(5, QStringLiteral("CARI UNVAN")),
                                label(10, QStringLiteral("Fatura No"), QStringLiteral("elde")),
                                label(15, QString(), QStringLiteral("Sayfa {SAYFA}"))};
    layout.detail.heightMm = 6;
    // Both detail labels sit at y 0; they are drawn name first, then the line amount.
    layout.detail.labels = {label(0, QStringLiteral("STOK CINSI")), label(0, QStringLiteral("STOK TOPTUTAR"))};
    layout.pageFooter.heightMm = 30;
    // On a page that is not the last, FATURA TOP.TUTAR shows the running total; on the last page
    // it shows the subtotal.
    layout.pageFooter.labels = {label(0, QStringLiteral("FATURA TOP.TUTAR")),
                                label(5, QStringLiteral("FATURA GENEL TOPLAM"))};
    return layout;
}

// The `FieldName` of each record, in set order, which makes carry records easy to spot.
QStringList names(const InvoicePageSet& set)
{
    QStringList out;
    for (const InvoiceRecord& r : set)
        out << r[FieldName];
    return out;
}

} // namespace

// Lets QTest table columns hold `SaleLine` and `InvoiceKind` values.
Q_DECLARE_METATYPE(SaleLine)
Q_DECLARE_METATYPE(InvoiceKind)

class TestInvoicePageSets : public QObject {
    Q_OBJECT
private slots:
    // From the second set on, each set starts with a "Nakli Yekün" carry record that does not
    // count toward `perSet`. For example, 5 lines at 3 per set give 3, then carry + 2 = 3. 3 lines
    // at 1 per set give 1, 2, 2. With 0 per set the first set is empty, and each later set holds a
    // carry record and one line.
    void pageSets_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("perSet");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("10 lines, 10 a set") << 10 << 10 << QList<int>{10};
        QTest::newRow("11 lines, 10 a set") << 11 << 10 << QList<int>{10, 2};
        QTest::newRow("5 lines, 3 a set") << 5 << 3 << QList<int>{3, 3};
        QTest::newRow("3 lines, 1 a set") << 3 << 1 << QList<int>{1, 2, 2};
        QTest::newRow("2 lines, 0 a set") << 2 << 0 << QList<int>{0, 2, 2};
        QTest::newRow("return, 6 lines, 5 a set") << 6 << 5 << QList<int>{5, 2};
    }
    void pageSets()
    {
        QFETCH(int, lines);
        QFETCH(int, perSet);
        QFETCH(QList<int>, sizes);
        QList<InvoicePageSet> sets;
        QString error;
        QVERIFY2(InvoicePageSets::build(source(lines), InvoiceKind::Sales, true, perSet, &sets, &error),
                 qPrintable(error));
        QList<int> got;
        for (const InvoicePageSet& set : sets)
            got << set.size();
        QCOMPARE(got, sizes);
        int next = 1;
        // Every record repeats the header fields. A carry record has no line number and copies the
        // previous set's last running total into its running total, amount and net, or 0,00 when
        // that set was empty. Every other record is the next sale line.
        for (qsizetype s = 0; s < sets.size(); ++s) {
            for (qsizetype r = 0; r < sets.at(s).size(); ++r) {
                const InvoiceRecord& rec = sets.at(s).at(r);
                QCOMPARE(rec[FieldNumber], QStringLiteral("A000000007"));
                QCOMPARE(rec[FieldDate], QStringLiteral("07.03.2020"));
                QCOMPARE(rec[FieldTime], QStringLiteral("09:05"));
                QCOMPARE(rec[FieldTitle], QStringLiteral("Yıldız Gıda Ltd. Şti."));
                QCOMPARE(rec[FieldCity], QStringLiteral("İstanbul"));
                if (s > 0 && r == 0) {
                    QCOMPARE(rec[FieldName], QStringLiteral("Nakli Yekün"));
                    QCOMPARE(rec[FieldLineNumber], QString());
                    const InvoicePageSet& before = sets.at(s - 1);
                    const QString carried = before.isEmpty() ? QStringLiteral("0,00")
                                                             : before.last()[FieldRunningTotal];
                    QCOMPARE(rec[FieldRunningTotal], carried);
                    QCOMPARE(rec[FieldAmount], carried);
                    QCOMPARE(rec[FieldNet], carried);
                } else {
                    QCOMPARE(rec[FieldName], QStringLiteral("Ürün %1").arg(next));
                    ++next;
                }
            }
        }
        // Every sale line appeared exactly once and in order.
        QCOMPARE(next, lines + 1);
        // Totals only on the last record of the invoice: the VAT of the
        // lines, and the subtotal that makes up the grand total with it.
        const InvoiceRecord& last = sets.last().last();
        QCOMPARE(last[FieldGrandTotal], QStringLiteral("1.234,56"));
        QCOMPARE(last[FieldGrandTotalWords], QStringLiteral("Binikiyüzotuzdört TL. Ellialtı Kuruş "));
        // The running total on the last record plus its VAT total must equal the grand total.
        QCOMPARE(*Money::parse(last[FieldRunningTotal]) + *Money::parse(last[FieldVatTotal]),
                 *Money::parse(last[FieldGrandTotal]));
        QVERIFY(!last[FieldVatBreakdown].isEmpty());
        // No other record may carry the grand total or its words.
        for (const InvoicePageSet& set : sets)
            for (const InvoiceRecord& rec : set)
                if (&rec != &last)
                    QVERIFY(rec[FieldGrandTotal].isEmpty() && rec[FieldGrandTotalWords].isEmpty());
    }

    void carriedTotalIsTheSumOfTheFirstSet()
    {
        QList<InvoicePageSet> sets;
        QVERIFY(InvoicePageSets::build(source(11), InvoiceKind::Sales, true, 10, &sets, nullptr));
        // 10 + 20 + ... + 100
        QCOMPARE(sets.at(0).at(9)[FieldRunningTotal], QStringLiteral("550,00"));
        // The carry record opening set 2 repeats that sum as both its running total and its net.
        QCOMPARE(sets.at(1).at(0)[FieldRunningTotal], QStringLiteral("550,00"));
        QCOMPARE(sets.at(1).at(0)[FieldNet], QStringLiteral("550,00"));
        QCOMPARE(names(sets.at(1)), (QStringList{QStringLiteral("Nakli Yekün"), QStringLiteral("Ürün 11")}));
    }

    void salesLineFields_data()
    {
        // Columns: unit price, amount, discount, net and running total. The amount is line total +
        // discount, divided by 1 + rate/100 when VAT is left out. For rate 8: (31,40 + 1,00) /
        // 1,08 = 30,00, 1,00 / 1,08 = 0,93 and 30,00 − 0,93 = 29,07. The unit price may keep up to
        // four decimals.
        QTest::addColumn<bool>("withVat");
        QTest::addColumn<SaleLine>("saleLine");
        QTest::addColumn<QStringList>("fields"); // 22, 24, 25, 26, 3
        QTest::newRow("without VAT") << false << line(1, "118,00", "18", "2", "0,00", "236,00")
                                     << QStringList{"100,00", "200,00", "0,00", "200,00", "200,00"};
        QTest::newRow("with VAT") << true << line(1, "118,00", "18", "2", "0,00", "236,00")
                                  << QStringList{"118,00", "236,00", "0,00", "236,00", "236,00"};
        // The discount is without VAT too: 1,00 / 1,08.
        QTest::newRow("rate 8") << false << line(1, "10,80", "8", "3", "1,00", "31,40")
                                << QStringList{"10,00", "30,00", "0,93", "29,07", "29,07"};
        QTest::newRow("rate 0") << false << line(1, "5,55", "0", "1,5", "0,00", "8,33")
                                << QStringList{"5,55", "8,33", "0,00", "8,33", "8,33"};
        // The amount comes from the unrounded price: 30,00 / 1,18 = 25,42, not 3 × 8,47.
        QTest::newRow("unrounded price") << false << line(1, "10,00", "18", "3", "0,00", "30,00")
                                         << QStringList{"8,4746", "25,42", "0,00", "25,42", "25,42"};
        QTest::newRow("8,125 × 100") << false << line(1, "9,5875", "18", "100", "0,00", "958,75")
                                     << QStringList{"8,125", "812,50", "0,00", "812,50", "812,50"};
        // A price label's line: its amount is the label's, not 4,241 × 10,2818 = 43,61.
        const auto labelled = [](SaleLine l) {
            l.priceLabel = true;
            return l;
        };
        QTest::newRow("price label with VAT") << true << labelled(line(1, "10,2818", "1", "4,241", "0,00", "43,60"))
                                              << QStringList{"10,2818", "43,60", "0,00", "43,60", "43,60"};
        QTest::newRow("price label without VAT") << false << labelled(line(1, "10,2818", "1", "4,241", "0,00", "43,60"))
                                                 << QStringList{"10,18", "43,17", "0,00", "43,17", "43,17"};
        // With VAT the texts pass through, only normalised: "1.250,5" becomes "1.250,50", and the
        // amount is 2.500,00 + 1,00 = 2.501,00.
        QTest::newRow("four decimals with VAT") << true << line(1, "1,2345", "18", "2", "0,00", "2,47")
                                                << QStringList{"1,2345", "2,47", "0,00", "2,47", "2,47"};
        QTest::newRow("thousands") << true << line(1, "1.250,5", "18", "2", "1,00", "2.500,00")
                                   << QStringList{"1.250,50", "2.501,00", "1,00", "2.500,00", "2.500,00"};
    }
    void salesLineFields()
    {
        QFETCH(bool, withVat);
        QFETCH(SaleLine, saleLine);
        QFETCH(QStringList, fields);
        InvoiceSource s = source(0);
        s.lines = {saleLine};
        QList<InvoicePageSet> sets;
        QString error;
        // With one line, its record is also the last, so the first four fields are checked here
        // and the running total after a second build.
        QVERIFY2(InvoicePageSets::build(s, InvoiceKind::Sales, withVat, 10, &sets, &error), qPrintable(error));
        const InvoiceRecord& r = sets.at(0).at(0);
        QCOMPARE(r[FieldQuantity], saleLine[ColQuantity]);
        QCOMPARE(r[FieldVatRate], saleLine[ColVat]);
        // The only record is the last one: field 3 holds the sale's subtotal there.
        QCOMPARE((QStringList{r[FieldUnitPrice], r[FieldAmount], r[FieldDiscount], r[FieldNet]}), fields.mid(0, 4));
        // A second line makes the first record no longer the last, so its running total shows the
        // line's own value.
        s.lines << line(2, "1,00", "0");
        QVERIFY(InvoicePageSets::build(s, InvoiceKind::Sales, withVat, 10, &sets, &error));
        QCOMPARE(sets.at(0).at(0)[FieldRunningTotal], fields.at(4));
    }

    // A return keeps the line's price and total as written instead of recomputing them. With one
    // line per set there are two sets. The grand total 25,6912 prints as 25,69. VAT per rate is
    // 1,00 − 1,00/1,08 = 0,07 and 24,69 − 24,69/1,18 = 3,77, together 3,84, and 25,69 − 3,84 =
    // 21,85.
    void returnLinesKeepTheirTexts()
    {
        InvoiceSource s = source(0);
        s.lines = {line(1, "12,3457", "18", "2", "0,00", "24,69"), line(2, "1,00", "8", "1", "0,00", "1,00")};
        s.subtotal = s.grandTotal = QStringLiteral("25,6912");
        s.vatTotal = QStringLiteral("3,8404");
        QList<InvoicePageSet> sets;
        QString error;
        QVERIFY2(InvoicePageSets::build(s, InvoiceKind::Return, true, 1, &sets, &error), qPrintable(error));
        QCOMPARE(sets.size(), 2);
        const InvoiceRecord& first = sets.at(0).at(0);
        QCOMPARE(first[FieldUnitPrice], QStringLiteral("12,3457"));
        QCOMPARE(first[FieldAmount], QStringLiteral("24,69"));
        QCOMPARE(first[FieldNet], QStringLiteral("24,69"));
        QCOMPARE(first[FieldRunningTotal], QStringLiteral("24,69"));
        QCOMPARE(sets.at(1).at(0)[FieldName], QStringLiteral("Nakli Yekün"));
        QCOMPARE(sets.at(1).at(0)[FieldNet], QStringLiteral("24,69"));
        // Totals, VAT and its breakdown in kuruş; only the unit price shows more.
        const InvoiceRecord& last = sets.at(1).at(1);
        QCOMPARE(last[FieldRunningTotal], QStringLiteral("21,85"));
        QCOMPARE(last[FieldVatTotal], QStringLiteral("3,84"));
        QCOMPARE(last[FieldGrandTotal], QStringLiteral("25,69"));
        QCOMPARE(last[FieldGrandTotalWords], QStringLiteral("Yirmibeş TL. Altmışdokuz Kuruş "));
        QCOMPARE(last[FieldVatBreakdown], QStringLiteral("%8 Matrah 0,93 KDV 0,07\r\n%18 Matrah 20,92 KDV 3,77\r\n"));
    }

    void unreadableValuesStopTheInvoice_data()
    {
        QTest::addColumn<InvoiceKind>("kind");
        QTest::addColumn<bool>("withVat");
        QTest::addColumn<SaleLine>("saleLine");
        // The bad line is the third (source(2) plus one), which is why the error must name "3.
        // satır".
        QTest::newRow("price") << InvoiceKind::Sales << true << line(1, "on lira", "18");
        QTest::newRow("quantity") << InvoiceKind::Sales << true << line(1, "1,00", "18", "x");
        QTest::newRow("discount") << InvoiceKind::Sales << true << line(1, "1,00", "18", "1", "?");
        // A rate of 18,5 fails only without VAT, where a multiplier is needed.
        QTest::newRow("rate 18,5 without VAT") << InvoiceKind::Sales << false << line(1, "1,00", "18,5");
        QTest::newRow("return total") << InvoiceKind::Return << true << line(1, "1,00", "18", "1", "0,00", "yok");
    }
    void unreadableValuesStopTheInvoice()
    {
        QFETCH(InvoiceKind, kind);
        QFETCH(bool, withVat);
        QFETCH(SaleLine, saleLine);
        InvoiceSource s = source(2);
        s.lines << saleLine;
        // The output is preset to one empty set to prove that a failed build leaves it untouched.
        QList<InvoicePageSet> sets{InvoicePageSet{}};
        QString error;
        QVERIFY(!InvoicePageSets::build(s, kind, withVat, 1, &sets, &error));
        QVERIFY2(error.contains(QStringLiteral("3. satır")), qPrintable(error));
        QCOMPARE(sets.size(), 1); // untouched
    }

    void vatMultiplier_data()
    {
        // A whole rate from 0 to 100 gives 1 + rate/100. A fraction, a negative rate or empty text
        // gives no value, shown here as −1.
        QTest::addColumn<QString>("rate");
        QTest::addColumn<double>("multiplier");
        QTest::newRow("8") << "8" << 1.08;
        QTest::newRow("18") << "18" << 1.18;
        QTest::newRow("0") << "0" << 1.0;
        QTest::newRow("100") << "100" << 2.0;
        QTest::newRow("18,5") << "18,5" << -1.0;
        QTest::newRow("-5") << "-5" << -1.0;
        QTest::newRow("empty") << "" << -1.0;
    }
    void vatMultiplier()
    {
        QFETCH(QString, rate);
        QFETCH(double, multiplier);
        QCOMPARE(InvoicePageSets::vatMultiplier(rate).value_or(-1.0), multiplier);
    }

    void vatBreakdown_data()
    {
        // One CRLF-ended entry per rate, from low to high rate, with rate 0 left out. Each line's
        // base is total / multiplier rounded to kuruş, and its VAT is total − base. Three lines of
        // 10,00 give bases of 8,47 each, 25,41 in all, and a VAT of 30,00 − 25,41 = 4,59.
        QTest::addColumn<QList<SaleLine>>("lines");
        QTest::addColumn<QString>("text");
        QTest::newRow("18") << QList<SaleLine>{line(1, "118,00", "18", "2", "0,00", "236,00")}
                            << "%18 Matrah 200,00 KDV 36,00\r\n";
        QTest::newRow("8 before 18") << QList<SaleLine>{line(1, "118,00", "18", "1", "0,00", "118,00"),
                                                        line(2, "108,00", "8", "1", "0,00", "108,00"),
                                                        line(3, "59,00", "18", "1", "0,00", "59,00")}
                                     << "%8 Matrah 100,00 KDV 8,00\r\n%18 Matrah 150,00 KDV 27,00\r\n";
        QTest::newRow("rate 0 is not listed") << QList<SaleLine>{line(1, "10,00", "0")} << "";
        QTest::newRow("unreadable lines add nothing")
            << QList<SaleLine>{line(1, "10,00", "x"), line(2, "10,00", "101"), line(3, "10,00", "18,5"),
                               line(4, "1", "18", "1", "0,00", "yok"), line(5, "11,80", "18")}
            << "%18 Matrah 10,00 KDV 1,80\r\n";
        // Each line's base is rounded on its own; the VAT is what the lines charge beyond it,
        // so the breakdown adds up to the lines (a VAT of 1.162,10 beside a total's 1.162,11 no more).
        QTest::newRow("bases and VAT add up to the lines")
            << QList<SaleLine>{line(1, "10,00", "18", "1", "0,00", "10,00"), line(2, "10,00", "18", "1", "0,00", "10,00"),
                               line(3, "10,00", "18", "1", "0,00", "10,00")}
            << "%18 Matrah 25,41 KDV 4,59\r\n";
        QTest::newRow("discount without VAT")
            << QList<SaleLine>{line(1, "10,80", "8", "3", "1,00", "31,40")} << "%8 Matrah 29,07 KDV 2,33\r\n";
    }
    void vatBreakdown()
    {
        QFETCH(QList<SaleLine>, lines);
        QFETCH(QString, text);
        QCOMPARE(InvoicePageSets::vatBreakdown(lines), text);
    }

    // A "Kdv Hariç" invoice adds up: its lines to the subtotal, its
    // breakdown to the VAT, the two to the grand total.
    void withoutVatAddsUp_data()
    {
        // `gentop` is the sale's grand total, passed through unchanged.
        QTest::addColumn<QList<SaleLine>>("lines");
        QTest::addColumn<QString>("gentop");
        QTest::addColumn<QStringList>("totals"); // subtotal, discount, VAT, grand total
        QTest::addColumn<QString>("breakdown");
        QTest::newRow("8,125 × 100") << QList<SaleLine>{line(1, "9,5875", "18", "100", "0,00", "958,75")} << "958,75"
                                     << QStringList{"812,50", "0,00", "146,25", "958,75"}
                                     << "%18 Matrah 812,50 KDV 146,25\r\n";
        QTest::newRow("three of 10,00") << QList<SaleLine>{line(1, "10,00", "18", "1", "0,00", "10,00"),
                                                           line(2, "10,00", "18", "1", "0,00", "10,00"),
                                                           line(3, "10,00", "18", "1", "0,00", "10,00")}
                                        << "30,00" << QStringList{"25,41", "0,00", "4,59", "30,00"}
                                        << "%18 Matrah 25,41 KDV 4,59\r\n";
        QTest::newRow("discounts at two rates")
            << QList<SaleLine>{line(1, "10,80", "8", "3", "1,00", "31,40"), line(2, "23,60", "18", "0,333", "0,50", "7,36")}
            << "38,76" << QStringList{"35,31", "1,35", "3,45", "38,76"}
            << "%8 Matrah 29,07 KDV 2,33\r\n%18 Matrah 6,24 KDV 1,12\r\n";
    }
    void withoutVatAddsUp()
    {
        QFETCH(QList<SaleLine>, lines);
        QFETCH(QString, gentop);
        QFETCH(QStringList, totals);
        InvoiceSource s = source(0);
        s.lines = lines;
        s.grandTotal = gentop;
        QList<InvoicePageSet> sets;
        QString error;
        QVERIFY2(InvoicePageSets::build(s, InvoiceKind::Sales, false, 2, &sets, &error), qPrintable(error));
        Money printedLines;
        // Carry records are skipped because they repeat earlier nets; the printed nets alone must
        // add up to the subtotal.
        for (const InvoicePageSet& set : sets) {
            for (const InvoiceRecord& r : set) {
                if (r[FieldName] != QStringLiteral("Nakli Yekün"))
                    printedLines += *Money::parse(r[FieldNet]);
            }
        }
        const InvoiceRecord& last = sets.last().last();
        QCOMPARE((QStringList{last[FieldRunningTotal], last[FieldDiscountTotal], last[FieldVatTotal],
                              last[FieldGrandTotal]}),
                 totals);
        QCOMPARE(printedLines.text(), totals.at(0));
        // `QTEST` fetches the "breakdown" column itself, so it needs no `QFETCH`.
        QTEST(last[FieldVatBreakdown], "breakdown");
    }

    void countSetting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        // Empty or non-numeric text falls back to 1, while 0 is kept as it is.
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("10") << "10" << 10;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("text") << "on" << 1;
    }
    void countSetting()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(InvoicePageSets::countSetting(text), count);
    }

    void rendererBreaksPagesAndFillsTags()
    {
        // 100 mm page, 40 header, 30 footer: room for 5 detail rows of 6 mm.
        const InvoiceLayout layout = smallLayout();
        QList<InvoicePageSet> sets;
        // 20 per set puts all seven lines into one set, so the page breaks come from the layout
        // alone.
        QVERIFY(InvoicePageSets::build(source(7), InvoiceKind::Sales, true, 20, &sets, nullptr));
        Drawing drawn;
        RecordingCanvas canvas(&drawn);
        // Numbering starts at page 3 and continues per page, and the call returns the number of
        // pages drawn.
        QCOMPARE(renderInvoicePageSet(layout, sets.at(0), canvas, 3), 2);
        QCOMPARE(drawn.pages.size(), 2);
        // "elde" is drawn because the "Fatura No" tag, which differs only in case, fills nothing.
        const QStringList header{"A000000007", "Yıldız Gıda Ltd. Şti.", "elde"};
        QCOMPARE(drawn.pages.at(0).mid(0, 4), header + QStringList{"Sayfa 3"});
        QCOMPARE(drawn.pages.at(1).mid(0, 4), header + QStringList{"Sayfa 4"});
        // Page 1: five rows, then the footer with the fifth record's running total.
        QCOMPARE(drawn.pages.at(0).mid(4),
                 (QStringList{"Ürün 1", "10,00", "Ürün 2", "20,00", "Ürün 3", "30,00", "Ürün 4", "40,00", "Ürün 5",
                              "50,00", "150,00"}));
        // Page 2: the last two rows and the totals (the subtotal: the grand total less the lines' VAT of 42,72).
        QCOMPARE(drawn.pages.at(1).mid(4),
                 (QStringList{"Ürün 6", "60,00", "Ürün 7", "70,00", "1.191,84", "1.234,56"}));

        Drawing none;
        RecordingCanvas empty(&none);
        // An empty set starts no page and, with the default start page, returns 0.
        QCOMPARE(renderInvoicePageSet(layout, {}, empty), 0);
        QVERIFY(none.pages.isEmpty());
    }

    void printingCopiesPageSetsInOrder()
    {
        QTemporaryDir dir;
        SetupOptions options;
        options.demoData = false;
        QVERIFY(layOutProgramFolder(dir.path(), options));
        const ProgramFolder folder(dir.path());
        const SettingsStore store(folder);
        // `satir` = 5 lines per set and `kopya` = 2 copies. Kind "2" is pointed at the layout
        // "Kucuk" through E-Arsiv.aln, and "Kucuk.aln" names the printer Lazer.
        QVERIFY(store.setParam(QStringLiteral("satir"), QStringLiteral("5")));
        QVERIFY(store.setParam(QStringLiteral("kopya"), QStringLiteral("2")));
        {
            QFile f(folder.tsrmDir() + "/Kucuk");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(InvoiceLayoutFormat::write(smallLayout()));
            QFile p(folder.tsrmDir() + "/Kucuk.aln");
            QVERIFY(p.open(QIODevice::WriteOnly));
            p.write(InvoiceLayoutFiles::printerFileBytes(QStringLiteral("küçük"), QStringLiteral("Lazer")));
            QFile s(folder.tsrmDefaultDir() + "/E-Arsiv.aln");
            QVERIFY(s.open(QIODevice::WriteOnly));
            s.write(InvoiceLayoutFiles::selectionFileBytes(QStringLiteral("Kucuk")));
        }
        RecordingPrinters printers;
        const InvoicePrinting printing(folder, &printers);
        InvoicePrinting::Result result = printing.printSales(source(6), true, QStringLiteral("2"));
        QCOMPARE(result.outcome, InvoicePrinting::Result::Printed);
        // All copies of all sets go into one job, opened once under the document name
        // TKM-ETA-FATURA.
        QCOMPARE(printers.opened.size(), 1);
        QCOMPARE(printers.opened.at(0), std::make_pair(QStringLiteral("Lazer"), QStringLiteral("TKM-ETA-FATURA")));
        QVERIFY(printers.drawing.finished);
        // Page set 1 twice, then page set 2 twice; copies keep their page numbers.
        QStringList order;
        for (const QStringList& page : std::as_const(printers.drawing.pages))
            order << page.at(3) + u'/' + page.at(4);
        QCOMPARE(order, (QStringList{"Sayfa 1/Ürün 1", "Sayfa 1/Ürün 1", "Sayfa 2/Nakli Yekün", "Sayfa 2/Nakli Yekün"}));

        // The plain kind prints on kur's PDF printer, a file of the program folder.
        QCOMPARE(printing.printSales(source(6), true, QString()).outcome, InvoicePrinting::Result::Printed);
        // The PDF printer name is turned into a file path inside the program folder.
        QCOMPARE(printers.opened.last().first, folder.file(QStringLiteral("fatura.pdf")));
        // Without its selection file there is no printer.
        QVERIFY(QFile::remove(folder.tsrmDefaultDir() + "/satfatura.aln"));
        result = printing.printSales(source(6), true, QString());
        QCOMPARE(result.outcome, InvoicePrinting::Result::PrinterNotFound);
        // The message must also name the missing selection file's full path.
        QVERIFY(result.message().startsWith(QStringLiteral("Yazıcı Bulunamadı")));
        QVERIFY2(result.message().contains(folder.tsrmDefaultDir() + "/satfatura.aln"), qPrintable(result.message()));

        // A printer that is not installed: its name and its printer file are said.
        printers.names = {QStringLiteral("Başka")};
        result = printing.printSales(source(6), true, QStringLiteral("2"));
        QCOMPARE(result.outcome, InvoicePrinting::Result::PrinterNotFound);
        QVERIFY2(result.message().contains(QStringLiteral("\"Lazer\"")), qPrintable(result.message()));
        QVERIFY(result.message().contains(folder.tsrmDir() + "/Kucuk.aln"));
        // Restores the installed printer so that the later cases reach their own failure.
        printers.names = {QStringLiteral("Lazer")};

        // kopya 0 prints nothing at all, and says so.
        QVERIFY(store.setParam(QStringLiteral("kopya"), QStringLiteral("0")));
        printers.opened.clear();
        result = printing.printSales(source(6), true, QStringLiteral("2"));
        QCOMPARE(result.outcome, InvoicePrinting::Result::NoCopies);
        QVERIFY2(result.message().contains(QStringLiteral("kopya sayısı 0")), qPrintable(result.message()));
        QVERIFY(printers.opened.isEmpty());
        // Clearing `kopya` brings back the default of one copy.
        QVERIFY(store.setParam(QStringLiteral("kopya"), QString()));

        // A bad line stops the print before anything is drawn.
        InvoiceSource bad = source(6);
        // The sixth line's quantity cannot be read, so the build fails and `openPages` is never
        // called.
        bad.lines[5][ColQuantity] = QStringLiteral("iki");
        result = printing.printSales(bad, true, QStringLiteral("2"));
        QCOMPARE(result.outcome, InvoicePrinting::Result::Failed);
        QVERIFY(result.message().startsWith(QStringLiteral("Hata Yeri:Fatura Yazdırma\r\n")));
        QVERIFY(printers.opened.isEmpty());

        // A broken layout file is named in the message.
        QFile f(folder.tsrmDir() + "/Kucuk");
        // Truncating the layout to broken JSON makes loading fail before any printer is opened.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("{\"format\": \"kasa");
        f.close();
        result = printing.printSales(source(6), true, QStringLiteral("2"));
        QCOMPARE(result.outcome, InvoicePrinting::Result::Failed);
        QVERIFY2(result.message().contains(folder.tsrmDir() + "/Kucuk"), qPrintable(result.message()));
        QVERIFY(printers.opened.isEmpty());
    }

    void pdfPrinterNames_data()
    {
        // A name counts as PDF when it ends in ".pdf" in any case and has something before it.
        // `printerDevice` puts relative PDF names under the given folder and returns absolute PDF
        // paths and printer names unchanged.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pdf");
        QTest::newRow("fatura.pdf") << "fatura.pdf" << true;
        QTest::newRow("upper case") << "FATURA.PDF" << true;
        QTest::newRow("absolute") << "/tmp/x.Pdf" << true;
        QTest::newRow("bare .pdf") << ".pdf" << false;
        QTest::newRow("printer") << "Lazer" << false;
        QTest::newRow("pdf inside") << "pdf yazıcı" << false;
    }
    void pdfPrinterNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, pdf);
        QCOMPARE(isPdfPrinterName(name), pdf);
        QCOMPARE(printerDevice(QStringLiteral("/kasa"), name),
                 pdf && !name.startsWith(u'/') ? QStringLiteral("/kasa/") + name : name);
    }
};

QTEST_GUILESS_MAIN(TestInvoicePageSets)
#include "test_invoice_page_sets.moc"
