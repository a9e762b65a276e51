// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/settings_store.h"

#include <QDialog>

class DaySummaryPage;
class PrinterService;
class QDateEdit;
class QLineEdit;
class QTabWidget;

// "Günlük Tutar": the cash, card and return totals of a picked day, and
// the place where the administrator password is changed; a second page
// shows the day at a glance.
class DailyTotalsWindow : public QDialog {
    Q_OBJECT
public:
    // `printers` prints the day summary; nullptr: it cannot be printed.
    explicit DailyTotalsWindow(ProgramFolder folder, PrinterService* printers = nullptr, QWidget* parent = nullptr);

    QDateEdit* datePicker() const { return m_date; }
    DaySummaryPage* summaryPage() const { return m_summary; }
    QTabWidget* pages() const { return m_pages; }

protected:
    // Ctrl+PgDown / Ctrl+PgUp turn the page from any field, the date pickers included.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The picked day's totals from its .ttr file; an unreadable amount shows all as 0.
    void showTotals();
    void savePassword();
    // Large enough for the summary's figures and ten products, more on a larger screen.
    void fitToScreen();

    ProgramFolder m_folder;
    QDateEdit* m_date;
    QLineEdit* m_fields[3];
    QLineEdit* m_password;
    DaySummaryPage* m_summary;
    QTabWidget* m_pages;
};
