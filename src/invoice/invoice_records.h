// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
