// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/settings_store.h"
#include "folder_setup.h"
#include "support/laid_out_folder.h"
#include "invoice/invoice_layout_files.h"
#include "invoice/invoice_printing.h"
#include "records/checkout.h"
#include "printing/printer_page_canvas.h"
#include "printing/system_printers.h"
#include "app/sales_window.h"
#include "shell/clock.h"
#include "shell/message.h"
#include "shell/money.h"
#include "records/movement_file.h"
#include "shell/inifile.h"
#include "support/file_contents.h"
#include "support/modal.h"
#include "support/sale_lines.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <iterator>

namespace {

// The pages of a PDF as pdftotext -layout writes them.
QStringList pdfPages(const QString& pdf)
{
    // Each page of pdftotext output ends with a form feed, so splitting on it leaves a blank last
    // element; dropping that element makes the list size the page count. If pdftotext cannot run,
    // the output is empty, the split gives one blank element, it is dropped, and the list comes
    // back empty. The wait is capped at 60 000 ms.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The text of a PDF in drawing order, every run of white space one space.
QString pdfRawText(const QString& pdf)
{
    // Raw mode keeps the order in which text was drawn, and simplified() turns line breaks into
    // single spaces. A title wrapped over two lines in its box can therefore still be found as one
    // string.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// Where the words of a PDF's first page stand, in millimetres from the top left.
QList<std::pair<QString, QRectF>> pdfWords(const QString& pdf)
{
    // The bbox output is HTML with one word element per word, and "-l 1" keeps it to page 1. The
    // coordinates come in points and are turned into millimetres here.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
                                          QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // The pattern expects the attributes in the order xMin, yMin, xMax, yMax, and elements written
    // any other way are skipped. The word text is kept as written, with no entities unescaped. The
    // pattern is static, so it is compiled once for all calls.
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<std::pair<QString, QRectF>> words;
    // One point is 25.4/72 ≈ 0.3528 mm, so an xMin of 42.52 pt becomes 15.0 mm.
    const double mm = 25.4 / 72;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QPointF from(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm);
        const QPointF to(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm);
        words.append({m.captured(5), QRectF(from, to)});
    }
    return words;
}

// The first line of a pdftotext -layout page that holds `text`.
QString pageLineWith(const QString& page, const QString& text)
{
    // Returns the first matching line only. With no match it returns an empty string, so a later
    // contains() on it fails and so does the check built on it.
    const QStringList lines = page.split(u'\n');
    for (const QString& line : lines) {
        if (line.contains(text))
            return line;
    }
    return QString();
}

// The last amount ("1.234,56") on a line; 0 when there is none.
Money lastAmount(const QString& line)
{
    // The pattern matches amounts with dot thousands separators and a two-digit comma fraction,
    // such as "1.057,00". Because it is not anchored, "1234,56" yields only "234,56". Every match
    // overwrites the one before, so the rightmost amount on the line wins.
    static const QRegularExpression amount(QStringLiteral(R"((\d{1,3}(?:\.\d{3})*,\d{2}))"));
    QString last;
    for (auto it = amount.globalMatch(line); it.hasNext();)
        last = it.next().captured(1);
    return Money::parse(last).value_or(Money());
}

// The lines of a sale as the sales window holds them: VAT-inclusive unit prices.
InvoiceSource demoSale(int lines)
{
    InvoiceSource s;
    double total = 0;
    for (int i = 1; i <= lines; ++i) {
        const double price = 10.0 * i + 0.5;
        const QString amount = QString::number(price, 'f', 2).replace(u'.', u',');
        s.lines << lineWith({{ColLineNo, QString::number(i)},
                             {ColBarcode, QStringLiteral("869%1").arg(i, 10, 10, QLatin1Char('0'))},
                             {ColStockCode, QStringLiteral("ÜRN%1").arg(i, 3, 10, QLatin1Char('0'))},
                             {ColName, QStringLiteral("Şekerli Çörek %1").arg(i)},
                             {ColVat, i % 2 ? QStringLiteral("18") : QStringLiteral("8")},
                             {ColUnit, QStringLiteral("ADET")},
                             {ColUnitPrice, amount},
                             {ColQuantity, QStringLiteral("1")},
                             {ColAmount, amount},
                             {ColDiscountTotal, QStringLiteral("0,00")},
                             {ColLineTotal, amount}});
        // The running sum gives the subtotal. For 10 lines it is 10·55 + 5 = 555,00, and for 14
        // lines it is 10·105 + 7 = 1057,00.
        total += price;
    }
    // The members are set by position in the declaration order of SaleCustomer. Only the second
    // one is left empty.
    s.customer = {QStringLiteral("120.01.002"), QString(), QStringLiteral("Güneş Ağaç İşleri Ltd. Şti."),
                  QStringLiteral("Oğuz Çelik"), QStringLiteral("0232 444 55 66"), QStringLiteral("4567890123"),
                  QStringLiteral("Karşıyaka"), QStringLiteral("İzmir"), QStringLiteral("Atatürk Cad. No:12")};
    // The total is formatted without thousands separators, so 14 lines give "1057,00", not
    // "1.057,00".
    s.subtotal = s.grandTotal = QString::number(total, 'f', 2).replace(u'.', u',');
    s.discountTotal = QStringLiteral("0,00");
    // The VAT total is a fixed figure and is not worked out from the lines.
    s.vatTotal = QStringLiteral("12,34");
    s.number = QStringLiteral("A000000042");
    // This is the same moment the Clock source returns, which is why "11.12.2026" is expected on
    // the printed page.
    s.printedAt = QDateTime(QDate(2026, 12, 11), QTime(10, 30));
    return s;
}

// The customer fields and which invoice needs them: a sales invoice title,
// tax number, tax office and city; a return one only title and tax number.
struct CustomerField {
    const char* name;
    // A pointer to member, so that the data-driven test can clear whichever field a row names
    // through a table index.
    QString SaleCustomer::*field;
    bool salesNeeds, returnNeeds;
};
// Only unvn and vno are needed for both kinds. vd and shr are needed for sales only, and the last
// three for neither.
const CustomerField kCustomerFields[] = {
    {"unvn", &SaleCustomer::unvn, true, true},   {"vno", &SaleCustomer::vno, true, true},
    {"vd", &SaleCustomer::vd, true, false},      {"shr", &SaleCustomer::shr, true, false},
    {"yet", &SaleCustomer::yet, false, false},   {"adr", &SaleCustomer::adr, false, false},
    {"tel", &SaleCustomer::tel, false, false},
};

// Picks `item` in the pop-up menu named `name` once it is open.
void pickFromMenu(const QString& name, const QString& item)
{
    // A heap timer polls every 10 ms and is armed before the key press that opens the menu, so it
    // keeps running while the menu waits for input. It does nothing until the active popup is a
    // QMenu with the given object name. It then stops, schedules its own deletion and presses
    // Return on each action whose text matches. If no such menu ever opens, the timer keeps
    // polling.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name, item] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || menu->objectName() != name)
            return;
        poll->stop();
        poll->deleteLater();
        for (QAction* action : menu->actions()) {
            if (action->text() == item) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
            }
        }
    });
    poll->start(10);
}

} // namespace

