// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer_window.h"

#include "choices_dialog.h"
#include "layout_window_lock.h"
#include "page_view.h"
#include "preview_widget.h"
#include "property_panel.h"
#include "sample_sales.h"
#include "shell/clock.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

// Builds the design tab (the page with the problem list under it, beside the property panel) and
// the preview tab, then wires the document's signals to the caption, the verdict and the file
// lock. updateCaption, updateVerdict and fitToScreen run once at the end so the window starts
// consistent before any change.
DesignerWindow::DesignerWindow(QString programFolder, QWidget* parent)
    : QMainWindow(parent), m_folder(std::move(programFolder))
{
    setObjectName(QStringLiteral("tasarim"));
    m_view = new PageView(&m_doc);
    // Tagged labels show the demo sale's last record: customer, a line and the totals.
    QList<InvoicePageSet> sets;
    // The demo sale is laid out as a sales invoice. The last record of the first page set becomes
    // the sample. If the build fails or yields no pages, no sample is set.
    if (InvoicePageSets::build(SampleSales::demoSale(Clock::now()), InvoiceKind::Sales, true, 1000, &sets, nullptr)
        && !sets.isEmpty() && !sets.first().isEmpty())
        m_view->setSampleRecord(sets.first().last());
    m_panel = new PropertyPanel(&m_doc);
    auto* panelScroll = new QScrollArea;
    panelScroll->setWidget(m_panel);
    panelScroll->setWidgetResizable(true);
    panelScroll->setMinimumWidth(330);
    panelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // What the till would print wrong (red) and sample texts that had to be
    // fitted (orange), under the page; a line picks its label.
    m_problemList = new QListWidget;
    m_problemList->setObjectName(QStringLiteral("sorunlar"));
    m_problemList->setAccessibleName(QStringLiteral("Sorunlar"));
    m_problemList->setMaximumHeight(110);
    m_problemList->hide();
    // Each item carries its label's section in UserRole and its index in UserRole + 1, as set in
    // showProblems. The reference is checked because the list may be stale after labels were
    // removed.
    connect(m_problemList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (!item)
            return;
        const LabelRef ref{item->data(Qt::UserRole).toInt(), item->data(Qt::UserRole + 1).toInt()};
        if (m_doc.isValid(ref))
            m_view->setSelection({ref});
    });
    auto* pageColumn = new QSplitter(Qt::Vertical);
    pageColumn->addWidget(m_view);
    pageColumn->addWidget(m_problemList);
    // The page takes all extra height, and with non-collapsible children the problem list can
    // never be dragged to nothing.
    pageColumn->setStretchFactor(0, 1);
    pageColumn->setChildrenCollapsible(false);
    auto* splitter = new QSplitter;
    splitter->addWidget(pageColumn);
    splitter->addWidget(panelScroll);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setChildrenCollapsible(false);
    m_preview = new PreviewWidget(&m_doc, m_folder);
    m_tabs = new QTabWidget;
    m_tabs->addTab(splitter, QStringLiteral("Tasarım [F4]"));
    m_tabs->addTab(m_preview, QStringLiteral("Önizleme [F5]"));
    setCentralWidget(m_tabs);

    // Keeps a file open in one designer window at a time. raiseRequested comes when another window
    // tries to open this window's file, and showNormal first undoes a minimised state.
    m_lock = new LayoutWindowLock(this);
    connect(m_lock, &LayoutWindowLock::raiseRequested, this, [this] {
        if (isMinimized())
            showNormal();
        show();
        raise();
        activateWindow();
    });
    m_verdict = new QLabel;
    m_verdict->setObjectName(QStringLiteral("durum"));
    m_verdict->setWordWrap(true);
    m_pointer = new QLabel;
    m_pointer->setMinimumWidth(150);
    statusBar()->addWidget(m_verdict, 1);
    statusBar()->addPermanentWidget(m_pointer);

    buildMenus();
    connect(m_view, &PageView::selectionChanged, this, [this] { m_panel->showLabel(m_view->selection()); });
    connect(m_panel, &PropertyPanel::labelMoved, this, [this](LabelRef ref) { m_view->setSelection({ref}); });
    connect(m_view, &PageView::pointerMoved, this, [this](const QPointF& mm) {
        const QLocale tr(QLocale::Turkish);
        m_pointer->setText(QStringLiteral("x %1 mm, y %2 mm").arg(tr.toString(mm.x(), 'f', 1), tr.toString(mm.y(), 'f', 1)));
    });
    connect(&m_doc, &LayoutDocument::modifiedChanged, this, &DesignerWindow::updateCaption);
    connect(&m_doc, &LayoutDocument::pathChanged, this, &DesignerWindow::updateCaption);
    // An untitled layout releases whatever file this window held before.
    connect(&m_doc, &LayoutDocument::pathChanged, this, [this](const QString& path) {
        if (path.isEmpty())
            m_lock->take(QString()); // an untitled layout holds no file
    });
    connect(&m_doc, &LayoutDocument::changed, this, &DesignerWindow::updateVerdict);
    // The preview is rebuilt only when its tab (index 1) becomes current. updateVerdict refreshes
    // it too, but only while it is showing.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 1)
            m_preview->refresh();
    });
    updateCaption();
    updateVerdict();
    fitToScreen();
}

