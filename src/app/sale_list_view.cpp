// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sale_list_view.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>

SaleListView::SaleListView(SaleList kind, Sale* sale, QWidget* parent)
    : QTableView(parent), m_sale(sale)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(28);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    setModel(sale);
    const QList<SaleColumnLayout>& columns = saleColumns(kind);
    for (int c = 0; c < columns.size(); ++c) {
        setColumnTwips(c, columns.at(c).twips);
        if (columns.at(c).alignment & Qt::AlignRight)
            m_numberColumns.append(c);
    }
    connect(model(), &QAbstractItemModel::dataChanged, this, &SaleListView::widenNumberColumns);
    connect(model(), &QAbstractItemModel::rowsInserted, this, &SaleListView::widenNumberColumns);
    connect(model(), &QAbstractItemModel::modelReset, this, &SaleListView::widenNumberColumns);
}

void SaleListView::widenNumberColumns()
{
    for (const int c : m_numberColumns) {
        const int needed = sizeHintForColumn(c);
        if (needed > columnWidth(c))
            setColumnWidth(c, needed);
    }
}

void SaleListView::paintSelection()
{
    const int row = m_sale->selected();
    if (row < 0) {
        clearSelection();
        return;
    }
    // Current cell in the first column, so the list never scrolls sideways to it.
    const QModelIndex first = model()->index(row, 0);
    const int across = horizontalScrollBar()->value();
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(first);
    horizontalScrollBar()->setValue(across); // only the rows scroll
}

void SaleListView::applyLook(const ListLook& look)
{
    setFont(look.font);
    verticalHeader()->setDefaultSectionSize(QFontMetrics(look.font).height() + 6);
    widenNumberColumns(); // a larger font needs more room
    QPalette p = palette();
    if (look.background)
        p.setColor(QPalette::Base, *look.background);
    if (look.text)
        p.setColor(QPalette::Text, *look.text);
    // One band in the selected-row colour, whether or not the list has the focus.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Highlight, look.selection.isValid() ? look.selection : p.color(QPalette::Base));
        if (look.text)
            p.setColor(g, QPalette::HighlightedText, *look.text);
    }
    setPalette(p);
}

void SaleListView::setColumnWidthsTwips(const QList<std::optional<int>>& twips)
{
    const int columns = model()->columnCount();
    for (int i = 0; i < columns && i < twips.size(); ++i) {
        if (twips.at(i))
            setColumnTwips(i, *twips.at(i));
    }
}

void SaleListView::setColumnTwips(int column, int twips)
{
    const int pixels = twips / kTwipsPerPixel;
    setColumnWidth(column, pixels);
    if (column >= m_twipsShown.size())
        m_twipsShown.resize(column + 1);
    m_twipsShown[column] = {twips, pixels};
}

QList<int> SaleListView::columnWidthsTwips() const
{
    // A width still at the pixels it was given goes back as the twips it came
    // from: twips to pixels loses the remainder, and it must not drift.
    QList<int> twips;
    for (int c = 0; c < model()->columnCount(); ++c) {
        const int pixels = columnWidth(c);
        const std::pair<int, int> shown = m_twipsShown.value(c, {-1, -1});
        twips.append(pixels == shown.second ? shown.first : pixels * kTwipsPerPixel);
    }
    return twips;
}
