// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/sale_model.h"

#include "config/localdb.h"
#include "shell/numbers.h"

#include <optional>

namespace {

// The zero amount text that payment, discount and total fields are reset to; it matches the
// defaults in SaleTexts.
const QString kZero = QStringLiteral("0,00");

// These three columns feed count(): the VAT rate picks the bucket, the line total goes into it,
// and the discount total goes into m_discounts. A change to any of them must take the line's old
// share back before adding the new one.
bool countsInTotals(int col)
{
    return col == ColVat || col == ColDiscountTotal || col == ColLineTotal;
}

} // namespace

// indexOf is case-sensitive. "Fiyat3" is at index 2 and gives "fiyat3". "fiyat3", an empty text or
// any other text is not found and falls back to "brfiyat".
QString priceColumn(const QString& fytno)
{
    static const QStringList levels = {QStringLiteral("Fiyat1"), QStringLiteral("Fiyat2"), QStringLiteral("Fiyat3"),
                                       QStringLiteral("Fiyat4"), QStringLiteral("Fiyat5")};
    const qsizetype i = levels.indexOf(fytno);
    return i < 0 ? QStringLiteral("brfiyat") : QStringLiteral("fiyat") + QString::number(i + 1);
}

// The three layouts are function statics, built on first use. The returned reference stays valid
// for the life of the program, which lets Sale keep it as a reference member.
const QList<SaleColumnLayout>& saleColumns(SaleList list)
{
    static const QList<SaleColumnLayout> l1 = {
        {"SIRA NO", 1411, Qt::AlignLeft},
        {"BARKOD", 2540, Qt::AlignLeft},
        {"STOK KODU", 3528, Qt::AlignLeft},
        {"CİNSİ", 8819, Qt::AlignLeft},
        {"KDV%", 2540, Qt::AlignRight},
        {"BİRİM", 2540, Qt::AlignHCenter},
        {"BİRİM FİYAT", 2540, Qt::AlignRight},
        {"MİKTAR", 2540, Qt::AlignRight},
        {"TUTAR", 2540, Qt::AlignRight},
        {"İND.", 2540, Qt::AlignRight},
        {"İND TOP.", 2540, Qt::AlignRight},
        {"TOPLAM TUTAR", 3175, Qt::AlignRight},
        {"P.NO", 2540, Qt::AlignRight},
        {"DEP", 2540, Qt::AlignRight},
    };
    // The same columns and widths as l1; only the VAT and unit columns are aligned differently.
    static const QList<SaleColumnLayout> l11 = [] {
        QList<SaleColumnLayout> c = l1;
        c[ColVat].alignment = Qt::AlignHCenter;
        c[ColUnit].alignment = Qt::AlignLeft;
        return c;
    }();
    // mid(0, 11) keeps columns 0 to 10, through ColDiscountTotal. Column 10 is then headed and
    // sized like the line total. The lines still hold all 14 cells, but columnCount() shows only
    // 11 of them.
    static const QList<SaleColumnLayout> l13 = [] {
        QList<SaleColumnLayout> c = l1.mid(0, 11);
        c[ColLineNo].twips = 2117;
        c[ColVat].alignment = Qt::AlignHCenter;
        c[ColUnit].alignment = Qt::AlignLeft;
        c[ColDiscount].header = "İNDİRİM";
        c[ColDiscountTotal].header = "TOPLAM TUTAR";
        c[ColDiscountTotal].twips = 2540;
        return c;
    }();
    switch (list) {
    case SaleList::Second: return l11;
    case SaleList::Reduced: return l13;
    default: return l1;
    }
}

// m_columns binds to one of the static lists in saleColumns(), so no copy is made per sale.
Sale::Sale(SaleList list, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columns(saleColumns(list))
{
}

int Sale::rowCount(const QModelIndex& parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
}

int Sale::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant Sale::data(const QModelIndex& index, int role) const
{
    // Only the row is bounded here. A valid index comes from this model, so its column is already
    // below columnCount().
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_lines.at(index.row())[index.column()];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns.at(index.column()).alignment | Qt::AlignVCenter);
    return {};
}

QVariant Sale::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections outside the layout are answered by the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const SaleColumnLayout& c = m_columns.at(section);
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(c.header);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(c.alignment | Qt::AlignVCenter);
    return {};
}

void Sale::setSelected(int row)
{
    // Any out-of-range row means "no selection". The signal is emitted even when the selection is
    // unchanged.
    if (row < -1 || row >= m_lines.size())
        row = -1;
    m_selected = row;
    emit selectionMoved(row);
}