void DesignerWindow::fitToScreen()
{
    // Falls back to 1024 × 768 when no screen is known, for example on a headless display.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The frame the window manager adds is not known before showing; leave room for it.
    const QSize room = available.size() - QSize(16, 48);
    // The preferred 1180 × 760 is cut to the room, then grown to the minimum size hint. That hint
    // is itself cut to the room, so the window never exceeds the screen.
    resize(QSize(1180, 760).boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room)));
    // Centres the window, counting the same frame margins as the room.
    move(available.topLeft() + QPoint((available.width() - width() - 16) / 2, (available.height() - height() - 48) / 2));
}

void DesignerWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Without a window manager nothing else gives the new window the keys.
    QTimer::singleShot(0, this, [this] {
        raise();
        activateWindow();
    });
}

void DesignerWindow::buildMenus()
{
    // Creates a menu action with its text, shortcut and object name, connects it to the lambda,
    // and returns it so pageOnly can narrow its shortcut.
    auto add = [this](QMenu* menu, const QString& text, const QKeySequence& key, auto slot, const char* name) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // Keys that text fields use themselves act on the page only while it has the focus.
    auto pageOnly = [this](QAction* a) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_view->addAction(a);
    };

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Dosya"));
    add(file, QStringLiteral("&Yeni"), QKeySequence::New, [this] {
        if (maybeSave())
            m_doc.openBlank();
    }, "yeni");
    add(file, QStringLiteral("&Aç…"), QKeySequence::Open, [this] {
        if (!maybeSave())
            return;
        // Opens at the current file's folder, or at the program folder's Tsrm/Tsrm for an untitled
        // layout, or at the dialog's default when no folder is known.
        const QString start = m_doc.path().isEmpty() ? (m_folder.isEmpty() ? QString() : m_folder + QStringLiteral("/Tsrm/Tsrm"))
                                                     : QFileInfo(m_doc.path()).absolutePath();
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Tasarım aç"), start);
        if (!path.isEmpty())
            openFile(path);
    }, "ac");
    add(file, QStringLiteral("&Kaydet"), QKeySequence::Save, [this] { saveFile(); }, "kaydet");
    add(file, QStringLiteral("&Farklı Kaydet…"), QKeySequence(QStringLiteral("Ctrl+Shift+S")), [this] { saveFileAs(); },
        "farklikaydet");
    file->addSeparator();
    add(file, QStringLiteral("Fatura &Tasarımları ve Yazıcıları…"), QKeySequence(QStringLiteral("Ctrl+L")),
        [this] { openChoices(); }, "secimler");
    add(file, QStringLiteral("Önizlemeyi &PDF'e Yazdır…"), QKeySequence(QStringLiteral("Ctrl+P")), [this] {
        // Switching tabs first makes currentChanged refresh the preview when it was not showing,
        // so the PDF reflects the current layout.
        showPreview();
        m_preview->printToPdfAsked();
    }, "pdf");
    file->addSeparator();
    add(file, QStringLiteral("Çı&kış"), QKeySequence(QStringLiteral("Ctrl+Q")), [this] { close(); }, "cikis");

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Dü&zen"));
    // The undo stack's own actions follow its state: they are disabled when there is nothing to
    // undo or redo, and their text names the command.
    QAction* undo = m_doc.undoStack()->createUndoAction(this, QStringLiteral("Geri Al"));
    undo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    undo->setObjectName(QStringLiteral("geri"));
    QAction* redo = m_doc.undoStack()->createRedoAction(this, QStringLiteral("Yinele"));
    redo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Y")));
    redo->setObjectName(QStringLiteral("yinele"));
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    pageOnly(add(edit, QStringLiteral("&Kes"), QKeySequence::Cut, [this] { copyLabels(true); }, "kes"));
    pageOnly(add(edit, QStringLiteral("K&opyala"), QKeySequence::Copy, [this] { copyLabels(false); }, "kopyala"));
    pageOnly(add(edit, QStringLiteral("&Yapıştır"), QKeySequence::Paste, [this] { pasteLabels(); }, "yapistir"));
    pageOnly(add(edit, QStringLiteral("&Sil"), QKeySequence(Qt::Key_Delete), [this] { m_doc.removeLabels(m_view->selection()); },
                 "sil"));
    pageOnly(add(edit, QStringLiteral("Tümünü S&eç"), QKeySequence::SelectAll, [this] { m_view->setSelection(m_doc.allLabels()); },
                 "tumunusec"));
    edit->addSeparator();
    add(edit, QStringLiteral("Yeni &Etiket"), QKeySequence(Qt::Key_Insert), [this] { addLabel(); }, "yenietiket");
    pageOnly(add(edit, QStringLiteral("Sonraki Etiket"), QKeySequence(Qt::Key_Tab), [this] { m_view->walk(false); }, "sonraki"));
    pageOnly(add(edit, QStringLiteral("Önceki Etiket"), QKeySequence(Qt::SHIFT | Qt::Key_Backtab), [this] { m_view->walk(true); },
                 "onceki"));
    add(edit, QStringLiteral("Ö&zelliklere Git"), QKeySequence(Qt::Key_F2), [this] {
        showDesign();
        m_panel->focusFirstField();
    }, "ozelliklere");
    add(edit, QStringLiteral("Sayfaya &Dön"), QKeySequence(Qt::Key_F3), [this] {
        showDesign();
        m_view->setFocus(Qt::ShortcutFocusReason);
    }, "sayfaya");

    QMenu* view = menuBar()->addMenu(QStringLiteral("&Görünüm"));
    add(view, QStringLiteral("&Tasarım"), QKeySequence(Qt::Key_F4), [this] { showDesign(); }, "tasarimgor");
    add(view, QStringLiteral("Ö&nizleme"), QKeySequence(Qt::Key_F5), [this] { showPreview(); }, "onizlemegor");
    // Each step scales the zoom by 1.25, so zooming in and then out returns to the same value.
    add(view, QStringLiteral("&Yakınlaştır"), QKeySequence::ZoomIn, [this] { m_view->setZoom(m_view->zoom() * 1.25); },
        "yakinlastir");
    add(view, QStringLiteral("&Uzaklaştır"), QKeySequence::ZoomOut, [this] { m_view->setZoom(m_view->zoom() / 1.25); },
        "uzaklastir");
    add(view, QStringLiteral("Sayfa &Genişliği"), QKeySequence(QStringLiteral("Ctrl+0")), [this] { m_view->zoomToWidth(); },
        "sayfagenisligi");

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Yardım"));
    add(help, QStringLiteral("&Tuşlar"), QKeySequence(Qt::Key_F1), [this] {
        QMessageBox::information(
            this, QStringLiteral("Tuşlar"),
            QStringLiteral("Sayfada: oklar seçili etiketleri 0,5 mm taşır, Shift+oklar boyutlandırır, Tab sonraki "
                           "etikete geçer, Delete siler, Insert yeni etiket ekler.\nF2 özelliklere, F3 sayfaya geçer; "
                           "F5 kasanın kendi yazdırmasıyla önizler.\nCtrl+Z geri alır, Ctrl+Y yineler."));
    }, "tuslar");
}

