// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer_fixture.h"
#include "invoice/invoice_layout_files.h"
#include "invoice/layout_designer.h"
#include "invoice_choices.h"
#include "layout_document.h"
#include "layout_problems.h"
#include "records/movement_file.h"
#include "shell/programs.h"
#include "shell/textcodec.h"
#include "support/laid_out_folder.h"
#include "tag_catalog.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The five default layout names. roundTripKeepsBytes and layoutProblemsAreFound run once for each
// of them, and choicesReadTheTillsFiles expects these names in this same order.
const char* const kDefaultLayouts[] = {"SatisFaturasi", "EFatura", "EArsiv", "EFaturaYeniCari", "IadeFaturasi"};

// Gives the path of a named layout under the folder's Tsrm/Tsrm directory. When no name is passed
// it points at SatisFaturasi, the layout the till starts the designer on and the one tillPrint's
// first page is checked against.
QString layoutPath(const QTemporaryDir& dir, const QString& name = QStringLiteral("SatisFaturasi"))
{
    return dir.filePath(QStringLiteral("Tsrm/Tsrm/") + name);
}

// Overwrites any file already at the path. Returns true only when the open succeeds and the number
// of bytes written equals the array's size. An empty array therefore succeeds, because both counts
// are 0, and the "empty file" row depends on this.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The label of the sales invoice's header whose tag is `tag`.
LabelRef headerLabel(const LayoutDocument& doc, const QString& tag)
{
    // Searches section 0, the page header, only, so detail and footer labels are never returned.
    // When no label has the tag it returns {-1, -1}, which callers reject through isValid.
    for (int i = 0; i < doc.labelCount(0); ++i) {
        if (doc.label({0, i}).tag == tag)
            return {0, i};
    }
    return {-1, -1};
}

} // namespace

