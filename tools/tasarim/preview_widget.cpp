// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview_widget.h"

#include "layout_document.h"
#include "printing/printer_page_canvas.h"
#include "shell/clock.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// One page drawn as the printer draws it, at `dotsPerMm` pixels to the millimetre.
QImage pageImage(const CanvasPage& page, const QSizeF& pageMm, double dotsPerMm)
{
    // The pixel size is the page size in millimetres times dotsPerMm, rounded. For example, a 210
    // × 297 mm page at 3.78 dots per mm gives 794 × 1123 pixels.
    QImage image(QSize(qRound(pageMm.width() * dotsPerMm), qRound(pageMm.height() * dotsPerMm)), QImage::Format_RGB32);
    // Point sizes follow the image's resolution, as they follow the printer's.
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    // A QImage starts with undefined pixel data, and RGB32 has no alpha channel, so this white
    // fill is the paper that everything else is painted on.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Calls are painted in the page's own order, so a later text or line covers an earlier one.
    // Any kind that is neither fitted nor plain text is drawn as a line from lineMm and widthMm.
    for (const CanvasCall& c : page) {
        if (c.kind == CanvasCall::FittedText) // made smaller or shortened as the printer does
            paintFittedPageText(painter, dotsPerMm, c.boxMm, c.text, c.font, c.align, c.valign, c.oneLine);
        else if (c.kind == CanvasCall::Text)
            paintPageText(painter, dotsPerMm, c.boxMm, c.text, c.font, c.align, c.valign);
        else
            paintPageLine(painter, dotsPerMm, c.lineMm, c.widthMm);
    }
    return image;
}

} // namespace

