// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/stock_search_worker.h"

// Creating the new StockSearch replaces and destroys any search still open, and recording the
// generation first makes fetch calls of older generations return without delivering.
void StockSearchWorker::start(int generation, const StockQuery& query, int count)
{
    m_generation = generation;
    m_search = std::make_unique<StockSearch>(m_path);
    if (!m_search->start(query, nullptr)) {
        m_search.reset();
        // A search that cannot start still answers with one empty page marked both at end and
        // failed.
        m_deliver(Page{generation, {}, true, true});
        return;
    }
    fetch(generation, count);
}

void StockSearchWorker::fetch(int generation, int count)
{
    if (generation != m_generation || !m_search)
        return; // a newer search replaced this one
    Page page;
    page.generation = generation;
    page.failed = !m_search->fetch(count, &page.rows, nullptr);
    // A failed fetch also ends the search, and dropping it makes later fetch calls of this
    // generation deliver nothing.
    page.atEnd = page.failed || m_search->atEnd();
    if (page.atEnd)
        m_search.reset();
    m_deliver(page);
}
