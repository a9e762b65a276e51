// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sale_tabs_widget.h"

#include "config/setting_text.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>


namespace {

// Turns a stored colour number into a QColor through rgbOf's channels.
QColor fromNumber(int n)
{
    const Rgb c = rgbOf(n);
    return QColor(c.red, c.green, c.blue);
}

} // namespace

// The sales get this widget as their Qt parent. Each page's signals are chained straight into this
// widget's signals of the same name. Only the first tab gets a caption; the others show no text.
SaleTabsWidget::SaleTabsWidget(QWidget* parent)
    : QTabWidget(parent), m_reduced(new Sale(SaleList::Reduced, this))
{
    setObjectName(QStringLiteral("tb1"));
    m_sales[0] = new Sale(SaleList::First, this);
    m_sales[1] = new Sale(SaleList::Second, this);
    for (int i = 0; i < 3; ++i) {
        auto* page = new SaleTabWidget(i, i < 2 ? m_sales[static_cast<size_t>(i)] : m_reduced, this);
        m_pages[static_cast<size_t>(i)] = page;
        addTab(page, i == 0 ? QStringLiteral("               SATIŞ1               ") : QString());
        connect(page, &SaleTabWidget::commandClicked, this, &SaleTabsWidget::commandClicked);
        connect(page, &SaleTabWidget::customerCleared, this, &SaleTabsWidget::customerCleared);
        connect(page, &SaleTabWidget::newEdocClicked, this, &SaleTabsWidget::newEdocClicked);
        connect(page, &SaleTabWidget::rowPressed, this, &SaleTabsWidget::rowPressed);
    }
    // Pages 1 and 2 start disabled, so switchSale passes over them until they are enabled.
    setTabEnabled(1, false);
    setTabEnabled(2, false);
    setFocusPolicy(Qt::NoFocus);
}

Sale* SaleTabsWidget::sale(int index) const
{
    // Also gives nullptr for currentIndex() == -1 (no current tab) and for the reduced page 2,
    // which callers use as "no sale here".
    return index >= 0 && index < 2 ? m_sales[static_cast<size_t>(index)] : nullptr;
}

void SaleTabsWidget::applyLook(const SalesLook& look)
{
    // A missing setting keeps the earlier selection colour. A missing text or background colour
    // leaves ListLook's own default.
    if (look.selection)
        m_selectionColour = fromNumber(*look.selection);
    ListLook list;
    list.font = QFont(look.font.name, look.font.size);
    list.font.setBold(look.font.bold);
    if (look.textColor)
        list.text = fromNumber(*look.textColor);
    if (look.background)
        list.background = fromNumber(*look.background);
    list.selection = m_selectionColour;
    // The reduced list is left with its own look.
    fields(0).list->applyLook(list);
    fields(1).list->applyLook(list);
}

void SaleTabsWidget::setShowGrid(bool shown)
{
    fields(0).list->setShowGrid(shown);
    fields(1).list->setShowGrid(shown);
}

void SaleTabsWidget::restoreColumnWidths(const QString& olcu)
{
    const QList<std::optional<int>> widths = parseColumnWidths(olcu);
    // All three lists, the reduced one included, get the same widths.
    for (SaleTabWidget* page : m_pages)
        page->fields().list->setColumnWidthsTwips(widths);
}

QString SaleTabsWidget::columnWidths() const
{
    // Read from list 0 alone, since restoreColumnWidths gives every list the same widths.
    return columnWidthsText(fields(0).list->columnWidthsTwips());
}

SaleTabWidget::EnterResult SaleTabsWidget::handleEnter(const QObject* field)
{
    // Each page matches `field` only against its own boxes; the first page that recognises it
    // decides. The reduced page always answers None.
    for (SaleTabWidget* page : m_pages) {
        const SaleTabWidget::EnterResult result = page->handleEnter(field);
        if (result != SaleTabWidget::EnterResult::None)
            return result;
    }
    return SaleTabWidget::EnterResult::None;
}

void SaleTabsWidget::editPayment(Sale::PaymentBox box)
{
    // sale() is nullptr on the reduced page and with no current tab, so only pages 0 and 1 are
    // asked.
    if (sale(currentIndex()))
        m_pages[static_cast<size_t>(currentIndex())]->editPayment(box);
}

bool SaleTabsWidget::switchSale(int step)
{
    for (int i = 1; i < count(); ++i) {
        // The double modulo keeps negative steps in range, because C++ % keeps the sign of the
        // left side. With 3 tabs, current 0 and step -1: i=1 gives 2, then i=2 gives 1. The
        // current tab itself is never tried.
        const int tab = ((currentIndex() + step * i) % count() + count()) % count();
        if (isTabEnabled(tab)) {
            setCurrentIndex(tab);
            return true;
        }
    }
    return false;
}

bool SaleTabsWidget::handleCustomerKey(QObject* watched, const QKeyEvent& key, QWidget* barcodeBox)
{
    const int tab = currentIndex();
    // The reduced page has no customer fields to handle.
    if (tab > 1)
        return false;
    const SaleTabWidget::Fields& f = fields(tab);
    // Other modifiers, such as the keypad flag, are masked out so they do not spoil the match.
    const Qt::KeyboardModifiers mods = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (mods == Qt::ControlModifier) {
        switch (key.key()) {
        case Qt::Key_U:
            f.unvn->setFocus(Qt::ShortcutFocusReason);
            f.unvn->selectAll();
            return true;
        case Qt::Key_I:
            emit customerCleared();
            return true;
        case Qt::Key_E:
            // click() toggles the box and emits clicked, which the page forwards as
            // newEdocClicked.
            f.check->click();
            return true;
        default:
            return false;
        }
    }
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if (enter && (watched == f.check || watched == f.clearCustomer)) {
        // At this point `watched` is one of the two buttons, so the cast reaches its click().
        static_cast<QAbstractButton*>(watched)->click();
        return true;
    }
    // Shift is allowed through because Backtab arrives with Shift held.
    const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier));
    const bool forward = key.key() == Qt::Key_Tab && plain;
    const bool backward = key.key() == Qt::Key_Backtab && plain;
    if (!forward && !backward)
        return false;
    // The barcode box, then the ring, then the box again.
    QList<QWidget*> ring = pageAt(tab)->tabRing();
    ring.prepend(barcodeBox);
    const qsizetype at = ring.indexOf(qobject_cast<QWidget*>(watched));
    // Keys on widgets outside the ring are left unhandled for others to process.
    if (at < 0)
        return false;
    // Going back adds size-1, which is one step back modulo size. With the barcode box plus nine
    // ring entries, Backtab at 0 goes to 9 ("Cari İptal"), and Tab at 9 goes back to 0.
    QWidget* next = ring.at((at + (backward ? ring.size() - 1 : 1)) % ring.size());
    next->setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(next))
        edit->selectAll();
    return true;
}