void DesignerWindow::updateCaption()
{
    // "[*]" is where Qt draws the modified mark that setWindowModified switches on.
    const QString name = m_doc.path().isEmpty() ? QStringLiteral("Adsız") : QFileInfo(m_doc.path()).fileName();
    setWindowTitle(QStringLiteral("%1[*] – KASAPRO Tasarım").arg(name));
    setWindowModified(m_doc.isModified());
}

// Three levels. A layout the till cannot read is shown red with the reason. A layout it reads but
// prints wrong shows the problem count in red. Otherwise the text is plain, noting any fitted
// labels. The problem list and a showing preview are refreshed on every document change.
void DesignerWindow::updateVerdict()
{
    QString error;
    const qsizetype problems = m_view->problems().size();
    const qsizetype fitted = m_view->fittedLabels().size();
    if (!m_doc.check(&error)) {
        m_verdict->setText(QStringLiteral("Kasa bu tasarımı okuyamaz: ") + error);
        m_verdict->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    } else if (problems > 0) {
        m_verdict->setText(QStringLiteral("Kasa bu tasarımı okur ama yanlış basar: %1 sorun (kırmızı çerçeveli "
                                          "etiketler, liste sayfanın altında).")
                               .arg(problems));
        m_verdict->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    } else {
        QString text = QStringLiteral("Kasa bu tasarımı okuyabilir.");
        if (fitted > 0)
            text += QStringLiteral(" Örnek yazısı sığmayan %1 etiket turuncu çerçeveli: küçültülerek ya da "
                                   "kısaltılarak basılır.")
                        .arg(fitted);
        m_verdict->setText(text);
        m_verdict->setStyleSheet(QString());
    }
    showProblems();
    if (m_tabs->currentIndex() == 1)
        m_preview->refresh();
}