// A Qt Test object whose private slots run in declaration order against one program folder that
// all tests share.
class TestInvoicePrinting : public QObject {
    Q_OBJECT
private:
    // The program folder that is laid out once in initTestCase, and that every test prints into
    // and reads settings from.
    QTemporaryDir m_dir;
    // The text of every message the code under test shows, collected by the handler set in
    // initTestCase.
    QStringList m_asked;
    // Handed by pointer to InvoicePrinting, SalesWindow and the receipt printer. It must outlive
    // them all, which holds because it lives as long as the test object.
    SystemPrinters m_printers;

    // Builds a new ProgramFolder from the temporary path on every call, so no folder object is
    // kept between tests.
    ProgramFolder folder() const { return ProgramFolder(m_dir.path()); }

private slots:
    // The folder setup and the clock both use 11.12.2026, so movement file names and printed dates
    // match the strings the tests expect.
    void initTestCase()
    {
        SetupOptions options;
        options.today = QDate(2026, 12, 11);
        QVERIFY(layOutProgramFolder(m_dir.path(), options));
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 11), QTime(10, 30)); });
        // Records each request and answers it with false.
        setMessageHandler([this](const MessageRequest& r) {
            m_asked.append(r.text);
            return false;
        });
    }

    // Removing fatura.pdf first means that a later existence check proves this test's print wrote
    // it. satir and kopya are set again because multiPageInvoiceToPdf changes kopya to 2.
    void init()
    {
        m_asked.clear();
        QFile::remove(folder().file(QStringLiteral("fatura.pdf")));
        SettingsStore store(folder());
        QVERIFY(store.setParam(QStringLiteral("satir"), QStringLiteral("10")));
        QVERIFY(store.setParam(QStringLiteral("kopya"), QStringLiteral("1")));
    }

    // Two rows per entry of kCustomerFields, fourteen in all. The expected refusal is taken
    // straight from that entry's salesNeeds or returnNeeds flag.
    void missingCustomerMessage_data()
    {
        QTest::addColumn<bool>("asReturn");
        QTest::addColumn<int>("emptied"); // the customer field left empty
        QTest::addColumn<bool>("refused");
        for (int f = 0; f < static_cast<int>(std::size(kCustomerFields)); ++f) {
            const CustomerField& c = kCustomerFields[f];
            QTest::addRow("sales without %s", c.name) << false << f << c.salesNeeds;
            QTest::addRow("return without %s", c.name) << true << f << c.returnNeeds;
        }
    }
    void missingCustomerMessage()
    {
        QFETCH(bool, asReturn);
        QFETCH(int, emptied);
        QFETCH(bool, refused);
        const InvoiceKind kind = asReturn ? InvoiceKind::Return : InvoiceKind::Sales;
        SaleCustomer customer = demoSale(1).customer;
        // A complete customer must pass first, so any message that follows can only come from the
        // one field cleared below.
        QCOMPARE(InvoicePrinting::missingCustomerMessage(kind, customer), QString());
        (customer.*kCustomerFields[emptied].field).clear();
        // Checking only the start of the message keeps the test independent of which field names
        // the rest of the text lists.
        const QString message = InvoicePrinting::missingCustomerMessage(kind, customer);
        if (!refused)
            QCOMPARE(message, QString());
        else if (asReturn)
            QVERIFY(message.startsWith(QStringLiteral("İade Faturası İçin ünvanına Kişi İsmi")));
        else
            QVERIFY(message.startsWith(QStringLiteral("Faturası Çıkıtıs İçin")));
    }

    void multiPageInvoiceToPdf()
    {
        // Fourteen lines, split between two pages. The sum of all fourteen VAT-inclusive prices is
        // 1057,00.
        const InvoiceSource sale = demoSale(14);
        const InvoicePrinting printing(folder(), &m_printers);
        const InvoicePrinting::Result result = printing.printSales(sale, true, QString());
        QCOMPARE(result.message(), QString());
        const QString pdf = folder().file(QStringLiteral("fatura.pdf"));
        QVERIFY(QFile::exists(pdf));
        // A leftover ".part" file would mean the PDF was not moved into place after writing. See
        // cutPdfKeepsThePreviousOne for the replacement rule.
        QVERIFY(!QFile::exists(pdf + QStringLiteral(".part")));

        const QStringList pages = pdfPages(pdf);
        QCOMPARE(pages.size(), 2);
        for (int p = 0; p < 2; ++p) {
            const QString& page = pages.at(p);
            // A paper invoice says what it is and whether its prices include VAT.
            QVERIFY2(page.contains(QStringLiteral("FATURA")), qPrintable(page));
            QVERIFY(!page.contains(QStringLiteral("e-FATURA")));
            QVERIFY2(page.contains(QStringLiteral("KDV dahildir.")), qPrintable(page)); // "fi" may come out as a ligature
            QVERIFY(page.contains(QStringLiteral("KASAPRO MARKET")));
            QVERIFY(page.contains(QStringLiteral("Güneş Ağaç İşleri Ltd. Şti.")));
            QVERIFY(page.contains(QStringLiteral("Karşıyaka")));
            QVERIFY(page.contains(QStringLiteral("A000000042")));
            QVERIFY(page.contains(QStringLiteral("11.12.2026")));
            QVERIFY(page.contains(QStringLiteral("Sayfa %1 / 2").arg(p + 1)));
        }
        for (int i = 1; i <= 14; ++i) {
            const QString name = QStringLiteral("Şekerli Çörek %1 ").arg(i);
            QVERIFY2(pages.at(i <= 10 ? 0 : 1).contains(name), qPrintable(name));
        }
        // Page 1 ends with the running total, captioned as carried forward;
        // page 2 opens with it and ends with the subtotal under its own caption.
        const QString carried = QStringLiteral("555,00"); // 10,50 + 20,50 + ... + 100,50
        QVERIFY2(pageLineWith(pages.at(0), QStringLiteral("Nakli Yekün")).contains(carried), qPrintable(pages.at(0)));
        QVERIFY(!pages.at(0).contains(QStringLiteral("Ara Toplam")));
        QVERIFY(pageLineWith(pages.at(1), QStringLiteral("Nakli Yekün")).contains(carried));
        // Every figure of the last page checks against the others: the
        // subtotal without VAT and the VAT make the grand total.
        const QString& last = pages.at(1);
        // lastAmount takes the rightmost figure, so only the line's value counts, not any rate
        // printed before it.
        const Money subtotal = lastAmount(pageLineWith(last, QStringLiteral("Ara Toplam (KDV Hariç)")));
        const Money vat = lastAmount(pageLineWith(last, QStringLiteral("Toplam KDV")));
        // The net subtotal plus the VAT must give back the 1057,00 of VAT-inclusive prices. The
        // fixed "12,34" in the source therefore cannot be what is printed as the VAT.
        QCOMPARE((subtotal + vat).text(), QStringLiteral("1.057,00"));
        QVERIFY(subtotal > Money());
        QVERIFY2(last.contains(QStringLiteral("Toplam İndirim (KDV Dahil)")), qPrintable(last));
        // Totals, VAT breakdown and the amount in words on the last page only.
        QVERIFY(pages.at(1).contains(QStringLiteral("1.057,00")));
        // The amount in words stands for the grand total of 1057.
        QVERIFY(pages.at(1).contains(QStringLiteral("Binelliyedi TL.")));
        QVERIFY(!pages.at(0).contains(QStringLiteral("Binelliyedi TL.")));
        // Both rates appear because odd lines carry 18 and even lines carry 8. The "%" keeps "%18
        // Matrah" from also counting as a match for "%8 Matrah".
        QVERIFY(pages.at(1).contains(QStringLiteral("%8 Matrah ")));
        QVERIFY(pages.at(1).contains(QStringLiteral("%18 Matrah ")));

        // The next print replaces the file whole.
        QVERIFY(SettingsStore(folder()).setParam(QStringLiteral("kopya"), QStringLiteral("2")));
        QCOMPARE(printing.printSales(demoSale(3), true, QString()).message(), QString());
        QCOMPARE(pdfPages(pdf).size(), 2);
    }

    // No text is lost on the default layout: a long title wraps in its box,
    // a name too long for its cell keeps its start and its end around an
    // ellipsis, and an amount wider than its column is made smaller, whole.
    void longTextsAreFittedNeverCut()
    {
        InvoiceSource sale = demoSale(3);
        const QString title = QStringLiteral("Anadolu Yıldızı Gıda Tarım Hayvancılık İnşaat Turizm Sanayi ve Ticaret "
                                             "Limited Şirketi");
        sale.customer.unvn = title;
        const QString name = QStringLiteral("Organik Soğuk Sıkım Sızma Zeytinyağı Teneke Kutu Beş Litre Ege Bölgesi "
                                            "Erken Hasat Özel Seri Numaralı Şişe Kampanyası Sonu");
        sale.lines[0][ColName] = name;
        const QString amount = QStringLiteral("1.500.000.000,50");
        for (int col : {ColUnitPrice, ColAmount, ColLineTotal})
            sale.lines[1][col] = amount;
        sale.subtotal = sale.grandTotal = QStringLiteral("1.500.000.041,50");
        QCOMPARE(InvoicePrinting(folder(), &m_printers).printSales(sale, true, QString()).message(), QString());
        const QString pdf = folder().file(QStringLiteral("fatura.pdf"));

        // Because whitespace is collapsed, the wrapped title and the shortened name are matched
        // without regard to where lines break.
        const QString text = pdfRawText(pdf);
        QVERIFY2(text.contains(title), qPrintable(text));
        QVERIFY2(text.contains(amount), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("1.500.000.041,50")));
        QVERIFY(text.contains(QStringLiteral("Organik Soğuk")));
        QVERIFY(text.contains(QStringLiteral("Kampanyası Sonu")));
        // U+2026 is the single-character ellipsis that stands between the kept start and end of
        // the name.
        QVERIFY(text.contains(QChar(0x2026)));

        // On the rendered page every word stands inside its box.
        const QList<std::pair<QString, QRectF>> words = pdfWords(pdf);
        // Gives the box of the first word with exactly this text. With no such word it gives a
        // null rectangle, which fails the isValid check below.
        auto boxOf = [&words](const QString& w) {
            for (const auto& [text, box] : words) {
                if (text == w)
                    return box;
            }
            return QRectF();
        };
        // The customer frame: 15 to 120 mm wide; the title's last word above the address.
        const QRectF last = boxOf(QStringLiteral("Şirketi"));
        QVERIFY(last.isValid());
        // The bottom limit allows half a millimetre over 12 + 49 = 61 mm.
        QVERIFY2(last.left() >= 15 && last.right() <= 120 && last.bottom() <= 12 + 49 + 0.5,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(last.left()).arg(last.right()).arg(last.bottom())));
        // The unit price (130 to 150 mm) and amount (175 to 195 mm) columns: one line each.
        int figures = 0;
        // Exactly two words must equal the whole amount, which also shows the amount was never
        // broken into several words.
        for (const auto& [word, box] : words) {
            if (word != amount)
                continue;
            ++figures;
            QVERIFY2((box.left() >= 130 && box.right() <= 150) || (box.left() >= 175 && box.right() <= 195),
                     qPrintable(QStringLiteral("%1 %2").arg(box.left()).arg(box.right())));
        }
        QCOMPARE(figures, 2);
    }

    // A good return PDF is printed first so there is a previous file to compare against. The
    // layout is then cut to half its bytes and printed with, which must fail, name the layout file
    // and leave the old pages as they were. The good bytes are written back at the end, but only
    // if every check before it passed, because a failing QCOMPARE returns from the test.
    void badLayoutLeavesThePreviousPdf()
    {
        const InvoicePrinting printing(folder(), &m_printers);
        QCOMPARE(printing.printReturn(demoSale(2)).message(), QString());
        const QString pdf = folder().file(QStringLiteral("fatura.pdf"));
        const QStringList before = pdfPages(pdf);
        QVERIFY(before.value(0).contains(QStringLiteral("İADE FATURASI")));

        const QString layout = folder().tsrmDir() + QStringLiteral("/IadeFaturasi");
        QFile file(layout);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray good = file.readAll();
        file.close();
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(good.left(good.size() / 2));
        file.close();
        const InvoicePrinting::Result result = printing.printReturn(demoSale(5));
        QCOMPARE(result.outcome, InvoicePrinting::Result::Failed);
        QVERIFY2(result.message().contains(layout), qPrintable(result.message()));
        QCOMPARE(pdfPages(pdf), before);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(good);
    }

    void unwritablePdfIsAPrintingError()
    {
        // The printer file is pointed at a file inside a subfolder "yok" that the program folder
        // does not have. The expected failure message must start with its fixed heading, and that
        // folder must not be created. The last step writes back a printer file that points at
        // fatura.pdf.
        const QString aln = folder().tsrmDir() + QStringLiteral("/EArsiv.aln");
        QFile file(aln);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(InvoiceLayoutFiles::printerFileBytes(QStringLiteral("e-Arşiv"), QStringLiteral("yok/fatura.PDF")));
        file.close();
        const InvoicePrinting::Result result =
            InvoicePrinting(folder(), &m_printers).printSales(demoSale(2), true, QStringLiteral("2"));
        QCOMPARE(result.outcome, InvoicePrinting::Result::Failed);
        QVERIFY2(result.message().startsWith(QStringLiteral("Hata Yeri:Fatura Yazdırma\r\n")), qPrintable(result.message()));
        QVERIFY(!QFile::exists(folder().file(QStringLiteral("yok"))));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(InvoiceLayoutFiles::printerFileBytes(QStringLiteral("e-Arşiv"), QStringLiteral("fatura.pdf")));
    }

    // Receipts take a PDF printer name the same way: no installed printer needed,
    // the file taken from the program folder and replaced whole.
    void receiptsPrintIntoPdfToo()
    {
        // The layout is read from the settings store, so the receipt is printed with the folder's
        // own settings.
        ReceiptLayoutSettings layout;
        SettingsStore(folder()).read(layout);
        ReceiptData data;
        data.fisno = QStringLiteral("0007");
        data.when = QDateTime(QDate(2026, 12, 11), QTime(10, 30));
        data.lines = demoSale(2).lines;
        // Every figure is set to 31,00, which is 10,50 + 20,50 for the two demo lines.
        data.subtotal = data.vatTotal = data.grandTotal = data.handedOver = data.change = QStringLiteral("31,00");
        const QString pdf = folder().file(QStringLiteral("fis.PDF"));
        // printReceipt returns an empty string on success. The target is named "fis.PDF" with an
        // upper-case extension.
        QCOMPARE(Checkout::printReceipt({&m_printers, printerDevice(folder().dir(), QStringLiteral("fis.PDF")), layout, data}),
                 QString());
        QVERIFY(!QFile::exists(pdf + QStringLiteral(".part")));
        const QString text = pdfPages(pdf).join(QString());
        QVERIFY2(text.contains(QStringLiteral("Şekerli Çörek 2")), qPrintable(text));
    }

    // A PDF cut short (a full disk) never replaces the one before.
    void cutPdfKeepsThePreviousOne()
    {
        // A minimal PDF ending in the %%EOF marker is moved into place first. A copy without its
        // last 8 bytes (">\n%%EOF\n") must then be refused, its part file removed, and the earlier
        // whole file left unchanged.
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("fatura.pdf"));
        const QString part = target + QStringLiteral(".part");
        auto write = [](const QString& path, const QByteArray& bytes) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        const QByteArray whole = "%PDF-1.4\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n";
        QVERIFY(write(part, whole));
        QVERIFY(replaceWithWholePdf(part, target));
        QVERIFY(!QFile::exists(part));
        QVERIFY(write(part, whole.left(whole.size() - 8)));
        QVERIFY(!replaceWithWholePdf(part, target));
        QVERIFY(!QFile::exists(part));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), whole);
    }

    // A printed invoice number is used up: stored when printed, kept by a
    // reprint and by the save of the same sale, never printed for another.
    void printedNumberIsUsedUp_data()
    {
        // Each row names what follows the first print of a one-line sale.
        QTest::addColumn<QString>("then"); // what follows the first print
        QTest::newRow("sales invoice, then saved") << "save";
        QTest::newRow("sales invoice, printed again") << "reprint";
        QTest::newRow("return invoice, then the return recorded") << "return";
        QTest::newRow("sales invoice, sale emptied") << "empty";
        QTest::newRow("sales invoice, return invoice, reprint and save") << "both";
    }
    void printedNumberIsUsedUp()
    {
        QFETCH(QString, then);
        // The stored counter sets the numbers expected in the test: with 41 stored, the first
        // number is "A000000042" and the second is "A000000043", each padded to nine digits.
        const QString param = folder().paramTkm();
        const int stored = Ini::readKey(QStringLiteral("sablon"), QStringLiteral("fatno"), param).toInt();
        const QString first = QStringLiteral("A%1").arg(stored + 1, 9, 10, QLatin1Char('0'));
        const QString second = QStringLiteral("A%1").arg(stored + 2, 9, 10, QLatin1Char('0'));
        const QString pdf = folder().file(QStringLiteral("fatura.pdf"));

        QPointer<SalesWindow> window = new SalesWindow(folder(), TillServices{nullptr, &m_printers});
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto* box = window->findChild<QLineEdit*>(QStringLiteral("srvadi"));
        auto* ftno = window->findChild<QLineEdit*>(QStringLiteral("ftno"));
        QTRY_COMPARE(QApplication::focusWidget(), box);
        auto scan = [box](const char* barcode) {
            box->setFocus();
            QTest::keyClicks(box, QString::fromLatin1(barcode));
            QTest::keyClick(box, Qt::Key_Return);
        };
        // These are the four fields a sales invoice needs according to kCustomerFields, so neither
        // kind of print is refused.
        auto fillCustomer = [&window] {
            for (const auto& [name, text] : {std::pair{"unvn", "Güneş Ağaç"}, {"vno", "4567890123"}, {"vd", "Karşıyaka"},
                                             {"shr", "İzmir"}})
                window->findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::fromUtf8(text));
        };
        // For a sales invoice, the menu pick is armed before F4 opens the menu; a return invoice
        // uses F7 and has no menu. The old PDF is removed first, so waiting for the file proves
        // this print wrote it. If the wait times out, the result is an empty string and the
        // contains() checks fail.
        auto print = [&](bool returnInvoice) {
            QFile::remove(pdf);
            if (!returnInvoice)
                pickFromMenu(QStringLiteral("fatyazdirma"), QStringLiteral("Kdv Dahil"));
            box->setFocus();
            QTest::keyClick(box, returnInvoice ? Qt::Key_F7 : Qt::Key_F4);
            return QTest::qWaitFor([&pdf] { return QFile::exists(pdf); }) ? pdfRawText(pdf) : QString();
        };
        scan("8690000000017");
        fillCustomer();
        QCOMPARE(ftno->text(), first);
        const bool returnFirst = then == QLatin1String("return");
        // The "return" row prints a return invoice first and every other row prints a sales
        // invoice.
        QVERIFY(print(returnFirst).contains(first));
        // Used up the moment it is printed.
        QCOMPARE(Ini::readKey(QStringLiteral("sablon"), QStringLiteral("fatno"), param), QString::number(stored + 1));

        // F11 with the record-type dialog answered; the last sale block's header line.
        auto saveInvoiceSale = [&] {
            typeIntoModal(QStringLiteral("fiskaydettipiform"), QString(), Qt::Key_F2);
            box->setFocus();
            QTest::keyClick(box, Qt::Key_F11);
            if (!QTest::qWaitFor([&window] { return window->sale(0)->isEmpty(); }))
                return QString();
            const QStringList lines = fileLines(folder().haraketDir() + u'/'
                                                + MovementFile::fileName(QDate(2026, 12, 11), QStringLiteral("001")));
            return lines.filter(QStringLiteral("01-FIS-")).value(lines.filter(QStringLiteral("01-FIS-")).size() - 1);
        };
        // A save records the printed number in the header, leaves the counter as it was, and moves
        // the number box on to the next one.
        if (then == QLatin1String("save")) {
            const QString head = saveInvoiceSale();
            QVERIFY2(head.endsWith(u"<#>" + first + u"<#>"), qPrintable(head));
            QCOMPARE(Ini::readKey(QStringLiteral("sablon"), QStringLiteral("fatno"), param), QString::number(stored + 1));
            QCOMPARE(ftno->text(), second);
        } else if (then == QLatin1String("both")) {
            // The return invoice takes a number of its own and changes nothing of the sale.
            const QString text = print(true);
            QVERIFY2(text.contains(second) && !text.contains(first), qPrintable(text));
            QCOMPARE(Ini::readKey(QStringLiteral("sablon"), QStringLiteral("fatno"), param), QString::number(stored + 2));
            QCOMPARE(ftno->text(), first);
            QVERIFY(print(false).contains(first));
            QVERIFY(print(true).contains(second));
            const QString head = saveInvoiceSale();
            QVERIFY2(head.endsWith(u"<#>" + first + u"<#>"), qPrintable(head));
            QCOMPARE(Ini::readKey(QStringLiteral("sablon"), QStringLiteral("fatno"), param), QString::number(stored + 2));
            QCOMPARE(ftno->text(), QStringLiteral("A%1").arg(stored + 3, 9, 10, QLatin1Char('0')));
        } else if (then == QLatin1String("reprint")) {
            QVERIFY(print(false).contains(first));
            QCOMPARE(Ini::readKey(QStringLiteral("sablon"), QStringLiteral("fatno"), param), QString::number(stored + 1));
        } else {
            // The first invoice is either recorded as a return (F4 in the dialog, then F12) or its
            // only line is removed. In both cases the next sale must get stored+2.
            if (returnFirst) {
                typeIntoModal(QStringLiteral("fiskaydettipiform"), QString(), Qt::Key_F4);
                box->setFocus();
                QTest::keyClick(box, Qt::Key_F12);
            } else {
                window->sale(0)->setSelected(0);
                QVERIFY(window->sale(0)->removeSelected());
            }
            QTRY_VERIFY(window->sale(0)->isEmpty());
            // The next sale's invoice never carries the printed number.
            scan("8690000000017");
            fillCustomer();
            const QString text = print(returnFirst);
            QVERIFY2(text.contains(second) && !text.contains(first), qPrintable(text));
            QCOMPARE(Ini::readKey(QStringLiteral("sablon"), QStringLiteral("fatno"), param), QString::number(stored + 2));
        }
        // The sale is emptied and the window closed, so later tests start without a sale left
        // open.
        window->sale(0)->clear(QString(), QString());
        window->close();
    }

    void salesWindowPrintsWithF4AndF7()
    {
        QPointer<SalesWindow> window = new SalesWindow(folder(), TillServices{nullptr, &m_printers});
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto* box = window->findChild<QLineEdit*>(QStringLiteral("srvadi"));
        QTRY_COMPARE(QApplication::focusWidget(), box);
        // The product and price comments come from the folder laid out in initTestCase.
        QTest::keyClicks(box, QStringLiteral("8690000000017")); // Ekmek 250 g, 10,00 at 1 %
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, QStringLiteral("8690000000192")); // Çay Siyah 1 kg, 219,00 at 10 %
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(window->sale(0)->rowCount(), 2);
        const std::pair<const char*, QString> customer[] = {{"unvn", QStringLiteral("Güneş Ağaç İşleri")},
                                                            {"vno", QStringLiteral("4567890123")},
                                                            {"vd", QStringLiteral("Karşıyaka")},
                                                            {"shr", QStringLiteral("İzmir")}};
        for (const auto& [name, text] : customer) {
            auto* field = window->findChild<QLineEdit*>(QString::fromLatin1(name));
            QVERIFY(field);
            field->setText(text);
        }
        const QString pdf = folder().file(QStringLiteral("fatura.pdf"));

        // Picking the VAT-exclusive entry makes line amounts print without VAT.
        pickFromMenu(QStringLiteral("fatyazdirma"), QStringLiteral("Kdv Hariç"));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_F4);
        QTRY_VERIFY(QFile::exists(pdf));
        // An empty list shows that printing asked the cashier nothing.
        QCOMPARE(m_asked, QStringList());
        QString page = pdfPages(pdf).value(0);
        QVERIFY2(page.contains(QStringLiteral("Güneş Ağaç İşleri")), qPrintable(page));
        QVERIFY(page.contains(QStringLiteral("Çay Siyah 1 kg")));
        // 219,00 / 1,10 = 199,09, which is the tea line without its 10 % VAT.
        QVERIFY(page.contains(QStringLiteral("199,09"))); // 219,00 without 10 % VAT
        // The words stand for the grand total, 10,00 + 219,00 = 229.
        QVERIFY(page.contains(QStringLiteral("İkiyüzyirmidokuz TL.")));

        QFile::remove(pdf);
        QTest::keyClick(box, Qt::Key_F7);
        QTRY_VERIFY(QFile::exists(pdf));
        page = pdfPages(pdf).value(0);
        QVERIFY2(page.contains(QStringLiteral("İADE FATURASI")), qPrintable(page));
        // The return invoice shows the tea line at its VAT-inclusive 219,00.
        QVERIFY(page.contains(QStringLiteral("219,00")));

        // No printer file: the cashier is told, nothing is printed.
        QFile::remove(pdf);
        // Without the return printer file, F7 must bring up exactly one message that names the
        // file's path, and no PDF may be written.
        QVERIFY(QFile::remove(folder().tsrmDir() + QStringLiteral("/IadeFaturasi.aln")));
        QTest::keyClick(box, Qt::Key_F7);
        // Which printer file is missing is said.
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(m_asked.at(0).startsWith(QStringLiteral("Yazıcı Bulunamadı")));
        QVERIFY2(m_asked.at(0).contains(folder().tsrmDir() + QStringLiteral("/IadeFaturasi.aln")), qPrintable(m_asked.at(0)));
        QVERIFY(!QFile::exists(pdf));
        // The printer file is written back so that later tests can print return invoices again.
        QFile aln(folder().tsrmDir() + QStringLiteral("/IadeFaturasi.aln"));
        QVERIFY(aln.open(QIODevice::WriteOnly));
        aln.write(InvoiceLayoutFiles::printerFileBytes(QStringLiteral("İADE"), QStringLiteral("fatura.pdf")));

        window->sale(0)->clear(QString(), QString());
        window->close();
    }
};

// QTEST_MAIN creates the application object the window tests need and runs the private slots,
// calling init before each test.
QTEST_MAIN(TestInvoicePrinting)
#include "test_invoice_printing.moc"
