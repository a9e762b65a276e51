// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/exchange.h"
#include "records/pos_export.h"
#include "records/receipt.h"
#include "shell/inifile.h"
#include "support/sale_lines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A canvas that writes down what is printed where; one millimetre a letter.
class RecordingCanvas : public ReceiptCanvas {
public:
    // One call to printLine: the x it was given, the canvas line position y at that moment, and
    // the text.
    struct Print {
        double x, y;
        QString text;
    };
    // Every printed piece in call order, so an index into this list follows the receipt from top
    // to bottom.
    QList<Print> prints;
    // Each setFont call as "name/size", with "/B" added when bold; an empty font name makes the
    // entry start with "/".
    QStringList fonts;
    double y = 0;

    void setFont(const QString& name, int size, bool bold) override
    {
        fonts.append(name + u'/' + QString::number(size) + (bold ? QStringLiteral("/B") : QString()));
    }
    // Widths equal the number of characters, so a column of w millimetres holds exactly w letters
    // and wrapping can be counted by hand.
    double textWidthMm(const QString& text) const override { return text.size(); }
    double lineY() const override { return y; }
    void setLineY(double mm) override { y = mm; }
    // Each printed line moves y down by 5, so the line after one at y sits at y + 5, which
    // receiptLayout relies on.
    void printLine(double x, const QString& text) override
    {
        prints.append({x, y, text});
        y += 5;
    }
    // Set only by endDocument; receiptLayout checks it to see that printReceipt closes the
    // document.
    void endDocument() override { ended = true; }
    bool ended = false;

    QStringList texts() const
    {
        QStringList out;
        for (const Print& p : prints)
            out.append(p.text);
        return out;
    }
    // Compares y exactly, so it gathers every piece printed at one line position, such as the
    // columns of a product row.
    QList<Print> onLine(double at) const
    {
        QList<Print> out;
        for (const Print& p : prints)
            if (p.y == at)
                out.append(p);
        return out;
    }
};

// Widths b3, b4 and b6 (10, 6, 9) and margin sol (2) fix the column positions checked below; fnt
// "1" makes the font names in the style strings apply.
ReceiptLayoutSettings layout()
{
    ReceiptLayoutSettings l;
    // Style strings read "<>name<>size<>bold"; this one becomes the first setFont entry,
    // "Arial/12/B".
    l.baslikBilgi = QStringLiteral("<>Arial<>12<>1");
    l.baslikText = QStringLiteral("KASAPRO MARKET");
    l.fisBilgi = QStringLiteral("<>Arial<>8<>0");
    l.ust = QStringLiteral("Çarşı Mah.\r\nİstanbul");
    l.alt = QStringLiteral("Teşekkürler");
    l.urunBilgi = QStringLiteral("<>Courier<>9<>0");
    l.fnt = QStringLiteral("1");
    l.b1 = QStringLiteral("40");
    l.b2 = QStringLiteral("40");
    l.b3 = QStringLiteral("10");
    l.b4 = QStringLiteral("6");
    l.b5 = QStringLiteral("4");
    l.b6 = QStringLiteral("9");
    l.sol = QStringLiteral("2");
    return l;
}

} // namespace