void DesignerWindow::showProblems()
{
    m_problemList->clear();
    // Problems are listed first in dark red, then fitted labels in orange, each prefixed with its
    // section name.
    auto add = [this](LabelRef ref, const QString& text, const QColor& colour) {
        auto* item = new QListWidgetItem(text, m_problemList);
        item->setData(Qt::UserRole, ref.section);
        item->setData(Qt::UserRole + 1, ref.index);
        item->setForeground(colour);
        item->setToolTip(text);
    };
    for (const LayoutProblem& p : m_view->problems())
        add(p.label, p.text, QColor(170, 0, 0));
    for (const LabelRef& ref : m_view->fittedLabels())
        add(ref, LayoutDocument::sectionName(ref.section) + QStringLiteral(" ") + m_view->fitNote(ref), QColor(170, 90, 0));
    m_problemList->setVisible(m_problemList->count() > 0);
}

// Returns false if the user declines either warning. Up to six problems are listed: with 9, six
// lines are followed by "… ve 3 sorun daha". The on-disk check applies only when the file is
// overwritten in place.
bool DesignerWindow::confirmSave(const QString& path)
{
    const QList<LayoutProblem>& problems = m_view->problems();
    if (!problems.isEmpty()) {
        QStringList lines;
        for (qsizetype i = 0; i < problems.size() && i < 6; ++i)
            lines << QStringLiteral("• ") + problems.at(i).text;
        if (problems.size() > 6)
            lines << QStringLiteral("• … ve %1 sorun daha").arg(problems.size() - 6);
        const auto answer = QMessageBox::warning(
            this, QStringLiteral("Tasarımda sorun var"),
            QStringLiteral("Kasa bu tasarımı yanlış basar (%1 sorun):\n%2\n\nYine de kaydedilsin mi?")
                .arg(problems.size())
                .arg(lines.join(u'\n')),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
    }
    if (path == m_doc.path() && m_doc.changedOnDisk()) {
        const auto answer = QMessageBox::warning(
            this, QStringLiteral("Dosya değişmiş"),
            QStringLiteral("%1 bu pencerede açıldıktan sonra diskte değişti (başka bir pencere ya da program "
                           "kaydetmiş olabilir). Üzerine yazılırsa o değişiklikler kaybolur.\n\nÜzerine yazılsın mı?")
                .arg(QDir::toNativeSeparators(path)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
    }
    return true;
}

bool DesignerWindow::openFile(const QString& path)
{
    // A path this window already holds can be reopened. If another window holds it, that window is
    // raised and nothing is loaded here.
    if (!m_lock->holds(path) && LayoutWindowLock::raiseOwner(path)) {
        statusBar()->showMessage(QStringLiteral("Bu tasarım başka bir pencerede açık: o pencere öne getirildi."), 8000);
        return false;
    }
    QString error;
    if (!m_doc.open(path, &error)) {
        QMessageBox::warning(this, QStringLiteral("DİKKAT"), error);
        return false;
    }
    // The lock moves to the new path only after the open succeeded, so a failed open keeps the old
    // file held.
    m_lock->take(path);
    m_view->zoomToWidth();
    return true;
}

bool DesignerWindow::saveFile()
{
    // Saving an untitled layout goes through the name dialog.
    if (m_doc.path().isEmpty())
        return saveFileAs();
    if (!confirmSave(m_doc.path()))
        return false;
    QString error;
    if (!m_doc.save(&error)) {
        QMessageBox::warning(this, QStringLiteral("DİKKAT"), error);
        return false;
    }
    statusBar()->showMessage(QStringLiteral("Kaydedildi: ") + m_doc.path(), 4000);
    return true;
}

bool DesignerWindow::saveFileAs()
{
    // Starts the save dialog at the current file itself, or at Tsrm/Tsrm when untitled.
    const QString start = m_doc.path().isEmpty() ? (m_folder.isEmpty() ? QString() : m_folder + QStringLiteral("/Tsrm/Tsrm"))
                                                 : m_doc.path();
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Tasarımı farklı kaydet"), start);
    if (path.isEmpty())
        return false;
    // Saving over a file open in another window is refused, and that window is raised instead.
    if (!m_lock->holds(path) && LayoutWindowLock::raiseOwner(path)) {
        QMessageBox::warning(this, QStringLiteral("DİKKAT"),
                             QStringLiteral("%1 başka bir tasarım penceresinde açık; o pencere öne getirildi. Önce "
                                            "orada kapatın ya da başka bir ad seçin.")
                                 .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    if (!confirmSave(path))
        return false;
    QString error;
    if (!m_doc.saveAs(path, &error)) {
        QMessageBox::warning(this, QStringLiteral("DİKKAT"), error);
        return false;
    }
    m_lock->take(path);
    return true;
}

void DesignerWindow::showPreview()
{
    m_tabs->setCurrentIndex(1);
}

void DesignerWindow::showDesign()
{
    m_tabs->setCurrentIndex(0);
}

// Returns true when the caller may go on and discard the document. Choosing Save returns the
// save's result, so a failed or cancelled save also cancels the new, open or close.
bool DesignerWindow::maybeSave()
{
    if (!m_doc.isModified())
        return true;
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Kaydedilmemiş değişiklikler"),
        QStringLiteral("Tasarımda kaydedilmemiş değişiklikler var. Kaydedilsin mi?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return saveFile();
    return answer == QMessageBox::Discard;
}

void DesignerWindow::closeEvent(QCloseEvent* event)
{
    if (maybeSave())
        event->accept();
    else
        event->ignore();
}

// The labels go onto the clipboard both under the designer's own type and as plain text, so
// another window or a text editor can take them. They are also kept in m_copied for a clipboard
// that holds nothing.
void DesignerWindow::copyLabels(bool cut)
{
    const QList<LabelRef> refs = m_view->selection();
    if (refs.isEmpty())
        return;
    QList<InvoiceLabel> labels;
    for (const LabelRef& r : refs)
        labels << m_doc.label(r);
    auto* mime = new QMimeData;
    const QByteArray bytes = LayoutDocument::clipboardBytes(labels);
    mime->setData(LayoutDocument::clipboardMimeType(), bytes);
    mime->setText(QString::fromUtf8(bytes));
    QGuiApplication::clipboard()->setMimeData(mime);
    m_copied = bytes;
    if (cut)
        m_doc.removeLabels(refs);
}

void DesignerWindow::pasteLabels()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    QList<InvoiceLabel> labels;
    QByteArray bytes;
    // The designer's own type is tried first, then the text. m_copied is used only when the
    // clipboard has no formats at all, not when it holds something unreadable.
    if (mime && !mime->formats().isEmpty()) {
        bytes = mime->data(LayoutDocument::clipboardMimeType());
        if (bytes.isEmpty())
            bytes = mime->text().toUtf8();
    } else {
        bytes = m_copied;
    }
    if (!LayoutDocument::labelsFromClipboard(bytes, &labels))
        return;
    const QList<LabelRef> selected = m_view->selection();
    // Pasted labels go into the section of the first selected label, or into section 0 when
    // nothing is selected.
    const int section = selected.isEmpty() ? 0 : selected.first().section;
    // A little below and right of the originals, so the copies show.
    for (InvoiceLabel& l : labels)
        l.boxMm.translate(2, 2);
    m_view->setSelection(m_doc.addLabels(section, labels, QStringLiteral("Yapıştır")));
}

void DesignerWindow::addLabel()
{
    const QList<LabelRef> selected = m_view->selection();
    const int section = selected.isEmpty() ? 0 : selected.first().section;
    InvoiceLabel l;
    // Where it covers no other label, so it can be seen and picked.
    l.boxMm = m_doc.freeBox(section, QSizeF(40, 6));
    l.text = QStringLiteral("Yeni etiket");
    l.font.family = QStringLiteral("DejaVu Sans");
    showDesign();
    m_view->setSelection(m_doc.addLabels(section, {l}, QStringLiteral("Yeni etiket")));
    m_panel->focusFirstField();
}

void DesignerWindow::openChoices()
{
    // The choices dialog reads and writes the folder's Tsrm files, so it needs a known program
    // folder.
    if (m_folder.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Fatura Tasarımları"),
                                 QStringLiteral("Program klasörü bilinmiyor: tasarımcıyı kasanın menüsünden ya da "
                                                "--klasor KLASOR ile başlatın."));
        return;
    }
    ChoicesDialog dialog(ProgramFolder(m_folder), this);
    dialog.exec();
}
