// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "records/daily_totals.h"

#include <QDialog>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
namespace Ui {
class RecordTypeDialog;
}

// "Fis Kaydet": asks how a sale was settled: cash or card for a sale, the
// return button for a return. It only asks; the save itself is the
// checkout's.
class RecordTypeDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Sale, Return };

    RecordTypeDialog(Mode mode, double amount, QWidget* parent = nullptr);
    ~RecordTypeDialog() override;

    // The choice, or nothing when the dialog was closed with Esc.
    static std::optional<DailyTotals::Kind> ask(Mode mode, double amount, QWidget* parent);

    QPushButton* button(DailyTotals::Kind kind) const;
    std::optional<DailyTotals::Kind> choice() const { return m_choice; }

public slots:
    // A barcode scanned while the dialog is open: kept for the sale, and said so.
    void showHeldScan(const QString& barcode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(DailyTotals::Kind kind);

    std::unique_ptr<Ui::RecordTypeDialog> m_ui;
    Mode m_mode;
    QPushButton* m_buttons[3] = {nullptr, nullptr, nullptr};
    QLabel* m_heldNote = nullptr;
    std::optional<DailyTotals::Kind> m_choice;
};
