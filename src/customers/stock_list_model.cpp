// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/stock_list_model.h"

#include "customers/stock_search_worker.h"

#include <QThread>

StockListModel::StockListModel(const QString& urunDbs, QObject* parent)
    : QAbstractTableModel(parent), m_thread(new QThread)
{
    // The destructor waits for the worker, so the model is there while a
    // page is delivered; a page still queued when the model goes is dropped.
    m_worker = new StockSearchWorker(urunDbs, [this](const StockSearchWorker::Page& page) {
        QMetaObject::invokeMethod(this, [this, page] { takePage(page.generation, page.rows, page.atEnd, page.failed); });
    });
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
}

StockListModel::~StockListModel()
{
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

void StockListModel::search(const StockQuery& query)
{
    // Resets before the generation changes, so the view drops the old rows at once instead of
    // waiting for the first page of the new search.
    beginResetModel();
    m_rows.clear();
    endResetModel();
    // Each search gets a new generation, and every page carries the generation it was asked for;
    // if search A has generation 1 and search B generation 2, a late page of A arrives with 1 and
    // takePage drops it.
    const int generation = ++m_generation;
    // Blocks fetchMore until the first page is in, so only one request is with the worker at a
    // time.
    m_pending = true;
    m_atEnd = false;
    m_firstPage = true;
    StockSearchWorker* worker = m_worker;
    // The query is captured by value and the call is queued to the worker's thread, where start
    // runs.
    QMetaObject::invokeMethod(worker, [worker, generation, query] { worker->start(generation, query, kPage); });
}

void StockListModel::takePage(int generation, const QList<StockRow>& rows, bool atEnd, bool failed)
{
    // A page of an earlier search: ignored.
    if (generation != m_generation)
        return;
    if (!rows.isEmpty()) {
        // The new rows go after the present ones: with 200 rows shown and a page of 200, rows 200
        // to 399 are announced.
        beginInsertRows(QModelIndex(), static_cast<int>(m_rows.size()), static_cast<int>(m_rows.size() + rows.size()) - 1);
        m_rows += rows;
        endInsertRows();
    }
    // Clearing the flag lets canFetchMore ask for the next page, unless the worker said the search
    // is at its end.
    m_pending = false;
    m_atEnd = atEnd;
    // Only the first page of a search is reported; the flag is set again by search.
    if (m_firstPage) {
        m_firstPage = false;
        emit searchFinished(!failed);
    }
}

int StockListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no child rows under any index.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int StockListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant StockListModel::data(const QModelIndex& index, int role) const
{
    // Guards against an index past the rows, e.g. from a view that has not yet seen a reset.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == Qt::TextAlignmentRole) {
        if (index.column() == 3)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (index.column() == 4)
            return QVariant::fromValue(Qt::AlignCenter);
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    const StockRow& r = m_rows.at(index.row());
    switch (index.column()) {
    case 0: return r.barkod;
    case 1: return r.stkod;
    case 2: return r.cinsi;
    case 3: return r.fiyat;
    // Column 4 and any column past it show the barcode count.
    default: return r.adet;
    }
}

QVariant StockListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole && section == 3)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    static const char* const headers[] = {"BARKOD", "STOK KODU", "STOK ADI", "FIYAT", ""};
    // Column 4 has an empty header, and sections outside 0 to 4 get an empty text.
    return section >= 0 && section < 5 ? QString::fromUtf8(headers[section]) : QString();
}

bool StockListModel::canFetchMore(const QModelIndex& parent) const
{
    // False while a page is pending, so a view that scrolls fast cannot queue a second request.
    return !parent.isValid() && !m_atEnd && !m_pending;
}

void StockListModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    m_pending = true;
    // The request carries the current generation; if a new search starts before the page arrives,
    // takePage drops it.
    const int generation = m_generation;
    StockSearchWorker* worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker, generation] { worker->fetch(generation, kPage); });
}
