// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "customers/stock_search.h"

#include <QObject>

#include <functional>
#include <memory>

// Runs stock searches on a thread of its own, one at a time: the window
// stays responsive while a search reads a large store. Each page of rows
// comes back through `deliver`, called on the worker's thread.
class StockSearchWorker : public QObject {
public:
    struct Page {
        int generation = 0;
        QList<StockRow> rows;
        bool atEnd = true;
        bool failed = false;
    };
    using Deliver = std::function<void(const Page&)>;

    StockSearchWorker(QString urunDbs, Deliver deliver) : m_path(std::move(urunDbs)), m_deliver(std::move(deliver)) {}

    // Starts search `generation` and delivers its first `count` rows.
    void start(int generation, const StockQuery& query, int count);
    // The next `count` rows of search `generation`, if it is still the current one.
    void fetch(int generation, int count);

private:
    QString m_path;
    Deliver m_deliver;
    std::unique_ptr<StockSearch> m_search;
    int m_generation = 0;
};