// The tests that change files lay out their own QTemporaryDir. m_folder therefore stays as
// initTestCase laid it out for the tests that only read it or save it unchanged.
class TestLayoutDocument : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every test function. If the shared folder cannot be laid out, each test
    // that uses m_folder would otherwise fail for a reason unrelated to what it checks.
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QVERIFY(layOutProgramFolder(m_folder.path()));
    }

    // Opening and saving a layout without a change writes the very bytes it
    // read; so does an edit taken back, and the format written anew.
    void roundTripKeepsBytes_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : kDefaultLayouts)
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // Each row gets a fresh folder, because the save writes over the layout file.
    void roundTripKeepsBytes()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(layOutProgramFolder(dir.path()));
        const QString path = layoutPath(dir, name);
        const QByteArray original = fileBytes(path);
        QVERIFY(!original.isEmpty());

        LayoutDocument doc;
        QString error;
        QVERIFY2(doc.open(path, &error), qPrintable(error));
        QVERIFY(!doc.isModified());
        // An unmodified document must write back exactly the bytes it read, not merely equivalent
        // JSON.
        QVERIFY2(doc.save(&error), qPrintable(error));
        QCOMPARE(fileBytes(path), original);

        // Moves the first three labels of allLabels 4 mm right and 10 mm down. Undoing that single
        // step must bring isModified back to false, so the modified flag follows the undo position
        // and not just whether any edit was ever made.
        doc.moveLabels(doc.allLabels().mid(0, 3), QPointF(4, 10));
        QVERIFY(doc.isModified());
        doc.undoStack()->undo();
        QVERIFY(!doc.isModified());
        // This second save comes after the move was undone, and it must still match the original
        // file.
        QVERIFY2(doc.save(&error), qPrintable(error));
        QCOMPARE(fileBytes(path), original);
        // The layout as the designer writes it is the layout kur wrote.
        QCOMPARE(InvoiceLayoutFormat::write(doc.layout()), original);
    }

    // A file written by hand keeps its own spacing and key order when it is saved unchanged.
    void handWrittenFileKeepsItsBytes()
    {
        QTemporaryDir dir;
        // The hand-written file has two spaces after a comma, "version" before "format", no spaces
        // elsewhere and a trailing newline. A save that serialised the layout afresh would change
        // these bytes, so an equal file shows that an unchanged document keeps the text it read.
        const QByteArray hand = "{\"version\":1,\"format\":\"kasapro-fatura\",  \"page\":{\"width\":100,\"height\":100},"
                                "\"PageHeader\":{\"height\":10},\"Detail\":{\"height\":5,\"labels\":[{\"x\":1,\"y\":1,"
                                "\"width\":20,\"height\":4,\"tag\":\"STOK KODU\"}]},\"PageFooter\":{\"height\":10}}\n";
        const QString path = dir.filePath(QStringLiteral("elle"));
        QVERIFY(writeFile(path, hand));
        LayoutDocument doc;
        QString error;
        QVERIFY2(doc.open(path, &error), qPrintable(error));
        QVERIFY2(doc.save(&error), qPrintable(error));
        QCOMPARE(fileBytes(path), hand);
    }

    // An edit made through the document, saved, is what the till then prints.
    void editsReachThePrintedInvoice_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("printedText"); // the customer field the check follows
        QTest::addColumn<QRectF>("boxChange");    // how its printed box moves and grows, in mm
        // boxChange holds offsets, not a box. Its y shifts both the top and bottom edges, its
        // width moves the right edge, and its height also moves the bottom edge. This row expects
        // the box to be 10 mm lower with the same size.
        QTest::newRow("customer block 10 mm down")
            << "move" << "Öztürk İnşaat A.Ş." << QRectF(0, 10, 0, 0);
        // With QRectF(0, 0, 5, 2), the expected box keeps its top-left corner and is 5 mm wider
        // and 2 mm taller, matching resizeLabels({ref}, QSizeF(5, 2)).
        QTest::newRow("title box wider and taller")
            << "resize" << "Öztürk İnşaat A.Ş." << QRectF(0, 0, 5, 2);
        QTest::newRow("title box shows the contact")
            << "tag" << "Mehmet Öztürk" << QRectF(0, 0, 0, 0);
        QTest::newRow("move taken back") << "undo" << "Öztürk İnşaat A.Ş." << QRectF(0, 0, 0, 0);
    }
    void editsReachThePrintedInvoice()
    {
        QFETCH(QString, edit);
        QFETCH(QString, printedText);
        QFETCH(QRectF, boxChange);
        QTemporaryDir dir;
        QVERIFY(layOutProgramFolder(dir.path()));
        // Prints the untouched folder first. The first page's call for the customer title gives
        // the reference box that every row's expectation is measured from.
        const QList<CanvasPage> before = tillPrint(dir.path());
        QVERIFY(!before.isEmpty());
        const CanvasCall title = textCall(before.first(), QStringLiteral("Öztürk İnşaat A.Ş."));
        // Confirms the call found actually carries the title text before its box is used.
        QCOMPARE(title.text, QStringLiteral("Öztürk İnşaat A.Ş."));

        LayoutDocument doc;
        QString error;
        QVERIFY2(doc.open(layoutPath(dir), &error), qPrintable(error));
        // The CARI UNVAN header label is the one the resize and tag rows edit. isValid rejects the
        // {-1, -1} that headerLabel returns when the tag is missing.
        const LabelRef ref = headerLabel(doc, QStringLiteral("CARI UNVAN"));
        QVERIFY(doc.isValid(ref));
        if (edit == u"move" || edit == u"undo") {
            // The whole customer block: every header label inside its frame.
            QList<LabelRef> block;
            // The frame spans x 15 to 120 mm and y 34 to 74 mm. QRectF::contains with a rectangle
            // takes only labels lying wholly inside, so a label crossing the frame's edge is not
            // moved. Requiring at least 8 labels catches a frame that misses the block.
            const QRectF frame(15, 34, 105, 40);
            for (int i = 0; i < doc.labelCount(0); ++i) {
                if (frame.contains(doc.label({0, i}).boxMm))
                    block << LabelRef{0, i};
            }
            QVERIFY(block.size() >= 8);
            // The undo row makes the same move and then takes it back, so its print must come out
            // identical to the one before.
            doc.moveLabels(block, QPointF(0, 10));
            if (edit == u"undo")
                doc.undoStack()->undo();
        } else if (edit == u"resize") {
            doc.resizeLabels({ref}, QSizeF(5, 2));
        } else {
            InvoiceLabel l = doc.label(ref);
            // Changing the tag to CARI YETKILI makes the same box print a different customer
            // field. That is why this row's printedText differs and its boxChange is all zero.
            l.tag = QStringLiteral("CARI YETKILI");
            doc.setLabel(ref, l, QStringLiteral("Alan"));
        }
        QVERIFY2(doc.save(&error), qPrintable(error));

        // The till prints again from the folder after the save, so only what save wrote to disk
        // can show up here.
        const QList<CanvasPage> after = tillPrint(dir.path());
        QCOMPARE(after.size(), before.size());
        const CanvasCall moved = textCall(after.first(), printedText);
        QCOMPARE(moved.text, printedText);
        // Worked example for the move row, QRectF(0, 10, 0, 0): adjusted(0, 10, 0, 10) moves the
        // top and bottom edges down 10 mm each. The box moves down without growing.
        const QRectF expected = title.boxMm.adjusted(0, boxChange.y(), boxChange.width(), boxChange.y() + boxChange.height());
        QCOMPARE(moved.boxMm, expected);
        if (edit == u"undo")
            QCOMPARE(after, before);
        if (edit == u"move") {
            // The rest of the page stays where it was: the table, its rows, the totals.
            for (const QString& text : {QStringLiteral("Ürün / Hizmet"), fixedSample().lines.first()[ColName]})
                QCOMPARE(textCall(after.first(), text), textCall(before.first(), text));
            QCOMPARE(textCall(after.last(), QStringLiteral("GENEL TOPLAM")),
                     textCall(before.last(), QStringLiteral("GENEL TOPLAM")));
            QCOMPARE(after.first().size(), before.first().size());
        }
    }

    // A file the till would refuse opens with the till reader's message; the
    // document keeps what it had and no file is written over.
    void badFileOpensWithTheReadersMessage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Cut-off JSON, a different format name, a detail section of height 0, and an empty file.
        // Each is refused by the till's reader.
        QTest::newRow("not JSON") << QByteArray("{\"format\": \"kasapro-fatura\", ");
        QTest::newRow("another format") << QByteArray("{\"format\": \"rapor\", \"version\": 1}");
        QTest::newRow("detail without height")
            << QByteArray("{\"format\":\"kasapro-fatura\",\"version\":1,\"page\":{\"width\":100,\"height\":100},"
                          "\"PageHeader\":{\"height\":10},\"Detail\":{\"height\":0},\"PageFooter\":{\"height\":10}}");
        QTest::newRow("empty file") << QByteArray();
    }
    void badFileOpensWithTheReadersMessage()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString bad = dir.filePath(QStringLiteral("bozuk"));
        QVERIFY(writeFile(bad, bytes));
        InvoiceLayout ignored;
        QString readerSays;
        // The till's own reader is asked first. The document's error must match this message
        // exactly, not merely report that something failed.
        QVERIFY(!InvoiceLayoutFormat::load(bad, &ignored, &readerSays));

        LayoutDocument doc;
        QString error;
        // A good layout is opened first, so the test can show that the failed open leaves the
        // document on it.
        QVERIFY2(doc.open(layoutPath(m_folder), &error), qPrintable(error));
        const QByteArray good = fileBytes(layoutPath(m_folder));
        QVERIFY(!doc.open(bad, &error));
        QCOMPARE(error, readerSays);
        // After the refused open, the path, the layout and the target of the next save all still
        // belong to the good file.
        QCOMPARE(doc.path(), layoutPath(m_folder));
        QCOMPARE(InvoiceLayoutFormat::write(doc.layout()), good);
        QVERIFY(doc.save(&error));
        // The save goes to the good layout's path, so the bad file keeps its bytes.
        QCOMPARE(fileBytes(bad), bytes);
        QCOMPARE(fileBytes(layoutPath(m_folder)), good);
    }

    // What the till's reader refuses is never saved, and says why.
    void refusedLayoutIsNotSaved()
    {
        QTemporaryDir dir;
        QVERIFY(layOutProgramFolder(dir.path()));
        const QByteArray original = fileBytes(layoutPath(dir));
        LayoutDocument doc;
        QString error;
        QVERIFY(doc.open(layoutPath(dir), &error));
        // A footer of 250 mm is a page measure the reader refuses. check() reports the refusal
        // without writing anything.
        PageMeasures m = doc.pageMeasures();
        m.footerMm = 250;
        doc.setPageMeasures(m);
        QVERIFY(!doc.check(&error));
        const QString readerSays = error;
        QVERIFY(!doc.save(&error));
        // save's error must include the reader's message and may add to it. The file keeps its
        // original bytes, and the document stays modified because nothing was saved.
        QVERIFY(error.contains(readerSays));
        QCOMPARE(fileBytes(layoutPath(dir)), original);
        QVERIFY(doc.isModified());
    }

    // Labels go onto the grid and stay on the page; undo gives back each step.
    void movesAndSizesKeepToTheGrid_data()
    {
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<QPointF>("move");
        QTest::addColumn<QSizeF>("grow");
        QTest::addColumn<QRectF>("expected");
        // 10 + 1.3 = 11.3 snaps to the nearest half millimetre, 11.5. 10 + 0.2 = 10.2 snaps to 10.
        // The size is unchanged.
        QTest::newRow("snap to half mm") << QRectF(10, 10, 20, 5) << QPointF(1.3, 0.2) << QSizeF(0, 0) << QRectF(11.5, 10, 20, 5);
        // 3 - 10 and 2 - 10 would both be negative, so the box is clamped to the page's top-left
        // corner at 0, 0.
        QTest::newRow("stops at the edges") << QRectF(3, 2, 20, 5) << QPointF(-10, -10) << QSizeF(0, 0) << QRectF(0, 0, 20, 5);
        // 2 - 5 = -3 in each direction, and the result is held at one grid step of 0.5 mm instead.
        QTest::newRow("never thinner than the grid")
            << QRectF(10, 10, 2, 2) << QPointF() << QSizeF(-5, -5) << QRectF(10, 10, 0.5, 0.5);
    }
    void movesAndSizesKeepToTheGrid()
    {
        QFETCH(QRectF, box);
        QFETCH(QPointF, move);
        QFETCH(QSizeF, grow);
        QFETCH(QRectF, expected);
        // No file is opened here. The label is added straight into section 1, the detail section,
        // of an empty document.
        LayoutDocument doc;
        InvoiceLabel l;
        l.boxMm = box;
        const QList<LabelRef> refs = doc.addLabels(1, {l}, QStringLiteral("Yeni"));
        if (!move.isNull())
            doc.moveLabels(refs, move);
        if (grow != QSizeF(0, 0))
            doc.resizeLabels(refs, grow);
        QCOMPARE(doc.label(refs.first()).boxMm, expected);
        // A single undo takes back only the last move or resize, not the addLabels call, so the
        // label still exists and gets its starting box back.
        doc.undoStack()->undo();
        QCOMPARE(doc.label(refs.first()).boxMm, box);
    }

    // Arrow presses in a row are one undo step; removing and moving between sections undo whole.
    void keyboardStepsAndRemovalsUndo()
    {
        LayoutDocument doc;
        QString error;
        QVERIFY(doc.open(layoutPath(m_folder), &error));
        const InvoiceLayout original = doc.layout();
        const QList<LabelRef> first{LabelRef{0, 0}};
        for (int i = 0; i < 4; ++i)
            doc.moveLabels(first, QPointF(0, LayoutDocument::kGridMm), true);
        QCOMPARE(doc.label(first.first()).boxMm.y(), original.pageHeader.labels.first().boxMm.y() + 2);
        QCOMPARE(doc.undoStack()->count(), 1);
        // The header labels are listed with index 1 before index 0, and the footer appears too.
        // The counts show all three are removed: two from the header and one from the footer.
        doc.removeLabels({LabelRef{0, 1}, LabelRef{0, 0}, LabelRef{2, 0}});
        QCOMPARE(doc.labelCount(0), original.pageHeader.labels.size() - 2);
        QCOMPARE(doc.labelCount(2), original.pageFooter.labels.size() - 1);
        // Moves the first detail label into the footer. The returned reference names the label's
        // new place, which is in section 2 and carries the same tag.
        const LabelRef moved = doc.moveToSection({1, 0}, 2);
        QCOMPARE(moved.section, 2);
        QCOMPARE(doc.label(moved).tag, original.detail.labels.first().tag);
        // Undoes every step: the keyboard move, the removal and the section move. Comparing the
        // written output checks every field the writer emits, not only the count of labels.
        while (doc.undoStack()->canUndo())
            doc.undoStack()->undo();
        QVERIFY(!doc.isModified());
        QCOMPARE(InvoiceLayoutFormat::write(doc.layout()), InvoiceLayoutFormat::write(original));
    }

    void clipboardCarriesLabels()
    {
        LayoutDocument doc;
        QString error;
        QVERIFY(doc.open(layoutPath(m_folder), &error));
        const QList<InvoiceLabel> labels = doc.layout().pageFooter.labels;
        QList<InvoiceLabel> back;
        // The labels go out to clipboard bytes and back. Each list is placed in an otherwise
        // default layout so the two can be compared through the writer's output.
        QVERIFY(LayoutDocument::labelsFromClipboard(LayoutDocument::clipboardBytes(labels), &back));
        InvoiceLayout a, b;
        a.pageFooter.labels = labels;
        b.pageFooter.labels = back;
        QCOMPARE(InvoiceLayoutFormat::write(b), InvoiceLayoutFormat::write(a));
        // Plain text and empty bytes are both refused rather than read as an empty label list.
        QVERIFY(!LayoutDocument::labelsFromClipboard("Merhaba", &back));
        QVERIFY(!LayoutDocument::labelsFromClipboard(QByteArray(), &back));
    }

    // Every tag on the list is one the till fills, and every field the till fills is on it.
    void tagListIsTheTillsVocabulary()
    {
        QSet<int> fields;
        // Each listed tag must map to a field the till fills and must have a non-empty meaning.
        // The fields go into a set, so two tags sharing a field count once toward the 27.
        for (const TagMeaning& t : invoiceTags()) {
            const std::optional<int> field = invoiceTagField(t.tag);
            QVERIFY2(field.has_value(), qPrintable(t.tag));
            QVERIFY(!t.meaning.isEmpty());
            fields.insert(*field);
        }
        QCOMPARE(fields.size(), 27);
        // tagMeaning gives an empty string for "Fatura No".
        QCOMPARE(tagMeaning(QStringLiteral("Fatura No")), QString());
    }

    // The preview prints through the till's own printing: same calls, page sets and all.
    void previewIsTheTillsPrint()
    {
        LayoutDocument doc;
        QString error;
        QVERIFY(doc.open(layoutPath(m_folder), &error));
        // The preview uses the document's layout in memory, the fixed sample, the Sales kind and
        // the folder's param.tkm. It must match tillPrint call for call over two pages, on a 210
        // by 297 mm page.
        const InvoicePreview preview =
            previewInvoice(doc.layout(), fixedSample(), InvoiceKind::Sales, m_folder.filePath(QStringLiteral("param.tkm")));
        QVERIFY2(preview.error.isEmpty(), qPrintable(preview.error));
        const QList<CanvasPage> till = tillPrint(m_folder.path());
        QCOMPARE(preview.pages.size(), 2);
        QCOMPARE(preview.pages, till);
        QCOMPARE(preview.pageMm, QSizeF(210, 297));
        // The second page set opens with the carried-forward line; the last page has the words.
        QCOMPARE(textCall(preview.pages.at(1), QStringLiteral("Nakli Yekün")).text, QStringLiteral("Nakli Yekün"));
        bool words = false;
        // Looks for any call on the last page whose text contains both "TL." and "Kuruş", which is
        // the amount written in words.
        for (const CanvasCall& c : preview.pages.last())
            words = words || (c.text.contains(QStringLiteral("TL.")) && c.text.contains(QStringLiteral("Kuruş")));
        QVERIFY(words);
    }

    // A movement file's blocks come back as the invoices they were.
    void movementFileBlocksAreSamples()
    {
        const InvoiceSource demo = fixedSample();
        // A sale record built from the first three lines of the fixed sample, with customer tag
        // "2". Both totals are set to the sample's grand total.
        MovementFile::SaleRecord sale{QStringLiteral("0042"), demo.printedAt, demo.customer, QStringLiteral("A2026000007"),
                                demo.lines.mid(0, 3), demo.grandTotal, demo.grandTotal, QStringLiteral("0,00")};
        sale.customer.tag = QStringLiteral("2");
        // A sale block, a line the reader must skip, and then a return block of the same sale. Two
        // records must come back, in that order, flagged as sale and then return.
        const QByteArray bytes = MovementFile::saleBlock(sale) + "garbage line\r\n" + MovementFile::returnBlock(sale);
        const QList<SampleSales::RecordedSale> read = SampleSales::readMovementFile(bytes);
        QCOMPARE(read.size(), 2);
        QVERIFY(!read.at(0).isReturn);
        QVERIFY(read.at(1).isReturn);
        const InvoiceSource& s = read.at(0).source;
        // The recorded number was handed to a customer: a preview shows a sample one.
        QCOMPARE(read.at(0).recordedNumber, QStringLiteral("A2026000007"));
        // The source gets SampleSales::sampleNumber() in place of the recorded number, while
        // recordedNumber keeps the number that was written.
        QCOMPARE(s.number, SampleSales::sampleNumber());
        QCOMPARE(s.customer.unvn, demo.customer.unvn);
        QCOMPARE(s.customer.adr, demo.customer.adr);
        QCOMPARE(s.customer.tag, QStringLiteral("2"));
        QCOMPARE(s.printedAt, demo.printedAt);
        QCOMPARE(s.lines.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Only these eight columns are compared for each line. Other columns may differ after
            // the round trip.
            for (SaleCol col : {ColBarcode, ColStockCode, ColName, ColVat, ColUnitPrice, ColQuantity, ColDiscountTotal, ColLineTotal})
                QCOMPARE(s.lines.at(i)[col], demo.lines.at(i)[col]);
        }
        // A block cut short is left out.
        const QByteArray cut = MovementFile::saleBlock(sale);
        // With 10 bytes cut off its end, the block yields no record at all rather than a partial
        // one.
        QVERIFY(SampleSales::readMovementFile(cut.left(cut.size() - 10)).isEmpty());
    }

    // A recorded line prints the amount its block records, on either price
    // basis: a price label's 123,45 is not 0,268 × 459,90, in its line, the
    // running total, the VAT breakdown or the totals.
    void recordedLinesPrintAsRecorded_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("labelPrice"); // empty: an ordinary line
        QTest::addColumn<QString>("rate");
        // 0,268 × 459,90 = 123,2532, which would print as 123,25, yet the line must print the
        // recorded 123,45. In the next row, 1,374 × 89,90 = 123,5226 against a label of 123,53.
        QTest::newRow("price label, 1 %") << "459,90" << "0,268" << "123,45" << "1";
        QTest::newRow("price label, 20 %") << "89,90" << "1,374" << "123,53" << "20";
        QTest::newRow("price label, grams round up") << "459,90" << "0,269" << "123,44" << "10";
        QTest::newRow("ordinary weighed line") << "459,90" << "0,268" << "" << "1";
        // 12,3457 × 3 = 37,0371. This is an ordinary line whose unit price has four decimals.
        QTest::newRow("ordinary line, four decimals") << "12,3457" << "3" << "" << "20";
    }
    void recordedLinesPrintAsRecorded()
    {
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(QString, labelPrice);
        QFETCH(QString, rate);
        const InvoiceSource demo = fixedSample();
        Sale sale;
        // Four sample lines, plus a copy of the first line carrying the row's VAT rate and price
        // with no discount. The last line is the one under test.
        for (const SaleLine& l : demo.lines.mid(0, 4))
            sale.appendLine(l);
        SaleLine extra = demo.lines.at(0);
        extra[ColVat] = rate;
        extra[ColUnitPrice] = price;
        extra[ColDiscount] = extra[ColDiscountTotal] = QStringLiteral("0,00");
        const int row = sale.appendLine(extra);
        // An ordinary line gets its quantity through the selected row. A price-label line gets the
        // quantity together with the label's amount, parsed into Money.
        if (labelPrice.isEmpty()) {
            sale.setSelected(row);
            sale.setQuantity(quantity);
        } else {
            sale.setLabelPrice(row, quantity, *Money::parse(labelPrice));
        }
        sale.computeTotals();
        sale.setCustomer(demo.customer);
        const MovementFile::SaleRecord recorded =
            MovementFile::fromSale(sale, QStringLiteral("0042"), QStringLiteral("A000000001"), demo.printedAt);
        const QList<SampleSales::RecordedSale> read = SampleSales::readMovementFile(MovementFile::saleBlock(recorded));
        QCOMPARE(read.size(), 1);
        // The invoice built directly from the live sale is given the same sample number as the
        // movement-file reader uses, so the two sources differ only in how their amounts were
        // obtained.
        const InvoiceSource fromSale = InvoiceSource::fromSale(sale, SampleSales::sampleNumber(), demo.printedAt);
        for (const bool withVat : {true, false}) {
            QList<InvoicePageSet> printed, previewed;
            QString error;
            // Page sets are built for both price bases. The listed amount and total fields must
            // match on each row of each set between the direct print and the one rebuilt from the
            // movement file.
            QVERIFY2(InvoicePageSets::build(fromSale, InvoiceKind::Sales, withVat, 20, &printed, &error), qPrintable(error));
            QVERIFY2(InvoicePageSets::build(read.at(0).source, InvoiceKind::Sales, withVat, 20, &previewed, &error),
                     qPrintable(error));
            QCOMPARE(previewed.size(), printed.size());
            for (qsizetype i = 0; i < printed.size(); ++i) {
                for (qsizetype r = 0; r < printed.at(i).size(); ++r) {
                    for (const InvoiceField f : {FieldAmount, FieldDiscount, FieldNet, FieldRunningTotal, FieldDiscountTotal,
                                                 FieldVatTotal, FieldGrandTotal, FieldVatBreakdown, FieldGrandTotalWords})
                        QCOMPARE(previewed.at(i).at(r)[f], printed.at(i).at(r)[f]);
                }
            }
        }
        // For price-label rows the amount read back must be the label price text itself, not a
        // recomputed product.
        if (!labelPrice.isEmpty())
            QVERIFY(read.at(0).source.lines.last()[ColAmount] == labelPrice);
    }

    // What the till's reader takes but prints wrong is found, on the label
    // it concerns; the reader still takes it, and kur's layouts have none.
    void layoutProblemsAreFound_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("tag"); // the label the problem is on; empty for none
        QTest::newRow("kur's layout as it is") << "none" << "";
        QTest::newRow("total of width 0") << "width0" << "FATURA GENEL TOPLAM";
        QTest::newRow("total of height 0") << "height0" << "FATURA GENEL TOPLAM";
        QTest::newRow("total at x 1500 mm") << "x1500" << "FATURA GENEL TOPLAM";
        QTest::newRow("total dragged below its section") << "below" << "FATURA GENEL TOPLAM";
        QTest::newRow("title dragged into the rows") << "intoRows" << "CARI UNVAN";
        QTest::newRow("VAT on top of the total") << "overlap" << "FATURA GENEL TOPLAM";
        QTest::newRow("detail row of 1 mm") << "row1" << "STOK TOPTUTAR";
        QTest::newRow("page 100 mm wide") << "page100" << "STOK TOPTUTAR";
    }
    void layoutProblemsAreFound()
    {
        QFETCH(QString, edit);
        QFETCH(QString, tag);
        for (const char* name : kDefaultLayouts) {
            InvoiceLayout layout;
            QString error;
            QVERIFY2(InvoiceLayoutFormat::load(layoutPath(m_folder, QString::fromLatin1(name)), &layout, &error),
                     qPrintable(error));
            // Returns a pointer into the local layout, so an edit through it changes the layout
            // that is written and checked. It returns nullptr when no label in the section has the
            // tag.
            auto labelOf = [&layout](int section, const QString& t) -> InvoiceLabel* {
                for (InvoiceLabel& l : LayoutDocument::section(layout, section).labels) {
                    if (l.tag == t)
                        return &l;
                }
                return nullptr;
            };
            // Every default layout must have FATURA GENEL TOPLAM in its footer, section 2.
            InvoiceLabel* total = labelOf(2, QStringLiteral("FATURA GENEL TOPLAM"));
            QVERIFY(total);
            if (edit == u"width0")
                total->boxMm.setWidth(0);
            else if (edit == u"height0")
                total->boxMm.setHeight(0);
            else if (edit == u"x1500")
                total->boxMm.moveLeft(1500);
            else if (edit == u"below")
                total->boxMm.moveTop(layout.pageFooter.heightMm - 1);
            else if (edit == u"intoRows")
                labelOf(0, QStringLiteral("CARI UNVAN"))->boxMm.moveTop(layout.pageHeader.heightMm + 3);
            else if (edit == u"overlap")
                total->boxMm = labelOf(2, QStringLiteral("FATURA TOP.KDV TUTARI"))->boxMm.translated(0, 2);
            else if (edit == u"row1")
                layout.detail.heightMm = 1;
            else if (edit == u"page100")
                layout.pageMm.setWidth(100);
            InvoiceLayout reread;
            // Each edited layout must still pass the reader after a write and re-parse, so only
            // problems the reader accepts are under test.
            QVERIFY2(InvoiceLayoutFormat::parse(InvoiceLayoutFormat::write(layout), &reread, &error), qPrintable(error));

            const QList<LayoutProblem> problems = findLayoutProblems(layout);
            QSet<QString> flagged;
            // Every problem must carry text. The tag of the label it points at is collected so the
            // expected label can be found among the flagged ones.
            for (const LayoutProblem& p : problems) {
                QVERIFY(!p.text.isEmpty());
                flagged.insert(LayoutDocument::section(layout, p.label.section).labels.at(p.label.index).tag);
            }
            // For the unedited row, none of the five layouts may report any problem. The first
            // problem's text is shown if one appears.
            if (tag.isEmpty())
                QVERIFY2(problems.isEmpty(), qPrintable(problems.value(0).text));
            else
                QVERIFY2(flagged.contains(tag), qPrintable(QStringList(flagged.values()).join(u',')));
        }
    }

    void choicesReadTheTillsFiles()
    {
        // Reads the five choices from the laid-out folder in the order the till's files list them.
        // Each has a selection file, a layout name and a printer.
        const QList<InvoiceChoice> choices = InvoiceChoices::read(ProgramFolder(m_folder.path()));
        QStringList files, layouts, printers;
        for (const InvoiceChoice& c : choices) {
            files << c.selectionFile;
            layouts << c.layout;
            printers << c.printer;
        }
        QCOMPARE(files, (QStringList{"satfatura.aln", "E-Fatura.aln", "E-Arsiv.aln", "E-Fatura-YeniCari.aln", "iadefatura.aln"}));
        QCOMPARE(layouts, (QStringList{"SatisFaturasi", "EFatura", "EArsiv", "EFaturaYeniCari", "IadeFaturasi"}));
        // All five choices print to fatura.pdf. layoutNames, by contrast, comes back sorted
        // alphabetically.
        QCOMPARE(printers, QStringList(5, QStringLiteral("fatura.pdf")));
        QCOMPARE(InvoiceChoices::layoutNames(ProgramFolder(m_folder.path())),
                 (QStringList{"EArsiv", "EFatura", "EFaturaYeniCari", "IadeFaturasi", "SatisFaturasi"}));
    }

    void printerFileKeepsItsOtherLines_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // The input is read as pairs of lines. Only the printer line of the last complete pair is
        // replaced, and a trailing unpaired line is kept. An empty file gets a new pair made of
        // the given name and the printer.
        QTest::newRow("last pair's printer") << QByteArray("x\r\nP1\r\ny\r\nP2\r\n") << QByteArray("x\r\nP1\r\ny\r\nYazıcı Ş\r\n");
        QTest::newRow("odd line kept") << QByteArray("x\r\nP1\r\ny\r\n") << QByteArray("x\r\nYazıcı Ş\r\ny\r\n");
        QTest::newRow("no pair yet") << QByteArray() << QByteArray("Not\r\nYazıcı Ş\r\n");
    }
    void printerFileKeepsItsOtherLines()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QByteArray written = InvoiceChoices::withPrinter(before, QStringLiteral("Not"), QStringLiteral("Yazıcı Ş"));
        // The expected UTF-8 text is encoded to CP1254 before comparing, so the written bytes are
        // CP1254. printerName must read the printer back from those bytes.
        QCOMPARE(written, TextCodec::toCp1254(QString::fromUtf8(after)));
        QCOMPARE(InvoiceLayoutFiles::printerName(written), QStringLiteral("Yazıcı Ş"));
    }

    // Writing the choices touches only the files whose choice changed, in the
    // till's formats; a layout given two printers is refused whole.
    void choicesWriteOnlyWhatChanged()
    {
        QTemporaryDir dir;
        QVERIFY(layOutProgramFolder(dir.path()));
        const ProgramFolder folder(dir.path());
        // The EFatura printer file belongs to a choice this test never changes, so its bytes must
        // stay the same after a successful write.
        const QString efaturaPrinter = folder.tsrmDir() + QStringLiteral("/EFatura.aln");
        const QByteArray efaturaBefore = fileBytes(efaturaPrinter);
        // The printer file's first line (what kur wrote there) is kept as it is.
        const QByteArray salesFirstLine =
            fileBytes(folder.tsrmDir() + QStringLiteral("/SatisFaturasi.aln")).split('\n').value(0) + '\n';
        // Choice 0 gets a new printer, and choice 4 switches to SatisFaturasi with a different
        // printer. SatisFaturasi now has two printers, so the whole write is refused and choice
        // 0's old printer stays on disk.
        QList<InvoiceChoice> choices = InvoiceChoices::read(folder);
        choices[0].printer = QStringLiteral("Ofis Yazıcısı");
        choices[4].layout = QStringLiteral("SatisFaturasi");
        choices[4].printer = QStringLiteral("Depo");
        QString error;
        QVERIFY(!InvoiceChoices::write(folder, choices, &error));
        QVERIFY(error.contains(QStringLiteral("SatisFaturasi")));
        QCOMPARE(InvoiceChoices::read(folder).at(0).printer, QStringLiteral("fatura.pdf"));

        // With one printer for SatisFaturasi the write succeeds. iadefatura.aln in the default
        // directory now names SatisFaturasi, and resolving it gives the new printer.
        choices[4].printer = QStringLiteral("Ofis Yazıcısı");
        QVERIFY2(InvoiceChoices::write(folder, choices, &error), qPrintable(error));
        QCOMPARE(fileBytes(efaturaPrinter), efaturaBefore);
        QCOMPARE(fileBytes(folder.tsrmDefaultDir() + QStringLiteral("/iadefatura.aln")), QByteArray("SatisFaturasi\r\n"));
        const InvoiceLayoutFiles::Choice till = InvoiceLayoutFiles::resolve(folder, QStringLiteral("iadefatura.aln"));
        QCOMPARE(till.printerName, QStringLiteral("Ofis Yazıcısı"));
        // The layout's printer file keeps its first line as it was and gets the new printer on the
        // second line, in CP1254 with CRLF.
        QCOMPARE(fileBytes(folder.tsrmDir() + QStringLiteral("/SatisFaturasi.aln")),
                 salesFirstLine + TextCodec::toCp1254(QStringLiteral("Ofis Yazıcısı\r\n")));
    }

    // The till starts the designer beside it, else the installed one, on the
    // sales invoice layout; without either it says so and starts nothing.
    void tillStartsTheDesigner_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::addColumn<bool>("onPath");
        QTest::newRow("beside the till") << true << true;
        QTest::newRow("installed") << false << true;
        QTest::newRow("missing") << false << false;
    }
    void tillStartsTheDesigner()
    {
        QFETCH(bool, beside);
        QFETCH(bool, onPath);
        QTemporaryDir dir, bin;
        QVERIFY(layOutProgramFolder(dir.path()));
        // Creates an empty file with the owner's execute bit set. That is enough for it to be
        // found as a program.
        auto makeProgram = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        };
        if (beside)
            QVERIFY(makeProgram(dir.filePath(QStringLiteral("kasapro-tasarim"))));
        if (onPath)
            QVERIFY(makeProgram(bin.filePath(QStringLiteral("kasapro-tasarim"))));
        const QByteArray savedPath = qgetenv("PATH");
        // PATH holds only the bin directory, so the "installed" row finds the designer through
        // PATH alone. The original PATH is restored afterwards.
        qputenv("PATH", QFile::encodeName(bin.path()));
        QString started;
        QStringList arguments;
        // Replaces the process launcher with one that records the path and arguments and reports
        // success. Both the launcher and PATH are restored before any check, because a failing
        // QCOMPARE returns early and would leave them in place.
        const Programs::Starter previous = Programs::setStarter([&](const QString& path, const QStringList& args) {
            started = path;
            arguments = args;
            return true;
        });
        QString error;
        const bool ok = LayoutDesigner::start(ProgramFolder(dir.path()), &error);
        Programs::setStarter(previous);
        qputenv("PATH", savedPath);

        QCOMPARE(ok, beside || onPath);
        if (!ok) {
            QVERIFY(started.isEmpty());
            QVERIFY(error.contains(QStringLiteral("kasapro-tasarim")));
            QVERIFY(error.contains(QStringLiteral("bulunamadı")));
            return;
        }
        // When both programs exist, the one beside the till is chosen. It is given --klasor, the
        // folder and the sales invoice layout's path.
        QCOMPARE(started, (beside ? dir : bin).filePath(QStringLiteral("kasapro-tasarim")));
        QCOMPARE(arguments, (QStringList{"--klasor", dir.path(), layoutPath(dir)}));
    }

private:
    // Laid out once in initTestCase and shared by the tests that do not change files.
    // QTemporaryDir removes it when the test object is destroyed.
    QTemporaryDir m_folder;
};

QTEST_MAIN(TestLayoutDocument)
#include "test_layout_document.moc"
