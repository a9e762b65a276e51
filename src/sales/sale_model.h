// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/money.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <map>
#include <optional>

class DbRows;

// Column order of a sale line; Parts of the program that read lines use these.
enum SaleCol {
    ColLineNo = 0, ColBarcode, ColStockCode, ColName, ColVat, ColUnit, ColUnitPrice, ColQuantity,
    ColAmount, ColDiscount, ColDiscountTotal, ColLineTotal, ColPlu, ColDepartment,
    SaleColumnCount
};

// One row of a sale list: the item text and 13 sub-items, all text as shown.
struct SaleLine {
    std::array<QString, SaleColumnCount> cells;
    bool weighed = false; // from a scale label: its quantity is the label's, never raised by a scan
    bool priceLabel = false; // its amount is a price label's price; the quantity only says how much
    QString& operator[](int col) { return cells[static_cast<size_t>(col)]; }
    const QString& operator[](int col) const { return cells[static_cast<size_t>(col)]; }
};

// The customer of a sale; `tag` is the customer kind: "1" e-invoice,
// "2" e-archive, "3" new customer for an electronic document.
struct SaleCustomer {
    QString ckod, tag, unvn, yet, tel, vno, vd, shr, adr;
};

// A new customer for an electronic document (kind "3"), under the customer
// code the settings keep for such customers.
SaleCustomer newEdocCustomer(const QString& edocCustomerCode);

// The question asked before the till closes with lines on its sales
// (`withLines` says which of SATIS1, SATIS2 hold lines); empty when none do.
QString closeWithLinesQuestion(const QList<bool>& withLines);

// An invoice printed for a sale: its number belongs to the sale from then
// on (a reprint or the save carries it), under the customer kind it was
// printed for.
struct PrintedInvoice {
    QString number;
    QString kind;
    int counter = 0;
    bool returnInvoice = false; // a return invoice and a sales invoice never share a number
};

// The price column of a price level text (fytno): "Fiyat1" to "Fiyat5" give
// fiyat1 to fiyat5, anything else the base price brfiyat.
QString priceColumn(const QString& fytno);

// The sale line of a product row at price level `fytno`, quantity 1, its
// amounts rounded to the kuruş; nullopt when a value cannot be read (a
// missing column, a price or discount that is not a number).
std::optional<SaleLine> productLine(const DbRows& product, const QString& fytno);

// The positions of the columns a sale line is built from, in the rows of a
// product statement; -1 for a column the table lacks. `price` is the price
// level's column.
struct ProductColumns {
    int barkod = -1, stkod = -1, cinsi = -1, birim = -1, kdv = -1, plu = -1, dep = -1;
    int price = -1, brfiyat = -1, indirm = -1;
};
// The positions of `columnOf` (a name to its position) at price level `fytno`.
template <typename ColumnOf>
ProductColumns productColumns(const ColumnOf& columnOf, const QString& fytno)
{
    ProductColumns c;
    c.barkod = columnOf(QStringLiteral("barkod"));
    c.stkod = columnOf(QStringLiteral("stkod"));
    c.cinsi = columnOf(QStringLiteral("cinsi"));
    c.birim = columnOf(QStringLiteral("birim"));
    c.kdv = columnOf(QStringLiteral("kdv"));
    c.plu = columnOf(QStringLiteral("plu"));
    c.dep = columnOf(QStringLiteral("dep"));
    c.price = columnOf(priceColumn(fytno));
    c.brfiyat = columnOf(QStringLiteral("brfiyat"));
    c.indirm = columnOf(QStringLiteral("indirm"));
    return c;
}
// productLine() with the columns found once for the statement.
std::optional<SaleLine> productLine(const DbRows& product, const ProductColumns& columns);

// Column headers, widths in twips and alignments of the three sale lists:
// l1 and l11 have 14 columns (aligned a little differently), the reduced
// third list l13 has 11.
enum class SaleList { First, Second, Reduced };
struct SaleColumnLayout {
    const char* header;
    int twips;
    Qt::Alignment alignment;
};
const QList<SaleColumnLayout>& saleColumns(SaleList list);

// The change of the reduced third sale: cash - grand total, or "0,00" when
// the cash is below 1.
QString reducedSaleChange(const QString& cash, const QString& grandTotal);

// The totals and payment texts of a sale as shown (amount format, "0,00"
// when empty), and the default customer's code and title labels.
struct SaleTexts {
    QString subtotal = QStringLiteral("0,00"), vatTotal = QStringLiteral("0,00"), discountTotal = QStringLiteral("0,00"),
            grandTotal = QStringLiteral("0,00");
    QString cash = QStringLiteral("0,00"), card = QStringLiteral("0,00"), handedOver = QStringLiteral("0,00"),
            change = QStringLiteral("0,00"), balance = QStringLiteral("0,00");
    QString customerCode, customerTitle;
};

