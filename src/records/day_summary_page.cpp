// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/day_summary_page.h"

#include "config/settings_store.h"
#include "records/day_summary.h"
#include "records/day_summary_output.h"
#include "printing/printer_service.h"
#include "shell/durable_file.h"
#include "shell/message.h"
#include "shell/clock.h"
#include "shell/numbers.h"
#include "ui_day_summary_page.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace {

QTableWidgetItem* cell(const QString& text, bool number)
{
    auto* item = new QTableWidgetItem(text);
    // Figures are right-aligned so their decimals line up down a column; text is left-aligned.
    item->setTextAlignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return item;
}

// Every column as wide as its widest text, `wide` (or the last) taking what
// is left; the table never gets narrower than that, so no amount is cut.
void fitColumns(QTableWidget* table, int wide = -1)
{
    QHeaderView* header = table->horizontalHeader();
    // With the default -1 the last column stretches; showProducts passes 1 so the product name
    // takes the spare room.
    const int stretched = wide < 0 ? table->columnCount() - 1 : wide;
    // The width starts with both frame edges and room for a vertical scroll bar, so adding one
    // never cuts a column.
    int width = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < table->columnCount(); ++c) {
        header->setSectionResizeMode(c, c == stretched ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
        // The call goes through QAbstractItemView, where sizeHintForColumn is public. It still
        // reaches the table's own version, and each column is counted at the wider of its cells
        // and its header.
        width += qMax(static_cast<const QAbstractItemView*>(table)->sizeHintForColumn(c), header->sectionSizeHint(c));
    }
    table->setMinimumWidth(width);
}

// Tall enough for `rows` rows and the header without scrolling.
void fitRows(QTableWidget* table, int rows)
{
    // Height is both frame edges, the header and the default row height times the row count. For
    // the ten products that is ten default rows plus the header.
    const int height = 2 * table->frameWidth() + table->horizontalHeader()->sizeHint().height()
        + rows * table->verticalHeader()->defaultSectionSize();
    table->setMinimumHeight(height);
}

DaySummaryPage::ExportPathChooser& exportPathChooser()
{
    // A function-local static, so one chooser serves every page in the process and
    // setExportPathChooser replaces it for all of them.
    static DaySummaryPage::ExportPathChooser chooser = [](QWidget* parent, const QString& suggested) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Gün Özeti CSV"), suggested,
                                            QStringLiteral("CSV dosyası (*.csv)"));
    };
    return chooser;
}

} // namespace

void DaySummaryPage::setExportPathChooser(ExportPathChooser chooser)
{
    exportPathChooser() = std::move(chooser);
}

DaySummaryPage::DaySummaryPage(ProgramFolder folder, PrinterService* printers, QWidget* parent)
    : QWidget(parent), m_folder(std::move(folder)), m_printers(printers), m_ui(std::make_unique<Ui::DaySummaryPage>())
{
    m_ui->setupUi(this);
    m_ui->ozetTarih->setDate(Clock::today());
    // Each new date rereads the day's files and rebuilds every table and the chart.
    connect(m_ui->ozetTarih, &QDateEdit::dateChanged, this, &DaySummaryPage::showDay);
    // The ten best all show; the window sizes itself to what its pages need.
    fitRows(m_ui->urunTablosu, 10);
    fitRows(m_ui->odemeTablosu, 4);
    fitRows(m_ui->kdvTablosu, 4);
    // The form's height cap is lifted so these tables can grow past their minimum when the window
    // is taller.
    m_ui->odemeTablosu->setMaximumHeight(QWIDGETSIZE_MAX);
    m_ui->kdvTablosu->setMaximumHeight(QWIDGETSIZE_MAX);
    addActions();
    showDay();
}

DaySummaryPage::~DaySummaryPage() = default;

