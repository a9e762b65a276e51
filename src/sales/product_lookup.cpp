#include "sales/product_lookup.h"

#include "config/localdb.h"
#include "sales/sale_model.h"
#include "sales/scale_barcode.h"
#include "shell/numbers.h"

#include <algorithm>
#include <cmath>

namespace {

// The quantity text of a label's value: kilograms to the gram, or for a
// price label the price over the unit price to three decimals, at least
// 0,001 (the amount is the label's, the quantity only says how much). Empty
// for a price label on a product without a price.
QString labelQuantity(const ScaleBarcode& label, double unitPrice)
{
    if (!label.isPriceLabel())
        return Num::fixed(static_cast<double>(label.value()) / 1000.0, 1, 3);
    if (!(unitPrice > 0))
        return {};
    const double quantity = static_cast<double>(label.value()) / 100.0 / unitPrice;
    return Num::fixed(std::max(quantity, 0.001), 1, 3);
}

// A scale label that enters nothing: a weight or price of 0, or a price
// label on a product without a price.
EntryOutcome refusedEntry()
{
    EntryOutcome refused;
    refused.refused = true;
    return refused;
}

// The entry ends as Failed, telling a store that could not be reached.
EntryOutcome failedEntry(EntryOutcome out, const DbFailure& failure)
{
    out.kind = EntryOutcome::Failed;
    out.storeUnreachable = failure.kind == DbFailure::StoreUnreachable;
    return out;
}

} // namespace

EntryOutcome ProductLookup::enterBarcode(SaleTab& sale, const QString& barcode) const
{
    const EntryOutcome asItStands = enter(sale, QStringLiteral("barkod"), barcode);
    if (asItStands.kind != EntryOutcome::NotFound || asItStands.found || !m_scale.active)
        return asItStands;
    return enterScaleLabel(sale, barcode);
}

EntryOutcome ProductLookup::enterScaleLabel(SaleTab& sale, const QString& barcode) const
{
    const std::optional<ScaleBarcode> label = ScaleBarcode::parse(barcode, m_scale);
    if (!label)
        return EntryOutcome{};
    if (label->value() == 0)
        return refusedEntry();
    EntryOutcome out;
    LocalDb db(m_path);
    DbRows rows = db.run(QStringLiteral("select * from kasa where barkod=?"), {label->productCode()});
    if (!rows.failed() && rows.eof())
        rows = db.run(QStringLiteral("select * from kasa where stkod=?"), {label->productCode()});
    if (rows.failed())
        return failedEntry(out, rows.failure());
    if (rows.eof())
        return out;
    out.found = true;
    const std::optional<SaleLine> line = productLine(rows, m_fytno);
    if (!line)
        return EntryOutcome{};
    db.close();
    // The quantity comes before the line: a product that cannot be sold
    // under this label never reaches the sale.
    const QString quantity = labelQuantity(*label, Num::parseOr((*line)[ColBirimFiyat], 0));
    if (quantity.isEmpty())
        return refusedEntry();
    out.row = sale.appendLine(*line);
    if (label->isPriceLabel())
        sale.setLabelPrice(out.row, quantity, Money::fromKurus(label->value()));
    else
        sale.setWeighedQuantity(out.row, quantity);
    sale.setSelected(out.row);
    sale.computeTotals();
    out.kind = EntryOutcome::Added;
    return out;
}

EntryOutcome ProductLookup::enterStockCode(SaleTab& sale, const QString& stockCode) const
{
    // A stock code already on the sale is raised without opening the store.
    if (const int p = sale.findStockCode(stockCode); p > 0) {
        sale.raiseQuantity(p);
        return EntryOutcome{EntryOutcome::Merged, true, p - 1, false};
    }
    return enter(sale, QStringLiteral("stkod"), stockCode);
}

EntryOutcome ProductLookup::enter(SaleTab& sale, const QString& column, const QString& value) const
{
    EntryOutcome out;
    LocalDb db(m_path);
    // The column name is one of two fixed names; the value is bound.
    const DbRows rows = db.run(QStringLiteral("select * from kasa where ") + column + QStringLiteral("=?"), {value});
    if (rows.failed())
        return failedEntry(out, rows.failure());
    if (rows.eof())
        return out;
    out.found = true;
    const QString stockCode = QStringLiteral("stkod");
    if (!rows.hasFields({stockCode})) {
        // A product table without stock codes fails in a store that was reached.
        out.kind = EntryOutcome::Failed;
        return out;
    }
    if (const int p = sale.findStockCode(rows.text(stockCode)); p > 0) {
        db.close();
        sale.raiseQuantity(p);
        out.kind = EntryOutcome::Merged;
        out.row = p - 1;
        return out;
    }
    const std::optional<SaleLine> line = productLine(rows, m_fytno);
    if (!line) {
        // A row whose price or discount is not a number cannot be sold:
        // it ends as an unknown product, and no line was added.
        return EntryOutcome{};
    }
    db.close();
    out.row = sale.appendLine(*line);
    sale.setSelected(out.row);
    sale.computeTotals();
    out.kind = EntryOutcome::Added;
    return out;
}
