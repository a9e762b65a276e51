// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/stock_search_window.h"

#include "customers/search_list_look.h"
#include "customers/stock_list_model.h"
#include "customers/stock_search_index.h"
#include "ui_stock_search_window.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

StockSearchWindow::StockSearchWindow(const ProgramFolder& folder, QString fytno, const QColor& selection,
                                     std::function<void(const QString&)> enterStockCode, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::StockSearchWindow>()), m_fytno(std::move(fytno)),
      m_enterStockCode(std::move(enterStockCode)), m_model(new StockListModel(folder.urunDbs(), this)),
      m_urunDbs(folder.urunDbs())
{
    m_ui->setupUi(this);
    // While the search index is built the searches read the whole store:
    // the cashier sees why a search takes a moment and how far the index is.
    m_indexState = new QLabel(this);
    m_indexState->setObjectName(QStringLiteral("dizinDurumu"));
    m_indexState->setStyleSheet(QStringLiteral("color: #8a5a00; font-weight: bold;"));
    // The label goes in at position 1 of the window's body layout.
    m_ui->govde->insertWidget(1, m_indexState);
    auto* indexTimer = new QTimer(this);
    connect(indexTimer, &QTimer::timeout, this, &StockSearchWindow::showIndexState);
    // The build runs on another thread and keeps its progress under a lock, so the window reads it
    // every 300 ms.
    indexTimer->start(300);
    // Called at once so the label is right before the first tick.
    showIndexState();
    m_ui->l1->setModel(m_model);
    const int widths[] = {150, 130, 420, 110, 50};
    for (int c = 0; c < 5; ++c)
        m_ui->l1->setColumnWidth(c, widths[c]);
    m_ui->l1->horizontalHeader()->setStretchLastSection(true);
    // The barcode count column stays hidden until a search with one row per code.
    m_ui->l1->setColumnHidden(4, true);
    applySearchListLook(m_ui->l1, folder, selection);

    connect(m_model, &StockListModel::searchFinished, this, &StockSearchWindow::searchFinished);
    connect(m_ui->sec, &QPushButton::clicked, this, [this] {
        if (handOver())
            accept();
    });
    connect(m_ui->kapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->l1, &QAbstractItemView::doubleClicked, this, [this] {
        if (handOver())
            accept();
    });
    // The window takes its keys before the focused control does.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    m_ui->Text1->setFocus();
}

StockSearchWindow::~StockSearchWindow() = default;

bool StockSearchWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are taken; all other events go on as usual.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Text1 searches by name and Text2 by stock code.
    if (watched == m_ui->Text1 || watched == m_ui->Text2)
        return boxKey(static_cast<QLineEdit*>(watched), key);
    if (watched == m_ui->l1)
        return listKey(key);
    return QDialog::eventFilter(watched, event);
}

bool StockSearchWindow::boxKey(QLineEdit* box, int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        search(box);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Down:
        focusList();
        return true;
    case Qt::Key_Right:
        // Right moves from the name box to the code box; any other Right stays with the box.
        if (box != m_ui->Text1)
            return false;
        m_ui->Text2->setFocus();
        return true;
    case Qt::Key_Left:
        if (box != m_ui->Text2)
            return false;
        m_ui->Text1->setFocus();
        return true;
    default:
        return false;
    }
}

bool StockSearchWindow::listKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        handOver();
        accept(); // Enter in the list closes the window, also with an empty list
        return true;
    case Qt::Key_Tab:
        m_ui->Text1->setFocus();
        return true;
    case Qt::Key_Up:
        // Up on the first row, or with no current row (row -1), goes back to the name box.
        if (m_ui->l1->currentIndex().row() <= 0) {
            m_ui->Text1->setFocus();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void StockSearchWindow::focusList()
{
    // The first row is selected so that Enter hands it over at once.
    if (m_model->rowCount() > 0) {
        m_ui->l1->setCurrentIndex(m_model->index(0, 0));
        m_ui->l1->selectRow(0);
    }
    m_ui->l1->setFocus();
}

void StockSearchWindow::search(QLineEdit* box)
{
    // An empty text starts no search, and the old list stays.
    if (box->text().isEmpty())
        return;
    StockQuery query;
    query.text = box->text();
    query.byCode = box == m_ui->Text2;
    query.onePerCode = m_ui->Check1->isChecked();
    query.fytno = m_fytno;
    // The box is remembered so that searchFinished clears the box that started the search.
    m_searchBox = box;
    m_ui->l1->setColumnHidden(4, !query.onePerCode);
    m_model->search(query);
}

void StockSearchWindow::searchFinished(bool ok)
{
    // A search that failed keeps its text in the box.
    if (ok && m_searchBox)
        m_searchBox->clear();
    // Forgotten after the first page, so a later searchFinished clears nothing.
    m_searchBox = nullptr;
}

void StockSearchWindow::showIndexState()
{
    const std::optional<int> percent = StockSearchIndex::buildProgress(m_urunDbs);
    // Hidden whenever no build runs for this store.
    m_indexState->setVisible(percent.has_value());
    // The % before %1 stays as a literal sign, so 45 reads "%45".
    if (percent)
        m_indexState->setText(QStringLiteral("Arama dizini hazırlanıyor: %%1. Bu arada aramalar tüm ürünleri okur, "
                                             "biraz sürebilir.").arg(*percent));
}

bool StockSearchWindow::handOver()
{
    const QModelIndex current = m_ui->l1->currentIndex();
    // An empty list hands nothing over.
    if (m_model->rowCount() == 0)
        return false;
    // Without a current row the first row is handed over.
    const int row = current.isValid() ? current.row() : 0;
    // The callback may be empty; the window still closes.
    if (m_enterStockCode)
        m_enterStockCode(m_model->rowAt(row).stkod);
    return true;
}