// The constructor only builds the bar, the status line and the empty scroll area. m_preview stays
// default-constructed until refresh() is called, so no pages appear before then.
PreviewWidget::PreviewWidget(LayoutDocument* doc, QString programFolder, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_folder(std::move(programFolder))
{
    setObjectName(QStringLiteral("onizleme"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    m_source = new QComboBox;
    m_source->setObjectName(QStringLiteral("ornek"));
    m_source->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_source->setMinimumContentsLength(16);
    // Entry 0 is always the demo sale. Sales read from a movement file are appended from entry 1
    // onward, and refresh() maps entry k back to m_recorded[k - 1].
    m_source->addItem(QStringLiteral("Örnek satış (demo mağaza, 26 satır)"));
    auto* sourceCaption = new QLabel(QStringLiteral("Ö&rnek:"));
    sourceCaption->setBuddy(m_source);
    auto* pick = new QPushButton(QStringLiteral("&Hareket dosyası… (Ctrl+H)"));
    pick->setObjectName(QStringLiteral("hareketdosyasi"));
    pick->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
    m_kind = new QComboBox;
    m_kind->setObjectName(QStringLiteral("faturaturu"));
    m_kind->addItems({QStringLiteral("Satış faturası"), QStringLiteral("İade faturası")});
    auto* kindCaption = new QLabel(QStringLiteral("&Tür:"));
    kindCaption->setBuddy(m_kind);
    m_zoom = new QComboBox;
    m_zoom->setObjectName(QStringLiteral("olcek"));
    // showPages() reads the zoom as the number after the leading '%', so every entry must keep the
    // "%NN" form. Index 1 starts the view at 75%.
    m_zoom->addItems({QStringLiteral("%50"), QStringLiteral("%75"), QStringLiteral("%100"), QStringLiteral("%150")});
    m_zoom->setCurrentIndex(1);
    auto* zoomCaption = new QLabel(QStringLiteral("Ö&lçek:"));
    zoomCaption->setBuddy(m_zoom);
    auto* pdf = new QPushButton(QStringLiteral("&PDF'e yazdır… (Ctrl+P)"));
    pdf->setObjectName(QStringLiteral("pdfyazdir"));
    bar->addWidget(sourceCaption);
    bar->addWidget(m_source, 1);
    bar->addWidget(pick);
    bar->addWidget(kindCaption);
    bar->addWidget(m_kind);
    bar->addWidget(zoomCaption);
    bar->addWidget(m_zoom);
    bar->addWidget(pdf);
    layout->addLayout(bar);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("onizlemedurum"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_pagesHolder = new QWidget;
    m_pagesLayout = new QVBoxLayout(m_pagesHolder);
    m_pagesLayout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pagesLayout->setSpacing(14);
    m_scroll->setWidget(m_pagesHolder);
    layout->addWidget(m_scroll, 1);

    // A change of source or kind prints the invoice again. A change of zoom only repaints the
    // pages already printed, because the pages do not depend on the screen scale. activated fires
    // only on user choices, not on setCurrentIndex.
    connect(m_source, &QComboBox::activated, this, &PreviewWidget::refresh);
    connect(m_kind, &QComboBox::activated, this, &PreviewWidget::refresh);
    connect(m_zoom, &QComboBox::activated, this, &PreviewWidget::showPages);
    connect(pick, &QPushButton::clicked, this, &PreviewWidget::chooseMovementFile);
    connect(pdf, &QPushButton::clicked, this, &PreviewWidget::printToPdfAsked);
}

void PreviewWidget::refresh()
{
    const int index = m_source->currentIndex();
    // Index 0, or an index past the recorded list, falls back to the demo sale. Index k > 0 picks
    // m_recorded[k - 1].
    InvoiceSource source = index > 0 && index - 1 < m_recorded.size()
        ? m_recorded.at(index - 1).source
        : SampleSales::demoSale(Clock::now());
    // A recorded sale is stamped with the current time as well, so every source prints today's
    // time whichever entry is chosen.
    if (index > 0)
        source.printedAt = Clock::now();
    // Entry 1 of the kind box is the return invoice; every other index prints a sales invoice.
    const InvoiceKind kind = m_kind->currentIndex() == 1 ? InvoiceKind::Return : InvoiceKind::Sales;
    // With no program folder, an empty path is passed. Otherwise param.tkm in that folder supplies
    // the line and copy counts the status text speaks of.
    const QString param = m_folder.isEmpty() ? QString() : m_folder + QStringLiteral("/param.tkm");
    m_preview = previewInvoice(m_doc->layout(), source, kind, param);
    showPages();
}

void PreviewWidget::showPages()
{
    // takeAt(0) is repeated until it returns null, which empties the layout. Deleting
    // item->widget() removes the old page and caption labels, and deleting a null widget does
    // nothing.
    while (QLayoutItem* item = m_pagesLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // "%75" gives 75, so dotsPerMm = logicalDpiX / 25.4 × 0.75. At 96 dpi that is 3.78 × 0.75 ≈
    // 2.83 pixels per mm; at 100% the page appears at its real size on a screen whose logical DPI
    // is right.
    const double percent = QStringView(m_zoom->currentText()).mid(1).toDouble();
    const double dotsPerMm = logicalDpiX() / 25.4 * percent / 100;
    const int count = static_cast<int>(m_preview.pages.size());
    // Each page adds two widgets: the framed image and, below it, its "Sayfa i / n" caption. The
    // image also carries that caption as its accessible name.
    for (int i = 0; i < count; ++i) {
        auto* page = new QLabel;
        page->setPixmap(QPixmap::fromImage(pageImage(m_preview.pages.at(i), m_preview.pageMm, dotsPerMm)));
        page->setFrameShape(QFrame::Box);
        page->setAccessibleName(QStringLiteral("Sayfa %1 / %2").arg(i + 1).arg(count));
        m_pagesLayout->addWidget(page, 0, Qt::AlignHCenter);
        auto* number = new QLabel(QStringLiteral("Sayfa %1 / %2").arg(i + 1).arg(count));
        number->setAlignment(Qt::AlignHCenter);
        m_pagesLayout->addWidget(number, 0, Qt::AlignHCenter);
    }
    // Only the first case that applies is reported: an error from printing the invoice, then a
    // design the document check rejects, then zero pages, and otherwise the page count. The
    // non-error cases clear the style sheet so an earlier red message does not stay red.
    QString checkError;
    if (!m_preview.error.isEmpty()) {
        m_status->setText(QStringLiteral("Kasa bu faturayı yazdıramaz: ") + m_preview.error);
        m_status->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    } else if (!m_doc->check(&checkError)) {
        m_status->setText(QStringLiteral("Kasa bu tasarımı okuyamaz: ") + checkError);
        m_status->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    } else if (count == 0) {
        m_status->setText(QStringLiteral("Kopya sayısı 0: kasa bu faturadan hiç sayfa yazdırmaz."));
        m_status->setStyleSheet(QString());
    } else {
        m_status->setText(QStringLiteral("%1 sayfa, kasanın yazdıracağı gibi (param.tkm'deki satır ve kopya sayılarıyla).")
                              .arg(count));
        m_status->setStyleSheet(QString());
    }
}

bool PreviewWidget::printToPdf(const QString& path, QString* error) const
{
    // When there are no pages, it returns false with a reason instead of writing a PDF file with
    // nothing in it.
    if (m_preview.pages.isEmpty()) {
        if (error)
            *error = QStringLiteral("Yazdırılacak sayfa yok.");
        return false;
    }
    // The same recorded page calls that drew the screen images are replayed onto a canvas that
    // writes to `path` at the preview's page size. The PDF therefore matches what is shown.
    PrinterPageCanvas canvas(QString(), path, QStringLiteral("TKM-ETA-FATURA"), m_preview.pageMm);
    return replayPages(m_preview.pages, canvas, error);
}

void PreviewWidget::printToPdfAsked()
{
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Önizlemeyi PDF'e yazdır"),
                                                QDir::home().filePath(QStringLiteral("onizleme.pdf")),
                                                QStringLiteral("PDF dosyası (*.pdf)"));
    if (path.isEmpty())
        return;
    // The check ignores case, so "fatura.PDF" is kept as it is and "fatura" becomes "fatura.pdf".
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QString error;
    // Only a failure is reported to the user; a successful write gives no message.
    if (!printToPdf(path, &error))
        QMessageBox::warning(this, QStringLiteral("DİKKAT"), error);
}

bool PreviewWidget::setMovementFile(const QString& path, QString* error)
{
    QFile file(path);
    // When the file cannot be opened, the reason given includes the path and Qt's own error text.
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Hareket dosyası okunamadı: %1: %2").arg(path, file.errorString());
        return false;
    }
    const QList<SampleSales::RecordedSale> sales = SampleSales::readMovementFile(file.readAll());
    // When no sale can be read, it returns before touching anything, so the previous recorded list
    // and its entries stay as they were.
    if (sales.isEmpty()) {
        if (error)
            *error = QStringLiteral("Bu dosyada okunabilir bir satış yok: ") + path;
        return false;
    }
    m_recorded = sales;
    // Every entry after the demo sale is removed. Then one entry is added per sale, in file order,
    // so that entry k still matches m_recorded[k - 1].
    while (m_source->count() > 1)
        m_source->removeItem(1);
    for (const SampleSales::RecordedSale& s : sales)
        m_source->addItem(s.caption);
    // The first recorded sale is selected and the kind follows whether that sale is a return.
    // refresh() is called directly because setting the index from code does not emit activated.
    m_source->setCurrentIndex(1);
    m_kind->setCurrentIndex(sales.first().isReturn ? 1 : 0);
    refresh();
    return true;
}

void PreviewWidget::chooseMovementFile()
{
    // The dialog opens in the "haraket" folder under the program folder, or in the home folder
    // when no program folder is set.
    const QString start = m_folder.isEmpty() ? QDir::homePath() : m_folder + QStringLiteral("/haraket");
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Hareket dosyası seç"), start,
                                                      QStringLiteral("Hareket dosyaları (HR*);;Tüm dosyalar (*)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!setMovementFile(path, &error))
        QMessageBox::warning(this, QStringLiteral("DİKKAT"), error);
}
