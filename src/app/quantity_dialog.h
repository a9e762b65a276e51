// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// The quantity dialog "MİKTAR": one box with the selected line's quantity,
// all of it selected so the first key replaces it. Enter accepts a number
// above 0 and refuses anything else, Esc leaves without change; digits, one
// comma and Backspace only.
class QuantityDialog : public QDialog {
    Q_OBJECT
public:
    // `product`: the name of the line it changes, shown above the box.
    explicit QuantityDialog(const QString& quantity, const QString& product = QString(), QWidget* parent = nullptr);
    QString quantity() const;

public slots:
    // A barcode scanned while the window is open: kept for the sale, and said so.
    void showHeldScan(const QString& barcode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void acceptQuantity();
    void selectToEnd();
    QLineEdit* m_text;
    QLabel* m_refused;
    QLabel* m_heldNote;
};
