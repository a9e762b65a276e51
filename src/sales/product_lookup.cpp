// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/product_lookup.h"

#include "config/localdb.h"
#include "sales/sale_model.h"
#include "sales/scale_barcode.h"
#include "shell/money.h"
#include "shell/numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <cmath>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// The kept connection to one product store, its statements and the
// positions of their columns. Its lock is held through a whole entry.
class ProductStore {
public:
    enum Key { ByBarcode, ByStockCode };

    explicit ProductStore(QString path) : m_path(std::move(path)) {}

    // The statement of `key`, prepared once; the store is opened first when
    // it is not, or again when the file at the path is another one. Null
    // with the reason when the store or the statement cannot be had.
    DbStatement* statement(Key key, DbFailure* failure);
    // The column positions of `key`'s rows at price level `fytno`, found
    // again only when the statement had to be prepared anew.
    const ProductColumns& columns(Key key, const QString& fytno);

    int opens() const { return m_opens; }
    QMutex lock;

private:
    // Which file the path names: a file renamed over it is another one.
    struct FileId {
        quint64 device = 0, node = 0;
        bool operator==(const FileId&) const = default;
    };
    static std::optional<FileId> fileId(const QString& path);
    void close();

    QString m_path;
    std::optional<FileId> m_file;
    LocalDb m_db;
    std::array<DbStatement, 2> m_statements;
    struct Positions {
        int schema = -1;
        QString fytno;
        ProductColumns columns;
    };
    std::array<Positions, 2> m_positions;
    int m_opens = 0;
};

