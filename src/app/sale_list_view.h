// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sales/sale_model.h"

#include <QColor>
#include <QFont>
#include <QTableView>

#include <optional>

// What the list of a sale looks like, from the settings.
struct ListLook {
    QFont font;
    std::optional<QColor> text, background;
    QColor selection; // the selected-row band; invalid: the list background
};

inline constexpr int kTwipsPerPixel = 15;

// The lines of one sale as the cashier sees them: whole rows, never edited
// in place, never focused; the selected row one band; column widths kept
// in twips as the settings store them.
class SaleListView : public QTableView {
    Q_OBJECT
public:
    SaleListView(SaleList kind, Sale* sale, QWidget* parent = nullptr);

    // The sale's selected row painted as one band, scrolled into view.
    void paintSelection();
    void applyLook(const ListLook& look);
    // Restored column widths in twips; missing ones stay as they are.
    void setColumnWidthsTwips(const QList<std::optional<int>>& twips);
    // The widths in twips; one the cashier did not change as it was given.
    QList<int> columnWidthsTwips() const;

    // The columns laid out on the list's width, on every change of the lines
    // and of the width: number columns wide enough for every amount they hold
    // (an amount is never shown cut, and a column goes back to its width when
    // the big figure is gone); the name, price, quantity and line total always
    // in sight, the other columns hidden in turn when the width is short.
    void layOutColumns();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setColumnTwips(int column, int twips);

    Sale* m_sale;
    QList<int> m_numberColumns;
    // The columns given up first when the list is narrow, in that order.
    QList<int> m_hideOrder;
    int m_nameColumn = ColName;
    // Per column: the width given (settings, design) or dragged by the cashier.
    QList<int> m_givenWidths;
    bool m_laying = false;
    // Per column: the twips last applied and the pixels they were shown as.
    QList<std::pair<int, int>> m_twipsShown;
};
