// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer_window.h"

#include "choices_dialog.h"
#include "page_view.h"
#include "preview_widget.h"
#include "property_panel.h"
#include "sample_sales.h"
#include "shell/clock.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>

DesignerWindow::DesignerWindow(QString programFolder, QWidget* parent)
    : QMainWindow(parent), m_folder(std::move(programFolder))
{
    setObjectName(QStringLiteral("tasarim"));
    m_view = new PageView(&m_doc);
    // Tagged labels show the demo sale's last record: customer, a line and the totals.
    QList<InvoicePageSet> sets;
    if (InvoicePageSets::build(SampleSales::demoSale(Clock::now()), InvoiceKind::Sales, true, 1000, &sets, nullptr)
        && !sets.isEmpty() && !sets.first().isEmpty())
        m_view->setSampleRecord(sets.first().last());
    m_panel = new PropertyPanel(&m_doc);
    auto* panelScroll = new QScrollArea;
    panelScroll->setWidget(m_panel);
    panelScroll->setWidgetResizable(true);
    panelScroll->setMinimumWidth(330);
    panelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* splitter = new QSplitter;
    splitter->addWidget(m_view);
    splitter->addWidget(panelScroll);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setChildrenCollapsible(false);
    m_preview = new PreviewWidget(&m_doc, m_folder);
    m_tabs = new QTabWidget;
    m_tabs->addTab(splitter, QStringLiteral("Tasarım [F4]"));
    m_tabs->addTab(m_preview, QStringLiteral("Önizleme [F5]"));
    setCentralWidget(m_tabs);

    m_verdict = new QLabel;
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
    connect(&m_doc, &LayoutDocument::changed, this, &DesignerWindow::updateVerdict);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 1)
            m_preview->refresh();
    });
    updateCaption();
    updateVerdict();
    resize(1180, 760);
}

void DesignerWindow::buildMenus()
{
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
        showPreview();
        m_preview->printToPdfAsked();
    }, "pdf");
    file->addSeparator();
    add(file, QStringLiteral("Çı&kış"), QKeySequence(QStringLiteral("Ctrl+Q")), [this] { close(); }, "cikis");

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Dü&zen"));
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
    const QString name = m_doc.path().isEmpty() ? QStringLiteral("Adsız") : QFileInfo(m_doc.path()).fileName();
    setWindowTitle(QStringLiteral("%1[*] – KASAPRO Tasarım").arg(name));
    setWindowModified(m_doc.isModified());
}

void DesignerWindow::updateVerdict()
{
    QString error;
    if (m_doc.check(&error)) {
        m_verdict->setText(QStringLiteral("Kasa bu tasarımı okuyabilir."));
        m_verdict->setStyleSheet(QString());
    } else {
        m_verdict->setText(QStringLiteral("Kasa bu tasarımı okuyamaz: ") + error);
        m_verdict->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    }
    if (m_tabs->currentIndex() == 1)
        m_preview->refresh();
}

bool DesignerWindow::openFile(const QString& path)
{
    QString error;
    if (!m_doc.open(path, &error)) {
        QMessageBox::warning(this, QStringLiteral("DİKKAT"), error);
        return false;
    }
    m_view->zoomToWidth();
    return true;
}

bool DesignerWindow::saveFile()
{
    if (m_doc.path().isEmpty())
        return saveFileAs();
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
    const QString start = m_doc.path().isEmpty() ? (m_folder.isEmpty() ? QString() : m_folder + QStringLiteral("/Tsrm/Tsrm"))
                                                 : m_doc.path();
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Tasarımı farklı kaydet"), start);
    if (path.isEmpty())
        return false;
    QString error;
    if (!m_doc.saveAs(path, &error)) {
        QMessageBox::warning(this, QStringLiteral("DİKKAT"), error);
        return false;
    }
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
    l.boxMm = QRectF(15, 0, 40, 6);
    l.text = QStringLiteral("Yeni etiket");
    l.font.family = QStringLiteral("DejaVu Sans");
    showDesign();
    m_view->setSelection(m_doc.addLabels(section, {l}, QStringLiteral("Yeni etiket")));
    m_panel->focusFirstField();
}

void DesignerWindow::openChoices()
{
    if (m_folder.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Fatura Tasarımları"),
                                 QStringLiteral("Program klasörü bilinmiyor: tasarımcıyı kasanın menüsünden ya da "
                                                "--klasor KLASOR ile başlatın."));
        return;
    }
    ChoicesDialog dialog(ProgramFolder(m_folder), this);
    dialog.exec();
}
