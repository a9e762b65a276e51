#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>

// One invoice record: 31 text fields, filled by the invoice kinds and read by
// the layouts' tagged labels. Field 0, 8, 29 and 30 stay empty.
inline constexpr int kInvoiceFieldCount = 31;
using InvoiceRecord = std::array<QString, kInvoiceFieldCount>;

enum InvoiceField {
    FieldNumber = 1, FieldDate = 2, FieldRunningTotal = 3, FieldDiscountTotal = 4, FieldVatTotal = 5,
    FieldGrandTotal = 6, FieldGrandTotalWords = 7,
    FieldTitle = 9, FieldContact = 10, FieldTaxNumber = 11, FieldTaxOffice = 12, FieldPhone = 13,
    FieldAddress = 14, FieldCity = 15,
    FieldLineNumber = 16, FieldBarcode = 17, FieldStockCode = 18, FieldName = 19, FieldVatRate = 20,
    FieldUnit = 21, FieldUnitPrice = 22, FieldQuantity = 23, FieldAmount = 24, FieldDiscount = 25,
    FieldNet = 26, FieldTime = 27, FieldVatBreakdown = 28,
};

// The field a label's tag receives, compared exactly ("FATURA NO" -> 1);
// nullopt for any other tag, whose label keeps its own text.
std::optional<int> invoiceTagField(const QString& tag);

// The record table of one page set: rows 1 to C are its records (row 0 is
// never used). Emptied whenever a page set starts.
class InvoiceRecords {
public:
    // Rows 0 to `lastRow`, every field empty.
    void clear(int lastRow);
    int lastRow() const { return static_cast<int>(m_rows.size()) - 1; }
    // Row `row`, which must lie within 1 and lastRow().
    InvoiceRecord& row(int row) { return m_rows[row]; }
    const InvoiceRecord& row(int row) const { return m_rows.at(row); }
    // Rows 1 to `count`: the records of a page set of that many records.
    QList<InvoiceRecord> records(int count) const { return m_rows.mid(1, count); }

private:
    QList<InvoiceRecord> m_rows;
};
