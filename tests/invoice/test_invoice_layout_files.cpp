// SPDX-License-Identifier: GPL-3.0-or-later
#include "folder_setup.h"
#include "support/laid_out_folder.h"
#include "invoice/invoice_layout.h"
#include "invoice/invoice_layout_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns true only when the file opened and every byte was written; the tests use it to set up
// fixture files.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A minimal valid layout: version 1, an A4 page, a two-label header, a one-label detail and an
// empty footer. `badLayoutsAreRefused_data` breaks it by text replacement, so the substrings it
// replaces must stay here exactly as written.
const QByteArray kSmallLayout = R"({
  "format": "kasapro-fatura", "version": 1,
  "page": {"width": 210, "height": 297, "top": 10, "bottom": 10},
  "PageHeader": {"height": 30, "labels": [
    {"x": 10, "y": 0, "width": 80, "height": 6, "text": "FATURA", "size": 14, "bold": true},
    {"x": 100, "y": 0, "width": 95, "height": 6, "tag": "FATURA NO", "align": "right", "valign": "top", "frame": "LTRB"}]},
  "Detail": {"height": 6, "labels": [
    {"x": 10, "y": 0, "width": 100, "height": 6, "tag": "STOK CINSI"}]},
  "PageFooter": {"height": 20, "labels": []}
})";

} // namespace

