// SPDX-License-Identifier: GPL-3.0-or-later
#include "invoice/invoice_records.h"

#include <QHash>

std::optional<int> invoiceTagField(const QString& tag)
{
    // Built once on first use. Tags must match exactly, with case, dots and spaces included:
    // "FATURA NO" gives 1, "Fatura No" gives nullopt. Fields 0, 8, 29 and 30 have no tag, so no
    // label can show them.
    static const QHash<QString, int> fields = {
        {QStringLiteral("FATURA NO"), FieldNumber},
        {QStringLiteral("FATURA TARIHI"), FieldDate},
        {QStringLiteral("FATURA SAATI"), FieldTime},
        {QStringLiteral("FATURA TOP.TUTAR"), FieldRunningTotal},
        {QStringLiteral("FATURA TOP.INDIRIM TUTARI"), FieldDiscountTotal},
        {QStringLiteral("FATURA TOP.KDV TUTARI"), FieldVatTotal},
        {QStringLiteral("FATURA KDV TUTARLARI"), FieldVatBreakdown},
        {QStringLiteral("FATURA GENEL TOPLAM"), FieldGrandTotal},
        {QStringLiteral("FATURA GENEL TOP.YAZI ILE"), FieldGrandTotalWords},
        {QStringLiteral("CARI UNVAN"), FieldTitle},
        {QStringLiteral("CARI YETKILI"), FieldContact},
        {QStringLiteral("CARI VERGINO"), FieldTaxNumber},
        {QStringLiteral("CARI VERGIDAIRESI"), FieldTaxOffice},
        {QStringLiteral("CARI TELEFON"), FieldPhone},
        {QStringLiteral("CARI ADRES"), FieldAddress},
        {QStringLiteral("CARI SEHIR"), FieldCity},
        {QStringLiteral("STOK LISTESIRANO"), FieldLineNumber},
        {QStringLiteral("STOK BARKOD"), FieldBarcode},
        {QStringLiteral("STOK KODU"), FieldStockCode},
        {QStringLiteral("STOK CINSI"), FieldName},
        {QStringLiteral("STOK KDV"), FieldVatRate},
        {QStringLiteral("STOK BIRIM"), FieldUnit},
        {QStringLiteral("STOK BIRIMFIYAT"), FieldUnitPrice},
        {QStringLiteral("STOK MIKTAR"), FieldQuantity},
        {QStringLiteral("STOK TUTAR"), FieldAmount},
        {QStringLiteral("STOK INDIRIM"), FieldDiscount},
        {QStringLiteral("STOK TOPTUTAR"), FieldNet},
    };
    // constFind looks the tag up without changing the shared table; an unknown tag makes
    // invoiceLabelText keep the label's own text.
    const auto it = fields.constFind(tag);
    if (it == fields.constEnd())
        return std::nullopt;
    // The value is the InvoiceField number, used by invoiceLabelText as an index into the
    // InvoiceRecord.
    return *it;
}
