// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/customer_list_window.h"

#include "customers/customer_record_dialog.h"
#include "customers/search_list_look.h"
#include "sales/sale_model.h"
#include "shell/message.h"
#include "ui_customer_list_window.h"

#include <QHeaderView>
#include <QScreen>
#include <QKeyEvent>
#include <QStandardItemModel>

#include <algorithm>

namespace {

// The list's columns: the item text and the nine sub-items.
enum Column { ColCode, ColTitle, ColContact, ColTaxNumber, ColTaxOffice, ColPhone, ColAddress, ColCity, ColNote, ColEDocument, ColumnCount };

// The header and default width of each column, indexed by Column. fitColumns also uses the widths
// as bounds.
const char* const kHeaders[ColumnCount] = {"CARİ KOD", "UNVANI", "YETKİLİ", "VERGİ NO", "VERGİ DAİRESİ",
                                           "TEL", "ADRES", "ŞEHİR", "AÇIKLAMA", "EFatura"};
const int kWidths[ColumnCount] = {90, 200, 120, 110, 110, 120, 200, 80, 110, 70};

// The row's customer, by the store's row number, under the code cell.
constexpr int kIdRole = Qt::UserRole + 1;

} // namespace

CustomerListWindow::CustomerListWindow(const ProgramFolder& folder, Sale* sale, const QColor& selection,
                                       std::function<void()> customersChanged, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CustomerListWindow>()), m_folder(folder),
      m_store(folder.cariDbs()), m_sale(sale), m_customersChanged(std::move(customersChanged)),
      m_model(new QStandardItemModel(0, ColumnCount, this))
{
    // The model has all ten columns from construction, so headers and widths can be set before any
    // row exists.
    m_ui->setupUi(this);
    for (int c = 0; c < ColumnCount; ++c)
        m_model->setHorizontalHeaderItem(c, new QStandardItem(QString::fromUtf8(kHeaders[c])));
    m_ui->l1->setModel(m_model);
    for (int c = 0; c < ColumnCount; ++c)
        m_ui->l1->setColumnWidth(c, kWidths[c]);
    m_ui->l1->horizontalHeader()->setStretchLastSection(true);
    applySearchListLook(m_ui->l1, m_folder, selection);

    connect(m_ui->yeni, &QPushButton::clicked, this, &CustomerListWindow::newCustomer);
    connect(m_ui->degistir, &QPushButton::clicked, this, &CustomerListWindow::editSelected);
    connect(m_ui->sil, &QPushButton::clicked, this, &CustomerListWindow::deleteSelected);
    connect(m_ui->sec, &QPushButton::clicked, this, &CustomerListWindow::handOver);
    connect(m_ui->kapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->l1, &QAbstractItemView::doubleClicked, this, &CustomerListWindow::handOver);
    // The window takes its keys before the focused control does.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // The window opens in the search field.
    m_ui->Text1->setFocus();
}

CustomerListWindow::~CustomerListWindow() = default;

