// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sale_list_view.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>

#include <algorithm>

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
    m_givenWidths.resize(columns.size());
    for (int c = 0; c < columns.size(); ++c) {
        setColumnTwips(c, columns.at(c).twips);
        if (columns.at(c).alignment & Qt::AlignRight)
            m_numberColumns.append(c);
    }
    // What the cashier needs least goes first; the reduced list has no P.NO and DEP.
    const QList<int> order = {ColDepartment, ColPlu, ColStockCode, ColBarcode, ColDiscount, ColVat,
                              ColUnit, ColLineNo, ColAmount, ColDiscountTotal};
    const int lineTotal = kind == SaleList::Reduced ? ColDiscountTotal : ColLineTotal;
    for (const int c : order) {
        if (c < columns.size() && c != lineTotal)
            m_hideOrder.append(c);
    }
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (!m_laying && column < m_givenWidths.size() && size > 0)
            m_givenWidths[column] = size; // the cashier's drag
    });
    connect(model(), &QAbstractItemModel::dataChanged, this, &SaleListView::layOutColumns);
    connect(model(), &QAbstractItemModel::rowsInserted, this, &SaleListView::layOutColumns);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &SaleListView::layOutColumns);
    connect(model(), &QAbstractItemModel::modelReset, this, &SaleListView::layOutColumns);
}

void SaleListView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    layOutColumns();
}

void SaleListView::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    layOutColumns();
}

void SaleListView::layOutColumns()
{
    // A list on a page not shown has no width of its own yet.
    if (!isVisible())
        return;
    const int columns = static_cast<int>(m_givenWidths.size());
    QList<int> widths = m_givenWidths;
    const bool hasRows = model()->rowCount() > 0;
    for (const int c : m_numberColumns) {
        if (hasRows)
            widths[c] = std::max(widths[c], sizeHintForColumn(c));
    }
    int total = 0;
    for (const int w : widths)
        total += w;
    // Room kept for the scroll bar, which comes with the rows of a long sale.
    const int room = viewport()->width() - (verticalScrollBar()->isVisible() ? 0 : verticalScrollBar()->sizeHint().width());
    QList<bool> hidden(columns, false);
    for (const int c : m_hideOrder) {
        if (total <= room)
            break;
        hidden[c] = true;
        total -= widths[c];
    }
    // Still too wide: the name gives way, down to a readable width.
    constexpr int kNarrowestName = 120;
    if (total > room)
        widths[m_nameColumn] = std::max(kNarrowestName, widths[m_nameColumn] - (total - room));
    m_laying = true;
    for (int c = 0; c < columns; ++c) {
        setColumnHidden(c, hidden[c]);
        if (!hidden[c] && columnWidth(c) != widths[c])
            setColumnWidth(c, widths[c]);
    }
    m_laying = false;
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
    layOutColumns(); // a larger font needs more room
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
    layOutColumns();
}

void SaleListView::setColumnTwips(int column, int twips)
{
    const int pixels = twips / kTwipsPerPixel;
    m_laying = true;
    setColumnWidth(column, pixels);
    m_laying = false;
    m_givenWidths[column] = pixels;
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
        // The width given or dragged, not the one the list's width made of it.
        const int pixels = m_givenWidths.value(c, columnWidth(c));
        const std::pair<int, int> shown = m_twipsShown.value(c, {-1, -1});
        twips.append(pixels == shown.second ? shown.first : pixels * kTwipsPerPixel);
    }
    return twips;
}