class TestReceipt : public QObject {
    Q_OBJECT
private slots:
    // Widths are in the same units as the measure in wrapping, here characters: a word longer than
    // the width is cut into width-sized pieces, CRLF always starts a new line, and empty text
    // still gives one empty line.
    void wrapping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fits") << "abc def" << 7.0 << QStringList{"abc def"};
        QTest::newRow("at a word") << "abc def ghi" << 7.0 << QStringList{"abc def", "ghi"};
        QTest::newRow("long word broken") << "abcdefghij" << 4.0 << QStringList{"abcd", "efgh", "ij"};
        QTest::newRow("line breaks kept") << "ab\r\ncd" << 10.0 << QStringList{"ab", "cd"};
        QTest::newRow("empty") << "" << 10.0 << QStringList{""};
    }
    void wrapping()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(QStringList, lines);
        QCOMPARE(wrapText(text, width, [](const QString& t) { return double(t.size()); }), lines);
    }

    // Pieces are separated by "<\?\>" and the line count stands between two "<*say*>" markers;
    // even one empty line gives a count of 1.
    void wrappedLinesText()
    {
        QCOMPARE(::wrappedLinesText({QString()}), QStringLiteral("<\\?\\><\\?\\><\\?\\><*say*>1<*say*>"));
        const QString two = ::wrappedLinesText({QStringLiteral("abc"), QStringLiteral("de")});
        QCOMPARE(two.split(QStringLiteral("<*say*>")).at(1), QStringLiteral("2"));
        QCOMPARE(two.split(QStringLiteral("<\\?\\>")).at(2), QStringLiteral("de"));
    }

    void receiptLayout()
    {
        RecordingCanvas canvas;
        ReceiptData data;
        data.fisno = QStringLiteral("0042");
        data.when = QDateTime(QDate(2026, 12, 11), QTime(14, 5, 9));
        // The all-digit name "1234" is expected back in the name column as the amount "1.234,00".
        data.lines = {lineWith({{ColName, "1234"}, {ColQuantity, "2"}, {ColVat, "20"}, {ColLineTotal, "24,00"}}),
                      lineWith({{ColName, "Zeytinyağı Sızma Extra"}, {ColQuantity, "1"}, {ColVat, "1"},
                                {ColLineTotal, "1.374,00"}})};
        data.subtotal = QStringLiteral("1.165,00");
        data.vatTotal = QStringLiteral("233,00");
        data.grandTotal = QStringLiteral("1.398,00");
        data.handedOver = QStringLiteral("0,00");
        data.change = QStringLiteral("0,00");
        data.cashierCode = QStringLiteral("P01");
        data.cashierName = QStringLiteral("Ayşe");
        printReceipt(canvas, layout(), data);
        QVERIFY(canvas.ended);

        const QStringList texts = canvas.texts();
        // The two ust lines are split at CRLF, the minute is expected unpadded ("14:5"), and a
        // blank line closes the header.
        QCOMPARE(texts.mid(0, 6), (QStringList{"KASAPRO MARKET", "Çarşı Mah.", "İstanbul", "TARİH: 11.12.2026  SAAT: 14:5",
                                               "FIS NO: 0042", ""}));
        // A product row: name at sol, "X" at sol+w3+2, " %" at sol+w3+w4+2, "*" at sol+w3+w4+w6+2.
        const double rowY = canvas.prints.at(6).y;
        QList<QPair<double, QString>> row;
        for (const auto& p : canvas.onLine(rowY))
            row.append({p.x, p.text});
        // From layout: 2 + 10 + 2 = 14 for the quantity, 2 + 10 + 6 + 2 = 20 for the VAT rate, 2 +
        // 10 + 6 + 9 + 2 = 29 for the line total.
        QCOMPARE(row, (QList<QPair<double, QString>>{{2, "1.234,00"}, {14, "X2"}, {20, " %20"}, {29, "*24,00"}}));
        // A long name goes on below at the margin; its third line is lost.
        const double second = canvas.prints.at(10).y;
        QCOMPARE(canvas.onLine(second).first().text, QStringLiteral("Zeytinyağı"));
        // The continuation line carries only the name piece, with no other columns beside it.
        QCOMPARE(canvas.onLine(second + 5).size(), 1);
        QCOMPARE(canvas.onLine(second + 5).first().text, QStringLiteral("Sızma"));
        QCOMPARE(canvas.onLine(second + 5).first().x, 2.0);
        QVERIFY(!texts.contains(QStringLiteral("Extra")));
        // Totals: label at sol+w3, "*" value at the amount column.
        const qsizetype aratop = texts.indexOf(QStringLiteral("ARATOP"));
        // Totals labels stand at sol + w3 = 2 + 10 = 12, values at the same x = 29 as row totals.
        QCOMPARE(canvas.prints.at(aratop).x, 12.0);
        QCOMPARE(canvas.prints.at(aratop + 1).text, QStringLiteral("*1.165,00"));
        QCOMPARE(canvas.prints.at(aratop + 1).x, 29.0);
        // After the totals come a blank line, handed over and change, a blank line, the cashier
        // line and the footer text.
        QCOMPARE(texts.mid(aratop, 14), (QStringList{"ARATOP", "*1.165,00", "TOPKDV", "*233,00", "TOPLAM", "*1.398,00", "",
                                                     "NAKİT", "*0,00", "P.ÜSTÜ", "*0,00", "", "Kasiyer: P01  Ayşe",
                                                     "Teşekkürler"}));
        QCOMPARE(canvas.fonts.first(), QStringLiteral("Arial/12/B"));

        // Without font names only size and bold follow the styles.
        ReceiptLayoutSettings plain = layout();
        plain.fnt = QStringLiteral("0");
        RecordingCanvas empty;
        const QString zero = QStringLiteral("0,00");
        // Fields in order: fisno, when, no lines, five zero amounts, then empty cashier code and
        // name.
        printReceipt(empty, plain, ReceiptData{QStringLiteral("0001"), data.when, {}, zero, zero, zero, zero, zero, {}, {}});
        QCOMPARE(empty.fonts.first(), QStringLiteral("/12/B"));
        // One "*0,00" for each of the five amounts, and with both cashier fields empty no cashier
        // line is printed.
        QCOMPARE(empty.texts().count(QStringLiteral("*0,00")), 5);
        QVERIFY(!empty.texts().join(u' ').contains(QStringLiteral("Kasiyer")));
    }

    void posFileBytes()
    {
        // Quantity "100" should come out as "100.00" and "2,5" as "02.500"; prices are zero-padded
        // to "0000389.00", names and barcodes are padded to fixed widths.
        const SaleLine a = lineWith({{ColPlu, "17"}, {ColName, "Zeytinyağı Sızma 1 L"}, {ColBarcode, "8690000000178"},
                                     {ColDepartment, "1"}, {ColQuantity, "100"}, {ColUnitPrice, "389,00"}});
        SaleLine b = lineWith({{ColPlu, "21"}, {ColName, "Çikolatalı Bisküvi"}, {ColBarcode, "8690000000215"},
                               {ColDepartment, "2"}, {ColQuantity, "2,5"}, {ColUnitPrice, "12,50"}});
        // The file's bytes, or "failed" when the build refused.
        auto build = [](const QList<SaleLine>& lines, const QString& kind, const QString& cardNumber,
                        const QString& cardAmount) {
            QByteArray bytes;
            return PosExport::build(lines, kind, cardNumber, cardAmount, &bytes) ? bytes : QByteArray("failed");
        };
        QCOMPARE(build({a, b}, QStringLiteral("kredi"), QStringLiteral("1"), QStringLiteral("38.931,25")),
                 QByteArray("SATIS;17;Zeytinya\xA7\x8D S\x8Dzma 1 L;8690000000178       ;1 ;100.00;0000389.00;\r\n"
                            "SATIS;21;\x80ikolatal\x8D Bisk\x81vi  ;8690000000215       ;2 ;02.500;0000012.50;\r\n"
                            "KREDI;1;;;;38931.25;\r\n"));
        // The last 12 bytes are the CRLF ending the sale line plus the "NAKIT;;;" line; with an
        // empty kind no NAKIT line is written.
        QCOMPARE(build({b}, QStringLiteral("nakit"), QString(), QString()).right(12), QByteArray("\r\nNAKIT;;;\r\n"));
        QVERIFY(!build({b}, QString(), QString(), QString()).contains("NAKIT"));
        // The card amount as the other amounts of the file: point decimals, no grouping.
        const QList<std::pair<const char*, QByteArray>> amounts = {
            {"1.234,50", "1234.50"}, {"1.234.567,05", "1234567.05"}, {"0,00", "0.00"}, {"12,5", "12.50"}};
        for (const auto& [shown, written] : amounts)
            QCOMPARE(build({}, QStringLiteral("kredi"), QStringLiteral("2"), QString::fromUtf8(shown)),
                     "KREDI;2;;;;" + written + ";\r\n");
        // A quantity of "," alone cannot be read as a number, so the build must fail, leave the
        // output array as it was and give a reason.
        b[ColQuantity] = QStringLiteral(",");
        QString error;
        QByteArray untouched("old");
        QVERIFY(!PosExport::build({b}, QString(), QString(), QString(), &untouched, &error));
        QCOMPARE(untouched, QByteArray("old"));
        QVERIFY(!error.isEmpty());
    }

    void exchangeCopies21Days()
    {
        QTemporaryDir local, shared;
        const QDate today(2026, 12, 11);
        // Files for today and the 22 days before, 23 in all, each named HR + ddMMyy + station
        // code.
        for (int day = 0; day <= 22; ++day) {
            QFile f(local.filePath(QStringLiteral("HR") + today.addDays(-day).toString(QStringLiteral("ddMMyy"))
                                   + QStringLiteral(".001")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray::number(day));
        }
        const QStringList copied = Exchange::sendMovementFiles(local.path(), shared.path(), QStringLiteral("001"), today);
        // Only days 0 to 20 are sent: 20 days before 11.12.2026 is 21.11.2026 (HR211126), 21 days
        // before is 20.11.2026 (HR201126), which stays behind.
        QCOMPARE(copied.size(), 21);
        QVERIFY(QFile::exists(shared.filePath(QStringLiteral("HR211126.001")))); // 20 days ago
        QVERIFY(!QFile::exists(shared.filePath(QStringLiteral("HR201126.001")))); // 21 days ago
        // Counting hidden files too shows the copies leave nothing else in the shared folder.
        QCOMPARE(QDir(shared.path()).entryList(QDir::Files | QDir::Hidden).size(), 21); // no temporary files left

        // Any HRGND value, even "0", holds them back.
        QTemporaryDir held;
        // An HRGND entry for station 001 with value "0"; the test expects both station 001 and
        // station 002 to send nothing while it stands.
        Ini::writeKey(QStringLiteral("HRGND"), QStringLiteral("001"), QStringLiteral("0"),
                      held.filePath(QStringLiteral("TKMKON.tkm")));
        QVERIFY(Exchange::sendMovementFiles(local.path(), held.path(), QStringLiteral("001"), today).isEmpty());
        QVERIFY(Exchange::sendMovementFiles(local.path(), held.path(), QStringLiteral("002"), today).isEmpty());
        // An unreachable folder copies nothing and says nothing.
        QVERIFY(Exchange::sendMovementFiles(local.path(), QStringLiteral("/yok/TKMGENEL"), QStringLiteral("001"), today)
                    .isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestReceipt)
#include "test_receipt.moc"
