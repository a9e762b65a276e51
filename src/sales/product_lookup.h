#pragma once

#include "config/scale_settings.h"

#include <QString>

class SaleTab;

// Entering a product into a sale, by barcode or by stock code: looked up
// in URUN.dbs; a stock code already on the sale raises that line,
// otherwise a new line is built at the price level. A
// product row that cannot make a line (a price or discount that is not a
// number) ends as NotFound. A barcode not found as it stands that reads as
// a scale label (when the scale labels are switched on) enters the product
// of its code as a line of its own: with the label's weight, or for a
// price label at exactly the label's price.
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
    ProductLookup(QString urunDbs, QString fytno, ScaleSettings scale = {})
        : m_path(std::move(urunDbs)), m_fytno(std::move(fytno)), m_scale(std::move(scale)) {}

    EntryOutcome enterBarcode(SaleTab& sale, const QString& barcode) const;
    EntryOutcome enterStockCode(SaleTab& sale, const QString& stockCode) const;

private:
    EntryOutcome enter(SaleTab& sale, const QString& column, const QString& value) const;
    EntryOutcome enterScaleLabel(SaleTab& sale, const QString& barcode) const;

    QString m_path;
    QString m_fytno;
    ScaleSettings m_scale;
};