std::optional<ProductStore::FileId> ProductStore::fileId(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileId{static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
#else
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    return FileId{static_cast<quint64>(info.birthTime().toMSecsSinceEpoch()), 0};
#endif
}

void ProductStore::close()
{
    m_statements = {};
    m_positions = {};
    m_db.close();
    m_file.reset();
}

DbStatement* ProductStore::statement(Key key, DbFailure* failure)
{
    const std::optional<FileId> file = fileId(m_path);
    if (!file) {
        close();
        *failure = DbFailure{DbFailure::StoreUnreachable, QStringLiteral("Veritabanı bulunamadı: ") + m_path};
        return nullptr;
    }
    if (m_db.isOpen() && m_file != file)
        close();
    if (!m_db.isOpen()) {
        if (!m_db.open(m_path, failure))
            return nullptr;
        m_file = file;
        ++m_opens;
    }
    DbStatement& st = m_statements[key];
    if (!st.isReady()) {
        // The column name is one of two fixed names; the value is bound.
        st = m_db.prepare(key == ByBarcode ? QStringLiteral("select * from kasa where barkod=?")
                                           : QStringLiteral("select * from kasa where stkod=?"));
        if (!st.isReady()) {
            *failure = st.failure();
            st = DbStatement();
            return nullptr;
        }
        m_positions[key] = Positions{};
    }
    return &st;
}

const ProductColumns& ProductStore::columns(Key key, const QString& fytno)
{
    const DbStatement& st = m_statements[key];
    Positions& p = m_positions[key];
    if (p.schema != st.schemaVersion() || p.fytno != fytno) {
        p.columns = productColumns([&st](const QString& name) { return st.column(name); }, fytno);
        p.schema = st.schemaVersion();
        p.fytno = fytno;
    }
    return p.columns;
}

namespace {

// One kept store per path, for as long as the program runs; stores no
// lookup holds go when there come to be many (tests open a store per folder).
std::shared_ptr<ProductStore> storeOf(const QString& path)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<ProductStore>> stores;
    QMutexLocker locked(&mutex);
    std::shared_ptr<ProductStore>& store = stores[path];
    if (!store) {
        store = std::make_shared<ProductStore>(path);
        if (stores.size() > 8) {
            for (auto it = stores.begin(); it != stores.end();) {
                if (it.key() != path && it.value().use_count() == 1)
                    it = stores.erase(it);
                else
                    ++it;
            }
        }
    }
    return stores[path];
}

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

ProductLookup::ProductLookup(QString urunDbs, QString fytno, ScaleSettings scale)
    : m_store(storeOf(urunDbs)), m_fytno(std::move(fytno)), m_scale(std::move(scale))
{
}

int ProductLookup::storeOpens(const QString& urunDbs)
{
    const std::shared_ptr<ProductStore> store = storeOf(urunDbs);
    QMutexLocker locked(&store->lock);
    return store->opens();
}

EntryOutcome ProductLookup::enterBarcode(Sale& sale, const QString& barcode) const
{
    const EntryOutcome asItStands = enter(sale, ProductStore::ByBarcode, barcode);
    if (asItStands.kind != EntryOutcome::NotFound || asItStands.found || !m_scale.active)
        return asItStands;
    return enterScaleLabel(sale, barcode);
}

EntryOutcome ProductLookup::enterScaleLabel(Sale& sale, const QString& barcode) const
{
    const std::optional<ScaleBarcode> label = ScaleBarcode::parse(barcode, m_scale);
    if (!label)
        return EntryOutcome{};
    if (label->value() == 0)
        return refusedEntry();
    EntryOutcome out;
    QMutexLocker locked(&m_store->lock);
    DbFailure failure;
    ProductStore::Key key = ProductStore::ByBarcode;
    DbStatement* st = m_store->statement(key, &failure);
    if (!st)
        return failedEntry(out, failure);
    DbRows rows = st->run({label->productCode()});
    if (!rows.failed() && rows.eof()) {
        key = ProductStore::ByStockCode;
        st = m_store->statement(key, &failure);
        if (!st)
            return failedEntry(out, failure);
        rows = st->run({label->productCode()});
    }
    const auto finished = qScopeGuard([st] { st->done(); });
    if (rows.failed())
        return failedEntry(out, rows.failure());
    if (rows.eof())
        return out;
    out.found = true;
    const std::optional<SaleLine> line = productLine(rows, m_store->columns(key, m_fytno));
    st->done();
    if (!line)
        return EntryOutcome{};
    // The quantity comes before the line: a product that cannot be sold
    // under this label never reaches the sale.
    const QString quantity = labelQuantity(*label, Num::parseOr((*line)[ColUnitPrice], 0));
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

EntryOutcome ProductLookup::enterStockCode(Sale& sale, const QString& stockCode) const
{
    // A stock code already on the sale is raised without opening the store.
    if (const int p = sale.findStockCode(stockCode); p > 0) {
        sale.raiseQuantity(p);
        return EntryOutcome{EntryOutcome::Merged, true, p - 1, false};
    }
    return enter(sale, ProductStore::ByStockCode, stockCode);
}

EntryOutcome ProductLookup::enter(Sale& sale, int keyNumber, const QString& value) const
{
    const auto key = static_cast<ProductStore::Key>(keyNumber);
    EntryOutcome out;
    QMutexLocker locked(&m_store->lock);
    DbFailure failure;
    DbStatement* st = m_store->statement(key, &failure);
    if (!st)
        return failedEntry(out, failure);
    const DbRows rows = st->run({value});
    // The store is left alone between scans.
    const auto finished = qScopeGuard([st] { st->done(); });
    if (rows.failed())
        return failedEntry(out, rows.failure());
    if (rows.eof())
        return out;
    out.found = true;
    const ProductColumns& columns = m_store->columns(key, m_fytno);
    if (columns.stkod < 0) {
        // A product table without stock codes fails in a store that was reached.
        out.kind = EntryOutcome::Failed;
        return out;
    }
    if (const int p = sale.findStockCode(rows.text(columns.stkod)); p > 0) {
        st->done();
        sale.raiseQuantity(p);
        out.kind = EntryOutcome::Merged;
        out.row = p - 1;
        return out;
    }
    const std::optional<SaleLine> line = productLine(rows, columns);
    st->done();
    if (!line) {
        // A row whose price or discount is not a number cannot be sold:
        // it ends as an unknown product, and no line was added.
        return EntryOutcome{};
    }
    out.row = sale.appendLine(*line);
    sale.setSelected(out.row);
    sale.computeTotals();
    out.kind = EntryOutcome::Added;
    return out;
}
