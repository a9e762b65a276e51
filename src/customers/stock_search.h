// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/localdb.h"

#include <QList>
#include <QSet>
#include <QString>

// What the stock search window asks: a name (stkara) or code (stkkodara)
// search, each stock code once or every barcode, at the price level `fytno`.
struct StockQuery {
    QString text;
    bool byCode = false;
    bool onePerCode = false;
    QString fytno;
};

// One row of the result list: barcode, stock code, name, price and, for a
// search with each stock code once, the number of its barcodes.
struct StockRow {
    QString barkod, stkod, cinsi, fiyat, adet;
};

// One search over URUN.dbs, read a page at a time in name order. With a
// current search index it walks the index (or, for a text of three letters
// or more that few products hold, its trigram table); otherwise it runs the
// plain statement. Either way the rows are those of the plain statement.
class StockSearch {
public:
    explicit StockSearch(QString urunDbs) : m_path(std::move(urunDbs)) {}

    // Runs the search; false (and no rows) when the store cannot be read.
    bool start(const StockQuery& query, QString* error);
    // Up to `count` further rows; false when the store failed on the way
    // (the rows read before are kept by the caller).
    bool fetch(int count, QList<StockRow>* rows, QString* error);
    bool atEnd() const { return m_rows.eof(); }
    bool usesIndex() const { return m_useIndex; }

    // The plain statement, its text bound as a LIKE pattern.
    static QString plainStatement(bool byCode, bool onePerCode);
    // The column whose price is shown for a product row at price level
    // `fytno`: that level's, or brfiyat when it is not a number above zero.
    static QString priceColumnOf(const DbRows& product, const QString& fytno);

private:
    DbRows runIndexed(const QString& pattern);
    bool readRow(const DbRows& product, const QString& count, StockRow* row, QString* error) const;
    bool countOf(const QVariant& stockCode, QString* count, QString* error);

    QString m_path;
    StockQuery m_query;
    QString m_pattern;
    bool m_useIndex = false;
    LocalDb m_db;
    DbRows m_rows;
    QSet<QString> m_seenCodes;
};
