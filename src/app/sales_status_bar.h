// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStatusBar>

#include <array>

class QLabel;
class QTimer;

// The sales window's status bar "s1": date and time (ticking every
// second), the cashier, the state of the host connection, and the
// shared-folder exchange in red while it runs.
class SalesStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit SalesStatusBar(QWidget* parent = nullptr);

    // The cashier chosen for the receipts: code and name.
    QString cashierCode() const;
    QString cashierName() const;
    // Set by the staff window; stays until another cashier is chosen.
    void setCashier(const QString& code, const QString& name);
    void setExchangeStatus(const QString& text);
    // The host connection in a few words; `ok` false shows it in red.
    void setHostStatus(const QString& text, bool ok);

private:
    void showClock();

    std::array<QLabel*, 5> m_panels{};
    QLabel* m_exchange;
    QTimer* m_clock;
};
