// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/stock_search.h"

#include "customers/search_pattern.h"
#include "customers/stock_search_index.h"
#include "sales/sale_model.h"
#include "shell/textcodec.h"

namespace {

// Above this many trigram hits the walk in name order reaches its first
// screen sooner than sorting every hit.
constexpr int kFewHits = 2000;

bool fail(QString* error, const QString& text)
{
    // The caller may pass no error string; only the false result is given then.
    if (error)
        *error = text;
    return false;
}

QString upperColumn(bool byCode)
{
    // The upper-cased copies of name and code that the index table urun keeps.
    return byCode ? QStringLiteral("ustkod") : QStringLiteral("ucinsi");
}

// An FTS5 phrase: the text in double quotes, its own quotes doubled.
QString phraseOf(const QString& upper)
{
    QString inner = upper;
    // Doubling quotes keeps the text one phrase: ABC"D becomes "ABC""D".
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

} // namespace

QString StockSearch::plainStatement(bool byCode, bool onePerCode)
{
    const QString where = byCode ? QStringLiteral(" from kasa where UPPER(stkod) like ? escape '\\'")
                                 : QStringLiteral(" from kasa where UPPER(cinsi) like ? escape '\\'");
    // Without one row per code, every barcode row comes with all its columns.
    if (!onePerCode)
        return QStringLiteral("select *") + where + QStringLiteral(" ORDER BY cinsi ASC");
    // Grouping by stkod gives one row per code, with stokbarkodluadet as its number of barcodes;
    // the name search also selects fiyat1 to fiyat5 so that priceColumnOf can pick the price
    // level, while the code search shows only brfiyat.
    const QString columns = byCode
        ? QStringLiteral("select count(stkod) as stokbarkodluadet,barkod,stkod,cinsi,brfiyat")
        : QStringLiteral("select count(stkod) as stokbarkodluadet,barkod,stkod,cinsi,brfiyat,fiyat1,fiyat2,fiyat3,"
                         "fiyat4,fiyat5");
    return columns + where + QStringLiteral(" GROUP BY stkod ORDER BY cinsi ASC");
}

QString StockSearch::priceColumnOf(const DbRows& product, const QString& fytno)
{
    const QString column = priceColumn(fytno);
    const std::optional<double> price = product.number(column);
    // A level price that is missing, not a number, zero or negative falls back to brfiyat.
    return price && *price > 0 ? column : QStringLiteral("brfiyat");
}

bool StockSearch::start(const StockQuery& query, QString* error)
{
    // State from the previous search is dropped, including the codes already listed for one row
    // per code.
    m_query = query;
    m_pattern = containsPattern(query.text);
    m_seenCodes.clear();
    m_rows = DbRows();
    // Whether the index is current is checked for each search, so a store replaced between two
    // searches switches to the plain statement.
    m_useIndex = StockSearchIndex::isCurrent(m_path);
    if (m_useIndex) {
        m_rows = runIndexed(m_pattern);
    } else {
        // Held while the plain statement runs, so that an index build in this process waits for it
        // between its pieces.
        const StockSearchIndex::PlainSearchScope searching;
        m_db.open(m_path);
        m_rows = m_db.run(plainStatement(query.byCode, query.onePerCode), {m_pattern});
    }
    // On failure the rows are emptied and the store closed before the message is handed back.
    if (m_rows.failed()) {
        const QString message = m_rows.failure().message;
        m_rows = DbRows();
        m_db.close();
        return fail(error, message);
    }
    return true;
}

DbRows StockSearch::runIndexed(const QString& pattern)
{
    // A failed open comes back from the first run.
    m_db.open(StockSearchIndex::pathFor(m_path));
    // The store is attached as u so that fetch can read each product by its rowid.
    if (const DbRows attached = m_db.run(QStringLiteral("ATTACH DATABASE ? AS u"), {m_path}); attached.failed())
        return attached;
    const QString column = upperColumn(m_query.byCode);
    // The order follows the columns of the urun_sira index, with rid to break ties, so the full
    // walk reads in index order without sorting.
    const QString order = QStringLiteral(" ORDER BY x.cinsi, x.ucinsi, x.ustkod, x.rid");
    const QString upper = TextCodec::trUpper(m_query.text);
    // Trigram phrases need at least three letters; a shorter text always takes the walk.
    if (upper.size() >= 3) {
        const QString phrase = phraseOf(upper);
        // The LIMIT stops the count at kFewHits + 1, so counting costs no more than that many hits
        // however common the text is.
        const DbRows hits = m_db.run(QStringLiteral("SELECT count(*) AS n FROM (SELECT 1 FROM ara WHERE ") + column
                                         + QStringLiteral(" MATCH ? LIMIT ") + QString::number(kFewHits + 1)
                                         + QStringLiteral(")"),
                                     {phrase});
        if (hits.failed())
            return hits;
        // With 1,500 hits the candidates are sorted; with 2,001 or more the walk in name order is
        // taken.
        if (hits.field(QStringLiteral("n")).toLongLong() <= kFewHits) {
            // The trigram table gives the candidates; the LIKE decides.
            return m_db.run(QStringLiteral("SELECT x.rid AS rid, x.stkod AS stkod FROM urun x WHERE x.rid IN"
                                           " (SELECT rowid FROM ara WHERE ")
                                + column + QStringLiteral(" MATCH ?) AND x.") + column
                                + QStringLiteral(" LIKE ? ESCAPE '\\'") + order,
                            {phrase, pattern});
        }
    }
    // INDEXED BY keeps the walk in name order, so the first page is ready without sorting every
    // match.
    return m_db.run(QStringLiteral("SELECT x.rid AS rid, x.stkod AS stkod FROM urun x INDEXED BY urun_sira WHERE x.")
                        + column + QStringLiteral(" LIKE ? ESCAPE '\\'") + order,
                    {pattern});
}

bool StockSearch::countOf(const QVariant& stockCode, QString* count, QString* error)
{
    // IS makes a null stock code match the null codes; the count uses the same pattern, so it
    // matches the count of the plain statement's GROUP BY.
    const DbRows n = m_db.run(QStringLiteral("SELECT count(stkod) AS n FROM urun WHERE stkod IS ? AND ")
                                  + upperColumn(m_query.byCode) + QStringLiteral(" LIKE ? ESCAPE '\\'"),
                              {stockCode, m_pattern});
    if (n.failed())
        return fail(error, n.failure().message);
    *count = n.text(QStringLiteral("n"));
    return true;
}

bool StockSearch::readRow(const DbRows& product, const QString& count, StockRow* row, QString* error) const
{
    // The code search shows the base price whatever the price level.
    const QString price = m_query.byCode ? QStringLiteral("brfiyat") : priceColumnOf(product, m_query.fytno);
    // The row is read only when all four columns exist in the product row.
    if (!product.hasFields({QStringLiteral("barkod"), QStringLiteral("stkod"), QStringLiteral("cinsi"), price}, error))
        return false;
    row->barkod = product.text(QStringLiteral("barkod"));
    row->stkod = product.text(QStringLiteral("stkod"));
    row->cinsi = product.text(QStringLiteral("cinsi"));
    row->fiyat = product.text(price);
    row->adet = count;
    return true;
}

bool StockSearch::fetch(int count, QList<StockRow>* rows, QString* error)
{
    // Emptying the rows makes a failed page end the search.
    auto stop = [this, error](const QString& message) {
        m_rows = DbRows();
        return fail(error, message);
    };
    QString failure;
    std::optional<StockSearchIndex::PlainSearchScope> searching;
    // The scope is held only for the plain path, and only while this page is read.
    if (!m_useIndex)
        searching.emplace();
    // Here i counts the slots of the page; a duplicate code gives its slot back below.
    for (int i = 0; i < count && !m_rows.eof(); ++i, m_rows.next()) {
        StockRow row;
        if (!m_useIndex) {
            if (!readRow(m_rows, m_query.onePerCode ? m_rows.text(QStringLiteral("stokbarkodluadet")) : QString(),
                         &row, &failure))
                return stop(failure);
            rows->append(row);
            continue;
        }
        QString adet;
        if (m_query.onePerCode) {
            const QVariant code = m_rows.field(QStringLiteral("stkod"));
            // A null code gets a key of its own, so all null codes together are listed once, like
            // any other code.
            const QString key = code.isNull() ? QStringLiteral("\x01null") : code.toString();
            if (m_seenCodes.contains(key)) {
                --i; // a further barcode of a code already listed
                continue;
            }
            m_seenCodes.insert(key);
            if (!countOf(code, &adet, &failure))
                return stop(failure);
        }
        const DbRows product = m_db.run(QStringLiteral("SELECT * FROM u.kasa WHERE rowid = ?"),
                                        {m_rows.field(QStringLiteral("rid"))});
        if (product.failed())
            return stop(product.failure().message);
        // A product no longer in the store is skipped.
        if (product.eof())
            continue;
        if (!readRow(product, adet, &row, &failure))
            return stop(failure);
        rows->append(row);
    }
    // Moving to the next row can fail in the middle of a walk.
    if (m_rows.failed())
        return stop(m_rows.failure().message);
    // At the end the store is closed, so the database is not held between searches.
    if (m_rows.eof())
        m_db.close();
    return true;
}
