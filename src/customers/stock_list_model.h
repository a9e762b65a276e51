// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "customers/stock_search.h"

#include <QAbstractTableModel>

class QThread;
class StockSearchWorker;

// The rows of the stock search list: the last search's rows, read a page
// at a time as the list scrolls, so a search that matches half a million
// products holds only the pages seen. The searches run on a thread of
// their own.
class StockListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPage = 200;

    explicit StockListModel(const QString& urunDbs, QObject* parent = nullptr);
    ~StockListModel() override;

    // Replaces the rows with the first page of a new search.
    void search(const StockQuery& query);
    const StockRow& rowAt(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // The first page of a search is in; `ok` is false when the store failed.
    void searchFinished(bool ok);

private:
    void takePage(int generation, const QList<StockRow>& rows, bool atEnd, bool failed);

    QList<StockRow> m_rows;
    QThread* m_thread;
    StockSearchWorker* m_worker;
    int m_generation = 0;
    bool m_pending = false;
    bool m_atEnd = true;
    bool m_firstPage = false;
};
