// SPDX-License-Identifier: GPL-3.0-or-later
#include "choices_dialog.h"
#include "designer_fixture.h"
#include "designer_window.h"
#include "invoice/invoice_layout_files.h"
#include "page_view.h"
#include "preview_widget.h"
#include "property_panel.h"
#include "printing/printer_page_canvas.h"
#include "text_fonts.h"
#include "records/movement_file.h"
#include "printing/system_printers.h"
#include "shell/clock.h"
#include "support/laid_out_folder.h"
#include "support/modal.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QFontDatabase>
#include <QListWidget>
#include <QPrinter>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs pdftotext with -layout and returns what it writes to standard output, allowing up to 60
// seconds. Two PDFs are then compared by their text and its placement rather than by their bytes.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The first label in section 0 that carries the tag, or {-1, -1} when no label there carries it.
LabelRef taggedHeaderLabel(LayoutDocument* doc, const QString& tag)
{
    for (int i = 0; i < doc->labelCount(0); ++i) {
        if (doc->label({0, i}).tag == tag)
            return {0, i};
    }
    return {-1, -1};
}

// Inputs of a window that no caption names: neither a label's buddy nor an accessible name.
QStringList uncaptionedInputs(QWidget* window)
{
    // Widgets captioned by some QLabel's buddy.
    QSet<const QWidget*> named;
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (l->buddy())
            named.insert(l->buddy());
    }
    QStringList missing;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // A line edit inside a combo box or spin box is that control's editor, so only the outer
        // control is checked.
        const bool input = qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)
            || qobject_cast<QPlainTextEdit*>(w)
            || (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget())
                && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()));
        // Entries read "objectName (ClassName)", so a failure names the widget.
        if (input && !named.contains(w) && w->accessibleName().isEmpty())
            missing << w->objectName() + QStringLiteral(" (") + QString::fromLatin1(w->metaObject()->className()) + u')';
    }
    return missing;
}

} // namespace

