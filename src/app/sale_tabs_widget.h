// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/sale_tab_widget.h"
#include "sales/sales_settings.h"

#include <QColor>
#include <QTabWidget>

#include <array>

// The tab strip "tb1" of the sales window: sale 1, sale 2 and the reduced
// third sale, only the first usable. It owns the sales, gives the lists
// their look and column widths, and hands Enter and the payment keys to the
// page they belong to.
class QKeyEvent;

class SaleTabsWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit SaleTabsWidget(QWidget* parent = nullptr);

    // Sale 0 or 1; nullptr for the reduced third and anything else.
    Sale* sale(int index) const;
    Sale* activeSale() const { return sale(currentIndex()); }
    SaleTabWidget* pageAt(int index) const { return m_pages[static_cast<size_t>(index)]; }
    const SaleTabWidget::Fields& fields(int index) const { return m_pages[static_cast<size_t>(index)]->fields(); }

    // The look of the first two lists; the selection colour also serves the search windows.
    void applyLook(const SalesLook& look);
    QColor selectionColour() const { return m_selectionColour; }
    void setShowGrid(bool shown);
    // The column widths as stored in `olcu`; unreadable ones stay as they are.
    void restoreColumnWidths(const QString& olcu);
    QString columnWidths() const;

    // Enter in a field of any page: what that page made of it.
    SaleTabWidget::EnterResult handleEnter(const QObject* field);
    // The next (or previous) tab that can be used, round the strip; false when there is no other.
    bool switchSale(int step);
    // F8, F9, F10 on the current page, when it holds a sale.
    void editPayment(Sale::PaymentBox box);

    // The customer fields' own keys (Ctrl+U, Ctrl+I, Ctrl+E, Enter on their
    // buttons) and a Tab ring from the barcode box through them and back.
    bool handleCustomerKey(QObject* watched, const QKeyEvent& key, QWidget* barcodeBox);

signals:
    void commandClicked(SalesCommand command);
    void customerCleared();
    void newEdocClicked(bool ticked);
    void rowPressed();

private:
    std::array<Sale*, 2> m_sales{};
    Sale* m_reduced; // the third sale's list; nothing fills it
    std::array<SaleTabWidget*, 3> m_pages{};
    // The band kur lays out, until the settings give their own.
    QColor m_selectionColour{255, 224, 130};
};
