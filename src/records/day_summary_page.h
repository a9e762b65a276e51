// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/program_folder.h"

#include <QDate>
#include <QWidget>

#include <functional>
#include <memory>

class PrinterService;
class QDateEdit;
struct DaySummary;

namespace Ui {
class DaySummaryPage;
}

// "Gün Özeti": the picked day's receipts, invoices, returns, sales by VAT
// rate and payment kind against the day's totals file, the ten best
// products and the takings of the last 14 days. It only reads.
class DaySummaryPage : public QWidget {
    Q_OBJECT
public:
    explicit DaySummaryPage(ProgramFolder folder, PrinterService* printers = nullptr, QWidget* parent = nullptr);
    ~DaySummaryPage() override;

    QDateEdit* datePicker() const;

    // Where "CSV'ye Aktar" writes: the file the user names, empty to give up.
    // A file dialog by default; tests answer it.
    using ExportPathChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
    static void setExportPathChooser(ExportPathChooser chooser);

public slots:
    // The summary on the receipt printer of the settings.
    void printSummary();
    // The summary as a CSV file.
    void exportCsv();

private:
    void showDay();
    void showRates(const DaySummary& summary);
    void showPayments(const DaySummary& summary);
    void showProducts(const DaySummary& summary);
    void showChart(const QDate& last);

    void addActions();

    ProgramFolder m_folder;
    PrinterService* m_printers = nullptr;
    std::unique_ptr<Ui::DaySummaryPage> m_ui;
};
