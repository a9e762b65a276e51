#include "records/day_summary_page.h"

#include "records/day_summary.h"
#include "shell/clock.h"
#include "shell/numbers.h"
#include "ui_day_summary_page.h"

#include <QHeaderView>

namespace {

QTableWidgetItem* cell(const QString& text, bool number)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return item;
}

// Every column shares the width, or only `wide` when one is given.
void fitColumns(QTableWidget* table, int wide = -1)
{
    QHeaderView* header = table->horizontalHeader();
    for (int c = 0; c < table->columnCount(); ++c) {
        header->setSectionResizeMode(c, wide < 0 || c == wide ? QHeaderView::Stretch
                                                                : QHeaderView::ResizeToContents);
    }
}

} // namespace

DaySummaryPage::DaySummaryPage(ProgramFolder folder, QWidget* parent)
    : QWidget(parent), m_folder(std::move(folder)), m_ui(std::make_unique<Ui::DaySummaryPage>())
{
    m_ui->setupUi(this);
    m_ui->ozetTarih->setDate(Clock::today());
    connect(m_ui->ozetTarih, &QDateEdit::dateChanged, this, &DaySummaryPage::showDay);
    showDay();
}

DaySummaryPage::~DaySummaryPage() = default;

QDateEdit* DaySummaryPage::datePicker() const
{
    return m_ui->ozetTarih;
}

void DaySummaryPage::showDay()
{
    const QDate day = m_ui->ozetTarih->date();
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
    t->setRowCount(static_cast<int>(s.byRate.size()) + 1);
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
    const QString names[] = {QStringLiteral("Nakit"), QStringLiteral("Kredi Kartı"), QStringLiteral("İade")};
    const double blocks[] = {s.fromBlocks.cash, s.fromBlocks.card, s.fromBlocks.returns};
    t->setRowCount(3);
    for (int row = 0; row < 3; ++row) {
        t->setItem(row, 0, cell(names[row], false));
        t->setItem(row, 1, cell(Num::money(blocks[row]), true));
        if (!s.fromTotalsFile) {
            t->setItem(row, 2, cell(QStringLiteral("dosya yok"), true));
            t->setItem(row, 3, cell(QString(), true));
            continue;
        }
        const double file[] = {s.fromTotalsFile->cash, s.fromTotalsFile->card, s.fromTotalsFile->returns};
        t->setItem(row, 2, cell(Num::money(file[row]), true));
        // Compared to the kuruş, as both sides are shown.
        const double difference = blocks[row] - file[row];
        const bool differs = Num::money(blocks[row]) != Num::money(file[row]);
        QTableWidgetItem* d = cell(differs ? Num::money(difference) : QStringLiteral("0,00"), true);
        if (differs)
            d->setForeground(Qt::red);
        t->setItem(row, 3, d);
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
    for (int back = 13; back >= 0; --back) {
        const QDate d = last.addDays(-back);
        days.append({d, DaySummary::takings(m_folder.haraketDir(), d)});
    }
    m_ui->grafik->setDays(days);
}