// One sale: its lines, totals, payment fields and customer, shown as texts.
// A line's amount is rounded to the kuruş when it is computed; the sale
// keeps the sums of its lines' amounts as exact Money, brought up to date by
// the difference each change of a line makes, so the grand total is always
// the sum of the line amounts and no change walks the whole sale.
class Sale : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit Sale(SaleList list = SaleList::First, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const QList<SaleLine>& lines() const { return m_lines; }
    const SaleTexts& texts() const { return m_texts; }
    const SaleCustomer& customer() const { return m_customer; }
    // A payment box as the cashier types it; Enter or a key recomputes later.
    enum class PaymentBox { Cash, Card, HandedOver };
    void setPaymentText(PaymentBox box, const QString& text);
    // One customer field as the cashier types it.
    void setCustomerText(QString SaleCustomer::*field, const QString& text) { m_customer.*field = text; }
    bool isEmpty() const { return m_lines.isEmpty(); }
    // The selected row (0-based), or -1.
    int selected() const { return m_selected; }
    void setSelected(int row);

    // 1-based position of the first row whose stock code equals `stkod`
    // exactly, weighed rows left out, or 0.
    int findStockCode(const QString& stkod) const;

    // Appends `line` numbered with its position; returns its row.
    int appendLine(const SaleLine& line);

    // Row `row` (0-based) becomes a weighed line of `quantity`; recomputes.
    void setWeighedQuantity(int row, const QString& quantity);
    // Row `row` becomes a price label's line: its amount is `price` exactly,
    // no discount, `quantity` as derived from it.
    void setLabelPrice(int row, const QString& quantity, Money price);
    // Row p (1-based) up by one; recomputes the line and totals.
    void raiseQuantity(int position);
    // The quantity text as typed on the selected row; recomputes. On a price label's line an unchanged
    // quantity keeps the label's amount; a changed one makes it an ordinary
    // line of quantity × price: then it returns true (the label price is gone).
    bool setQuantity(const QString& quantity);
    // The item text of every row = its position.
    void renumber();
    // Removes the selected row, selects the row now there (or
    // the new last), renumbers, recomputes. False when nothing is selected.
    bool removeSelected();
    // Moves the selection up or down. False when the selection did not move.
    bool moveSelection(bool up);
    // All rows, totals, payment and customer detail fields
    // cleared; default customer labels set. The code stays, the kind (tag) is none.
    void clear(const QString& defaultCode, const QString& defaultTitle);

    // The four totals shown from the sums of the lines.
    void computeTotals();
    // The grand total: the sum of the line amounts.
    Money grandTotal() const;
    // Balance, change and the payment fields reformatted.
    void recomputePayment();
    // F8: cash = grand total - card; F9: card = grand total - cash.
    void fillCash();
    void fillCard();
    // The cash share back to "0,00" (a scan, a quantity, a removal).
    void resetCash();
    // The customer of the sale, code and kind included.
    void setCustomer(const SaleCustomer& customer);
    // The sales invoice (or the return invoice) printed for this sale, until
    // the sale is cleared or emptied. Each keeps its own: a return invoice
    // printed later never takes the place of the sale's sales invoice.
    const std::optional<PrintedInvoice>& printedInvoice(bool returnInvoice = false) const
    {
        return returnInvoice ? m_printedReturn : m_printedInvoice;
    }
    void setPrintedInvoice(const PrintedInvoice& invoice)
    {
        (invoice.returnInvoice ? m_printedReturn : m_printedInvoice) = invoice;
    }

    QString cell(int row, int col) const { return m_lines.at(row)[col]; }
    void setCell(int row, int col, const QString& text);

signals:
    void selectionMoved(int row);
    // Totals, payment or customer changed: whatever shows them shows them again.
    void changed();

private:
    void recomputeLine(int row);
    void paymentSteps();
    void renumberFrom(int row);
    // Adds (sign 1) or takes back (sign -1) what a line adds to the sums.
    void count(const SaleLine& line, int sign);
    void indexStockCodes();

    const QList<SaleColumnLayout>& m_columns;
    QList<SaleLine> m_lines;
    // Line amounts summed by VAT rate (lines without a readable rate under
    // 0), and the discount totals.
    std::map<double, Money> m_grossByRate;
    Money m_discounts;
    // The first unweighed row of each stock code.
    QHash<QString, int> m_rowOfStockCode;
    SaleTexts m_texts;
    SaleCustomer m_customer;
    std::optional<PrintedInvoice> m_printedInvoice;
    std::optional<PrintedInvoice> m_printedReturn;
    int m_selected = -1;
};