// Fits and centres the window on its first showing only; later showings keep whatever size and
// place the user left.
void CustomerListWindow::showEvent(QShowEvent* event)
{
    // As wide as the list wants, but never wider or taller than the screen
    // it opens on, so the buttons stay in reach on a small screen.
    if (!m_fitted) {
        m_fitted = true;
        QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
        const QRect room = screen->availableGeometry();
        // The frame size is the outer size minus the client size, so the limit applies to the
        // whole window. For example, a 1366×728 available area with a 2×30 frame caps the client
        // at 1348×682 after the 16-pixel margin.
        const QSize frame = frameGeometry().size() - geometry().size();
        const QSize size = this->size().boundedTo(room.size() - frame - QSize(16, 16)).expandedTo(minimumSizeHint());
        resize(size);
        move(room.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    QDialog::showEvent(event);
}

bool CustomerListWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are intercepted; every other event goes on as usual.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // These four keys act from any child, ahead of the focused control.
    switch (key) {
    case Qt::Key_F3: newCustomer(); return true;
    case Qt::Key_F4: editSelected(); return true;
    case Qt::Key_F5: deleteSelected(); return true;
    case Qt::Key_Escape: reject(); return true;
    default: break;
    }
    // Any other key is routed by the widget it was meant for; false lets that widget handle it.
    if (watched == m_ui->Text1)
        return searchKey(key);
    if (watched == m_ui->l1)
        return listKey(key);
    return QDialog::eventFilter(watched, event);
}

bool CustomerListWindow::searchKey(int key)
{
    switch (key) {
    // Enter in the search field runs the search instead of pressing a default button.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        search();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Down:
        // With no rows, focus still moves to the list.
        if (m_model->rowCount() > 0)
            selectRow(0);
        m_ui->l1->setFocus();
        return true;
    default:
        return false;
    }
}

bool CustomerListWindow::listKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        handOver();
        accept(); // Enter in the list closes the window, also when nothing was copied
        return true;
    case Qt::Key_Tab:
        m_ui->Text1->setFocus();
        return true;
    // Up on the top row, or in an empty list, returns to the search field; otherwise the list
    // moves as usual.
    case Qt::Key_Up:
        if (selectedRow() <= 0) {
            m_ui->Text1->setFocus();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void CustomerListWindow::search()
{
    // Old rows go first, so a failed search leaves the list empty.
    m_model->removeRows(0, m_model->rowCount());
    QList<Customer> found;
    QString error;
    bool storeMissing = false;
    // Rows returned before a failure are still shown.
    if (!m_store.search(m_ui->Text1->text(), &found, &error, &storeMissing) && storeMissing) {
        // A failing search stays quiet, but a store that is not there is told.
        showMessage(QStringLiteral("Cari kartlar okunamadı (cari.dbs): ") + error, MsgTitle::Dikkat, MsgIcon::Error,
                    MsgButtons::Ok);
    }
    for (const Customer& c : found)
        appendRow(c);
    fitColumns();
    if (m_model->rowCount() > 0)
        selectRow(0);
    // The search text is cleared, so the next search starts from an empty field.
    m_ui->Text1->clear();
}

// For example, the title column (200 by default) is held between 100 and 400, whatever its content
// asks for.
void CustomerListWindow::fitColumns()
{
    // Wide enough for what was found, but no column crowds the others out.
    m_ui->l1->resizeColumnsToContents();
    for (int c = 0; c < ColumnCount; ++c)
        m_ui->l1->setColumnWidth(c, std::clamp(m_ui->l1->columnWidth(c), kWidths[c] / 2, 2 * kWidths[c]));
}

bool CustomerListWindow::handOver()
{
    // selectedRow falls back to row 0, so with rows but no selection the first customer is handed
    // over.
    const int row = selectedRow();
    // Without a sale, or with no rows, nothing happens and the window stays open.
    if (!m_sale || row < 0)
        return false;
    m_sale->setCustomer(saleCustomerOf(customerAt(row)));
    accept();
    return true;
}

void CustomerListWindow::newCustomer()
{
    // The record dialog gets the store's path rather than m_store.
    CustomerRecordDialog record(m_folder.cariDbs(), this);
    if (record.exec() != QDialog::Accepted)
        return;
    // The change callback runs only when the record dialog was accepted.
    if (m_customersChanged)
        m_customersChanged();
    // The list shows the new customer alone, without a code.
    m_model->removeRows(0, m_model->rowCount());
    appendRow(record.customer());
    fitColumns();
    selectRow(0);
}

void CustomerListWindow::editSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    CustomerRecordDialog record(m_folder.cariDbs(), this);
    record.setCustomer(customerAt(row));
    if (record.exec() != QDialog::Accepted)
        return;
    if (m_customersChanged)
        m_customersChanged();
    Customer changed = record.customer();
    // The code and e-invoice value come from the row as loaded; what the dialog returns for them
    // is not used.
    const Customer before = customerAt(row);
    changed.kod = before.kod;
    changed.efat = before.efat;
    // The row is updated in place; the list is not searched again.
    writeRow(row, changed);
}

void CustomerListWindow::deleteSelected()
{
    const int row = selectedRow();
    if (!askBeforeDeleting(QStringLiteral("Kaydi Silmek Istediginize Eminmisiniz...?")) || row < 0)
        return;
    QString error;
    // The row is removed only after the store removal succeeds, so on failure the list still
    // matches the store.
    if (!m_store.remove(customerAt(row).id, &error)) {
        showMessage(error, MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
        return;
    }
    m_model->removeRow(row);
    if (m_customersChanged)
        m_customersChanged();
}

// A row counts only when it is both current and selected. Otherwise row 0 is used when the list
// has rows, and -1 when it is empty.
int CustomerListWindow::selectedRow() const
{
    const QModelIndex current = m_ui->l1->currentIndex();
    if (current.isValid() && m_ui->l1->selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return current.row();
    return m_model->rowCount() > 0 ? 0 : -1;
}

void CustomerListWindow::selectRow(int row)
{
    // Sets both current index and selection, since selectedRow requires both.
    m_ui->l1->setCurrentIndex(m_model->index(row, 0));
    m_ui->l1->selectRow(row);
}

void CustomerListWindow::appendRow(const Customer& c)
{
    QList<QStandardItem*> items;
    for (int col = 0; col < ColumnCount; ++col)
        items.append(new QStandardItem);
    // Empty cells are added first; writeRow then fills text and roles, so new and edited rows are
    // written the same way.
    m_model->appendRow(items);
    writeRow(m_model->rowCount() - 1, c);
}

void CustomerListWindow::writeRow(int row, const Customer& c)
{
    const QString texts[ColumnCount] = {c.kod, c.unvan, c.yet, c.vno, c.vd, c.tel, c.adres, c.sehir, c.ack,
                                        efatWord(c.efat)};
    for (int col = 0; col < ColumnCount; ++col)
        m_model->item(row, col)->setText(texts[col]);
    // The store's row id lives under kIdRole on the code cell, and efat under the next role. The
    // visible cell shows only efatWord(efat), so the raw value must be kept apart.
    m_model->item(row, ColCode)->setData(c.id, kIdRole);
    m_model->item(row, ColCode)->setData(c.efat, kIdRole + 1);
}

Customer CustomerListWindow::customerAt(int row) const
{
    // Rebuilt only from the row's cells and roles; fields of Customer that no column holds stay at
    // their defaults.
    Customer c;
    c.id = m_model->item(row, ColCode)->data(kIdRole).toString();
    c.efat = m_model->item(row, ColCode)->data(kIdRole + 1).toString();
    c.kod = m_model->item(row, ColCode)->text();
    c.unvan = m_model->item(row, ColTitle)->text();
    c.yet = m_model->item(row, ColContact)->text();
    c.vno = m_model->item(row, ColTaxNumber)->text();
    c.vd = m_model->item(row, ColTaxOffice)->text();
    c.tel = m_model->item(row, ColPhone)->text();
    c.adres = m_model->item(row, ColAddress)->text();
    c.sehir = m_model->item(row, ColCity)->text();
    c.ack = m_model->item(row, ColNote)->text();
    return c;
}