// Most tests open their own DesignerWindow on the shared m_folder. Tests that edit its layout
// without saving end by marking the undo stack clean, so the document is left unmodified. Tests
// that save or print lay out a QTemporaryDir of their own.
class TestDesignerWindow : public QObject {
    Q_OBJECT
private slots:
    // The clock is pinned to the sample's print time, so the dates the designer and the till fill
    // in match the fixed sample.
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QVERIFY(layOutProgramFolder(m_folder.path()));
        Clock::setSource([] { return fixedSample().printedAt; });
    }
    // An empty function hands the clock back to its normal source.
    void cleanupTestCase() { Clock::setSource({}); }

    // "[*]" is Qt's placeholder for the modified mark. The test checks that the flag follows the
    // document: set by a move, cleared by a save.
    void captionNamesTheFileAndItsState()
    {
        QTemporaryDir dir;
        QVERIFY(layOutProgramFolder(dir.path()));
        DesignerWindow w(dir.path());
        QVERIFY(w.openFile(dir.filePath(QStringLiteral("Tsrm/Tsrm/SatisFaturasi"))));
        QVERIFY(w.windowTitle().contains(QStringLiteral("Tasarım")));
        QVERIFY(w.windowTitle().contains(QStringLiteral("SatisFaturasi[*]")));
        QVERIFY(!w.isWindowModified());
        // Moves the first label of section 0 by 1 mm to the right.
        w.document()->moveLabels({LabelRef{0, 0}}, QPointF(1, 0));
        QVERIFY(w.isWindowModified());
        QVERIFY(w.saveFile());
        QVERIFY(!w.isWindowModified());
    }

    // The page answers the keys of its labels; each change undoes.
    void keysEditTheSelection_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Plain arrows move the box by 0.5 mm. With Shift, Right widens it and Up makes it lower,
        // by 0.5 mm.
        QTest::addColumn<QRectF>("change"); // of the selected label's box
        QTest::newRow("down") << int(Qt::Key_Down) << int(Qt::NoModifier) << QRectF(0, 0.5, 0, 0);
        QTest::newRow("left") << int(Qt::Key_Left) << int(Qt::NoModifier) << QRectF(-0.5, 0, 0, 0);
        QTest::newRow("wider") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << QRectF(0, 0, 0.5, 0);
        QTest::newRow("lower") << int(Qt::Key_Up) << int(Qt::ShiftModifier) << QRectF(0, 0, 0, -0.5);
    }
    void keysEditTheSelection()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QRectF, change);
        DesignerWindow w(m_folder.path());
        QVERIFY(w.openFile(m_folder.filePath(QStringLiteral("Tsrm/Tsrm/SatisFaturasi"))));
        LayoutDocument* doc = w.document();
        const LabelRef ref = taggedHeaderLabel(doc, QStringLiteral("CARI UNVAN"));
        const QRectF before = doc->label(ref).boxMm;
        w.pageView()->setSelection({ref});
        // The key goes straight to the page view; the window need not be shown for this.
        QTest::keyClick(w.pageView(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        const QRectF after = doc->label(ref).boxMm;
        QCOMPARE(after, QRectF(before.x() + change.x(), before.y() + change.y(), before.width() + change.width(),
                               before.height() + change.height()));
        // The property panel follows the selection to the edited label.
        QCOMPARE(w.propertyPanel()->shownLabel(), ref);
        doc->undoStack()->undo();
        QCOMPARE(doc->label(ref).boxMm, before);
        // A single undo restores the box and leaves the document unmodified, so each key press is
        // one undo step.
        QVERIFY(!doc->isModified());
    }

    // Dragging a label moves it on the grid; dragging its corner handle sizes it.
    void mouseMovesAndSizes_data()
    {
        // dragMm is how far the mouse moves; change is how the box must change after snapping.
        // 10.1 and 9.9 both give 10, -4.1 gives -4 and 2.6 gives 2.5, as a 0.5 mm step would.
        QTest::addColumn<bool>("onHandle");
        QTest::addColumn<QPointF>("dragMm");
        QTest::addColumn<QRectF>("change");
        QTest::newRow("move") << false << QPointF(10.1, 9.9) << QRectF(10, 10, 0, 0);
        QTest::newRow("size") << true << QPointF(-4.1, 2.6) << QRectF(0, 0, -4, 2.5);
    }
    void mouseMovesAndSizes()
    {
        QFETCH(bool, onHandle);
        QFETCH(QPointF, dragMm);
        QFETCH(QRectF, change);
        DesignerWindow w(m_folder.path());
        // The window is shown and sized so that mapFromScene gives real viewport points.
        w.resize(1100, 740);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.openFile(m_folder.filePath(QStringLiteral("Tsrm/Tsrm/SatisFaturasi"))));
        LayoutDocument* doc = w.document();
        PageView* view = w.pageView();
        view->setZoom(10); // a pixel is 0,1 mm: well inside the grid step
        const LabelRef ref = taggedHeaderLabel(doc, QStringLiteral("CARI UNVAN"));
        const QRectF before = doc->label(ref).boxMm;
        // Scene units are mm, with sections stacked down the page. sectionTop shifts the label's
        // box from its section to the page. The centre grabs the label's body; the bottom-right
        // corner grabs its size handle.
        const QPointF onPage = before.translated(0, PageView::sectionTop(doc->layout(), 0)).center();
        view->setSelection({ref});
        const QPointF handle = before.translated(0, PageView::sectionTop(doc->layout(), 0)).bottomRight();
        const QPointF grabbed = onHandle ? handle : onPage;
        // Scrolls a 30 mm square around the grab point into view, so both the press and the end of
        // a drag of up to 15 mm land inside the viewport.
        view->ensureVisible(QRectF(grabbed - QPointF(15, 15), QSizeF(30, 30)));
        const QPoint from = view->mapFromScene(grabbed);
        const QPoint to = view->mapFromScene(grabbed + dragMm);
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
        // The move passes through the midpoint first, so the view sees a drag under way before the
        // release.
        QTest::mouseMove(view->viewport(), (from + to) / 2);
        QTest::mouseMove(view->viewport(), to);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
        QCOMPARE(doc->label(ref).boxMm, QRectF(before.x() + change.x(), before.y() + change.y(),
                                               before.width() + change.width(), before.height() + change.height()));
        // The whole drag, however many moves it has, is one undo step.
        QCOMPARE(doc->undoStack()->count(), 1);
        doc->undoStack()->undo();
        QVERIFY(!doc->isModified());
    }

    void tabWalksAndDeleteRemoves()
    {
        DesignerWindow w(m_folder.path());
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(w.openFile(m_folder.filePath(QStringLiteral("Tsrm/Tsrm/SatisFaturasi"))));
        LayoutDocument* doc = w.document();
        // Section 0's label count before any edit; deletes and pastes are measured against it.
        const int labels = doc->labelCount(0);
        w.pageView()->setFocus();
        w.pageView()->setSelection({LabelRef{0, 0}});
        // Tab selects the next label and Backtab the previous one, in index order.
        QTest::keyClick(w.pageView(), Qt::Key_Tab);
        QCOMPARE(w.pageView()->selection(), (QList<LabelRef>{LabelRef{0, 1}}));
        QTest::keyClick(w.pageView(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(w.pageView()->selection(), (QList<LabelRef>{LabelRef{0, 0}}));
        // Delete removes the selected label, Ctrl+Z brings it back, and Ctrl+Y removes it again.
        QTest::keyClick(w.pageView(), Qt::Key_Delete);
        QCOMPARE(doc->labelCount(0), labels - 1);
        QTest::keyClick(w.pageView(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(doc->labelCount(0), labels);
        QTest::keyClick(w.pageView(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(doc->labelCount(0), labels - 1);
        // Copy and paste give the copies a place of their own below the originals.
        w.pageView()->setSelection({LabelRef{0, 0}});
        const QRectF original = doc->label({0, 0}).boxMm;
        // The paste appends to section 0, restoring the count to `labels`, so the copy is at index
        // labels - 1, moved 2 mm right and 2 mm down.
        QTest::keyClick(w.pageView(), Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(w.pageView(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(doc->labelCount(0), labels);
        QCOMPARE(doc->label({0, labels - 1}).boxMm, original.translated(2, 2));
        QCOMPARE(w.pageView()->selection(), (QList<LabelRef>{LabelRef{0, labels - 1}}));
        // Marks the edits as clean so the document is left unmodified.
        w.document()->undoStack()->setClean();
    }

    // The property panel edits the selected label, one undo step per change.
    void panelEditsTheLabel()
    {
        DesignerWindow w(m_folder.path());
        QVERIFY(w.openFile(m_folder.filePath(QStringLiteral("Tsrm/Tsrm/SatisFaturasi"))));
        LayoutDocument* doc = w.document();
        const LabelRef ref = taggedHeaderLabel(doc, QStringLiteral("CARI UNVAN"));
        w.pageView()->setSelection({ref});
        // The tag box holds each tag as item data with a readable text beside it.
        auto* tag = w.propertyPanel()->findChild<QComboBox*>(QStringLiteral("alan"));
        const int yetkili = tag->findData(QStringLiteral("CARI YETKILI"));
        QVERIFY(yetkili > 0);
        QVERIFY(tag->itemText(yetkili).contains(QStringLiteral("Cari yetkilisi")));
        tag->setCurrentIndex(yetkili);
        // setCurrentIndex alone does not emit activated, the signal a user's choice sends, so the
        // test emits it to make the panel apply the tag.
        emit tag->activated(yetkili);
        QCOMPARE(doc->label(ref).tag, QStringLiteral("CARI YETKILI"));
        auto* y = w.propertyPanel()->findChild<QAbstractSpinBox*>(QStringLiteral("y"));
        // Setting the y value changes the label's box at once, the second undo step.
        static_cast<QDoubleSpinBox*>(y)->setValue(50);
        QCOMPARE(doc->label(ref).boxMm.y(), 50.0);
        QCOMPARE(doc->undoStack()->count(), 2);
        // A tag of one's own is kept as typed.
        tag->setEditText(QStringLiteral("BENIM ALANIM"));
        // A tag typed into the box is applied when its line edit finishes editing.
        emit tag->lineEdit()->editingFinished();
        QCOMPARE(doc->label(ref).tag, QStringLiteral("BENIM ALANIM"));
        doc->undoStack()->setClean();
    }

    // The preview's PDF is the PDF the till prints on F4 with the same layout and sale.
    void previewPrintsWhatTheTillPrints()
    {
        // Printing writes fatura.pdf into the folder, so the test lays out a folder of its own.
        QTemporaryDir dir;
        QVERIFY(layOutProgramFolder(dir.path()));
        DesignerWindow w(dir.path());
        QVERIFY(w.openFile(dir.filePath(QStringLiteral("Tsrm/Tsrm/SatisFaturasi"))));
        w.showPreview();
        // The full sample sale fills two pages.
        QCOMPARE(w.previewWidget()->preview().pages.size(), 2);
        QString error;
        const QString previewPdf = dir.filePath(QStringLiteral("onizleme.pdf"));
        QVERIFY2(w.previewWidget()->printToPdf(previewPdf, &error), qPrintable(error));

        // The real printer service prints to the file the layout's printer names, fatura.pdf,
        // which needs no device.
        SystemPrinters printers;
        const InvoicePrinting printing{ProgramFolder(dir.path()), &printers};
        QCOMPARE(printing.printSales(fixedSample(), true, QString()).message(), QString());
        const QString tillText = pdfText(dir.filePath(QStringLiteral("fatura.pdf")));
        // A known text must be found, so the comparison below cannot pass on two empty outputs.
        QVERIFY(tillText.contains(QStringLiteral("Nakli Yekün")));
        QCOMPARE(pdfText(previewPdf), tillText);
    }

    // A file the till would refuse is reported with its reader's words and opens nothing.
    void badFileIsReportedAndKeepsTheOpenOne()
    {
        QTemporaryDir dir;
        const QString bad = dir.filePath(QStringLiteral("bozuk"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // JSON that the layout reader refuses; the reader's own message is kept to compare with
        // what the window shows.
        f.write("{\"format\": \"rapor\"}");
        f.close();
        InvoiceLayout ignored;
        QString readerSays;
        QVERIFY(!InvoiceLayoutFormat::load(bad, &ignored, &readerSays));

        DesignerWindow w(m_folder.path());
        const QString good = m_folder.filePath(QStringLiteral("Tsrm/Tsrm/SatisFaturasi"));
        QVERIFY(w.openFile(good));
        QString shown;
        // An empty name matches any modal. The dialog is closed whatever it is, so openFile can
        // return.
        whenModal(QString(), [&shown](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                shown = box->text();
            modal->close();
        });
        // The message box runs its own event loop inside openFile, and the polling wait answers it
        // there.
        QVERIFY(!w.openFile(bad));
        QCOMPARE(shown, readerSays);
        // The file already open stays open, and the title still names it.
        QCOMPARE(w.document()->path(), good);
        QVERIFY(w.windowTitle().contains(QStringLiteral("SatisFaturasi")));
    }

    // Closing with unsaved changes asks; Cancel keeps the window, Discard closes it, the file stays.
    void closingWithChangesAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false;
        QTest::newRow("discard") << int(QMessageBox::Discard) << true;
    }
    void closingWithChangesAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QTemporaryDir dir;
        QVERIFY(layOutProgramFolder(dir.path()));
        const QString path = dir.filePath(QStringLiteral("Tsrm/Tsrm/SatisFaturasi"));
        // The file's bytes before the test, to show that neither answer writes the file.
        const QByteArray before = fileBytes(path);
        DesignerWindow w(dir.path());
        w.show();
        QVERIFY(w.openFile(path));
        // Closing an unmodified window asks nothing and succeeds. It is then shown again for the
        // modified case.
        QVERIFY(w.close());
        w.show();
        w.document()->moveLabels({LabelRef{0, 0}}, QPointF(0, 5));
        bool asked = false;
        whenModal(QString(), [&asked, answer](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            asked = box != nullptr;
            if (box)
                box->button(QMessageBox::StandardButton(answer))->click();
        });
        // close() returns false on Cancel and true on Discard; the window's visibility must agree.
        QCOMPARE(w.close(), closed);
        QVERIFY(asked);
        QCOMPARE(w.isVisible(), !closed);
        QCOMPARE(fileBytes(path), before);
    }

    // A sale of a movement file is a preview sample of its own.
    void previewFromAMovementFile()
    {
        QTemporaryDir dir;
        QVERIFY(layOutProgramFolder(dir.path()));
        const InvoiceSource sample = fixedSample();
        // A sale of the first four sample lines under its own invoice number, recorded in haraket
        // as "001", which fileName also takes to find the file.
        const MovementFile::SaleRecord sale{QStringLiteral("0007"), sample.printedAt, sample.customer, QStringLiteral("A2026000099"),
                                      sample.lines.mid(0, 4), sample.grandTotal, sample.grandTotal, QStringLiteral("0,00")};
        QVERIFY(MovementFile::record(dir.filePath(QStringLiteral("haraket")), QStringLiteral("001"), sale, false));
        DesignerWindow w(dir.path());
        QVERIFY(w.openFile(dir.filePath(QStringLiteral("Tsrm/Tsrm/SatisFaturasi"))));
        w.showPreview();
        QString error;
        // A file that is not there fails, with an error message.
        QVERIFY(!w.previewWidget()->setMovementFile(dir.filePath(QStringLiteral("yok")), &error));
        QVERIFY(error.contains(QStringLiteral("okunamadı")));
        const QString file = dir.filePath(QStringLiteral("haraket/") + MovementFile::fileName(sample.printedAt.date(), QStringLiteral("001")));
        QVERIFY2(w.previewWidget()->setMovementFile(file, &error), qPrintable(error));
        const InvoicePreview& preview = w.previewWidget()->preview();
        // Four lines fit on one page, where the full sample needs two.
        QCOMPARE(preview.pages.size(), 1);
        // The recorded invoice's number was handed to its customer: a preview (and its PDF) never carries it.
        QCOMPARE(textCall(preview.pages.first(), QStringLiteral("A2026000099")).text, QString());
        QCOMPARE(textCall(preview.pages.first(), SampleSales::sampleNumber()).text, SampleSales::sampleNumber());
        QCOMPARE(textCall(preview.pages.first(), sample.lines.at(3)[ColName]).text, sample.lines.at(3)[ColName]);
        QCOMPARE(textCall(preview.pages.first(), sample.lines.at(4)[ColName]).text, QString());
    }

    // On a 1024×768 screen; every command has a key, every input a caption.
    void fitsTheScreenWithKeysAndCaptions()
    {
        DesignerWindow w(m_folder.path());
        // The least size must fit a 1024-pixel width and a height of 700, which leaves 68 pixels
        // of a 768 screen around the window.
        const QSize least = w.minimumSizeHint();
        QVERIFY2(least.width() <= 1024 && least.height() <= 700,
                 qPrintable(QStringLiteral("%1x%2").arg(least.width()).arg(least.height())));
        // It opens within the screen it is on, with room for its frame.
        const QRect room = w.screen()->availableGeometry();
        // The placement is checked only when the screen has 16 by 48 pixels more than the least
        // size, to allow for the frame.
        if (room.width() >= least.width() + 16 && room.height() >= least.height() + 48) {
            QVERIFY2(room.contains(QRect(w.pos(), w.size())),
                     qPrintable(QStringLiteral("%1x%2 on %3x%4").arg(w.width()).arg(w.height()).arg(room.width()).arg(room.height())));
        }
        // Every action in every menu of the menu bar, separators aside, needs a shortcut; a
        // failure shows the action's text.
        for (QAction* menu : w.menuBar()->actions()) {
            for (QAction* a : menu->menu()->actions()) {
                if (!a->isSeparator())
                    QVERIFY2(!a->shortcut().isEmpty(), qPrintable(a->text()));
            }
        }
        QCOMPARE(uncaptionedInputs(&w), QStringList());
        // The choices dialog is held to the same caption rule and must fit a 1024-pixel width.
        ChoicesDialog choices(ProgramFolder(m_folder.path()));
        QCOMPARE(uncaptionedInputs(&choices), QStringList());
        QVERIFY(choices.sizeHint().width() <= 1024);
    }

    // A layout the till would print wrong is shown so on the page, in the
    // list and the status line, and a save asks first.
    void problemsAreShownAndAskedBeforeSaving_data()
    {
        QTest::addColumn<bool>("saveAnyway");
        QTest::newRow("kept as it was") << false;
        QTest::newRow("saved anyway") << true;
    }
    void problemsAreShownAndAskedBeforeSaving()
    {
        QFETCH(bool, saveAnyway);
        QTemporaryDir dir;
        QVERIFY(layOutProgramFolder(dir.path()));
        const QString path = dir.filePath(QStringLiteral("Tsrm/Tsrm/SatisFaturasi"));
        const QByteArray before = fileBytes(path);
        DesignerWindow w(dir.path());
        QVERIFY(w.openFile(path));
        // While the layout is readable, the problem list is hidden and the status line starts with
        // the readable verdict.
        QVERIFY(w.problemList()->isHidden());
        QVERIFY(w.verdictLabel()->text().startsWith(QStringLiteral("Kasa bu tasarımı okuyabilir.")));
        LayoutDocument* doc = w.document();
        LabelRef total{-1, -1};
        // Searches section 2; if several labels carry the tag, the last one wins.
        for (int i = 0; i < doc->labelCount(2); ++i) {
            if (doc->label({2, i}).tag == u"FATURA GENEL TOPLAM")
                total = {2, i};
        }
        QVERIFY(doc->isValid(total));
        InvoiceLabel changed = doc->label(total);
        // Moving the left edge to 1500 mm puts the label far outside any page.
        changed.boxMm.moveLeft(1500);
        doc->setLabel(total, changed, QStringLiteral("Konum"));
        // check(nullptr) still passes: the reader loads the layout, so this shows up as a problem
        // rather than an error.
        QVERIFY(doc->check(nullptr)); // the reader takes it
        QVERIFY(!w.verdictLabel()->text().startsWith(QStringLiteral("Kasa bu tasarımı okuyabilir.")));
        QVERIFY(!w.problemList()->isHidden());
        QVERIFY2(w.problemList()->item(0)->text().contains(QStringLiteral("FATURA GENEL TOPLAM")),
                 qPrintable(w.problemList()->item(0)->text()));
        QCOMPARE(w.pageView()->problems().value(0).label, total);
        // Choosing a row in the problem list selects that row's label on the page.
        w.problemList()->setCurrentRow(0);
        QCOMPARE(w.pageView()->selection(), QList<LabelRef>{total});

        QString asked;
        // Answers the save question, and closes any modal that is not a message box so the save
        // can return.
        whenModal(QString(), [&asked, saveAnyway](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) {
                modal->close();
                return;
            }
            asked = box->text();
            box->button(saveAnyway ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        // On No, saveFile returns false and the bytes stay; on Yes it returns true and writes
        // them.
        QCOMPARE(w.saveFile(), saveAnyway);
        QVERIFY2(asked.contains(QStringLiteral("FATURA GENEL TOPLAM")), qPrintable(asked));
        QCOMPARE(fileBytes(path) == before, !saveAnyway);
        doc->undoStack()->setClean();
    }

    // One layout, one window: the second brings the first to the front; a
    // save notices that the file changed since it was opened and asks.
    void oneWindowPerLayoutAndChangesOnDisk()
    {
        QTemporaryDir dir;
        QVERIFY(layOutProgramFolder(dir.path()));
        const QString path = dir.filePath(QStringLiteral("Tsrm/Tsrm/SatisFaturasi"));
        DesignerWindow first(dir.path());
        first.show();
        QVERIFY(first.openFile(path));
        DesignerWindow second(dir.path());
        second.show();
        // Shown, the window takes the keys by itself.
        QTRY_VERIFY_WITH_TIMEOUT(second.isActiveWindow(), 5000);
        // The ".." path names the same file as `path`. The second window refuses it, stays without
        // a document and brings the first window to the front.
        QVERIFY(!second.openFile(dir.filePath(QStringLiteral("Tsrm/Tsrm/../Tsrm/SatisFaturasi"))));
        QCOMPARE(second.document()->path(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(first.isActiveWindow(), 5000);
        // Another layout opens in the second window; the first file, once let go, too.
        QVERIFY(second.openFile(dir.filePath(QStringLiteral("Tsrm/Tsrm/EArsiv"))));

        // First makes the first window's document modified, then appends a newline from outside,
        // so the file on disk is no longer the one that was opened.
        first.document()->moveLabels({LabelRef{0, 0}}, QPointF(1, 0));
        QFile other(path);
        QVERIFY(other.open(QIODevice::WriteOnly | QIODevice::Append));
        other.write("\n");
        other.close();
        const QByteArray theirs = fileBytes(path);
        // The first pass answers No: the save fails and the outside bytes stay. The second answers
        // Yes, and the save overwrites them.
        for (const bool overwrite : {false, true}) {
            bool asked = false;
            whenModal(QString(), [&asked, overwrite](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                if (!box) {
                modal->close();
                return;
            }
                asked = box->text().contains(QStringLiteral("diskte değişti"));
                box->button(overwrite ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            QCOMPARE(first.saveFile(), overwrite);
            QVERIFY(asked);
            QCOMPARE(fileBytes(path) == theirs, !overwrite);
        }
        // Saved here, the file is this window's again: no question.
        first.document()->moveLabels({LabelRef{0, 0}}, QPointF(1, 0));
        // No wait is set here, so the save must complete without any question.
        QVERIFY(first.saveFile());
    }

    // The page fits each label's text as the printer does and marks the
    // labels whose sample text had to be made smaller or shortened.
    void pageFitsTextAsPrinted()
    {
        DesignerWindow w(m_folder.path());
        QVERIFY(w.openFile(m_folder.filePath(QStringLiteral("Tsrm/Tsrm/SatisFaturasi"))));
        const LabelRef title = taggedHeaderLabel(w.document(), QStringLiteral("CARI UNVAN"));
        // With the default sample, the title fits as it is and carries no note.
        QCOMPARE(w.pageView()->fitNote(title), QString());
        InvoiceRecord record;
        // A long company name repeated four times, far more than the title box holds.
        record[FieldTitle] = QStringLiteral("Güneş Ağaç İşleri Orman Ürünleri İnşaat Taahhüt Nakliyat Gıda Tekstil "
                                            "Turizm Sanayi ve Ticaret Limited Şirketi Karşıyaka İzmir Şubesi ")
                                 .repeated(4);
        w.pageView()->setSampleRecord(record);
        QVERIFY2(w.pageView()->fitNote(title).contains(QStringLiteral("kısaltıldı")), qPrintable(w.pageView()->fitNote(title)));
        QVERIFY(w.pageView()->fittedLabels().contains(title));
        // What the page shows is what the printer draws.
        const InvoiceLabel& label = w.document()->label(title);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The same fitting the printer uses, on the box narrowed by 0.8 mm on each side and
        // measured against a high-resolution PDF printer.
        const FittedPageText printed = fitPageText(label.boxMm.adjusted(0.8, 0, -0.8, 0), record[FieldTitle], label.font,
                                                   false, &printer);
        QVERIFY(printed.shortened);
        // The note gives the fitted point size in Turkish number form, which is how the page shows
        // it.
        QVERIFY(w.pageView()->fitNote(title).contains(QLocale(QLocale::Turkish).toString(printed.pointSize)));
        // An amount too wide for its box is made smaller, never shortened.
        record[FieldGrandTotal] = QStringLiteral("123.456.789.012,34");
        w.pageView()->setSampleRecord(record);
        LabelRef total{-1, -1};
        for (int i = 0; i < w.document()->labelCount(2); ++i) {
            if (w.document()->label({2, i}).tag == u"FATURA GENEL TOPLAM")
                total = {2, i};
        }
        // The note for the amount says its point size was changed, the text that stands for a
        // smaller size.
        QVERIFY2(w.pageView()->fitNote(total).contains(QStringLiteral("pt yerine")), qPrintable(w.pageView()->fitNote(total)));
    }

    // Insert puts a new label where it covers none; a file that fails to
    // open leaves nothing to save; only text fonts are offered; the tag
    // list shows every tag whole.
    void smallerFaults()
    {
        DesignerWindow w(m_folder.path());
        QVERIFY(w.openFile(m_folder.filePath(QStringLiteral("Tsrm/Tsrm/SatisFaturasi"))));
        LayoutDocument* doc = w.document();
        for (const int section : {0, 2}) {
            w.pageView()->setSelection({LabelRef{section, 0}});
            // The "yenietiket" action appends a label to the selected label's section and selects
            // it.
            w.findChild<QAction*>(QStringLiteral("yenietiket"))->trigger();
            const LabelRef added{section, doc->labelCount(section) - 1};
            QCOMPARE(w.pageView()->selection(), QList<LabelRef>{added});
            for (int i = 0; i < added.index; ++i) {
                // The new box must not overlap any earlier label: their intersection has no width
                // or no height.
                const QRectF both = doc->label(added).boxMm.intersected(doc->label({section, i}).boxMm);
                QVERIFY2(both.width() <= 0 || both.height() <= 0, qPrintable(doc->label({section, i}).text));
            }
            // An inserted label adds no layout problems.
            QCOMPARE(w.pageView()->problems(), QList<LayoutProblem>());
        }
        doc->undoStack()->setClean();

        auto* fonts = w.propertyPanel()->findChild<QComboBox*>(QStringLiteral("yazitipi"));
        QVERIFY(fonts->count() > 0);
        for (int i = 0; i < fonts->count(); ++i)
            QVERIFY2(isTextFont(fonts->itemText(i)) || fonts->itemText(i) == doc->label({0, 0}).font.family,
                     qPrintable(fonts->itemText(i)));
        // Each symbol family is checked only where it is installed; elsewhere there is nothing to
        // offer.
        for (const QString& symbols : {QStringLiteral("D050000L"), QStringLiteral("Standard Symbols PS")}) {
            if (QFontDatabase::hasFamily(symbols))
                QCOMPARE(fonts->findText(symbols), -1);
        }

        auto* tags = w.propertyPanel()->findChild<QComboBox*>(QStringLiteral("alan"));
        // Every tag's text must be narrower than the list's minimum width, so that none is cut
        // off.
        const QFontMetrics metrics(tags->view()->font());
        for (int i = 0; i < tags->count(); ++i)
            QVERIFY2(metrics.horizontalAdvance(tags->itemText(i)) < tags->view()->minimumWidth(), qPrintable(tags->itemText(i)));

        DesignerWindow fresh(m_folder.path());
        whenModal(QString(), [](QWidget* modal) { modal->close(); });
        // param.tkm is not a layout, so opening it fails; the message it raises is closed by the
        // wait above.
        QVERIFY(!fresh.openFile(m_folder.filePath(QStringLiteral("param.tkm"))));
        QVERIFY(!fresh.isWindowModified());
        QVERIFY(!fresh.document()->isModified());
    }

    // Ctrl+L says so before it saves a selection naming a layout the till cannot read.
    void choicesOfMissingLayoutsAsk_data()
    {
        QTest::addColumn<bool>("saveAnyway");
        QTest::newRow("kept") << false;
        QTest::newRow("saved anyway") << true;
    }
    void choicesOfMissingLayoutsAsk()
    {
        QFETCH(bool, saveAnyway);
        QTemporaryDir dir;
        QVERIFY(layOutProgramFolder(dir.path()));
        // The selection file whose bytes must stay unchanged when the answer is No.
        const QString selection = dir.filePath(QStringLiteral("Tsrm/default/satfatura.aln"));
        const QByteArray before = fileBytes(selection);
        ChoicesDialog dialog(ProgramFolder(dir.path()));
        // A layout name for which no file exists.
        dialog.layoutBox(0)->setCurrentText(QStringLiteral("YokBoyleBirTasarim"));
        QString asked;
        whenModal(QString(), [&asked, saveAnyway](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) {
                modal->close();
                return;
            }
            asked = box->text();
            box->button(saveAnyway ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        // accept() asks first. No leaves the dialog rejected and the file unchanged; Yes saves and
        // accepts.
        dialog.accept();
        QVERIFY2(asked.contains(QStringLiteral("YokBoyleBirTasarim")), qPrintable(asked));
        QCOMPARE(dialog.result(), saveAnyway ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(fileBytes(selection) == before, !saveAnyway);
    }

    // The choices dialog writes the till's files.
    void choicesDialogWritesTheFiles()
    {
        QTemporaryDir dir;
        QVERIFY(layOutProgramFolder(dir.path()));
        ChoicesDialog dialog(ProgramFolder(dir.path()));
        // Row 4 starts with its layout from the laid-out folder.
        QCOMPARE(dialog.layoutBox(4)->currentText(), QStringLiteral("IadeFaturasi"));
        dialog.printerBox(4)->setCurrentText(QStringLiteral("iade.pdf"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Reading iadefatura.aln back through the till's resolver gives the printer that was just
        // chosen.
        QCOMPARE(InvoiceLayoutFiles::resolve(ProgramFolder(dir.path()), QStringLiteral("iadefatura.aln")).printerName,
                 QStringLiteral("iade.pdf"));
    }

private:
    // Laid out once in initTestCase and shared by the tests that do not write to it.
    QTemporaryDir m_folder;
};

// QTEST_MAIN builds the application and runs each private slot as a test, with rows from its _data
// slot.
QTEST_MAIN(TestDesignerWindow)
#include "test_designer_window.moc"
