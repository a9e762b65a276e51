// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/scale_settings.h"

#include <QString>

#include <memory>

class Sale;
class ProductStore;

// Entering a product into a sale, by barcode or by stock code: looked up
// in URUN.dbs; a stock code already on the sale raises that line,
// otherwise a new line is built at the price level. A
// product row that cannot make a line (a price or discount that is not a
// number) ends as NotFound. A barcode not found as it stands that reads as
// a scale label (when the scale labels are switched on) enters the product
// of its code as a line of its own: with the label's weight, or for a
// price label at exactly the label's price.
//
// Every lookup of one store shares one connection and one prepared
// statement per column, kept open from scan to scan; they are opened again
// only when the file at the store's path is another one (the exchange
// renamed a new store over it) or was missing.
struct EntryOutcome {
    enum Kind { Added, Merged, NotFound, Failed };
    Kind kind = NotFound;
    bool found = false;  // a product row was found (the found sound plays)
    int row = -1;        // the new or raised row (0-based)
    bool storeUnreachable = false; // the store itself failed (missing, locked)
    bool refused = false; // a scale label of weight or price 0: nothing entered
};

class ProductLookup {
public:
    // `urunDbs`: the product store; `fytno`: the price level text.
    ProductLookup(QString urunDbs, QString fytno, ScaleSettings scale = {});

    EntryOutcome enterBarcode(Sale& sale, const QString& barcode) const;
    EntryOutcome enterStockCode(Sale& sale, const QString& stockCode) const;

    // How many times the store at `urunDbs` has been opened for lookups in
    // this program.
    static int storeOpens(const QString& urunDbs);

private:
    EntryOutcome enter(Sale& sale, int key, const QString& value) const;
    EntryOutcome enterScaleLabel(Sale& sale, const QString& barcode) const;

    std::shared_ptr<ProductStore> m_store;
    QString m_fytno;
    ScaleSettings m_scale;
};