void DaySummaryPage::addActions()
{
    // Under the payment table: how to read its differences.
    auto* note = new QLabel(DaySummary::paymentNote(), this);
    note->setObjectName(QStringLiteral("odemeNotu"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color:#455a64;"));
    // Index 1 puts the note right after the layout's first item rather than at the end.
    m_ui->dikey->insertWidget(1, note);

    auto* print = new QPushButton(QStringLiteral("Yazdır"), this);
    print->setObjectName(QStringLiteral("ozetYazdir"));
    // Neither button is auto-default, so Enter in the date field does not set off a print or an
    // export.
    print->setAutoDefault(false);
    connect(print, &QPushButton::clicked, this, &DaySummaryPage::printSummary);
    auto* csv = new QPushButton(QStringLiteral("CSV'ye Aktar"), this);
    csv->setObjectName(QStringLiteral("ozetCsv"));
    csv->setAutoDefault(false);
    connect(csv, &QPushButton::clicked, this, &DaySummaryPage::exportCsv);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(print);
    row->addWidget(csv);
    m_ui->dikey->addLayout(row);
}

void DaySummaryPage::printSummary()
{
    WorkstationSettings settings;
    // Only the "yazici" settings are read, which is all the printer choice needs.
    SettingsStore(m_folder).read(settings, {QStringLiteral("yazici")});
    const QString device = printerDevice(m_folder.dir(), settings.yazici1);
    PrinterService* printers = m_printers;
    std::unique_ptr<ReceiptCanvas> canvas;
    // Nothing is opened when no printer is set or it is not available, and open() may still return
    // none. Every one of these cases ends at the same message.
    if (!settings.yazici1.isEmpty() && isPrinterAvailable(printers, device))
        canvas = printers->open(device, QStringLiteral("Gün Özeti"));
    if (!canvas) {
        showMessage(QStringLiteral("Yazıcı Bulunamadı.Ayarlardan Yazıcı Kontrolu Yapıp Tekrar Deneyiniz..."),
                    MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
        return;
    }
    // The day is read again from the files rather than taken from the page, so the printout shows
    // the files as they are now for the picked date.
    printDaySummary(*canvas, DaySummary::read(m_folder.haraketDir(), m_ui->ozetTarih->date()));
}

void DaySummaryPage::exportCsv()
{
    const QDate day = m_ui->ozetTarih->date();
    // The suggested name is GunOzeti_ followed by the day as ddMMyy and .csv, in the program
    // folder.
    const QString suggested = QDir(m_folder.dir()).filePath(QStringLiteral("GunOzeti_")
                                                           + day.toString(QStringLiteral("ddMMyy"))
                                                           + QStringLiteral(".csv"));
    const QString path = exportPathChooser()(this, suggested);
    // An empty path means the user gave up, and nothing is written.
    if (path.isEmpty())
        return;
    QString error;
    if (!DurableFile::replace(path, daySummaryCsv(DaySummary::read(m_folder.haraketDir(), day)), &error)) {
        showMessage(QStringLiteral("Gün özeti yazılamadı: ") + path + u'\n' + error, MsgTitle::Dikkat, MsgIcon::Error,
                    MsgButtons::Ok);
        return;
    }
    showMessage(QStringLiteral("Gün özeti yazıldı: ") + path, MsgTitle::Tamam, MsgIcon::Done, MsgButtons::Ok);
}

QDateEdit* DaySummaryPage::datePicker() const
{
    return m_ui->ozetTarih;
}

void DaySummaryPage::showDay()
{
    const QDate day = m_ui->ozetTarih->date();
    // One read feeds the counts and all three tables; the chart reads its own days.
    const DaySummary s = DaySummary::read(m_folder.haraketDir(), day);
    m_ui->fisSayisi->setText(QString::number(s.receipts));
    m_ui->faturaSayisi->setText(QString::number(s.invoices));
    m_ui->iadeSayisi->setText(QString::number(s.returnBlocks));
    showRates(s);
    showPayments(s);
    showProducts(s);
    showChart(day);
    m_ui->okunamayan->setText(s.unreadable.isEmpty()
                                  ? QString()
                                  : QString::number(s.unreadable.size()) + QStringLiteral(" kayıt okunamadı: ")
                                        + s.unreadable.join(QStringLiteral(", ")));
}

void DaySummaryPage::showRates(const DaySummary& s)
{
    QTableWidget* t = m_ui->kdvTablosu;
    // One row more than there are rates, for the total row. With no sales only the total row
    // shows, at zero.
    t->setRowCount(static_cast<int>(s.byRate.size()) + 1);
    // Its rate stays unused; only net, VAT and gross are summed across the rates.
    DaySummary::RateSales sum;
    int row = 0;
    for (const DaySummary::RateSales& r : s.byRate) {
        t->setItem(row, 0, cell(QString::number(r.rate), true));
        t->setItem(row, 1, cell(Num::money(r.net), true));
        t->setItem(row, 2, cell(Num::money(r.vat), true));
        t->setItem(row, 3, cell(Num::money(r.gross), true));
        sum.net += r.net;
        sum.vat += r.vat;
        sum.gross += r.gross;
        ++row;
    }
    t->setItem(row, 0, cell(QStringLiteral("Toplam"), false));
    t->setItem(row, 1, cell(Num::money(sum.net), true));
    t->setItem(row, 2, cell(Num::money(sum.vat), true));
    t->setItem(row, 3, cell(Num::money(sum.gross), true));
    fitColumns(t);
}

void DaySummaryPage::showPayments(const DaySummary& s)
{
    QTableWidget* t = m_ui->odemeTablosu;
    const QList<DaySummary::PaymentRow> rows = s.paymentRows();
    t->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const DaySummary::PaymentRow& row = rows.at(r);
        t->setItem(r, 0, cell(row.name, false));
        t->setItem(r, 1, cell(Num::money(row.blocks), true));
        t->setItem(r, 2, cell(Num::money(row.registers), true));
        // Without a totals file there is nothing to compare, so the file column says so and the
        // difference cell is left blank.
        if (!row.file) {
            t->setItem(r, 3, cell(QStringLiteral("dosya yok"), true));
            t->setItem(r, 4, cell(QString(), true));
            continue;
        }
        t->setItem(r, 3, cell(Num::money(*row.file), true));
        // Reached only when the file is present, and it relies on the difference being set
        // whenever the file is.
        QTableWidgetItem* d = cell(Num::money(static_cast<double>(*row.difference) / 100), true);
        // Red only where the files can tell a difference; the note under the table says why.
        if (row.differs())
            d->setForeground(Qt::red);
        t->setItem(r, 4, d);
    }
    fitColumns(t);
}

void DaySummaryPage::showProducts(const DaySummary& s)
{
    QTableWidget* t = m_ui->urunTablosu;
    t->setRowCount(static_cast<int>(s.topProducts.size()));
    for (int row = 0; row < s.topProducts.size(); ++row) {
        const DaySummary::ProductSales& p = s.topProducts.at(row);
        t->setItem(row, 0, cell(p.stockCode, false));
        t->setItem(row, 1, cell(p.name, false));
        t->setItem(row, 2, cell(Num::plain(p.quantity), true));
        t->setItem(row, 3, cell(Num::money(p.amount), true));
    }
    fitColumns(t, 1);
}

void DaySummaryPage::showChart(const QDate& last)
{
    QList<TakingsChart::Day> days;
    // Fourteen days, oldest first, ending with the picked day: back runs from 13 down to 0. Each
    // day's takings are read from its own files, so every date change reads fourteen days.
    for (int back = 13; back >= 0; --back) {
        const QDate d = last.addDays(-back);
        days.append({d, DaySummary::takings(m_folder.haraketDir(), d)});
    }
    m_ui->grafik->setDays(days);
}