// Precondition: row and col must be in range, because m_lines[row] is not checked. Writing the
// same text returns early, with no recount and no dataChanged.
void Sale::setCell(int row, int col, const QString& text)
{
    SaleLine& line = m_lines[row];
    if (line[col] == text)
        return;
    const bool counted = countsInTotals(col);
    // The line's contribution is taken back while the cell still holds its old text, then added
    // again with the new text. This keeps m_grossByRate and m_discounts equal to the sum over the
    // lines.
    if (counted)
        count(line, -1);
    line[col] = text;
    if (counted)
        count(line, 1);
    // A new stock code can change which row is first for a code, so the whole index is rebuilt.
    if (col == ColStockCode)
        indexStockCodes();
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

// Example: rate "18" and line total "11,80" add 11,80 to bucket 18, and sign -1 later takes 11,80
// back out. An unreadable total or discount is skipped both ways, so the sums stay consistent as
// long as the text is unchanged between the two calls. std::map::operator[] creates a bucket on
// first use, and a bucket may stay behind at zero.
void Sale::count(const SaleLine& line, int sign)
{
    // A rate that is not a number counts as 0: no VAT, the whole amount net.
    const double rate = Num::parse(line[ColVat]).value_or(0);
    if (const std::optional<Money> total = Money::parse(line[ColLineTotal]))
        m_grossByRate[rate] += sign > 0 ? *total : -*total;
    if (const std::optional<Money> discount = Money::parse(line[ColDiscountTotal]))
        m_discounts += sign > 0 ? *discount : -*discount;
}

void Sale::indexStockCodes()
{
    // The contains check keeps the lowest row of each code. Weighed rows are never entered, so a
    // scan of their code adds a new line.
    m_rowOfStockCode.clear();
    for (int i = 0; i < m_lines.size(); ++i) {
        if (!m_lines.at(i).weighed && !m_rowOfStockCode.contains(m_lines.at(i)[ColStockCode]))
            m_rowOfStockCode.insert(m_lines.at(i)[ColStockCode], i);
    }
}

int Sale::findStockCode(const QString& stkod) const
{
    const auto found = m_rowOfStockCode.constFind(stkod);
    // Returns a 1-based position so that 0 can mean "none": a match at row 2 returns 3, which is
    // what raiseQuantity() expects.
    return found == m_rowOfStockCode.cend() ? 0 : found.value() + 1;
}

std::optional<SaleLine> productLine(const DbRows& product, const QString& fytno)
{
    // Column positions are looked up by name on every call. The ProductColumns overload lets a
    // caller resolve them once.
    return productLine(product, productColumns([&product](const QString& name) { return product.columnIndex(name); },
                                               fytno));
}

std::optional<SaleLine> productLine(const DbRows& product, const ProductColumns& c)
{
    if (product.eof())
        return std::nullopt;
    // The text columns must all exist. The price, base price and discount are checked through
    // number() below.
    for (int column : {c.barkod, c.stkod, c.cinsi, c.birim, c.kdv, c.plu, c.dep}) {
        if (column < 0)
            return std::nullopt;
    }
    std::optional<double> price = product.number(c.price);
    // Example: level price 0 and brfiyat 12,5 give a price of 12,5. The base price is used
    // whatever its value, even zero or less.
    if (price && !(*price > 0)) {
        // A level price of zero or less falls back to the base price, as it is.
        price = product.number(c.brfiyat);
    }
    const std::optional<double> discount = product.number(c.indirm);
    if (!price || !discount)
        return std::nullopt;
    SaleLine line;
    const QString priceText = Num::amount(*price), discountText = Num::amount(*discount);
    // The amounts are computed from the formatted texts, the same way recomputeLine() multiplies
    // cell texts. A new line and a recomputed line with quantity 1 therefore agree to the kuruş.
    const std::optional<Money> amount = Money::times(priceText, QStringLiteral("1"));
    const std::optional<Money> discountTotal = Money::times(discountText, QStringLiteral("1"));
    if (!amount || !discountTotal)
        return std::nullopt;
    line[ColBarcode] = product.text(c.barkod);
    line[ColStockCode] = product.text(c.stkod);
    line[ColName] = product.text(c.cinsi);
    line[ColUnit] = product.text(c.birim);
    line[ColVat] = product.text(c.kdv);
    line[ColUnitPrice] = priceText;
    line[ColQuantity] = QStringLiteral("1");
    line[ColAmount] = amount->text();
    line[ColDiscount] = discountText;
    line[ColDiscountTotal] = discountTotal->text();
    // Example: price 10,00 and discount 1,50 give amount 10,00, discount total 1,50 and line total
    // 8,50.
    line[ColLineTotal] = (*amount - *discountTotal).text();
    line[ColPlu] = product.text(c.plu);
    line[ColDepartment] = product.text(c.dep);
    return line;
}

int Sale::appendLine(const SaleLine& line)
{
    const int added = static_cast<int>(m_lines.size());
    beginInsertRows({}, added, added);
    m_lines.append(line);
    // The row number is written into the stored copy, so the caller's line number cell is ignored.
    m_lines.last()[ColLineNo] = QString::number(added + 1);
    endInsertRows();
    // The sums are updated here but the total texts are not. The caller must run computeTotals()
    // for them to show the new line.
    count(m_lines.last(), 1);
    if (!line.weighed && !m_rowOfStockCode.contains(line[ColStockCode]))
        m_rowOfStockCode.insert(line[ColStockCode], added);
    return added;
}

// Columns 8, 10 and 11 from the quantity, each amount rounded to the kuruş;
// a step whose operand is not a number is skipped and the next one still
// runs. A price label's line keeps the label's amount.
void Sale::recomputeLine(int row)
{
    // A price label's amount is the label's price; recomputing would replace it with quantity ×
    // unit price.
    if (m_lines.at(row).priceLabel)
        return;
    const SaleLine& l = m_lines.at(row);
    if (const std::optional<Money> amount = Money::times(l[ColUnitPrice], l[ColQuantity]))
        setCell(row, ColAmount, amount->text());
    // The row is read again here because the setCell above changed it. Example: unit price 2,50
    // and quantity 3 give an amount of 7,50; a discount of 0,10 gives a discount total of 0,30;
    // the line total is then 7,20.
    if (const std::optional<Money> discount = Money::times(m_lines.at(row)[ColDiscount], m_lines.at(row)[ColQuantity]))
        setCell(row, ColDiscountTotal, discount->text());
    // The line total uses the cells as they now stand. If a step above was skipped, its old value
    // is used.
    const std::optional<Money> amount = Money::parse(m_lines.at(row)[ColAmount]);
    const std::optional<Money> discountTotal = Money::parse(m_lines.at(row)[ColDiscountTotal]);
    if (amount && discountTotal)
        setCell(row, ColLineTotal, (*amount - *discountTotal).text());
}

void Sale::setWeighedQuantity(int row, const QString& quantity)
{
    if (row < 0 || row >= m_lines.size())
        return;
    // Marking the row weighed takes it out of the stock-code index, so a later scan of the same
    // code adds a new line instead of raising this one.
    m_lines[row].weighed = true;
    const QString& code = m_lines.at(row)[ColStockCode];
    if (m_rowOfStockCode.value(code, -1) == row) {
        // It was the first of its code: the next unweighed one, if any, comes after it.
        m_rowOfStockCode.remove(code);
        // Rows before this one cannot hold an unweighed line of this code, because the index held
        // the first such row. Only later rows are searched.
        for (int i = row + 1; i < m_lines.size(); ++i) {
            if (!m_lines.at(i).weighed && m_lines.at(i)[ColStockCode] == code) {
                m_rowOfStockCode.insert(code, i);
                break;
            }
        }
    }
    setCell(row, ColQuantity, quantity);
    recomputeLine(row);
    computeTotals();
}

void Sale::setLabelPrice(int row, const QString& quantity, Money price)
{
    if (row < 0 || row >= m_lines.size())
        return;
    // The flag is set before setWeighedQuantity() so that its recomputeLine() returns early and
    // does not overwrite the amount. The amount and total are then set to the label's price
    // exactly.
    m_lines[row].priceLabel = true;
    setWeighedQuantity(row, quantity);
    setCell(row, ColDiscount, kZero);
    setCell(row, ColDiscountTotal, kZero);
    setCell(row, ColAmount, price.text());
    setCell(row, ColLineTotal, price.text());
    computeTotals();
}

void Sale::raiseQuantity(int position)
{
    // position is 1-based, as returned by findStockCode().
    const int row = position - 1;
    if (row < 0 || row >= m_lines.size())
        return;
    // Example: quantity "2" becomes "3". An unreadable quantity is left as is, but the line and
    // totals are still recomputed.
    if (const auto qty = Num::parse(m_lines.at(row)[ColQuantity]))
        setCell(row, ColQuantity, Num::plain(*qty + 1));
    recomputeLine(row);
    computeTotals();
}

bool Sale::setQuantity(const QString& quantity)
{
    if (m_selected < 0 || m_selected >= m_lines.size())
        return false;
    SaleLine& line = m_lines[m_selected];
    const bool wasLabel = line.priceLabel;
    if (wasLabel) {
        // The quantities are compared as numbers, so a differently formatted text of the same
        // quantity still counts as unchanged.
        const auto before = Num::parse(line[ColQuantity]), after = Num::parse(quantity);
        if (before && after && *before == *after)
            return false; // the label's amount stands
    }
    // A quantity typed over a price label's makes an ordinary line of it.
    line.priceLabel = false;
    setCell(m_selected, ColQuantity, quantity);
    recomputeLine(m_selected);
    // Any cash share typed before no longer fits the new total.
    m_texts.cash = kZero;
    computeTotals();
    return wasLabel;
}

void Sale::renumber()
{
    renumberFrom(0);
}

void Sale::renumberFrom(int row)
{
    // Goes through setCell() so views receive dataChanged for each number.
    for (int i = std::max(row, 0); i < m_lines.size(); ++i)
        setCell(i, ColLineNo, QString::number(i + 1));
}

bool Sale::removeSelected()
{
    const int i = m_selected;
    if (i < 0 || i >= m_lines.size())
        return false;
    // The line's share is taken out of the sums while the line still exists.
    count(m_lines.at(i), -1);
    const QString code = m_lines.at(i)[ColStockCode];
    const bool last = i == m_lines.size() - 1;
    beginRemoveRows({}, i, i);
    m_lines.removeAt(i);
    endRemoveRows();
    // After a middle row is removed, every later row index is off by one, so the index is rebuilt.
    // When the last row is removed, only its own entry can be wrong.
    if (!last)
        indexStockCodes(); // the rows after it moved up
    else if (m_rowOfStockCode.value(code, -1) == i)
        m_rowOfStockCode.remove(code); // it was the first of its code, so the only one
    // The same position is kept, so the row that moved up becomes selected. When the last row was
    // removed, the new last row is selected.
    setSelected(m_lines.isEmpty() ? -1 : std::min(i, static_cast<int>(m_lines.size()) - 1));
    if (m_lines.isEmpty()) { // what comes next is another sale
        m_printedInvoice.reset();
        m_printedReturn.reset();
    }
    // Rows before i keep their numbers; from i onward, each row takes its new position.
    renumberFrom(i);
    computeTotals();
    return true;
}

bool Sale::moveSelection(bool up)
{
    if (m_selected < 0)
        return false;
    // No wrap-around: moving past either end leaves the selection where it is.
    const int target = up ? m_selected - 1 : m_selected + 1;
    if (target < 0 || target >= m_lines.size())
        return false;
    setSelected(target);
    return true;
}

void Sale::clear(const QString& defaultCode, const QString& defaultTitle)
{
    // The lines and sums are reset between beginResetModel() and endResetModel(), so views see one
    // reset and not a series of row removals.
    beginResetModel();
    m_lines.clear();
    m_selected = -1;
    m_grossByRate.clear();
    m_discounts = Money();
    m_rowOfStockCode.clear();
    m_printedInvoice.reset();
    m_printedReturn.reset();
    endResetModel();
    m_texts.customerCode = defaultCode;
    m_texts.customerTitle = defaultTitle;
    m_texts.subtotal = m_texts.vatTotal = m_texts.discountTotal = kZero;
    m_texts.cash = m_texts.card = kZero;
    m_texts.change = m_texts.grandTotal = kZero;
    m_texts.handedOver = m_texts.balance = kZero;
    // The code stays; the e-document kind goes with the customer's details,
    // or the next sale would be numbered and printed as an e-document.
    const QString code = m_customer.ckod;
    // Every other customer field is emptied, including tag.
    m_customer = SaleCustomer{};
    m_customer.ckod = code;
    emit selectionMoved(-1);
    emit changed();
}

Money Sale::grandTotal() const
{
    Money gross;
    // The buckets hold exact Money, so the grand total is the exact sum of the rounded line
    // totals.
    for (const auto& [rate, sum] : m_grossByRate)
        gross += sum;
    return gross;
}

void Sale::computeTotals()
{
    // The VAT-exclusive subtotal and the VAT keep four decimals, taken out
    // of each rate's exact sum; the grand total is the sum of the lines.
    double net = 0, vat = 0;
    // Each rate's gross sum holds its VAT. Example: rate 18 and sum 118,00 give divisor 1.18, net
    // 100 and VAT 18. Rounding happens only once, when Num::amount formats the totals.
    for (const auto& [rate, sum] : m_grossByRate) {
        const double divisor = 1 + rate / 100;
        net += sum.toDouble() / divisor;
        vat += (rate / 100) * (sum.toDouble() / divisor);
    }
    m_texts.subtotal = Num::amount(net);
    m_texts.vatTotal = Num::amount(vat);
    m_texts.grandTotal = grandTotal().text();
    m_texts.discountTotal = m_discounts.text();
    // A new total changes the balance and the change: never left showing the old ones.
    paymentSteps();
    emit changed();
}

void Sale::recomputePayment()
{
    paymentSteps();
    emit changed();
}

// Stops at the first step whose operand is not a number; what was written
// before stays.
void Sale::paymentSteps()
{
    // Example: total 100,00, card 30,00, cash 0,00 and handed over 100,00 give balance 70,00, cash
    // due 70,00 and change 30,00. A negative change shows as 0,00.
    const auto total = Money::parse(m_texts.grandTotal), card = Money::parse(m_texts.card),
               cash = Money::parse(m_texts.cash);
    if (!total || !card || !cash)
        return;
    m_texts.balance = (*total - *card - *cash).text();
    const auto handed = Money::parse(m_texts.handedOver);
    if (!handed)
        return;
    // Without a cash share the whole rest after the card is paid in cash.
    const Money cashDue = *cash == Money() ? *total - *card : *cash;
    const Money change = *handed - cashDue;
    m_texts.change = change < Money() ? kZero : change.text();
    // Rewrites each field in the standard amount format. The loop stops at the first unreadable
    // field, leaving the later fields as typed.
    for (QString* field : {&m_texts.grandTotal, &m_texts.card, &m_texts.cash, &m_texts.balance, &m_texts.handedOver, &m_texts.change}) {
        const auto v = Money::parse(*field);
        if (!v)
            return;
        *field = v->text();
    }
    // An empty sale shows zero in every payment field, whatever was typed.
    if (m_lines.isEmpty())
        m_texts.grandTotal = m_texts.card = m_texts.cash = m_texts.balance = m_texts.handedOver = m_texts.change = kZero;
}

QString reducedSaleChange(const QString& cash, const QString& grandTotal)
{
    // Unreadable texts count as zero. Example: cash "50,00" and total "42,50" give "7,50"; cash
    // "0,50" gives "0,00". The result is not limited to zero or more when the cash is at least
    // 1,00.
    const Money handed = Money::parse(cash).value_or(Money());
    return handed < Money::fromKurus(100) ? kZero : (handed - Money::parse(grandTotal).value_or(Money())).text();
}

void Sale::resetCash()
{
    m_texts.cash = kZero;
    paymentSteps();
    emit changed();
}

void Sale::setPaymentText(PaymentBox box, const QString& text)
{
    // Only the text is stored. Nothing is recomputed and no signal is emitted until
    // recomputePayment() or another recompute runs.
    QString& field = box == PaymentBox::Cash ? m_texts.cash : box == PaymentBox::Card ? m_texts.card : m_texts.handedOver;
    field = text;
}

void Sale::setCustomer(const SaleCustomer& c)
{
    m_customer = c;
    emit changed();
}

void Sale::fillCash()
{
    // Example: total 100,00 and card 30,00 give a cash share of 70,00. If either text is
    // unreadable, the cash is left as is, but the payment is still recomputed.
    const auto total = Money::parse(m_texts.grandTotal), card = Money::parse(m_texts.card);
    if (total && card)
        m_texts.cash = (*total - *card).text();
    recomputePayment();
}

void Sale::fillCard()
{
    const auto total = Money::parse(m_texts.grandTotal), cash = Money::parse(m_texts.cash);
    if (total && cash)
        m_texts.card = (*total - *cash).text();
    recomputePayment();
}

SaleCustomer newEdocCustomer(const QString& edocCustomerCode)
{
    // Only the code and the kind are set; every other customer field is empty.
    SaleCustomer customer;
    customer.ckod = edocCustomerCode;
    customer.tag = QStringLiteral("3");
    return customer;
}

QString closeWithLinesQuestion(const QList<bool>& withLines)
{
    QString names;
    // Entry i names sale list i+1. Example: {true, false, true} gives " (SATIS1) (SATIS3)"
    // followed by the warning text.
    for (qsizetype i = 0; i < withLines.size(); ++i) {
        if (withLines.at(i))
            names += QStringLiteral(" (SATIS%1)").arg(i + 1);
    }
    if (names.isEmpty())
        return QString();
    return names + QStringLiteral("  LİSTESİNDE ÜRÜN BULUNUYOR KAPATIRSANIZ TÜM ÜRÜNLER SİLİNECEKTİR. "
                                  "YİNEDE KAPATMAK İSTİYORMUSUNUZ...?");
}