class TestInvoiceLayoutFiles : public QObject {
    Q_OBJECT
private slots:
    // Kinds "1" to "3" each have their own selection file. Anything else falls back to
    // satfatura.aln, including the empty kind and " 1", so the kind is compared as given, without
    // trimming.
    void selectionFileByKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::newRow("1") << "1" << "E-Fatura.aln";
        QTest::newRow("2") << "2" << "E-Arsiv.aln";
        QTest::newRow("3") << "3" << "E-Fatura-YeniCari.aln";
        QTest::newRow("4") << "4" << "satfatura.aln";
        QTest::newRow("empty") << "" << "satfatura.aln";
        QTest::newRow("space 1") << " 1" << "satfatura.aln";
    }
    void selectionFileByKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QCOMPARE(InvoiceLayoutFiles::salesSelectionFile(kind), file);
    }

    // The name is the file's last line, decoded as Windows-1254. CRLF and bare LF both end a line,
    // and a final line end does not add an empty line. "A\r\n\r\n" still ends in an empty line, so
    // its name is empty rather than "A".
    void layoutName_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::newRow("three lines") << QByteArray("A\r\nB\r\nC\r\n") << "C";
        QTest::newRow("no last line end") << QByteArray("A\r\nC") << "C";
        QTest::newRow("last line empty") << QByteArray("A\r\n\r\n") << "";
        QTest::newRow("empty file") << QByteArray() << "";
        QTest::newRow("Windows-1254") << QByteArray("Sat\xfd\xfe Faturas\xfd\r\n") << "Satış Faturası";
        QTest::newRow("bare line ends") << QByteArray("A\nB\n") << "B";
    }
    void layoutName()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QCOMPARE(InvoiceLayoutFiles::layoutName(bytes), name);
    }

    // Lines are read in pairs, and the second line of the last complete pair is the printer. With
    // "x, P1, y" the unpaired "y" is ignored and P1 wins. Fewer than two lines give no printer.
    void printerName_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("printer");
        QTest::newRow("two pairs") << QByteArray("x\r\nP1\r\ny\r\nP2\r\n") << "P2";
        QTest::newRow("odd line ignored") << QByteArray("x\r\nP1\r\ny\r\n") << "P1";
        QTest::newRow("one line") << QByteArray("x\r\n") << "";
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("empty printer line") << QByteArray("x\r\n\r\n") << "";
        QTest::newRow("Turkish name") << QByteArray("x\r\nMa\xf0" "aza Yaz\xfd" "c\xfds\xfd\r\n") << "Mağaza Yazıcısı";
    }
    void printerName()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, printer);
        QCOMPARE(InvoiceLayoutFiles::printerName(bytes), printer);
    }

    // The writers encode text as Windows-1254 and end every line with CRLF. A printer file holds a
    // first line and then the printer, and `printerName` reads back what `printerFileBytes` wrote.
    void writtenFilesAreByteExact()
    {
        QCOMPARE(InvoiceLayoutFiles::selectionFileBytes(QStringLiteral("İadeFaturası")),
                 QByteArray("\xdd" "adeFaturas\xfd\r\n"));
        QCOMPARE(InvoiceLayoutFiles::printerFileBytes(QStringLiteral("SATIŞ FATURASI"), QStringLiteral("fatura.pdf")),
                 QByteArray("SATI\xde FATURASI\r\nfatura.pdf\r\n"));
        QCOMPARE(InvoiceLayoutFiles::printerName(
                     InvoiceLayoutFiles::printerFileBytes(QStringLiteral("a"), QStringLiteral("Yazıcı"))),
                 QStringLiteral("Yazıcı"));
    }

    void resolveReadsBothFiles()
    {
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        // Both folders exist but are empty, so `resolve` finds no selection file and returns an
        // empty layout path and an empty printer.
        QVERIFY(QDir().mkpath(folder.tsrmDefaultDir()) && QDir().mkpath(folder.tsrmDir()));

        // No selection file: nothing chosen.
        InvoiceLayoutFiles::Choice choice = InvoiceLayoutFiles::resolve(folder, QStringLiteral("satfatura.aln"));
        QCOMPARE(choice.layoutPath, QString());
        QCOMPARE(choice.printerName, QString());

        // A selection file but no printer file: the layout is chosen, no printer.
        QVERIFY(writeFile(folder.tsrmDefaultDir() + "/satfatura.aln", "eski\r\nFatura A4\r\n"));
        choice = InvoiceLayoutFiles::resolve(folder, QStringLiteral("satfatura.aln"));
        // Only the selection file's last line counts ("eski" is ignored). It is joined to
        // `tsrmDir` as is, with no extension added.
        QCOMPARE(choice.layoutPath, folder.tsrmDir() + "/Fatura A4");
        QCOMPARE(choice.printerName, QString());

        // The printer file is the layout's name plus ".aln" in `tsrmDir`; its second line "Lazer"
        // becomes the printer.
        QVERIFY(writeFile(folder.tsrmDir() + "/Fatura A4.aln", "a\r\nLazer\r\n"));
        choice = InvoiceLayoutFiles::resolve(folder, QStringLiteral("satfatura.aln"));
        QCOMPARE(choice.printerName, QStringLiteral("Lazer"));

        // An empty last line names the folder itself and the printer file ".aln".
        QVERIFY(writeFile(folder.tsrmDefaultDir() + "/iadefatura.aln", "Fatura A4\r\n\r\n"));
        QVERIFY(writeFile(folder.tsrmDir() + "/.aln", "a\r\nGizli\r\n"));
        // The return kind reads iadefatura.aln, the file written just above.
        choice = InvoiceLayoutFiles::resolve(folder, InvoiceLayoutFiles::returnSelectionFile());
        QCOMPARE(choice.layoutPath, folder.tsrmDir() + "/");
        QCOMPARE(choice.printerName, QStringLiteral("Gizli"));
    }

    // Each row resolves one kind's selection file inside a freshly laid out folder. `note` is the
    // only label text starting with "e-" that the kind's layout may show.
    void kurLaysOutEveryKind_data()
    {
        QTest::addColumn<QString>("selectionFile");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("note"); // the electronic kind, as a small note
        // A printed page is not an electronic document, whatever the customer takes.
        QTest::newRow("plain") << InvoiceLayoutFiles::salesSelectionFile(QString()) << "FATURA" << "";
        QTest::newRow("e-invoice") << InvoiceLayoutFiles::salesSelectionFile(QStringLiteral("1")) << "FATURA"
                                   << "e-Belge türü: e-Fatura";
        QTest::newRow("e-archive") << InvoiceLayoutFiles::salesSelectionFile(QStringLiteral("2")) << "FATURA"
                                   << "e-Belge türü: e-Arşiv Fatura";
        QTest::newRow("new e-customer") << InvoiceLayoutFiles::salesSelectionFile(QStringLiteral("3")) << "FATURA"
                                        << "e-Belge türü: e-Fatura / e-Arşiv (yeni cari)";
        QTest::newRow("return") << InvoiceLayoutFiles::returnSelectionFile() << "İADE FATURASI" << "";
    }
    // Without demo data, every kind still resolves to a layout that loads and to the `fatura.pdf`
    // printer.
    void kurLaysOutEveryKind()
    {
        QFETCH(QString, selectionFile);
        QFETCH(QString, title);
        QFETCH(QString, note);
        QTemporaryDir dir;
        SetupOptions options;
        options.demoData = false;
        QVERIFY(layOutProgramFolder(dir.path(), options));
        const InvoiceLayoutFiles::Choice choice = InvoiceLayoutFiles::resolve(ProgramFolder(dir.path()), selectionFile);
        QCOMPARE(choice.printerName, QStringLiteral("fatura.pdf"));
        InvoiceLayout layout;
        QString error;
        QVERIFY2(InvoiceLayoutFormat::load(choice.layoutPath, &layout, &error), qPrintable(error));
        QStringList texts, tags;
        // Texts and tags are gathered from all three sections, so the checks below do not depend
        // on which section holds a label.
        for (const InvoiceSection* section : {&layout.pageHeader, &layout.detail, &layout.pageFooter})
            for (const InvoiceLabel& label : section->labels) {
                texts << label.text;
                tags << label.tag;
            }
        QVERIFY(texts.contains(title));
        // Any "e-" text must equal this kind's note, so the plain and return layouts may carry
        // none.
        for (const QString& text : std::as_const(texts))
            QVERIFY2(!text.startsWith(QLatin1String("e-")) || text == note, qPrintable(text));
        if (!note.isEmpty())
            QVERIFY(texts.contains(note));
        // Placeholders stay as literal text in the layout file and are filled only when a page is
        // drawn.
        QVERIFY(texts.contains(QStringLiteral("{KDVDURUMU}")));
        QVERIFY(texts.contains(QStringLiteral("Sayfa {SAYFA} / {SAYFALAR}")));
        QVERIFY(texts.contains(QStringLiteral("KASAPRO MARKET"))); // the company block from the settings
        // These tags must be bound somewhere in every kind's layout.
        for (const char* tag : {"FATURA NO", "CARI UNVAN", "STOK CINSI", "STOK TOPTUTAR", "FATURA KDV TUTARLARI",
                                "FATURA GENEL TOPLAM", "FATURA GENEL TOP.YAZI ILE"})
            QVERIFY2(tags.contains(QLatin1String(tag)), tag);
    }

    // `x`, `y`, `width` and `height` become `boxMm`, and `size` and `bold` become the font. A
    // label without `valign` reads as middle, and one without a family gets DejaVu Sans.
    void layoutReadsAndWritesBack()
    {
        InvoiceLayout layout;
        QString error;
        QVERIFY2(InvoiceLayoutFormat::parse(kSmallLayout, &layout, &error), qPrintable(error));
        QCOMPARE(layout.pageMm, QSizeF(210, 297));
        QCOMPARE(layout.topMarginMm, 10.0);
        QCOMPARE(layout.pageHeader.heightMm, 30.0);
        QCOMPARE(layout.pageHeader.labels.size(), 2);
        const InvoiceLabel& title = layout.pageHeader.labels.at(0);
        QCOMPARE(title.text, QStringLiteral("FATURA"));
        QCOMPARE(title.font.pointSize, 14.0);
        QVERIFY(title.font.bold);
        QCOMPARE(title.font.family, QStringLiteral("DejaVu Sans"));
        const InvoiceLabel& number = layout.pageHeader.labels.at(1);
        QCOMPARE(number.tag, QStringLiteral("FATURA NO"));
        QCOMPARE(number.align, PageCanvas::AlignRight);
        QCOMPARE(number.valign, PageCanvas::VAlignTop);
        // The title's JSON has no `valign`, which is why it reads as middle while the number's
        // reads as top.
        QCOMPARE(title.valign, PageCanvas::VAlignMiddle);
        QCOMPARE(number.frame, QStringLiteral("LTRB"));
        QCOMPARE(number.boxMm, QRectF(100, 0, 95, 6));
        QCOMPARE(layout.detail.labels.at(0).tag, QStringLiteral("STOK CINSI"));

        InvoiceLayout again;
        // Writing the parsed layout and parsing it again must also succeed, so `write` only
        // produces what `parse` accepts.
        QVERIFY2(InvoiceLayoutFormat::parse(InvoiceLayoutFormat::write(layout), &again, &error), qPrintable(error));
        // The written bytes are compared, not the structs, so `write` must give the same bytes for
        // equal layouts.
        QCOMPARE(InvoiceLayoutFormat::write(again), InvoiceLayoutFormat::write(layout));
    }

    void badLayoutsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Each row is `kSmallLayout` with one substring swapped, so every row holds exactly one
        // defect.
        auto replaced = [](const char* from, const char* to) { return QByteArray(kSmallLayout).replace(from, to); };
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated") << kSmallLayout.left(kSmallLayout.size() / 2);
        QTest::newRow("not ours") << QByteArray(R"({"sections": []})");
        QTest::newRow("an array") << QByteArray("[1, 2]");
        QTest::newRow("other version") << replaced("\"version\": 1", "\"version\": 2");
        QTest::newRow("no detail") << replaced("\"Detail\"", "\"Detay\"");
        QTest::newRow("detail without height") << replaced("\"Detail\": {\"height\": 6", "\"Detail\": {\"height\": 0");
        // Header 30, detail 6 and footer 250 add up to 286 mm of sections, which the parser
        // refuses for this page.
        QTest::newRow("sections longer than the page") << replaced("\"height\": 20", "\"height\": 250");
        QTest::newRow("height as text") << replaced("\"height\": 30", "\"height\": \"30\"");
        QTest::newRow("negative x") << replaced("\"x\": 10, \"y\": 0, \"width\": 80", "\"x\": -10, \"y\": 0, \"width\": 80");
        QTest::newRow("unknown alignment") << replaced("\"align\": \"right\"", "\"align\": \"justify\"");
        QTest::newRow("unknown vertical alignment") << replaced("\"valign\": \"top\"", "\"valign\": \"bottom\"");
        QTest::newRow("unknown frame edge") << replaced("\"frame\": \"LTRB\"", "\"frame\": \"LX\"");
        QTest::newRow("font size 0") << replaced("\"size\": 14", "\"size\": 0");
        QTest::newRow("tag not text") << replaced("\"tag\": \"FATURA NO\"", "\"tag\": 1");
        QTest::newRow("labels not a list") << replaced("\"labels\": []", "\"labels\": {}");
    }
    void badLayoutsAreRefused()
    {
        QFETCH(QByteArray, bytes);
        InvoiceLayout layout;
        // The detail height is preset to 99 to prove that a refused parse leaves the output layout
        // untouched.
        layout.detail.heightMm = 99;
        QString error;
        QVERIFY(!InvoiceLayoutFormat::parse(bytes, &layout, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(layout.detail.heightMm, 99.0);
    }

    // `load` puts the file's path in its error, whether the file is missing or its JSON is cut
    // short. A name with "İ" loads normally.
    void loadNamesTheFile()
    {
        QTemporaryDir dir;
        InvoiceLayout layout;
        QString error;
        const QString missing = dir.filePath(QStringLiteral("Yok"));
        QVERIFY(!InvoiceLayoutFormat::load(missing, &layout, &error));
        QVERIFY2(error.contains(missing), qPrintable(error));

        const QString broken = dir.filePath(QStringLiteral("Bozuk"));
        QVERIFY(writeFile(broken, "{\"format\": \"kasapro-fat"));
        QVERIFY(!InvoiceLayoutFormat::load(broken, &layout, &error));
        QVERIFY2(error.contains(broken), qPrintable(error));

        const QString good = dir.filePath(QStringLiteral("İyi"));
        QVERIFY(writeFile(good, kSmallLayout));
        QVERIFY2(InvoiceLayoutFormat::load(good, &layout, &error), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestInvoiceLayoutFiles)
#include "test_invoice_layout_files.moc"
